// Dialog units, pixels and HIMETRIC.
//
// The stand-in has one screen and one dialog font, so the dialog base units are fixed whatever
// font a template names: 6 pixels per 4 horizontal dialog units and 13 pixels per 8 vertical
// ones, at 96 pixels per inch; HIMETRIC is 2540 per inch. Every conversion rounds to the nearest
// integer with halves away from zero, as the platform's MulDiv does, so a 400 x 300 dialog is
// 600 x 488 pixels and 15875 x 12912 HIMETRIC.
#pragma once
#include "platform/win/geometry.h"

inline constexpr int kDialogBaseUnitX = 6;  // pixels per 4 horizontal dialog units
inline constexpr int kDialogBaseUnitY = 13;  // pixels per 8 vertical dialog units
inline constexpr int kPixelsPerInch = 96;
inline constexpr int kHimetricPerInch = 2540;

// number * numerator / denominator, rounded half away from zero; -1 for a zero denominator.
int MulDiv(int number, int numerator, int denominator);

LONG DialogUnitsToPixelsX(LONG dluX);
LONG DialogUnitsToPixelsY(LONG dluY);
SIZE DialogUnitsToPixels(SIZE dlu);
SIZE PixelsToHimetric(SIZE pixels);
