#include "platform/gdi/raster.h"

#include <algorithm>
#include <cstdlib>

namespace {

// The coordinate on the shorter axis at step 'along' of a line whose longer axis runs from
// major0 to major1: minor0 + (along - major0) * (minor1 - minor0) / (major1 - major0), rounded
// half up. Products of two 33-bit spans need more than 64 bits.
int64_t MinorAt(int64_t along, int64_t major0, int64_t major1, int64_t minor0, int64_t minor1) {
  __int128 numerator = static_cast<__int128>(along - major0) * (minor1 - minor0);
  __int128 denominator = major1 - major0;
  if (denominator < 0) {
    numerator = -numerator;
    denominator = -denominator;
  }
  __int128 twice = 2 * numerator + denominator;
  __int128 quotient = twice / (2 * denominator);
  if (twice % (2 * denominator) < 0) --quotient;  // floor, not truncation
  return minor0 + static_cast<int64_t>(quotient);
}

}  // namespace

Raster::Raster(int width, int height, COLORREF background)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), background) {}

COLORREF Raster::Pixel(int x, int y) const {
  if (!Contains(x, y)) return CLR_INVALID;
  return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Raster::SetPixel(int x, int y, COLORREF color) {
  if (!Contains(x, y)) return;
  pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
  if (written_.right <= written_.left) {
    written_ = RECT{x, y, x + 1, y + 1};
    return;
  }
  written_.left = std::min<LONG>(written_.left, x);
  written_.top = std::min<LONG>(written_.top, y);
  written_.right = std::max<LONG>(written_.right, x + 1);
  written_.bottom = std::max<LONG>(written_.bottom, y + 1);
}

void Raster::Fill(COLORREF color) {
  std::fill(pixels_.begin(), pixels_.end(), color);
  written_ = RECT{0, 0, 0, 0};
}

void Raster::DrawLine(int x0, int y0, int x1, int y1, COLORREF color) {
  const bool alongX = std::abs(int64_t{x1} - x0) >= std::abs(int64_t{y1} - y0);
  const int64_t major0 = alongX ? x0 : y0;
  const int64_t major1 = alongX ? x1 : y1;
  const int64_t minor0 = alongX ? y0 : x0;
  const int64_t minor1 = alongX ? y1 : x1;
  const int64_t limit = alongX ? width_ : height_;
  if (major0 == major1) return;
  // The steps from major0 up to major1 (excluded), or down to it, kept to the picture.
  const int64_t first = major0 < major1 ? std::max<int64_t>(major0, 0) : std::min<int64_t>(major0, limit - 1);
  const int64_t last = major0 < major1 ? std::min<int64_t>(major1 - 1, limit - 1) : std::max<int64_t>(major1 + 1, 0);
  const int64_t step = major0 < major1 ? 1 : -1;
  if ((last - first) * step < 0) return;
  for (int64_t along = first;; along += step) {
    const int64_t across = MinorAt(along, major0, major1, minor0, minor1);
    const int a = static_cast<int>(along);
    const int b = static_cast<int>(across);
    if (alongX) {
      SetPixel(a, b, color);
    } else {
      SetPixel(b, a, color);
    }
    if (along == last) break;
  }
}
