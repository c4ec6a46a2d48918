// Most magnitudes that formulas and cells hold lie between 10^-5 and 2^53. There the 17 digits
// come from exact integer arithmetic: the magnitude is f x 2^-s (f below 2^53, s from 0 to 69),
// so magnitude x 10^p, with p = 16 - exponent from 1 to 22, is f x 10^p / 2^s, whose numerator
// stays below 2^127. Its quotient, rounded to nearest with ties to even, is the digit string.
// Every other magnitude is written out by the library, which formats exactly.
#include "calc/decimal_form.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdint>

namespace {

using Wide = unsigned __int128;

constexpr double kExactLow = 1e-5;
constexpr double kExactHigh = 9007199254740992.0;  // 2^53
constexpr uint64_t kLowestForm = 10000000000000000;  // 10^16, the smallest 17-digit number

// 10^0 to 10^22, the powers the exact range multiplies by.
constexpr auto kPowersOfTen = [] {
  std::array<Wide, 23> powers{};
  powers[0] = 1;
  for (size_t i = 1; i < powers.size(); ++i) powers[i] = powers[i - 1] * 10;
  return powers;
}();

// f x 10^power / 2^shift rounded to nearest, ties to even.
uint64_t RoundedQuotient(Wide numerator, int shift) {
  if (shift == 0) return static_cast<uint64_t>(numerator);
  const Wide quotient = numerator >> shift;
  const Wide remainder = numerator - (quotient << shift);
  const Wide half = Wide{1} << (shift - 1);
  const bool up = remainder > half || (remainder == half && (quotient & 1) != 0);
  return static_cast<uint64_t>(quotient) + (up ? 1 : 0);
}

DecimalForm ExactForm(double magnitude) {
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const int biased = static_cast<int>(bits >> 52);  // a normal number in this range
  const uint64_t f = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int shift = 1075 - biased;  // magnitude = f / 2^shift
  // floor(log2 magnitude) x log10(2), rounded down: the exponent is this or one more.
  const int binaryExponent = biased - 1023;
  const int estimate = (binaryExponent * 78913) >> 18;
  int exponent = estimate + 1;
  Wide numerator = Wide{f} * kPowersOfTen[static_cast<size_t>(16 - exponent)];
  if ((numerator >> shift) < kLowestForm) {
    exponent = estimate;
    numerator *= 10;
  }
  uint64_t digits = RoundedQuotient(numerator, shift);
  if (digits == kLowestForm * 10) {  // 99..9|5 and up carries into an 18th digit
    digits = kLowestForm;
    ++exponent;
  }
  return {digits, exponent};
}

DecimalForm LibraryForm(double magnitude) {
  // "d.dddddddddddddddde+XXX": at most 24 characters.
  char text[32];
  const auto result =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, DecimalForm::kDigits - 1);
  uint64_t digits = static_cast<uint64_t>(text[0] - '0');
  for (int i = 1; i < DecimalForm::kDigits; ++i) digits = digits * 10 + static_cast<uint64_t>(text[i + 1] - '0');
  const char* exponent = text + DecimalForm::kDigits + 2;  // behind "e"
  const bool negative = *exponent == '-';
  int value = 0;
  for (const char* p = exponent + 1; p < result.ptr; ++p) value = value * 10 + (*p - '0');
  return {digits, negative ? -value : value};
}

}  // namespace

DecimalForm DecimalFormOf(double magnitude) {
  if (magnitude >= kExactLow && magnitude < kExactHigh) return ExactForm(magnitude);
  return LibraryForm(magnitude);
}
