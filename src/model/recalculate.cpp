// The redisplay of the stored cells, which evaluates every formula shown afresh.
#include "calc/formula_result_cache.h"
#include "hosted/grid/grid_interface.h"
#include "model/cell.h"
#include "model/key_constants.h"
#include "model/number_text_cache.h"
#include "model/workpaper.h"
#include "platform/com/fast_paths.h"

namespace {

constexpr LONG kAllRows = -1;

variant_t GridLong(LONG value) { return variant_t(static_cast<int>(value)); }

}  // namespace

void Workpaper::Recalculate(LONG gridRow) {
  IGridControl& grid = Grid();
  if (gridRow == kAllRows) {
    // Cells write their alignment only when it is not RightCenter, so the data area starts so.
    const variant_t top = GridLong(numColHeaders_);
    const variant_t left = GridLong(numRowHeaders_);
    const variant_t bottom = GridLong(grid.GetGridRowCount() - 1);
    const variant_t right = GridLong(grid.GetGridColumnCount() - 1);
    const variant_t alignment = GridLong(kAlignRightCenter);
    grid.PutGridCellProperty(GridSettingAlignmentB, top, left, bottom, right, alignment);
    grid.PutGridCellProperty(GridSettingAlignment, top, left, bottom, right, alignment);
  }

  // Results and number texts are shared within this redisplay only: the next one evaluates and
  // writes everything again. With the fast paths off nothing is shared.
  FormulaResultCache<Cell> cache(*this);
  auto display = [&](Cell& cell, NumberTextCache& texts) {
    cell.Display(grid, kFastPaths ? &cache : nullptr, kFastPaths ? &texts : nullptr);
  };
  if (gridRow == kAllRows) {
    NumberTextCache texts(static_cast<size_t>(cells_.SlotCount()));
    for (Cell& cell : cells_) display(cell, texts);
    return;
  }
  if (!cells_.Contains(gridRow, 0)) return;
  NumberTextCache texts(static_cast<size_t>(cells_.Stride()));
  for (LONG col = 0; col < cells_.Stride(); ++col) {
    const CellStore::iterator it = cells_.find(gridRow, col);
    if (it != cells_.end()) display(*it, texts);
  }
}
