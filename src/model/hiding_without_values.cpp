/*
 * Judges rows and columns by the values they carry, then either hides them in the grid or records
 * the answer in the Rows' visible flags. The flag passes share one path: ModelRows lists the Rows,
 * a test judges each row by its own cells in the clamped column range, WithSubtrees carries the
 * answers up the outline, and MarkRows stores them. Direct hiding goes by grid position, ignores
 * the outline, and must finish the rows before the columns, because a column is judged only by
 * rows not hidden.
 */
#include "model/hiding_without_values.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "model/cell.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/crt/ansi_code_page.h"

namespace {

// The model rows in number order; null where a number has no Row.
std::vector<Row*> ModelRows(const Workpaper& workpaper) {
  const LONG count = workpaper.Grid().GetGridRowCount() - workpaper.GetNumColHeaders();
  std::vector<Row*> rows;
  for (LONG number = 0; number < count; ++number) rows.push_back(workpaper.RowByNumber(number));
  return rows;
}

// The grid columns of a host's range that lie inside the grid: [first, last], empty when
// first > last.
struct ColumnSpan {
  LONG first;
  LONG last;
};

// With 6 grid columns, 2 to 9 becomes 2 to 5, and 8 to 9 becomes 8 to 5, which the loops skip. A
// first column of 0 or less takes in the label column, whose text then counts like any other.
ColumnSpan GridColumns(const Workpaper& workpaper, LONG firstCol, LONG lastCol) {
  const LONG count = workpaper.Grid().GetGridColumnCount();
  return {std::max<LONG>(firstCol, 0), std::min<LONG>(lastCol, count - 1)};
}

// Whether each row has values itself or in its subtree, from its own values (rows[i] null:
// none, and the subtree of every row above ends there). One walk from the last row up: the
// stack holds, for the rows below the current one that no row since has taken in, their level
// and whether they or their subtrees have values.
std::vector<bool> WithSubtrees(const std::vector<Row*>& rows, const std::vector<bool>& own) {
  struct Pending {
    LONG level;
    bool values;
  };
  std::vector<Pending> pending;
  std::vector<bool> result(rows.size());
  for (size_t i = rows.size(); i-- > 0;) {
    if (!rows[i]) {
      pending.clear();
      continue;
    }
    const LONG level = rows[i]->GetLevel();
    bool values = own[i];
    // Levels on the stack never fall from bottom to top, so the loop can stop at the first row
    // that is not deeper. Levels 0, 1, 2, 1 with a value in the third row alone give true, true,
    // true, false: the last row's equal level keeps it out of the second row's subtree.
    while (!pending.empty() && pending.back().level > level) {
      values = values || pending.back().values;
      pending.pop_back();
    }
    result[i] = values;
    pending.push_back({level, values});
  }
  return result;
}

bool HasStoredValue(const Cell& cell) { return cell.HasNumber() || cell.GetCalcValue() != 0.0; }

bool HasDisplayedValues(IGridControl& grid, const Row& row, ColumnSpan columns, bool keepSubtotals) {
  const LONG gridRow = row.GetGridRow();
  for (LONG c = columns.first; c <= columns.last; ++c) {
    if (!grid.GetGridCellText(gridRow, c).empty()) return true;
    const variant_t check = grid.GetGridCellProperty(GridSettingCheckState, variant_t(static_cast<int>(gridRow)),
                                                     variant_t(static_cast<int>(c)));
    if (check.ToBstr().view() != u"0") return true;
    // Asked inside the loop, so an empty column range gives false even for a subtotal row.
    if (keepSubtotals && row.HasOutlineParent()) return true;
  }
  return false;
}

// Blanks alone give false, so the caller counts them as a value; " 0 " gives true, "0.00" false.
bool IsZeroText(std::u16string_view text) {
  const std::string narrow = ToAnsi(text);
  const size_t first = narrow.find_first_not_of(" \t\n\r");
  if (first == std::string::npos) return false;
  const size_t last = narrow.find_last_not_of(" \t\n\r");
  return std::string_view(narrow).substr(first, last - first + 1) == "0";
}

bool HasNonZeroValues(Workpaper& workpaper, const Row& row, ColumnSpan columns) {
  IGridControl& grid = workpaper.Grid();
  const LONG gridRow = row.GetGridRow();
  for (LONG c = columns.first; c <= columns.last; ++c) {
    const bstr_t text = grid.GetGridCellText(gridRow, c);
    if (text.empty()) continue;
    CellStore::iterator cell = workpaper.FindCellByFlexLoc(gridRow, c);
    // The stored numbers are asked before the text, because a zero shown as "0.00" would not pass
    // IsZeroText. A number 0 beside a calculated value of 5 is left to the text test.
    if (workpaper.IsValidCell(cell) && (cell->HasNumber() || cell->HasCalcValue()) && cell->GetNumber() == 0.0 &&
        cell->GetCalcValue() == 0.0)
      continue;
    if (!IsZeroText(text.view())) return true;
  }
  return false;
}

template <class HasValues>
void MarkRows(Workpaper& workpaper, HasValues hasValues) {
  const std::vector<Row*> rows = ModelRows(workpaper);
  std::vector<bool> own(rows.size());
  for (size_t i = 0; i < rows.size(); ++i) own[i] = rows[i] && hasValues(*rows[i]);
  const std::vector<bool> visible = WithSubtrees(rows, own);
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i]) rows[i]->SetVisible(visible[i] ? 1 : 0);
}

}  // namespace

void HideEmptyRowsAndColumns(Workpaper& workpaper, bool hide) {
  IGridControl& grid = workpaper.Grid();
  const LONG rowCount = grid.GetGridRowCount();
  const LONG colCount = grid.GetGridColumnCount();
  const auto holdsValue = [&](LONG r, LONG c) {
    CellStore::iterator cell = workpaper.FindCellByFlexLoc(r, c);
    return workpaper.IsValidCell(cell) && HasStoredValue(*cell);
  };
  for (LONG r = 1; r < rowCount; ++r) {
    if (!hide) {
      grid.PutGridRowHidden(r, VARIANT_FALSE);
      continue;
    }
    bool empty = true;
    for (LONG c = 1; c < colCount && empty; ++c) empty = !holdsValue(r, c);
    // A row with values is left as it is, so one hidden earlier stays hidden and its values keep
    // no column in view.
    if (empty) grid.PutGridRowHidden(r, VARIANT_TRUE);
  }
  for (LONG c = 1; c < colCount; ++c) {
    if (!hide) {
      grid.PutGridColumnHidden(c, VARIANT_FALSE);
      continue;
    }
    bool empty = true;
    for (LONG r = 1; r < rowCount && empty; ++r) empty = grid.GetGridRowHidden(r) != VARIANT_FALSE || !holdsValue(r, c);
    if (empty) grid.PutGridColumnHidden(c, VARIANT_TRUE);
  }
}

void ShowAllRows(Workpaper& workpaper) {
  IGridControl& grid = workpaper.Grid();
  for (Row* row : ModelRows(workpaper)) {
    if (!row) continue;
    row->SetVisible(1);
    // For deeper rows only the flag is set; this pass makes no call to unhide them in the grid.
    if (row->GetLevel() == 0) grid.PutGridRowHidden(row->GetGridRow(), VARIANT_FALSE);
  }
}

void MarkRowsWithDisplayedValues(Workpaper& workpaper, LONG firstCol, LONG lastCol, bool keepSubtotals) {
  IGridControl& grid = workpaper.Grid();
  const ColumnSpan columns = GridColumns(workpaper, firstCol, lastCol);
  MarkRows(workpaper, [&](const Row& row) { return HasDisplayedValues(grid, row, columns, keepSubtotals); });
}

void MarkRowsWithValueSubtrees(Workpaper& workpaper, LONG firstCol, LONG lastCol) {
  const ColumnSpan columns = GridColumns(workpaper, firstCol, lastCol);
  MarkRows(workpaper, [&](const Row& row) { return HasNonZeroValues(workpaper, row, columns); });
}
