/*
 * Renders a grid as aligned text in two passes. GridTable sorts rows and columns into shown and
 * hidden, then collects the shown cells' texts while tracking the widest in each column, and
 * finally pads and joins them under a heading. Widths count code points rather than bytes, so
 * UTF-8 text beyond ASCII does not upset the padding.
 */
#include "grid_table.h"

#include <algorithm>

#include "output_text.h"

namespace {

// The width a text takes in a fixed-width font: its code points.
size_t DisplayWidth(const std::string& utf8) {
  // UTF-8 continuation bytes have the form 10xxxxxx; leaving them out counts one per code point,
  // so the two bytes of "é" count as 1.
  return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

std::string NumberList(const std::vector<LONG>& numbers) {
  std::string text;
  for (LONG number : numbers) text += (text.empty() ? "" : ", ") + std::to_string(number);
  return text;
}

std::string Heading(LONG rows, LONG columns, const std::vector<LONG>& hiddenRows,
                    const std::vector<LONG>& hiddenColumns) {
  std::string heading = "grid " + std::to_string(rows) + " rows x " + std::to_string(columns) + " columns";
  if (!hiddenRows.empty()) heading += ", hidden rows " + NumberList(hiddenRows);
  if (!hiddenColumns.empty()) heading += ", hidden columns " + NumberList(hiddenColumns);
  return heading;
}

// A cell's text, after its check box when it has one: "[x]" ticked, "[ ]" not.
std::string CellText(IGridControl& grid, LONG row, LONG col) {
  std::string text = Unbroken(grid.GetGridCellText(row, col).view());
  const variant_t state = grid.GetGridCellProperty(GridSettingCheckState, variant_t(static_cast<int>(row)),
                                                   variant_t(static_cast<int>(col)));
  // A state that is not a VT_I4, or is 0, means no box. Of the rest, 1 is ticked and other values
  // show as "[ ]".
  if (state.vt != VT_I4 || state.lVal == 0) return text;
  const std::string box = state.lVal == 1 ? "[x]" : "[ ]";
  return text.empty() ? box : box + " " + text;
}

// For "ab  " the last non-blank is at 1, so erasing starts at 2. With no non-blank, npos + 1 wraps
// to 0 and the whole line goes.
void TrimEnd(std::string& line) { line.erase(line.find_last_not_of(' ') + 1); }

}  // namespace

std::vector<std::string> GridTable(IGridControl& grid) {
  const LONG rows = grid.GetGridRowCount();
  const LONG columns = grid.GetGridColumnCount();
  std::vector<LONG> shownRows, hiddenRows, shownColumns, hiddenColumns;
  for (LONG row = 0; row < rows; ++row) (grid.GetGridRowHidden(row) ? hiddenRows : shownRows).push_back(row);
  for (LONG col = 0; col < columns; ++col)
    (grid.GetGridColumnHidden(col) ? hiddenColumns : shownColumns).push_back(col);

  // The texts first, so that every column's width is known before a line is written.
  std::vector<std::vector<std::string>> texts;
  // Indexed by position among the shown columns, not by grid column: with columns 0 and 2 shown,
  // widths[1] belongs to column 2.
  std::vector<size_t> widths(shownColumns.size(), 0);
  size_t numberWidth = 0;
  for (LONG row : shownRows) {
    // Just the shown rows count: with rows 8 and 10 shown the width is 2, and 8 is written as "
    // 8".
    numberWidth = std::max(numberWidth, std::to_string(row).size());
    std::vector<std::string>& line = texts.emplace_back();
    for (size_t i = 0; i < shownColumns.size(); ++i) {
      line.push_back(CellText(grid, row, shownColumns[i]));
      widths[i] = std::max(widths[i], DisplayWidth(line.back()));
    }
  }

  std::vector<std::string> table{Heading(rows, columns, hiddenRows, hiddenColumns)};
  for (size_t r = 0; r < shownRows.size(); ++r) {
    std::string number = std::to_string(shownRows[r]);
    std::string line = std::string(numberWidth - number.size(), ' ') + number;
    for (size_t i = 0; i < shownColumns.size(); ++i) {
      const std::string& text = texts[r][i];
      // The subtraction cannot wrap, because widths[i] is the maximum over these same texts: a
      // width of 8 and a text of 4 give 4 blanks.
      line += " | " + text + std::string(widths[i] - DisplayWidth(text), ' ');
    }
    TrimEnd(line);
    table.push_back(std::move(line));
  }
  return table;
}
