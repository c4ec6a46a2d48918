#include <gtest/gtest.h>

#include "platform/crt/utf8.h"

namespace {

struct Utf16Case {
  std::u16string text;
  std::string utf8;
};

TEST(CrtUtf8, Utf16ToUtf8EncodesPairsAndReplacesUnpairedHalves) {
  const Utf16Case cases[] = {
      {u"plain", "plain"},
      {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
      {u"\U0001D11E", "\xF0\x9D\x84\x9E"},  // a pair is one code point
      {u"a\xD800", "a\xEF\xBF\xBD"},  // high half at the end
      {u"\xDC00z", "\xEF\xBF\xBDz"},  // low half alone
      {u"\xD800\xD800\xDC00", "\xEF\xBF\xBD\xF0\x90\x80\x80"},  // unpaired half, then a pair
      {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},  // the last code point
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const Utf16Case& c : cases) EXPECT_EQ(Utf16ToUtf8(c.text), c.utf8) << c.utf8;
}

// ASCII is narrowed sixteen units at a time; a unit beyond it is found at every place in a
// block and in the short tail, whichever of its bits is set.
TEST(CrtUtf8, Utf16ToUtf8FindsTheFirstUnitBeyondAsciiAtEveryPlace) {
  const Utf16Case beyond[] = {
      {u"\u0080", "\xC2\x80"},     {u"\u00FF", "\xC3\xBF"},
      {u"\u0100", "\xC4\x80"},     {u"\u7F00", "\xE7\xBC\x80"},
      {u"\xDC00", "\xEF\xBF\xBD"}, {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},  // a pair may straddle two blocks
  };
  for (const Utf16Case& c : beyond) {
    for (size_t before = 0; before <= 33; ++before) {
      const size_t after = 40 - before;
      const std::u16string text = std::u16string(before, u'a') + c.text + std::u16string(after, u'b');
      EXPECT_EQ(Utf16ToUtf8(text), std::string(before, 'a') + c.utf8 + std::string(after, 'b')) << before;
      EXPECT_EQ(Utf16ToUtf8(std::u16string_view(text).substr(0, before + c.text.size())),
                std::string(before, 'a') + c.utf8)
          << before;
    }
  }
}

struct Utf8Case {
  std::string utf8;
  std::u16string text;
  bool valid;
};

// A broken sequence gives one U+FFFD for its lead byte and decoding goes on at the next byte,
// so every byte of it that is not a lead byte gives one more.
TEST(CrtUtf8, Utf8ToUtf16AndIsValidUtf8AgreeOnEverySequence) {
  const Utf8Case cases[] = {
      {"", u"", true},
      {"caf\xC3\xA9 \xE2\x82\xAC", u"caf\u00E9 \u20AC", true},
      {"\xF0\x9D\x84\x9E", u"\U0001D11E", true},
      {"\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3), true},
      {"caf\xE9", u"caf\uFFFD", false},  // a Latin-1 byte
      {"\xC0\x80", u"\uFFFD\uFFFD", false},  // overlong NUL
      {"\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD", false},  // overlong "/"
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},  // an encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},  // above U+10FFFF
      {"\xF5\x80\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"\xE2\x82", u"\uFFFD\uFFFD", false},  // cut short
      {"\xE2x\xAC", u"\uFFFDx\uFFFD", false},  // a continuation that is none
      {"\x80", u"\uFFFD", false},
      {"\xFF\xFE", u"\uFFFD\uFFFD", false},
  };
  for (const Utf8Case& c : cases) {
    EXPECT_EQ(Utf8ToUtf16(c.utf8), c.text) << c.utf8;
    EXPECT_EQ(IsValidUtf8(c.utf8), c.valid) << c.utf8;
  }
}

TEST(CrtUtf8, ValuesAtEveryLengthAndSurrogateEdgeSurviveARoundTrip) {
  const char32_t values[] = {0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0xFFFF, 0x10000, 0x10FFFF};
  for (char32_t c : values) {
    std::string utf8;
    AppendCodePointAsUtf8(utf8, c);
    EXPECT_TRUE(IsValidUtf8(utf8)) << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(Utf16ToUtf8(Utf8ToUtf16(utf8)), utf8) << std::hex << static_cast<unsigned>(c);
  }
}

}  // namespace
