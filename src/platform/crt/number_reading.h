// The C library's readings of numbers from text, always in the classic locale.
//
// CrtStrtod reads what strtod reads of a decimal number: leading white space (blank, TAB, LF,
// VT, FF, CR), an optional sign, digits with at most one ".", then an optional exponent ("e" or
// "E", an optional sign, digits; an "e" without digits is not part of the number). It stops at
// the first character that does not fit: "1.2.3" reads 1.2, "007" reads 7, "12abc" reads 12.
// Without a digit it reads 0 and consumes nothing. There are no hexadecimal, infinity or NaN
// forms. A magnitude too large reads as an infinity, one too small as zero.
//
// CrtAtoi reads white space, a sign and digits the same way and holds a value beyond the 32-bit
// range at INT_MIN or INT_MAX.
//
// The UTF-16 forms read exactly as the narrow ones: only ASCII characters take part in a number.
#pragma once
#include <cstddef>
#include <string_view>

double CrtStrtod(std::string_view text, size_t* consumed = nullptr);
double CrtStrtod(std::u16string_view text, size_t* consumed = nullptr);
int CrtAtoi(std::string_view text);
int CrtAtoi(std::u16string_view text);
