/*
 * Converts between units through one rounding helper, MulDiv, so all the conversions round alike
 * and share its -1 for a result that does not fit.
 */
#include "platform/win/dialog_units.h"

#include <cstdint>
#include <limits>

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // Two 32-bit factors cannot overflow a 64-bit product.
  int64_t product = static_cast<int64_t>(number) * numerator;
  int64_t divisor = denominator;
  // Moves the sign into the product, so the rounding below needs to look at that alone: 3 * 1 / -2
  // becomes -3 / 2, then (-3 - 1) / 2 = -2.
  if (divisor < 0) {
    product = -product;
    divisor = -divisor;
  }
  // Truncation after moving half a divisor away from zero rounds halves away from zero.
  int64_t result = (product >= 0 ? product + divisor / 2 : product - divisor / 2) / divisor;
  if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(result);
}

LONG DialogUnitsToPixelsX(LONG dluX) { return MulDiv(dluX, kDialogBaseUnitX, 4); }
LONG DialogUnitsToPixelsY(LONG dluY) { return MulDiv(dluY, kDialogBaseUnitY, 8); }

SIZE DialogUnitsToPixels(SIZE dlu) { return {DialogUnitsToPixelsX(dlu.cx), DialogUnitsToPixelsY(dlu.cy)}; }

SIZE PixelsToHimetric(SIZE pixels) {
  return {MulDiv(pixels.cx, kHimetricPerInch, kPixelsPerInch), MulDiv(pixels.cy, kHimetricPerInch, kPixelsPerInch)};
}
