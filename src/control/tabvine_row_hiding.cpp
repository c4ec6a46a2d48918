// Hiding rows and columns without values, and the grid rows whose Row has its visible flag clear.
#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
#include "model/hiding_without_values.h"
#include "model/row.h"

// The grid's collapse handler runs this after an outline collapse or expansion, so rows that
// the outline would show again stay hidden. Rows whose flag is set are not touched.
void CTabvineCtl::HideInvisibleRows() {
  IGridControl& grid = Grid();
  const LONG modelRows = grid.GetGridRowCount() - numColHeaders_;
  for (LONG number = 0; number < modelRows; ++number) {
    const Row* row = RowByNumber(number);
    if (row && !row->IsVisible()) grid.PutGridRowHidden(row->GetGridRow(), VARIANT_TRUE);
  }
}

// The state is not read.
HRESULT CTabvineCtl::SetInvisibleRowsState(LONG) {
  return AtMethodBoundary([&] { HideInvisibleRows(); });
}

HRESULT CTabvineCtl::HideEmptyRowsAndCols(LONG state) {
  return AtMethodBoundary([&] {
    hideEmpty_ = state;
    HideEmptyRowsAndColumns(*this, state != 0);
  });
}

// With a non-zero state nothing is hidden in the grid here: the outline's collapse, which runs
// SetInvisibleRowsState, and the CSV export bring the flags into effect.
void CTabvineCtl::MarkRowsAlongTheOutline(LONG state, LONG startcol, LONG endcol, bool keepSubtotals) {
  if (state == 0)
    ShowAllRows(*this);
  else
    MarkRowsWithDisplayedValues(*this, startcol, endcol, keepSubtotals);
  Grid().GridOutline(0);
}

HRESULT CTabvineCtl::HideRowsWithoutValues(LONG state, LONG startcol, LONG EndCol) {
  return AtMethodBoundary([&] {
    if (state == 0) exportAllRows_ = 1;
    MarkRowsAlongTheOutline(state, startcol, EndCol, true);
  });
}

HRESULT CTabvineCtl::HideRowsWithoutValues3(LONG state, LONG startcol, LONG EndCol) {
  return AtMethodBoundary([&] { MarkRowsAlongTheOutline(state, startcol, EndCol, false); });
}

HRESULT CTabvineCtl::HideRowsWithoutValues2(LONG state, LONG startcol, LONG EndCol) {
  return AtMethodBoundary([&] {
    if (state == 0)
      ShowAllRows(*this);
    else
      MarkRowsWithValueSubtrees(*this, startcol, EndCol);
    Grid().GridOutline(0);
    exportAllRows_ = 0;
  });
}
