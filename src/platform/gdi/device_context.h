// Device contexts and pens of the graphics interface, drawing into a Raster.
//
// A device context is bound to one raster, has a current position and a selected pen; a new
// one starts at (0, 0) with the stock black pen. Lines go from the current position to the
// given point, which is not drawn and becomes the current position. Pens draw one pixel wide
// whatever width they were made with (the control only uses one-pixel pens); a PS_NULL pen
// draws nothing.
//
// Every pen and device context made and not yet deleted is counted, so that tests can see
// that what was made is released. A pen still selected into a device context is not deleted
// (DeleteObject answers FALSE); stock objects are never deleted and are not counted.
#pragma once
#include <cstddef>

#include "platform/base/types.h"
#include "platform/gdi/raster.h"
#include "platform/win/geometry.h"

struct HDC__;
struct HPEN__;
using HDC = HDC__*;
using HPEN = HPEN__*;
using HGDIOBJ = void*;

inline constexpr int PS_SOLID = 0;
inline constexpr int PS_NULL = 5;
inline constexpr int BLACK_PEN = 7;

// A device context drawing into the raster, which must outlive it.
HDC CreateRasterDC(Raster* raster);
BOOL DeleteDC(HDC dc);

HPEN CreatePen(int style, int width, COLORREF color);
HGDIOBJ GetStockObject(int object);
// Selects a pen and answers the one it replaces; null for an object that is not a pen.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous);
BOOL LineTo(HDC dc, int x, int y);

size_t GdiLiveObjectCount();
