/*
 * Writes the grid as bar-separated lines under a fixed heading, reusing one line buffer that goes
 * out after each row. Texts come from the grid in the header area and from the cell store
 * elsewhere.
 */
#include "exchange/test_table.h"

#include <string>

#include "exchange/narrow_line.h"
#include "model/cell.h"
#include "model/workpaper.h"
#include "platform/crt/text_file.h"

namespace {

void AppendCellText(NarrowLine& line, std::u16string_view text) {
  std::u16string shown(text);
  for (char16_t& c : shown)
    if (c == u'\n') c = u' ';
  line.AppendWide(shown);
}

}  // namespace

void WriteTestTable(const Workpaper& workpaper, std::u16string_view leadingText, TextFileWriter& out) {
  NarrowLine line;
  line.AppendWide(leadingText);
  line.Append("\n\n!|KorvaneFit.Workpaper|\n");
  out.Write(line.Text());

  IGridControl& grid = workpaper.Grid();
  const LONG rowCount = grid.GetGridRowCount();
  const LONG colCount = grid.GetGridColumnCount();
  const CellStore& cells = workpaper.Cells();
  for (LONG row = 0; row < rowCount; ++row) {
    line.Clear();
    for (LONG col = 0; col < colCount; ++col) {
      // The bar goes in before the position is looked up, so one without a stored cell still makes
      // an empty column: 5, nothing and 7 give |5||7|.
      line.Append('|');
      if (row < workpaper.GetNumColHeaders() || col < workpaper.GetNumRowHeaders()) {
        AppendCellText(line, grid.GetGridCellText(row, col).view());
      } else if (const CellStore::iterator it = cells.find(row, col); it != cells.end()) {
        AppendCellText(line, it->GetRawValue().view());
      }
    }
    line.Append("|\n");
    out.Write(line.Text());
  }
}
