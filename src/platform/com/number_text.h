// Numbers to text and back, as the VARIANT conversions do them.
//
// Text to number is the platform's full parse, because copy and paste carry the displayed text
// of a number back into cells. Accepted, in this order: blanks; a sign, an opening parenthesis
// and the currency symbol, each at most once and in any order (a sign and parentheses do not
// mix); digits, with the thousands separator anywhere after the first digit of the integer
// part; the decimal separator and more digits; an exponent ("e" or "E", an optional sign, at
// least one digit); a trailing sign, the closing parenthesis and the currency symbol when not
// given before; blanks. At least one digit is needed. "&H" and "&O" (either case) followed by
// hexadecimal or octal digits and nothing else read as a 32-bit two's-complement value
// ("&HFFFFFFFF" is -1); more than 32 bits overflow. Anything else, the empty text and blanks
// only included, is DISP_E_TYPEMISMATCH; a magnitude beyond the target's range is
// DISP_E_OVERFLOW, one too small for a double reads as 0.
//
// Number to text: a double is C's "%.15G" (a float "%.7G") with the locale's decimal point,
// "1E+20" and "1E-05" for exponents, and zero of either sign as "0"; integers are plain digits
// with a leading "-".
//
// None of this allocates beyond the text it returns, and no C or C++ locale takes part.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/base/types.h"
#include "platform/com/hresult.h"

// The number formats that the conversions read and write; a setting of the layer.
struct NumberLocale {
  char16_t decimal = u'.';
  char16_t thousands = u',';
  std::u16string_view currency = u"$";
};
const NumberLocale& CurrentNumberLocale();
// Takes a copy: the currency text need not outlive the call.
void SetNumberLocale(const NumberLocale& locale);

HRESULT VarR8FromStr(std::u16string_view text, double* out);
HRESULT VarR4FromStr(std::u16string_view text, float* out);
HRESULT VarI4FromStr(std::u16string_view text, LONG* out);  // rounds half to even

namespace number_text_detail {
// Whether the current locale lets plain texts be read without the full parse: not when its
// decimal separator or currency symbol could be taken for something else. Kept by
// SetNumberLocale; never with the fast paths off.
extern constinit bool readsPlainTexts;
}  // namespace number_text_detail

// Plain digits alone ("42", "16777215"), as positions and colours come: what VarI4FromStr
// answers for 1 to 9 of them (below 2^31 whatever the digits), read without the full parse;
// false, with nothing read, for any other text and whenever plain texts are not read. Inline:
// the loaders read every cell's position with it, narrow texts without widening them.
template <class Char>
bool ReadPlainWholeDigits(std::basic_string_view<Char> text, LONG* out) {
  constexpr size_t kMaxPlainWholeDigits = 9;
  if (!number_text_detail::readsPlainTexts) return false;
  if (text.empty() || text.size() > kMaxPlainWholeDigits) return false;
  LONG value = 0;
  for (const Char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  *out = value;
  return true;
}
inline bool ReadPlainWholeNumber(std::string_view digits, LONG* out) { return ReadPlainWholeDigits(digits, out); }
// "True" and "False" in any case, or a number (non-zero is true).
HRESULT VarBoolFromStr(std::u16string_view text, VARIANT_BOOL* out);
HRESULT VarI4FromR8(double value, LONG* out);  // rounds half to even
// value rounded half to even to a whole number (infinities and NaN unchanged).
double RoundHalfToEven(double value);

std::u16string VarStrFromR8(double value);
std::u16string VarStrFromI4(LONG value);

// The writers behind the texts above, for callers that build a BSTR directly; out must hold
// kNumberTextCapacity characters. Each answers the length written.
inline constexpr size_t kNumberTextCapacity = 40;
size_t WriteR8Text(double value, char16_t* out);
size_t WriteR4Text(float value, char16_t* out);
size_t WriteIntegerText(int64_t value, char16_t* out);
