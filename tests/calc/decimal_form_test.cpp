// The 17-digit form must be exactly what "%.16e" writes, also where the integer arithmetic
// takes over from the library: ties at the 18th digit, decade and 2^53 boundaries.
#include "calc/decimal_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

#include "support/number_values.h"

namespace {

// The digits zero-padded to 17 places, so that a form with too few digits shows as wrong.
std::string Written(const DecimalForm& form) {
  const std::string digits = std::to_string(form.digits);
  const size_t padding = digits.size() < DecimalForm::kDigits ? DecimalForm::kDigits - digits.size() : 0;
  return std::string(padding, '0') + digits + " e" + std::to_string(form.exponent);
}

std::string LibraryWritten(double magnitude) {
  char text[32];
  const char* end = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 16).ptr;
  const std::string written(text, static_cast<size_t>(end - text));
  const size_t e = written.find('e');
  return written.substr(0, 1) + written.substr(2, e - 2) + " e" + std::to_string(std::stoi(written.substr(e + 1)));
}

bool ExpectAsLibrary(double value) {
  const double magnitude = std::fabs(value);
  if (!std::isfinite(magnitude)) return true;
  const std::string expected = LibraryWritten(magnitude);
  const std::string form = Written(DecimalFormOf(magnitude));
  EXPECT_EQ(form, expected) << "bits " << std::bit_cast<uint64_t>(magnitude);
  return form == expected;
}

// An odd multiple of 2^-k in the decade of 10^decade with k = 17 - decade has exactly 18
// significant digits, the last a 5: a tie at the 17th.
double Tie(NumberValues& values, int decade) {
  const int k = 17 - decade;
  const double low = std::ldexp(std::pow(10.0, decade), k);
  const double span = 9 * low;
  const double odd = std::floor((low + span * (values.Bits() % 1000000) / 1e6) / 2) * 2 + 1;
  return std::ldexp(odd, -k);
}

TEST(DecimalForm, IsTheLibrarysFormForManyValues) {
  for (const double value : NumberValues::Boundaries()) {
    if (!ExpectAsLibrary(value)) return;
  }
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    NumberValues values(seed);
    for (int i = 0; i < 5000; ++i) {
      if (!ExpectAsLibrary(values.Next())) return;
      if (!ExpectAsLibrary(Tie(values, values.Pick(-6, 15)))) return;
    }
  }
}

TEST(DecimalForm, TiesGoToTheEvenDigit) {
  // 1 + 2^-17 = 1.00000762939453125 and 1 + 3 x 2^-17 = 1.00002288818359375.
  EXPECT_EQ(Written(DecimalFormOf(1 + std::ldexp(1.0, -17))), "10000076293945312 e0");
  EXPECT_EQ(Written(DecimalFormOf(1 + std::ldexp(3.0, -17))), "10000228881835938 e0");
  EXPECT_EQ(Written(DecimalFormOf(0.1)), "10000000000000001 e-1");
  EXPECT_EQ(Written(DecimalFormOf(0.0)), "00000000000000000 e0");
}

}  // namespace
