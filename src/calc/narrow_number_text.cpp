// Why the short road gives the plain road's answers.
//
// A value x is taken as short when, for a whole number m below 10^15 and a scale k from 0 to
// 15, m / 10^k computed in doubles equals |x|. Both operands are exact doubles and IEEE
// division rounds correctly, so |x| is then the double nearest to the decimal D = m x 10^-k,
// which has at most 15 significant digits and lies between 10^-15 and 10^15.
//
// The text is "%.15G" of x: |x| rounded to the nearest multiple of 10^(X-14), where
// 10^X <= |x| < 10^(X+1), trailing zeros dropped. x is normal, so |D - |x|| is at most half an
// ulp, at most 2^-53 |x|. D is not below 10^X: it would then be at least 10^(X-15) below
// 10^X <= |x| while |x| < 2 x 10^X, more than 2^-53 |x| away. So D, with at most 15
// significant digits, is a multiple of 10^(X-14); every other multiple lies at least
// 10^(X-14) - 2^-53 |x| from |x|, and 10^(X-14) > 10^-15 |x| > 2 x 2^-53 |x|. The rounding
// therefore gives D, the text is D written out, and CrtStrtod, which rounds correctly, reads
// it as the double nearest to D: x.
//
// The short road needs "." as the decimal separator (the text of any other holds the
// locale's character, where the C library's reading stops). Zero is written "0" whatever its
// sign, so it reads back as +0. Other values, other locales, infinities and NaN take the
// plain road.
#include "calc/narrow_number_text.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/crt/ansi_code_page.h"
#include "platform/crt/number_reading.h"

namespace {

constexpr int kMaxScale = 15;
constexpr int kMaxShortDigits = 15;
constexpr double kDigitLimit = 1e15;  // a whole number below it has at most 15 digits
constexpr double kPowersOfTen[kMaxScale + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// |value| = digits x 10^-scale, as the nearest double to that decimal.
struct ShortDecimal {
  uint64_t digits;
  int scale;
};

// True when value is the double nearest to a non-zero decimal of at most 15 significant
// digits and at most 15 decimals, and "." is the decimal separator.
bool FindShortDecimal(double value, ShortDecimal& out) {
  const double magnitude = std::fabs(value);
  if (!(magnitude > 0.0 && magnitude < kDigitLimit)) return false;  // zero, infinities, NaN
  if (CurrentNumberLocale().decimal != u'.') return false;
  for (int scale = 0; scale <= kMaxScale; ++scale) {
    const double scaled = magnitude * kPowersOfTen[scale];
    if (!(scaled < kDigitLimit)) return false;  // more scale only means more digits
    // Any whole number will do as the candidate: the division below decides.
    const double digits = static_cast<double>(static_cast<uint64_t>(scaled + 0.5));
    if (digits >= kDigitLimit) return false;
    if (digits / kPowersOfTen[scale] == magnitude) {
      out = {static_cast<uint64_t>(digits), scale};
      return true;
    }
  }
  return false;
}

// "%G" of the decimal with 15 digits of precision: it is below 10^15, so the exponent form
// comes only for a leading digit below 10^-4 ("1.5E-05").
size_t WriteShortDecimal(bool negative, ShortDecimal decimal, char* out) {
  while (decimal.scale > 0 && decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    --decimal.scale;
  }
  char digits[16];
  const int count = static_cast<int>(std::to_chars(digits, digits + sizeof digits, decimal.digits).ptr - digits);
  const int exponent = count - 1 - decimal.scale;
  char* p = out;
  if (negative) *p++ = '-';
  if (exponent < -4) {
    *p++ = digits[0];
    if (count > 1) {
      *p++ = '.';
      for (int i = 1; i < count; ++i) *p++ = digits[i];
    }
    *p++ = 'E';
    *p++ = '-';
    *p++ = static_cast<char>('0' + -exponent / 10);
    *p++ = static_cast<char>('0' + -exponent % 10);
  } else if (decimal.scale == 0) {
    for (int i = 0; i < count; ++i) *p++ = digits[i];
  } else if (count > decimal.scale) {
    const int whole = count - decimal.scale;
    for (int i = 0; i < whole; ++i) *p++ = digits[i];
    *p++ = '.';
    for (int i = whole; i < count; ++i) *p++ = digits[i];
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int i = count; i < decimal.scale; ++i) *p++ = '0';
    for (int i = 0; i < count; ++i) *p++ = digits[i];
  }
  return static_cast<size_t>(p - out);
}

size_t WritePlainNumberText(double value, char* out) {
  char16_t wide[kNumberTextCapacity];
  const size_t length = WriteR8Text(value, wide);
  for (size_t i = 0; i < length; ++i) out[i] = AnsiChar(wide[i]);
  return length;
}

}  // namespace

size_t WriteNarrowNumberText(double value, char* out) {
  ShortDecimal decimal;
  if (FindShortDecimal(value, decimal)) return WriteShortDecimal(value < 0.0, decimal, out);
  return WritePlainNumberText(value, out);
}

std::string NarrowNumberText(double value) {
  char text[kNumberTextCapacity];
  return std::string(text, WriteNarrowNumberText(value, text));
}

double NumberTextReading(double value) {
  if (value == 0.0) return 0.0;  // "0" for either sign
  ShortDecimal decimal;
  if (FindShortDecimal(value, decimal)) return value;
  char text[kNumberTextCapacity];
  return CrtStrtod(std::string_view(text, WritePlainNumberText(value, text)));
}

double ReadNarrowNumberText(std::string_view text) {
  const bool negative = !text.empty() && text[0] == '-';
  uint64_t digits = 0;
  int count = 0;
  int scale = 0;
  bool inFraction = false;
  for (size_t i = negative ? 1 : 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9' && count < kMaxShortDigits) {
      digits = digits * 10 + static_cast<uint64_t>(c - '0');
      ++count;
      if (inFraction) ++scale;
    } else if (c == '.' && !inFraction) {
      inFraction = true;
    } else {
      return CrtStrtod(text);
    }
  }
  if (count == 0) return CrtStrtod(text);
  const double magnitude = static_cast<double>(digits) / kPowersOfTen[scale];
  return negative ? -magnitude : magnitude;
}
