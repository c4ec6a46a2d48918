// A picture of 32-bit pixels that device contexts draw into and tests read back.
//
// Pixels hold COLORREF values (0x00BBGGRR). Drawing outside the picture is clipped away: such
// writes are dropped, and reading there answers CLR_INVALID.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/base/types.h"
#include "platform/win/geometry.h"

using COLORREF = DWORD;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

constexpr COLORREF RGB(BYTE red, BYTE green, BYTE blue) {
  return static_cast<COLORREF>(red) | (static_cast<COLORREF>(green) << 8) | (static_cast<COLORREF>(blue) << 16);
}

class Raster final {
 public:
  // Negative sizes count as 0.
  Raster(int width, int height, COLORREF background = RGB(255, 255, 255));

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  COLORREF Pixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF color);
  // Sets every pixel, and forgets what was set before (see Written).
  void Fill(COLORREF color);
  // The smallest rectangle (right and bottom excluded) that holds every pixel set since the
  // picture was made or last filled; empty, with right at or left of left, when none was set.
  // Whoever lets others draw can so tell where they drew without reading every pixel.
  RECT Written() const { return written_; }

  // The line from (x0, y0) towards (x1, y1), the end point itself not drawn. Each step along
  // the longer axis sets one pixel, on the other axis at the ideal line rounded half up, so a
  // line covers the same pixels whichever way it is drawn (but for its ends). Only the part
  // inside the picture is walked, however far away the ends lie.
  void DrawLine(int x0, int y0, int x1, int y1, COLORREF color);

 private:
  int width_;
  int height_;
  std::vector<COLORREF> pixels_;
  RECT written_{0, 0, 0, 0};
};
