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

// The part of the raster that the owner drew on, or null when it drew nothing.
std::shared_ptr<const OwnerDrawing> DrawnPart(const Raster& raster) {
  const RECT written = raster.Written();
  if (written.right <= written.left || written.bottom <= written.top) return nullptr;
  auto drawing = std::make_shared<OwnerDrawing>();
  drawing->left = written.left;
  drawing->top = written.top;
  drawing->width = written.right - written.left;
  drawing->height = written.bottom - written.top;
  drawing->pixels.reserve(static_cast<size_t>(drawing->width) * static_cast<size_t>(drawing->height));
  for (LONG y = written.top; y < written.bottom; ++y)
    for (LONG x = written.left; x < written.right; ++x) drawing->pixels.push_back(raster.Pixel(x, y));
  return drawing;
}

// Offers every cell of the page to the owner on the raster, which is the printable area's
// size and holds nothing drawn.
std::shared_ptr<const OwnerDrawing> OwnerDrawingOf(const GridSnapshot& grid, const PageSpan& span, Raster& raster,
                                                   IGridSnapshotSource& owner) {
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
  // One picture for all the pages, cleared only after a page that the owner drew on.
  Raster raster(static_cast<int>(std::ceil(geometry.PrintableWidth() / kPointsPerGridUnit)),
                static_cast<int>(std::ceil(geometry.PrintableHeight() / kPointsPerGridUnit)), OwnerDrawing::kUndrawn);
  for (PageSpan& span : SpreadOverPages(*grid, geometry)) {
    if (owner) {
      auto drawing = OwnerDrawingOf(*grid, span, raster, *owner);
      if (drawing) raster.Fill(OwnerDrawing::kUndrawn);
      document.pages.push_back({grid, std::move(span.rows), std::move(span.columns), std::move(drawing)});
    } else {
      document.pages.push_back({grid, std::move(span.rows), std::move(span.columns), nullptr});
    }
  }
}
