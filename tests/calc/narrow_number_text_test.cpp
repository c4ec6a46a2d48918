// The narrow number text and its reading must be exactly the plain road's: the VARIANT
// conversion, narrowed character by character, read back by the C library's reading.
#include "calc/narrow_number_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "platform/crt/ansi_code_page.h"
#include "platform/crt/number_reading.h"
#include "support/locale_override.h"
#include "support/number_values.h"

namespace {

double PlainReading(double value) { return CrtStrtod(PlainText(value)); }

std::string Describe(double value) {
  char text[40];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr) + " (bits " +
         std::to_string(std::bit_cast<uint64_t>(value)) + ")";
}

// Compares one value on both roads, the reading also through a reader made for the whole run
// as SUM makes one; answers whether they agreed, so a broken road stops a loop after its
// first report.
bool ExpectSameAsPlain(double value, const NumberTextReader& reader) {
  const std::string expected = PlainText(value);
  const std::string text = NarrowNumberText(value);
  EXPECT_EQ(text, expected) << Describe(value);
  const uint64_t expectedBits = std::bit_cast<uint64_t>(PlainReading(value));
  const uint64_t bits = std::bit_cast<uint64_t>(NumberTextReading(value));
  EXPECT_EQ(bits, expectedBits) << Describe(value);
  const uint64_t readerBits = std::bit_cast<uint64_t>(reader.Reading(value));
  EXPECT_EQ(readerBits, expectedBits) << "reader: " << Describe(value);
  return text == expected && bits == expectedBits && readerBits == expectedBits;
}

void ExpectSameAsPlainForSeeds(uint32_t firstSeed, int seeds, int valuesPerSeed) {
  const NumberTextReader reader;
  for (const double value : NumberValues::Boundaries()) {
    if (!ExpectSameAsPlain(value, reader)) return;
  }
  for (uint32_t seed = firstSeed; seed < firstSeed + static_cast<uint32_t>(seeds); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    NumberValues values(seed);
    for (int i = 0; i < valuesPerSeed; ++i) {
      if (!ExpectSameAsPlain(values.Next(), reader)) return;
    }
  }
}

TEST(NarrowNumberText, TextAndReadingAreThePlainRoadsForManyValues) { ExpectSameAsPlainForSeeds(1, 40, 5000); }

// Values whose 15-digit rounding is a tie, carries into a new digit or reaches the exponent
// form, beside sums of the kind SUM gives.
TEST(NarrowNumberText, RoundedValuesAtTheEdgesOfTheirDigits) {
  const NumberTextReader reader;
  for (const double value : {123456789012.3125, 12345678901234.25, 1234567890123.375, 0.5000000000000025,
                             9.9999999999999995, 0.99999999999999994, 999999999999999.9, 999999999999999.94,
                             0.000099999999999999995, 0.00010000000000000002, 99999.999999999993, 434.56000000000006,
                             1234.5678 + 0.0001, 78.23 + 59.68 + 94.41 + 1.69, 1e15 - 0.25, 0.000123456789012345678}) {
    if (!ExpectSameAsPlain(value, reader) || !ExpectSameAsPlain(-value, reader)) return;
  }
  EXPECT_EQ(NarrowNumberText(9.9999999999999995), "10");
  EXPECT_EQ(NarrowNumberText(0.1 + 0.7), "0.8");
}

TEST(NarrowNumberText, OtherDecimalSeparatorsTakeThePlainRoad) {
  for (const char16_t decimal : {u',', u'\u00B7'}) {
    LocaleOverride locale(decimal);
    ExpectSameAsPlainForSeeds(1000, 3, 2000);
  }
}

// Texts as lone number operands give them ("007", "1.2.3", "-5") and others around them.
std::string RandomNumberText(NumberValues& values) {
  static constexpr char kPlain[] = "0123456789";
  static constexpr char kOdd[] = "0123456789.-+eE x";
  const bool plain = values.Chance();
  std::string text = values.Pick(0, 3) == 0 ? "-" : "";
  const int length = values.Pick(0, 20);
  for (int i = 0; i < length; ++i) {
    text += plain ? kPlain[values.Pick(0, 9)] : kOdd[values.Pick(0, sizeof kOdd - 2)];
    if (plain && values.Pick(0, 12) == 0) text += '.';
  }
  return text;
}

TEST(NarrowNumberText, TextReadingIsTheLibrarysForManyTexts) {
  for (const char* text : {"", "-", ".", "-.", "007", "1.2.3", "-0", "0.1", "999999999999999", "9999999999999999",
                           "123456789012345.", ".123456789012345", "1e5", " 5", "5 "}) {
    EXPECT_EQ(std::bit_cast<uint64_t>(ReadNarrowNumberText(text)), std::bit_cast<uint64_t>(CrtStrtod(text))) << text;
  }
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    NumberValues values(seed);
    for (int i = 0; i < 5000; ++i) {
      const std::string text = RandomNumberText(values);
      const uint64_t expected = std::bit_cast<uint64_t>(CrtStrtod(text));
      ASSERT_EQ(std::bit_cast<uint64_t>(ReadNarrowNumberText(text)), expected) << "\"" << text << "\" seed " << seed;
    }
  }
}

TEST(NarrowNumberText, ReadingsLoseWhatTheTextLoses) {
  const double sixteenDigits = 0.1 + 0.2;  // 0.30000000000000004
  EXPECT_EQ(NumberTextReading(sixteenDigits), 0.3);
  EXPECT_EQ(NumberTextReading(1.25), 1.25);
  EXPECT_FALSE(std::signbit(NumberTextReading(-0.0)));
  EXPECT_EQ(NumberTextReading(HUGE_VAL), 0.0);  // "INF" holds no digit
  EXPECT_EQ(NarrowNumberText(0.00001), "1E-05");
  EXPECT_EQ(NarrowNumberText(-1234.5), "-1234.5");
}

}  // namespace
