// Readers of what a grid shows: one cell's setting or text, and the selected range.
#pragma once
#include <ostream>
#include <string>

#include "hosted/grid/grid_interface.h"
#include "platform/com/variant.h"

inline variant_t CellSetting(IGridControl& grid, LONG setting, LONG row, LONG col) {
  return grid.GetGridCellProperty(setting, variant_t(static_cast<int>(row)), variant_t(static_cast<int>(col)));
}
inline LONG CellLong(IGridControl& grid, LONG setting, LONG row, LONG col) {
  return CellSetting(grid, setting, row, col).ToLong();
}
inline std::u16string CellText(IGridControl& grid, LONG row, LONG col) { return grid.GetGridCellText(row, col).str(); }

// Equality compares the corners as given, without reordering them: (1, 1)-(2, 3) differs from (2,
// 3)-(1, 1).
struct Selection {
  LONG row1, col1, row2, col2;
  friend bool operator==(const Selection&, const Selection&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Selection& s) {
    return out << "(" << s.row1 << ", " << s.col1 << ")-(" << s.row2 << ", " << s.col2 << ")";
  }
};
inline Selection GridSelection(IGridControl& grid) {
  // Zeroed first, so a corner the grid does not write reads as 0 rather than as an indeterminate
  // value.
  Selection s{};
  grid.GridGetSelection(&s.row1, &s.col1, &s.row2, &s.col2);
  return s;
}
