#include <gtest/gtest.h>

#include "platform/crt/ansi_code_page.h"

namespace {

struct ToAnsiCase {
  std::u16string text;
  std::string narrow;
};

TEST(CrtAnsiCodePage, ToAnsiMapsOrReplacesEachCharacter) {
  const ToAnsiCase cases[] = {
      {u"plain", "plain"},
      {u"\u20AC\u201C\u2122\u0178", "\x80\x93\x99\x9F"},
      {u"\u00E9\u00FF\u00A0", "\xE9\xFF\xA0"},
      {u"\u0081\u008D\u008F\u0090\u009D", "\x81\x8D\x8F\x90\x9D"},
      {u"\u0080\u0085\u009F", "???"},  // control characters the code page has no byte for
      {u"\u0101\u4E2D", "??"},  // no best fit: a-macron is not "a"
      {u"a\U0001F600b", "a?b"},  // a pair is one character
      {u"\xD800", "?"},  // lone high half
      {u"\xDC00x", "?x"},  // lone low half
      {u"\xD800\xD800\xDC00", "??"},  // unpaired half, then a pair
      {std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
  };
  for (const ToAnsiCase& c : cases) EXPECT_EQ(ToAnsi(c.text), c.narrow) << c.narrow;
}

TEST(CrtAnsiCodePage, EveryByteSurvivesTheRoundTrip) {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  const std::u16string wide = FromAnsi(bytes);
  ASSERT_EQ(wide.size(), 256u);
  EXPECT_EQ(wide[0x80], u'\u20AC');
  EXPECT_EQ(wide[0x8D], u'\u008D');
  EXPECT_EQ(wide[0x9F], u'\u0178');
  EXPECT_EQ(wide[0xE4], u'\u00E4');
  EXPECT_EQ(ToAnsi(wide), bytes);
}

TEST(CrtAnsiCodePage, SingleCharacters) {
  EXPECT_EQ(AnsiChar(u'A'), 'A');
  EXPECT_EQ(AnsiChar(u'\u2026'), '\x85');
  EXPECT_EQ(AnsiChar(u'\u0090'), '\x90');
  EXPECT_EQ(AnsiChar(u'\xD83D'), '?');
  EXPECT_EQ(AnsiChar(u'\u0100'), '?');
  EXPECT_EQ(UnicodeChar('\x8A'), u'\u0160');
}

}  // namespace
