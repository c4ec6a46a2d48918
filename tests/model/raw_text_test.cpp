#include "model/raw_text.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/crt/utf8.h"

namespace {

TEST(RawText, TextsReadBackAsKeptWhateverTheirLengthOrCharacters) {
  const std::u16string texts[] = {
      u"",
      u"12.34",
      std::u16string(127, u'7'),  // the longest length of one byte
      std::u16string(128, u'8'),  // two bytes of length
      std::u16string(70000, u'x'),  // larger than a block
      u"caf\u00e9 \u20ac \U0001D11E",
      std::u16string(u"a\0b", 3),
  };
  RawTextArena arena;
  std::vector<RawText> kept;
  std::vector<RawText> keptAsUtf8;
  for (const std::u16string& text : texts) {
    kept.push_back(arena.Keep(text));
    keptAsUtf8.push_back(arena.KeepUtf8(Utf16ToUtf8(text)));
  }
  // Texts kept after a large one still go into the block in use, and every one stays readable.
  const RawText last = arena.Keep(u"last");
  for (size_t i = 0; i < kept.size(); ++i) {
    const bstr_t back = kept[i].ToBstr();
    EXPECT_FALSE(back.is_null()) << i;
    EXPECT_EQ(back.str(), texts[i]) << i;
    EXPECT_EQ(keptAsUtf8[i].ToBstr().str(), texts[i]) << i;
  }
  EXPECT_EQ(last.ToBstr().str(), u"last");
}

TEST(RawText, NullAndEmptyStayApart) {
  EXPECT_TRUE(RawText().is_null());
  EXPECT_TRUE(RawText().ToBstr().is_null());
  EXPECT_FALSE(RawText::Empty().is_null());
  EXPECT_FALSE(RawText::Empty().ToBstr().is_null());
  EXPECT_EQ(RawText::Empty().ToBstr().str(), u"");
}

}  // namespace
