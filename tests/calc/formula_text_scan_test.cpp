// The scans of formula texts answer what looking at each character answers, wherever in a block
// of eight the deciding character stands.
#include "calc/formula_text_scan.h"

#include <gtest/gtest.h>

#include <string>

namespace {

bool PlainHoldsLower(std::u16string_view text) {
  for (char16_t c : text) {
    if (c >= u'a' && c <= u'z') return true;
  }
  return false;
}

TEST(FormulaTextScan, AnswersWhatEachCharacterTells) {
  // Around both ends of 'a' to 'z', case pairs, and lane values that wrap or exceed ASCII.
  const char16_t probes[] = {u'a',      u'z',      u'`',      u'{',    u'A',  u'Z', u'\x7F',
                             u'\u0161', u'\uFF41', u'\u8061', u'\xE1', u'\0', u'(', u'\uFFFF'};
  for (size_t length = 0; length <= 27; ++length) {
    for (size_t at = 0; at < length; ++at) {
      for (char16_t probe : probes) {
        for (char16_t filler : {u'C', u'\0', u'b'}) {
          std::u16string text(length, u'S');
          text[at] = probe;
          if (at + 3 < length) text[at + 3] = filler;
          SCOPED_TRACE(testing::Message()
                       << "length " << length << " at " << at << " probe " << int{probe} << " filler " << int{filler});
          EXPECT_EQ(HoldsAsciiLower(text), PlainHoldsLower(text));
          bool lowerCase = true;
          const std::u16string_view upToNul = FormulaUpToNul(text, lowerCase);
          const std::u16string_view expected = std::u16string_view(text).substr(0, text.find(u'\0'));
          EXPECT_EQ(upToNul.data(), text.data());
          EXPECT_EQ(upToNul.size(), expected.size());
          EXPECT_EQ(lowerCase, PlainHoldsLower(expected));
        }
      }
    }
  }
}

}  // namespace
