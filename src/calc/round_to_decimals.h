// The one rounding rule of the workpaper. It is not a plain rounding at the n-th decimal: it
// rounds |value| half up at the place of 10^-decimals to find how many digits the rounded
// value has, then rounds the value to that many significant digits. The two agree unless the
// rounding at the decimal place carries into a new leading digit; then the value comes back
// rounded one place further down (9.96 with 1 decimal stays 9.96, 19.99 gives 20).
//
// Both roundings work half up on the 17-significant-digit decimal form of the value, not on
// the binary value: 2.675 is 2.6749999999999998 there and gives 2.67. No digit string is built
// beyond those 17 digits; the counts come from the decimal exponent in 64-bit arithmetic, so
// any decimals from INT_MIN to INT_MAX are safe:
// - a digit count of 17 or more (digits below the 17th are zeros) gives the value unchanged;
// - a place two or more above the first significant digit gives 0.0;
// - infinities and NaN come back unchanged.
#pragma once
#include <string_view>

#include "platform/base/types.h"

double RoundToDecimals(double value, LONG decimals);

// Whether the text is plain (digits and at most one decimal separator of the current locale)
// with no more decimals than given, and the place of 10^-decimals at most 15 digits below the
// text's first significant integer digit. The value such a text reads as, the double nearest
// to its decimal, comes back from RoundToDecimals unchanged at those decimals: the rounding
// decides at a digit no lower than the 16th, where the 17-digit form stands within a unit of
// that digit of the decimal itself, so it rounds back to the decimal, whose nearest double is
// the value. (At the 17th digit the form may stand five units off: 5467842128.22401 at 6
// decimals moves.) When it is, *value is that double, the one VarR8FromStr reads: the digits
// as a whole number and the power of ten below them are exact, so their quotient is rounded
// once, correctly.
bool ReadPlainAtDecimals(std::u16string_view text, LONG decimals, double* value);
// The same for a UTF-8 text, read without widening it.
bool ReadPlainAtDecimals(std::string_view text, LONG decimals, double* value);
