#include "calc/round_to_decimals.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include "platform/com/number_text.h"
#include "support/number_values.h"

namespace {

struct RoundCase {
  double value;
  LONG decimals;
  double expected;
};

TEST(RoundToDecimals, WorkedTable) {
  const RoundCase cases[] = {
      {123.456, 2, 123.46},  // digit count 5 (12346)
      {0.125, 2, 0.13},  // 2 (13)
      {2.675, 2, 2.67},  // 3 (267): 2.6749999999999998 in 17 digits
      {1.5, 0, 2},  // 1
      {-2.5, 0, -3},  // 1
      {1.0 / 3.0, 2, 0.33},  // 2
      {0.7, 0, 1},  // 1, the rule for 0.5 to 1 with no decimals
      {0.5, 0, 1},  // 1, the same rule
      {-0.7, 0, -0.7},  // 1: unchanged
      {0.3, 0, 0},  // 0
      {0.04, 1, 0},  // 0
      {0.06, 1, 0.06},  // 1 (carry): unchanged
      {9.96, 1, 9.96},  // 3 (carry: 100): unchanged
      {19.99, 1, 20},  // 3 (200)
      {99.5, 0, 99.5},  // 3 (carry: 100): unchanged
      {0.999, 2, 0.999},  // 3 (carry: 100): unchanged
      {1234.5, -1, 1230},  // 3 (123)
      {1234.5, -2, 1200},  // 2 (12)
      {500, -3, 500},  // 1 (carry: 1): unchanged
      {5, -3, 0},  // 0
      {0, 2, 0},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(RoundToDecimals(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
}

TEST(RoundToDecimals, CarriesNegativesAndVanishingValues) {
  const RoundCase cases[] = {
      {9.996, 1, 10},  // the carry is one more digit, and the value rounds to it
      {0.99, 0, 1},
      {-1.5, 0, -2},
      {-0.3, 0, 0},
      {0.004, 2, 0},
      {-0.004, 2, 0},
      {0.005, 2, 0.005},  // rounds to 1 at the hundredths: a new digit, so one digit of 0.005 stays
      {1.0 / 3.0, 20, 1.0 / 3.0},  // digits below the 17th are zeros: unchanged
      {123456789.125, 2, 123456789.13},
      {-123456789.125, 2, -123456789.13},
      {1e15 + 0.5, 0, 1e15 + 1},
      {0.1 + 0.2, 17, 0.1 + 0.2},  // 3.0000000000000004e-01
      {0.1 + 0.2, 16, 0.3},
      {1e22, -21, 1e22},
      {1.5e22, -22, 2e22},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(RoundToDecimals(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
}

TEST(RoundToDecimals, ExtremeDecimalsAndValuesNeitherCrashNorOverrun) {
  const double inf = std::numeric_limits<double>::infinity();
  const RoundCase cases[] = {
      {123.456, INT_MAX, 123.456},
      {123.456, INT_MIN, 0},
      {-123.456, INT_MIN + 1, 0},
      {1e300, 50, 1e300},  // far beyond any fixed digit buffer: unchanged
      {1e-300, 320, 1e-300},
      {1e-300, 299, 0},
      {DBL_MIN, 400, DBL_MIN},
      {4.9406564584124654e-324, 324, 4.9406564584124654e-324},  // 5e-324 is the smallest subnormal again
      {4.9406564584124654e-324, 323, 0},
      {DBL_MAX, 0, DBL_MAX},
      {DBL_MAX, -300, 1.79769313e308},
      {DBL_MAX, -308, inf},  // 2e308 is beyond every double: the nearest is the infinity
      {-DBL_MAX, -308, -inf},
      {inf, 2, inf},
      {-inf, 0, -inf},
  };
  for (const RoundCase& c : cases) {
    EXPECT_EQ(RoundToDecimals(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  }
  EXPECT_TRUE(std::isnan(RoundToDecimals(std::nan(""), 2)));
  EXPECT_FALSE(std::signbit(RoundToDecimals(-0.0, 2)));
}

// Adds 1 to the last digit of a digit string; answers whether it carried out of the first.
bool IncrementDigits(std::string& digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  return true;
}

// The rule written out on the text of "%.16e": the digit string rounded half up at the decimal
// place gives the digit count, the string rounded half up to that many digits is read back.
double PlainRoundToDecimals(double value, LONG decimals) {
  if (!std::isfinite(value)) return value;
  if (decimals == 0 && value >= 0.5 && value < 1.0) return 1.0;
  if (value == 0.0) return 0.0;
  char text[40];
  const char* end = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific, 16).ptr;
  const std::string written(text, static_cast<size_t>(end - text));
  const std::string digits = written.substr(0, 1) + written.substr(2, 16);
  const int exponent = std::stoi(written.substr(written.find('e') + 1));

  const int64_t kept = int64_t{exponent} + 1 + decimals;
  if (kept >= 17) return value;
  if (kept < 0) return 0.0;
  std::string cut = digits.substr(0, static_cast<size_t>(kept));
  const bool carried = digits[static_cast<size_t>(kept)] >= '5' && IncrementDigits(cut);
  const int64_t count = carried ? kept + 1 : kept;
  if (count == 0) return 0.0;
  if (count >= 17) return value;

  std::string mantissa = digits.substr(0, static_cast<size_t>(count));
  if (digits[static_cast<size_t>(count)] >= '5' && IncrementDigits(mantissa)) mantissa.insert(0, "1");
  const int power = exponent + 1 - static_cast<int>(count);
  const std::string scaled = mantissa + "e" + std::to_string(power);
  double magnitude = 0.0;
  if (std::from_chars(scaled.data(), scaled.data() + scaled.size(), magnitude).ec == std::errc::result_out_of_range) {
    magnitude = power > 0 ? HUGE_VAL : 0.0;
  }
  return value < 0 ? -magnitude : magnitude;
}

int DecimalExponent(double value) {
  return std::isfinite(value) && value != 0.0 ? static_cast<int>(std::floor(std::log10(std::fabs(value)))) : 0;
}

TEST(RoundToDecimals, IsTheRuleWrittenOutForManyValues) {
  static constexpr LONG kDecimals[] = {INT_MIN, -320, -20, -3, -1, 0, 1, 2, 3, 4, 6, 10, 14, 15, 16, 17, 20, 330};
  const auto expectAsPlain = [](double value, LONG decimals) {
    const double expected = PlainRoundToDecimals(value, decimals);
    const double rounded = RoundToDecimals(value, decimals);
    const bool same = std::isnan(expected) ? std::isnan(rounded)
                                           : std::bit_cast<uint64_t>(rounded) == std::bit_cast<uint64_t>(expected);
    EXPECT_TRUE(same) << value << " to " << decimals << ": " << rounded << " instead of " << expected;
    return same;
  };
  for (const double value : NumberValues::Boundaries()) {
    for (const LONG decimals : kDecimals) {
      if (!expectAsPlain(value, decimals)) return;
    }
  }
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    NumberValues values(seed);
    for (int i = 0; i < 5000; ++i) {
      const double value = values.Next();
      // Half of them at a place among the value's own 17 digits, where carries happen.
      const LONG decimals = values.Chance() ? kDecimals[values.Pick(0, static_cast<int>(std::size(kDecimals)) - 1)]
                                            : values.Pick(-1, 17) - DecimalExponent(value);
      if (!expectAsPlain(value, decimals)) return;
    }
  }
}

struct PlainCase {
  const char16_t* text;
  LONG decimals;
  bool plain;
};

TEST(RoundToDecimals, PlainTextsAtTheirDecimals) {
  const PlainCase cases[] = {
      {u"12.34", 2, true},
      {u"12.34", 3, true},
      {u"12.34", 1, false},
      {u"12", 0, true},
      {u"0", 0, true},
      {u".5", 1, true},
      {u"5.", 0, true},
      {u"123456789012345", 0, true},
      {u"123456789012345", 1, false},
      {u"0.000000000000001", 15, true},
      {u"0012.5", 13, true},
      {u"5467842128.22401", 6, false},
      {u"5467842128.22401", 5, true},
      {u"-1", 2, false},
      {u"1,234", 2, false},
      {u"1.2.3", 4, false},
      {u"", 2, false},
      {u".", 2, false},
      {u" 1", 2, false},
      {u"1e2", 2, false},
      {u"12.34", -1, false},
  };
  for (const PlainCase& c : cases) {
    double value = -1.0;
    EXPECT_EQ(ReadPlainAtDecimals(c.text, c.decimals, &value), c.plain) << c.decimals;
    double read = 0.0;
    if (c.plain) {
      EXPECT_TRUE(VarR8FromStr(c.text, &read) == S_OK && read == value) << c.decimals;
    }
    // The same text as UTF-8 answers alike.
    const std::u16string_view wide(c.text);
    const std::string narrow(wide.begin(), wide.end());
    double narrowValue = -1.0;
    EXPECT_EQ(ReadPlainAtDecimals(std::string_view(narrow), c.decimals, &narrowValue), c.plain) << narrow;
    if (c.plain) {
      EXPECT_EQ(std::bit_cast<uint64_t>(narrowValue), std::bit_cast<uint64_t>(value)) << narrow;
    }
  }
  double value = 0.0;
  // Bytes beyond ASCII: no digit of any kind, and no decimal separator either.
  EXPECT_FALSE(ReadPlainAtDecimals(std::string_view("1\xd9\xa3"), 2, &value));
  EXPECT_FALSE(ReadPlainAtDecimals(std::string_view("1\xc2\xb7"
                                                    "5"),
                                   2, &value));

  // Under a locale reading "," as the decimal separator, "." is no decimal point.
  const NumberLocale original = CurrentNumberLocale();
  SetNumberLocale(NumberLocale{u',', u'.', u"$"});
  EXPECT_TRUE(ReadPlainAtDecimals(u"12,34", 2, &value));
  EXPECT_EQ(value, 12.34);
  EXPECT_FALSE(ReadPlainAtDecimals(u"12.34", 2, &value));
  EXPECT_TRUE(ReadPlainAtDecimals(std::string_view("12,34"), 2, &value));
  EXPECT_FALSE(ReadPlainAtDecimals(std::string_view("12.34"), 2, &value));
  // A separator beyond ASCII is read from a wide text alone; a UTF-8 text takes the full road.
  SetNumberLocale(NumberLocale{u'\u00b7', u' ', u"$"});
  EXPECT_TRUE(ReadPlainAtDecimals(u"1\u00b75", 2, &value));
  EXPECT_EQ(value, 1.5);
  EXPECT_FALSE(ReadPlainAtDecimals(std::string_view("1\xc2\xb7"
                                                    "5"),
                                   2, &value));
  EXPECT_FALSE(ReadPlainAtDecimals(std::string_view("1\xb7"
                                                    "5"),
                                   2, &value));
  SetNumberLocale(original);
}

// The promise that lets a loaded value skip the reading and the rounding: a plain text reads
// as VarR8FromStr reads it, and that comes back from RoundToDecimals unchanged at any decimals
// it is plain at.
TEST(RoundToDecimals, LeavesPlainTextsAtTheirDecimalsUnchanged) {
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    const int digits = std::uniform_int_distribution<int>(1, 15)(random);
    std::u16string text;
    for (int d = 0; d < digits; ++d) text += static_cast<char16_t>(u'0' + random() % 10);
    const int fraction = std::uniform_int_distribution<int>(0, digits)(random);
    if (fraction > 0) text.insert(text.size() - static_cast<size_t>(fraction), 1, u'.');
    const LONG decimals = fraction + std::uniform_int_distribution<int>(0, 4)(random);
    double plain = 0.0;
    const bool isPlain = ReadPlainAtDecimals(text, decimals, &plain);
    const std::string narrow(text.begin(), text.end());
    double narrowPlain = 0.0;
    ASSERT_EQ(ReadPlainAtDecimals(std::string_view(narrow), decimals, &narrowPlain), isPlain) << narrow;
    if (!isPlain) continue;
    ASSERT_EQ(std::bit_cast<uint64_t>(narrowPlain), std::bit_cast<uint64_t>(plain)) << narrow;
    double value = 0.0;
    ASSERT_EQ(VarR8FromStr(text, &value), S_OK);
    const double rounded = RoundToDecimals(value, decimals);
    ASSERT_EQ(std::bit_cast<uint64_t>(plain), std::bit_cast<uint64_t>(value)) << std::string(text.begin(), text.end());
    ASSERT_EQ(std::bit_cast<uint64_t>(rounded), std::bit_cast<uint64_t>(value))
        << std::string(text.begin(), text.end()) << " at " << decimals;
  }
}

}  // namespace
