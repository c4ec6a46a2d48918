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
// A value that is not short, such as a sum of short ones (0.30000000000000004), takes the
// rounded road when it lies between 10^-4 and 10^15: "%.15G" writes it without an exponent as
// |x| rounded to 15 significant digits, q x 10^-s with 10^14 <= q < 10^15, and that rounding
// is found exactly. |x| is m x 2^e for its 53-bit m, so |x| x 10^s is m x 10^s, a whole number
// below 2^113, shifted right by -e places: its whole part and its remainder come out of one
// 128-bit product, and the remainder against one half decides the rounding. A remainder of
// exactly one half is a tie, which the plain road settles, as is a rounding that carries up to
// 10^15 (its text is "1E+15"). The text is q x 10^-s written out, and CrtStrtod reads it as the
// double nearest to q / 10^s, which one division of the two exact doubles gives.
//
// Both roads need "." as the decimal separator (the text of any other holds the locale's
// character, where the C library's reading stops). Zero is written "0" whatever its sign, so
// it reads back as +0. Other values, other locales, infinities and NaN take the plain road.
#include "calc/narrow_number_text.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "calc/powers_of_ten.h"
#include "platform/com/fast_paths.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/number_reading.h"

namespace {

constexpr int kMaxShortDigits = 15;

// |value| = digits x 10^-scale, as the nearest double to that decimal.
struct ShortDecimal {
  uint64_t digits;
  int scale;
};

// Whether the short road may be taken: the fast paths are on and "." is the decimal separator.
bool ShortRoadOpen() { return kFastPaths && CurrentNumberLocale().decimal == u'.'; }

// True when value is the double nearest to a non-zero decimal of at most 15 significant
// digits and at most 15 decimals, and "." is the decimal separator: what IsShortDecimal
// tells, with the decimal found. The scale found is the smallest, so the digits end in a zero
// only at scale 0.
bool FindShortDecimal(double value, ShortDecimal& out) {
  const double magnitude = std::fabs(value);
  if (!MayBeShort(magnitude) || !ShortRoadOpen()) return false;
  // Each product is below 10^16, the one before it below 10^15.
  for (int scale = 0; scale <= kMaxShortScale; ++scale) {
    const double digits = ShortCandidate(magnitude, scale);
    if (!(digits < kShortDigitLimit)) return false;  // more scale only means more digits
    if (digits / kExactPowersOfTen[scale] == magnitude) {
      out = {static_cast<uint64_t>(digits), scale};
      return true;
    }
  }
  return false;
}

constexpr uint64_t kLeastRounded = 100'000'000'000'000;  // 10^14: q has 15 digits
constexpr uint64_t kRoundedLimit = 1'000'000'000'000'000;  // 10^15
constexpr int kMaxRoundedScale = 19;  // |x| >= 10^-4 keeps s at 18, one more while it is sought
// |value| rounded to 15 significant digits, q x 10^-scale, when "%.15G" writes it without an
// exponent and the rounding is no tie; false for every other value, and with the road closed.
bool FindRoundedDecimal(double value, ShortDecimal& out) {
  const double magnitude = std::fabs(value);
  if (!(magnitude >= 1e-4 && magnitude < kShortDigitLimit) || !ShortRoadOpen()) return false;
  const uint64_t bits = std::bit_cast<uint64_t>(magnitude);
  const unsigned __int128 mantissa = (bits & ((uint64_t{1} << 52) - 1)) | (uint64_t{1} << 52);
  const int shift = 1075 - static_cast<int>(bits >> 52);  // |x| = mantissa x 2^-shift, shift from 3 to 66
  // floor(log10 |x|) is the estimate or one less: the whole part's digits tell which.
  const int binaryExponent = static_cast<int>(bits >> 52) - 1023;
  int scale = 14 - ((binaryExponent * 78913) >> 18);
  unsigned __int128 scaled = mantissa * kWholePowersOfTen[static_cast<size_t>(scale)];
  if ((scaled >> shift) >= kRoundedLimit) scaled = mantissa * kWholePowersOfTen[static_cast<size_t>(--scale)];
  if ((scaled >> shift) < kLeastRounded && scale < kMaxRoundedScale)
    scaled = mantissa * kWholePowersOfTen[static_cast<size_t>(++scale)];
  uint64_t digits = static_cast<uint64_t>(scaled >> shift);
  if (digits < kLeastRounded || digits >= kRoundedLimit) return false;
  const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
  const unsigned __int128 remainder = scaled & ((half << 1) - 1);
  if (remainder == half) return false;
  if (remainder > half && ++digits == kRoundedLimit) {
    if (scale == 0) return false;
    digits = kLeastRounded;
    --scale;
  }
  out = {digits, scale};
  return true;
}

// The number of decimal digits of a whole number from 1 to 10^15 - 1.
int DigitCount(uint64_t value) {
  int count = 1;
  for (uint64_t limit = 10; count < kMaxShortDigits && value >= limit; limit *= 10) ++count;
  return count;
}

// Writes the last `count` decimal digits of value into the characters before front, moving
// front to the first of them; answers the digits in front of those.
uint64_t WriteDigitsBefore(char*& front, uint64_t value, int count) {
  for (int i = 0; i < count; ++i) {
    *--front = static_cast<char>('0' + value % 10);
    value /= 10;
  }
  return value;
}

// "%G" of the decimal with 15 digits of precision: it is below 10^15, so the exponent form
// comes only for a leading digit below 10^-4 ("1.5E-05"). The text is written from its end,
// as its length follows from the digit count.
size_t WriteShortDecimal(bool negative, ShortDecimal decimal, char* out) {
  while (decimal.scale > 0 && decimal.digits % 10 == 0) {
    decimal.digits /= 10;
    --decimal.scale;
  }
  const int count = DigitCount(decimal.digits);
  const int exponent = count - 1 - decimal.scale;
  char* p = out;
  if (negative) *p++ = '-';
  if (exponent < -4) {
    // The digits go one place to the right; the first comes back in front of the point.
    char* front = p + 1 + count;
    WriteDigitsBefore(front, decimal.digits, count);
    p[0] = p[1];
    if (count > 1) {
      p[1] = '.';
      p += count + 1;
    } else {
      p += 1;
    }
    *p++ = 'E';
    *p++ = '-';
    *p++ = static_cast<char>('0' + -exponent / 10);
    *p++ = static_cast<char>('0' + -exponent % 10);
  } else if (decimal.scale == 0) {
    p += count;
    char* front = p;
    WriteDigitsBefore(front, decimal.digits, count);
  } else if (count > decimal.scale) {
    p += count + 1;
    char* front = p;
    const uint64_t whole = WriteDigitsBefore(front, decimal.digits, decimal.scale);
    *--front = '.';
    WriteDigitsBefore(front, whole, count - decimal.scale);
  } else {
    *p++ = '0';
    *p++ = '.';
    for (int i = count; i < decimal.scale; ++i) *p++ = '0';
    p += count;
    char* front = p;
    WriteDigitsBefore(front, decimal.digits, count);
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
  if (FindShortDecimal(value, decimal) || FindRoundedDecimal(value, decimal)) {
    return WriteShortDecimal(value < 0.0, decimal, out);
  }
  return WritePlainNumberText(value, out);
}

std::string NarrowNumberText(double value) {
  char text[kNumberTextCapacity];
  return std::string(text, WriteNarrowNumberText(value, text));
}

double NumberTextReading(double value) { return NumberTextReader().Reading(value); }

NumberTextReader::NumberTextReader() : shortRoad_(ShortRoadOpen()) {}

double NumberTextReader::LongReading(double value) {
  if (ShortDecimal decimal; FindRoundedDecimal(value, decimal)) {
    const double magnitude =
        static_cast<double>(decimal.digits) / kExactPowersOfTen[static_cast<size_t>(decimal.scale)];
    return value < 0.0 ? -magnitude : magnitude;
  }
  char text[kNumberTextCapacity];
  return CrtStrtod(std::string_view(text, WritePlainNumberText(value, text)));
}

double ReadNarrowNumberText(std::string_view text) {
  if (!kFastPaths) return CrtStrtod(text);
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
  const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[scale];
  return negative ? -magnitude : magnitude;
}
