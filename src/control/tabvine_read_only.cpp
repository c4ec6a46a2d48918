// Read-only ranges of cells.
#include <cstdint>

#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
#include "model/cell.h"
#include "model/load_failure.h"
#include "platform/win/output_sinks.h"

namespace {

// One side of a host's range in grid positions, inclusive, counted in 64 bits so that a range
// ending at the largest position ends. A first position of -1 stands for every data row (or
// column) whatever the second is; a second of -1 for the first.
struct GridSpan {
  int64_t first;
  int64_t last;
};

GridSpan SpanOf(LONG first, LONG last, LONG headers, LONG count) {
  if (last == -1) last = first;
  if (first == -1) return {headers, int64_t{headers} + count - 1};
  return {first, last};
}

}  // namespace

// The range is walked row by row. A position without a stored cell gets a new one built from
// its Row and Column; a position outside the store stops the walk with E_FAIL, the cells
// before it keeping their new flag. Nothing is redisplayed and no event fired.
HRESULT CTabvineCtl::SetReadOnly(LONG state, LONG r1, LONG c1, LONG r2, LONG c2) {
  return AtMethodBoundary([&] {
    const GridSpan rows = SpanOf(r1, r2, numColHeaders_, numRows_);
    const GridSpan cols = SpanOf(c1, c2, numRowHeaders_, numColumns_);
    // Without a column the rows reach no position, however many there are.
    if (cols.first > cols.last) return S_OK;
    try {
      for (int64_t r = rows.first; r <= rows.last; ++r)
        for (int64_t c = cols.first; c <= cols.last; ++c) {
          const auto row = static_cast<LONG>(r);
          const auto col = static_cast<LONG>(c);
          CellStore::iterator cell = FindCellByFlexLoc(row, col);
          if (!IsValidCell(cell)) cell = InsertCellByFlexLoc(row, col);
          cell->SetReadOnly(state != 0);
        }
    } catch (const LoadFailure& failure) {
      if (!failure.Message().empty()) OutputDebugString(failure.Message().c_str());
      return E_FAIL;
    }
    return S_OK;
  });
}
