#include "hosted/printer/page_composer.h"

#include <algorithm>
#include <cmath>

#include "hosted/printer/page_layout.h"
#include "platform/gdi/device_context.h"
#include "platform/win/handle.h"

namespace {

class PageRasterDC {
 public:
  explicit PageRasterDC(Raster& raster) : dc_(CreateRasterDC(&raster)) {}
  ~PageRasterDC() { DeleteDC(dc_); }
  PageRasterDC(const PageRasterDC&) = delete;
  PageRasterDC& operator=(const PageRasterDC&) = delete;
  LONG Handle() const { return HandleToLong(dc_); }

 private:
  HDC dc_;
};

// The drawn part of the raster, or null when nothing was drawn.
std::shared_ptr<const OwnerDrawing> DrawnPart(const Raster& raster) {
  int left = raster.Width(), top = raster.Height(), right = -1, bottom = -1;
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x)
      if (raster.Pixel(x, y) != OwnerDrawing::kUndrawn) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  if (right < 0) return nullptr;
  auto drawing = std::make_shared<OwnerDrawing>();
  drawing->left = left;
  drawing->top = top;
  drawing->width = right - left + 1;
  drawing->height = bottom - top + 1;
  drawing->pixels.reserve(static_cast<size_t>(drawing->width) * static_cast<size_t>(drawing->height));
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) drawing->pixels.push_back(raster.Pixel(x, y));
  return drawing;
}

std::shared_ptr<const OwnerDrawing> OwnerDrawingOf(const GridSnapshot& grid, const PageSpan& span,
                                                   const PageGeometry& geometry, IGridSnapshotSource& owner) {
  Raster raster(static_cast<int>(std::ceil(geometry.PrintableWidth() / kPointsPerGridUnit)),
                static_cast<int>(std::ceil(geometry.PrintableHeight() / kPointsPerGridUnit)), OwnerDrawing::kUndrawn);
  PageRasterDC dc(raster);
  LONG top = 0;
  for (LONG row : span.rows) {
    const LONG bottom = top + std::max<LONG>(grid.rowHeights[static_cast<size_t>(row)], 0);
    LONG left = 0;
    for (LONG col : span.columns) {
      const LONG right = left + std::max<LONG>(grid.columnWidths[static_cast<size_t>(col)], 0);
      if (right > left && bottom > top && left < raster.Width() && top < raster.Height())
        owner.DrawCellOnto(dc.Handle(), row, col, RECT{left, top, right, bottom});
      left = right;
    }
    top = bottom;
  }
  return DrawnPart(raster);
}

}  // namespace

void ComposeGridPages(PrinterDocument& document, std::shared_ptr<const GridSnapshot> grid, IGridSnapshotSource* owner) {
  const PageGeometry geometry = GeometryOf(document.settings);
  for (PageSpan& span : SpreadOverPages(*grid, geometry)) {
    PrintedPage page{grid, std::move(span.rows), std::move(span.columns), nullptr};
    if (owner) page.drawing = OwnerDrawingOf(*grid, PageSpan{page.rows, page.columns}, geometry, *owner);
    document.pages.push_back(std::move(page));
  }
}
