/*
 * Checks how CrtStrtod and CrtAtoi turn the start of a text into a number. Both skip leading white
 * space, take an optional sign and stop at the first character that does not fit; text without a
 * number gives 0. CrtStrtod also reports how much it consumed, and CrtAtoi holds its result within
 * the range of int.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "platform/crt/number_reading.h"

namespace {

struct StrtodCase {
  std::string text;
  double value;
  // Counts leading white space too, so "  -1.5e3x" gives 8; it is 0 when no number was found.
  size_t consumed;
};

TEST(CrtStrtod, ReadsTheLongestDecimalPrefix) {
  // An exponent counts only with a digit in it: "1e+" reads as 1 and consumes one character.
  const StrtodCase cases[] = {
      {"1.2.3", 1.2, 3},
      {"007", 7, 3},
      {"12abc", 12, 2},
      {"  -1.5e3x", -1500, 8},
      {"+.5", 0.5, 3},
      {"5.", 5, 2},
      {"1E5", 1e5, 3},
      {"1e-2", 0.01, 4},
      {"2.5e+1", 25, 6},
      {"\t\n\v\f\r 42", 42, 8},
      {"12,5", 12, 2},
      {"1e", 1, 1},
      {"1e+", 1, 1},
      {"1e-x", 1, 1},
      {"0x1A", 0, 1},
      {"1d2", 1, 1},
      {"", 0, 0},
      {"abc", 0, 0},
      {".", 0, 0},
      {"-", 0, 0},
      {"+-1", 0, 0},
      {"- 5", 0, 0},
      {"  ", 0, 0},
      {"inf", 0, 0},
      {"nan", 0, 0},
      {"infinity", 0, 0},
      {"0.1", 0.1, 3},
      {"1e-400", 0, 6},
      {"00000000000000000000000000000012.5", 12.5, 34},
  };
  for (const StrtodCase& c : cases) {
    // No case expects 99, so a call that leaves consumed unset fails.
    size_t consumed = 99;
    EXPECT_EQ(CrtStrtod(c.text, &consumed), c.value) << c.text;
    EXPECT_EQ(consumed, c.consumed) << c.text;
  }
}

TEST(CrtStrtod, RoundsCorrectlyAndOverflowsToInfinity) {
  EXPECT_EQ(CrtStrtod("2.2250738585072014e-308"), 2.2250738585072014e-308);
  EXPECT_EQ(CrtStrtod("0.30000000000000004"), 0.1 + 0.2);
  EXPECT_EQ(CrtStrtod("1e400"), HUGE_VAL);
  EXPECT_EQ(CrtStrtod("-1e400"), -HUGE_VAL);
  // -0 compares equal to 0, so only the sign bit can tell them apart.
  EXPECT_TRUE(std::signbit(CrtStrtod("-0")));
}

TEST(CrtStrtod, StopsAtTheEndOfAViewThatIsNotTerminated) {
  const std::string text = "123456";
  size_t consumed = 0;
  // The digits 456 follow in memory right behind the view; reading up to the terminator would give
  // 123456.
  EXPECT_EQ(CrtStrtod(std::string_view(text).substr(0, 3), &consumed), 123);
  EXPECT_EQ(consumed, 3u);
}

TEST(CrtStrtod, WideTextReadsTheSameWay) {
  size_t consumed = 0;
  EXPECT_EQ(CrtStrtod(u" -2.5E2\u00B2", &consumed), -250);
  EXPECT_EQ(consumed, 7u);
  EXPECT_EQ(CrtStrtod(u"\u00A05", &consumed), 0);  // a no-break space is not white space here
  EXPECT_EQ(consumed, 0u);
  EXPECT_EQ(CrtStrtod(u"\u0661", &consumed), 0);  // nor is another script's digit a digit
  EXPECT_EQ(consumed, 0u);
  // The literal is split because a hex escape takes in all hex digits after it, the 5 included.
  EXPECT_EQ(CrtStrtod(u"\x0131"
                      u"5"),
            0);  // a unit whose low byte is "1" does not pass for it
}

TEST(CrtAtoi, ReadsWholeNumbersAndSaturates) {
  const std::pair<std::string, int> cases[] = {
      {"42", 42},
      {"  -17abc", -17},
      {"+5", 5},
      {"3.9", 3},
      {"- 5", 0},
      {"abc", 0},
      {"", 0},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-2147483649", INT_MIN},
      {"99999999999999999999999999", INT_MAX},
      {"-99999999999999999999999999", INT_MIN},
      {"0000000000000000000000000000000007", 7},
  };
  for (const auto& [text, value] : cases) EXPECT_EQ(CrtAtoi(text), value) << text;
  EXPECT_EQ(CrtAtoi(u" -12x"), -12);
  EXPECT_EQ(CrtAtoi(u"\u0661"), 0);
}

}  // namespace
