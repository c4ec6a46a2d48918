// BSTR allocation and the shared-text wrapper.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/com/com_error.h"
#include "support/com_testing.h"

namespace {

// The length prefix is the four bytes just before the first character and counts bytes rather than
// characters, so the three characters of "abc" read as 6. The text must not be null, since the
// read starts in front of it.
uint32_t BytePrefix(BSTR text) {
  uint32_t bytes;
  std::memcpy(&bytes, reinterpret_cast<const char*>(text) - sizeof bytes, sizeof bytes);
  return bytes;
}

TEST(Bstr, HoldsALengthPrefixAndATerminatingNul) {
  BSTR text = SysAllocString(u"abc");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(BytePrefix(text), 6u);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(text[3], u'\0');
  SysFreeString(text);
}

// The length comes from the prefix and not from a search for the terminator, which would stop
// after one character here. The expected view needs its explicit 3 for the same reason.
TEST(Bstr, LengthCountsEmbeddedNuls) {
  BSTR text = SysAllocStringLen(u"a\0b", 3);
  EXPECT_EQ(SysStringLen(text), 3u);
  EXPECT_EQ(BstrView(text), std::u16string_view(u"a\0b", 3));
  SysFreeString(text);
}

// A null source still gives a text of the asked length, filled with NULs. Index 4 is the
// terminator, which stands behind the four counted characters.
TEST(Bstr, WithoutTextGivesZeroCharacters) {
  BSTR text = SysAllocStringLen(nullptr, 4);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(BstrView(text), std::u16string_view(u"\0\0\0\0", 4));
  EXPECT_EQ(text[4], u'\0');
  SysFreeString(text);
}

TEST(Bstr, NullAndEmptyDiffer) {
  EXPECT_EQ(SysAllocString(static_cast<const OLECHAR*>(nullptr)), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  EXPECT_TRUE(BstrView(nullptr).empty());
  SysFreeString(nullptr);  // allowed, does nothing
  BSTR empty = SysAllocString(u"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
  // A default view has no characters, but it is not the null pointer case above: it gives an empty
  // text that must be freed.
  BSTR fromView = SysAllocString(std::u16string_view());
  EXPECT_NE(fromView, nullptr);
  SysFreeString(fromView);
}

// Counts are compared with a starting value because other texts may be live already. The text of
// zero characters counts as well, since it is a block of its own.
TEST(Bstr, LiveCountFollowsAllocations) {
  const long before = BstrLiveCount();
  BSTR a = SysAllocString(u"a");
  BSTR b = SysAllocStringLen(nullptr, 0);
  EXPECT_EQ(BstrLiveCount(), before + 2);
  SysFreeString(a);
  SysFreeString(b);
  EXPECT_EQ(BstrLiveCount(), before);
}

// Twice 0xFFFFFFFF does not fit a 32-bit byte count. Twice 0x7FFFFFFF is 0xFFFFFFFE, which fits,
// but adding the prefix and the terminator goes past 32 bits.
TEST(Bstr, ImpossibleLengthGivesNull) {
  EXPECT_EQ(SysAllocStringLen(nullptr, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(SysAllocStringLen(nullptr, 0x7FFFFFFFu), nullptr);
}

TEST(Bstr, ReAllocationMayReadFromTheOldText) {
  BSTR text = SysAllocString(u"hello world");
  // The source lies inside the block being replaced, so its characters have to be copied before
  // the old text is freed.
  ASSERT_TRUE(SysReAllocString(&text, text + 6));
  EXPECT_EQ(BstrView(text), u"world");
  // A null source counts as success and leaves the variable null, so nothing remains to be freed.
  ASSERT_TRUE(SysReAllocString(&text, nullptr));
  EXPECT_EQ(text, nullptr);
}

// A text to fill may take a freed block: its length, terminator and share count are its own,
// and it is live like any other.
TEST(Bstr, TextToFillIsWholeButForItsCharacters) {
  // The freed text had 8 characters, so a prefix left over from it would read 16 instead of 6.
  SysFreeString(SysAllocString(u"abcdefgh"));
  const long before = BstrLiveCount();
  BSTR text = AllocBstrToFill(3);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(BytePrefix(text), 6u);
  EXPECT_EQ(text[3], u'\0');
  EXPECT_EQ(BstrLiveCount(), before + 1);
  std::copy_n(u"xyz", 3, text);
  // The wrapper takes the block over, so there is no SysFreeString here; the last of the two
  // sharing wrappers frees it.
  const bstr_t shared = bstr_t::Attach(text);
  const bstr_t copy = shared;
  EXPECT_EQ(copy, u"xyz");
  EXPECT_EQ(AllocBstrToFill(0xFFFFFFFFu), nullptr);
}

// Freed blocks may be handed out again: every text allocated afterwards is its own block with
// its own length, characters and terminator, whichever size it has and whatever stood there.
TEST(Bstr, TextsAllocatedAfterOthersWereFreedAreWholeAndDistinct) {
  const UINT lengths[] = {0, 1, 7, 8, 9, 63, 64, 65, 300};
  // The first round fills its texts with x and frees them. The second gives no source, so a reused
  // block that kept an x would show up in the comparison with NULs.
  for (int round = 0; round < 2; ++round) {
    const char16_t fill = round == 0 ? u'x' : u'\0';
    std::vector<std::pair<BSTR, UINT>> texts;
    for (int copy = 0; copy < 400; ++copy) {
      for (UINT length : lengths) {
        BSTR text = round == 0 ? SysAllocString(std::u16string(length, fill)) : SysAllocStringLen(nullptr, length);
        ASSERT_NE(text, nullptr);
        texts.emplace_back(text, length);
      }
    }
    std::vector<BSTR> blocks;
    for (const auto& [text, length] : texts) {
      EXPECT_EQ(BstrView(text), std::u16string(length, fill));
      EXPECT_EQ(text[length], u'\0');
      blocks.push_back(text);
    }
    // All 3600 texts (400 times 9 lengths) are still live here. Sorting puts equal addresses side
    // by side, so a block handed out twice is found as a neighbouring pair.
    std::sort(blocks.begin(), blocks.end());
    EXPECT_EQ(std::adjacent_find(blocks.begin(), blocks.end()), blocks.end());
    for (BSTR text : blocks) SysFreeString(text);
  }
}

TEST(BstrWrapper, CopiesShareOneText) {
  bstr_t a(u"shared");
  bstr_t b = a;
  EXPECT_EQ(a.raw(), b.raw());
  // Appending must give b a text of its own, because a still reads the block they shared.
  b += u"!";
  EXPECT_EQ(a, u"shared");
  EXPECT_EQ(b, u"shared!");
  EXPECT_NE(a.raw(), b.raw());
}

TEST(BstrWrapper, KeepsNullApartFromEmpty) {
  bstr_t null;
  bstr_t fromNull(static_cast<const OLECHAR*>(nullptr));
  bstr_t empty(u"");
  EXPECT_TRUE(null.is_null());
  EXPECT_TRUE(fromNull.is_null());
  EXPECT_FALSE(empty.is_null());
  EXPECT_EQ(null.raw(), nullptr);
  EXPECT_NE(empty.raw(), nullptr);
  // Readers see both as the empty text.
  EXPECT_EQ(null, empty);
  EXPECT_STREQ(reinterpret_cast<const char*>(null.c_str()), "");
  EXPECT_EQ(null.copy(), nullptr);
  BSTR copy = empty.copy();
  EXPECT_NE(copy, nullptr);
  SysFreeString(copy);
}

TEST(BstrWrapper, AttachTakesOwnershipAndCopyHandsOneOut) {
  const long before = BstrLiveCount();
  {
    bstr_t owner = bstr_t::Attach(SysAllocString(u"owned"));
    EXPECT_EQ(BstrLiveCount(), before + 1);
    BSTR handed = owner.copy();
    // Unlike copying the wrapper, copy() allocates a separate text, which the caller has to free.
    EXPECT_NE(handed, owner.raw());
    EXPECT_EQ(BstrView(handed), u"owned");
    SysFreeString(handed);
  }
  EXPECT_EQ(BstrLiveCount(), before);
}

// Appending even an empty text turns null into an empty text that is no longer null.
TEST(BstrWrapper, AppendingToNullGivesText) {
  bstr_t text;
  text += u"";
  EXPECT_FALSE(text.is_null());
  EXPECT_EQ(bstr_t(u"a") + u"b", u"ab");
}

// Keys compare by their characters: the lookup finds "b" through a separately allocated text.
TEST(BstrWrapper, OrdersAsAMapKey) {
  std::map<bstr_t, int> byName{{bstr_t(u"b"), 2}, {bstr_t(u"a"), 1}};
  EXPECT_EQ(byName.begin()->second, 1);
  EXPECT_EQ(byName.count(bstr_t(u"b")), 1u);
}

}  // namespace
