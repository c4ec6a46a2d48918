// The number-to-text conversion of formulas and of the display, in the narrow code page, and
// the number that such a text reads back as through the C library's reading.
//
// Both answer exactly what the plain road gives: WriteR8Text, each character through AnsiChar,
// then CrtStrtod. Most values the workpaper holds take a shorter road to the same answer: a
// value that is the double nearest to a decimal of at most 15 significant digits is written
// from those digits, and its text reads back as the value itself; most others, such as sums,
// are rounded to their 15 digits exactly in integer arithmetic (narrow_number_text.cpp shows
// why both hold).
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

#include "calc/short_decimal.h"
#include "platform/com/fast_paths.h"
#include "platform/com/number_text.h"

// out must hold kNumberTextCapacity characters; answers the length written.
size_t WriteNarrowNumberText(double value, char* out);
std::string NarrowNumberText(double value);

// CrtStrtod(NarrowNumberText(value)): the number that travels on when a formula passes value
// on as text. Zero of either sign reads back as +0, a 16- or 17-digit value as its 15-digit
// rounding, an infinity or NaN (whose text has no digits) as 0.
double NumberTextReading(double value);

// NumberTextReading of a run of values, such as SUM's addends, under the locale current when
// the reader is made: the locale is asked once for the run, and the short road is inline.
class NumberTextReader final {
 public:
  NumberTextReader();
  double Reading(double value) const {
    if (kFastPaths && value == 0.0) return 0.0;  // "0" for either sign
    if (shortRoad_ && IsShortDecimal(value)) return value;
    return LongReading(value);
  }

 private:
  // The reading of a value that is not short: the rounded road, else the plain one.
  static double LongReading(double value);

  bool shortRoad_;  // the fast paths are on and "." is the decimal separator, as the short road needs
};

// CrtStrtod(text). A text that is only a number of at most 15 digits ("007", "-12.5") is read
// without the library: its digits as a whole number over a power of ten are two exact doubles
// whose correctly rounded quotient is the correctly rounded reading.
double ReadNarrowNumberText(std::string_view text);
