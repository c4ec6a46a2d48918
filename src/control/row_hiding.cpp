// Hiding the rows of the workpaper: the grid rows whose Row has its visible flag clear.
#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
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
