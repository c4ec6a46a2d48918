// Hiding the rows of the workpaper: the grid rows whose Row has its visible flag clear.
#include <new>

#include "control/tabvine_ctl.h"
#include "model/row.h"
#include "platform/com/com_error.h"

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
  try {
    HideInvisibleRows();
    return S_OK;
  } catch (const ComError& error) {
    return error.Error();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}
