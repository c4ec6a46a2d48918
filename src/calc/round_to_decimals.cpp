#include "calc/round_to_decimals.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <type_traits>

#include "calc/decimal_form.h"
#include "calc/powers_of_ten.h"
#include "platform/com/number_text.h"

namespace {

constexpr int kFormDigits = DecimalForm::kDigits;

// The first `count` (0 to 17) digits of the form as a whole number.
uint64_t LeadingDigits(const DecimalForm& form, int64_t count) {
  return form.digits / kWholePowersOfTen[static_cast<size_t>(kFormDigits - count)];
}

// The number of digits of |value| rounded half up at the place of 10^-decimals, carry
// included; 0 when that rounds to nothing.
int64_t RoundedDigitCount(const DecimalForm& form, LONG decimals) {
  // Digits kept when cutting at the place of 10^-decimals: d0 stands at 10^exponent.
  const int64_t kept = int64_t{form.exponent} + 1 + decimals;
  if (kept >= kFormDigits) return kept;  // nothing to round; the digits below are zeros
  if (kept < 0) return 0;  // the place lies two or more above d0
  // The kept digits and the one that decides.
  const uint64_t head = LeadingDigits(form, kept + 1);
  if (head % 10 < 5) return kept;
  // The carry adds a leading 1 when every kept digit is 9 (none kept: the 5 or more of d0).
  return head / 10 == kWholePowersOfTen[static_cast<size_t>(kept)] - 1 ? kept + 1 : kept;
}

// The double nearest to mantissa x 10^power. With a mantissa below 2^53 and a power within
// the exact powers of ten, one multiplication or division rounds correctly; otherwise the
// text goes through the library's correctly rounding reading.
double ScaledDecimal(int64_t mantissa, int power) {
  constexpr int64_t kExactMantissaLimit = int64_t{1} << 53;
  if (mantissa < kExactMantissaLimit && power >= -22 && power <= 22) {
    const double m = static_cast<double>(mantissa);
    return power >= 0 ? m * kExactPowersOfTen[power] : m / kExactPowersOfTen[-power];
  }
  // A 64-bit mantissa has at most 20 characters, so the exponent always has room behind it.
  char text[48];
  char* end = std::to_chars(text, text + 24, mantissa).ptr;
  *end++ = 'e';
  end = std::to_chars(end, text + sizeof text, power).ptr;
  double value = 0.0;
  if (std::from_chars(text, end, value).ec == std::errc::result_out_of_range) {
    value = power > 0 ? HUGE_VAL : 0.0;
  }
  return value;
}

// |value| rounded half up to `count` (1 to 16) significant digits of its decimal form.
double RoundToSignificantDigits(const DecimalForm& form, int count) {
  const uint64_t head = LeadingDigits(form, count + 1);
  // 99..9 + 1 needs no special case: 10^count
  const int64_t mantissa = static_cast<int64_t>(head / 10 + (head % 10 >= 5 ? 1 : 0));
  return ScaledDecimal(mantissa, form.exponent + 1 - count);
}

// The digits from p on as they extend the whole number; answers where they end.
template <class Char>
const Char* ReadDigits(const Char* p, const Char* end, uint64_t* digits) {
  for (; p != end; ++p) {
    const auto digit = static_cast<uint32_t>(static_cast<std::make_unsigned_t<Char>>(*p)) - u'0';
    if (digit > 9) break;
    // Wraps harmlessly for a text too long to be plain.
    *digits = *digits * 10 + digit;
  }
  return p;
}

// A narrow text is the tree's UTF-8: a byte beyond ASCII is no digit, and a decimal separator
// beyond ASCII is never read from it.
template <class Char>
bool ReadPlainTextAtDecimals(std::basic_string_view<Char> text, LONG decimals, double* value) {
  constexpr int64_t kMaxPlace = 15;
  const NumberLocale& locale = CurrentNumberLocale();
  if (locale.thousands == locale.decimal) return false;
  if (sizeof(Char) == 1 && locale.decimal >= 0x80) return false;
  const Char* p = text.data();
  const Char* const end = p + text.size();
  while (p != end && *p == '0') ++p;
  const bool leadingZero = p != text.data();
  uint64_t digits = 0;
  const Char* const wholeStart = p;  // the integer part's digits without its leading zeros
  p = ReadDigits(p, end, &digits);
  const int64_t wholeDigits = p - wholeStart;
  int64_t fractionDigits = 0;
  if (p != end && static_cast<char16_t>(static_cast<std::make_unsigned_t<Char>>(*p)) == locale.decimal) {
    const Char* const fractionStart = ++p;
    p = ReadDigits(p, end, &digits);
    fractionDigits = p - fractionStart;
  }
  const bool anyDigit = leadingZero || wholeDigits > 0 || fractionDigits > 0;
  if (p != end || !anyDigit || fractionDigits > decimals || wholeDigits + decimals > kMaxPlace) return false;
  *value = static_cast<double>(digits) / kExactPowersOfTen[static_cast<size_t>(fractionDigits)];
  return true;
}

}  // namespace

double RoundToDecimals(double value, LONG decimals) {
  if (!std::isfinite(value)) return value;
  const DecimalForm form = DecimalFormOf(std::fabs(value));
  const int64_t digitCount = value == 0.0 ? 0 : RoundedDigitCount(form, decimals);
  // Values from 0.5 to just under 1 with no decimals have a rule of their own; negative
  // values have none.
  if (decimals == 0 && value >= 0.5 && value < 1.0) return 1.0;
  if (digitCount == 0) return 0.0;
  if (digitCount >= kFormDigits) return value;
  const double magnitude = RoundToSignificantDigits(form, static_cast<int>(digitCount));
  return value < 0 ? -magnitude : magnitude;
}

bool ReadPlainAtDecimals(std::u16string_view text, LONG decimals, double* value) {
  return ReadPlainTextAtDecimals(text, decimals, value);
}

bool ReadPlainAtDecimals(std::string_view text, LONG decimals, double* value) {
  return ReadPlainTextAtDecimals(text, decimals, value);
}
