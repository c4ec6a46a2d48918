/*
 * Turns a block of cells into clipboard text and splits such text back into fields. The writer
 * walks the whole block it is given, so a far corner should first pass through StoredPartOf.
 */
#include "exchange/clipboard_text.h"

#include <algorithm>

#include "model/cell.h"
#include "model/workpaper.h"
#include "platform/crt/ansi_code_page.h"

// With a row capacity of 100, a row2 of 2147483647 becomes 99. A first corner beyond the store
// yields an empty block.
GridBlock StoredPartOf(const CellStore& cells, LONG row1, LONG col1, LONG row2, LONG col2) {
  return {row1, col1, std::min<int64_t>(row2, int64_t{cells.RowCapacity()} - 1),
          std::min<int64_t>(col2, int64_t{cells.Stride()} - 1)};
}

std::string ClipboardTextOf(const Workpaper& model, const GridBlock& block) {
  IGridControl& grid = model.Grid();
  std::u16string text;
  for (int64_t row = block.row1; row <= block.row2; ++row) {
    for (int64_t col = block.col1; col <= block.col2; ++col) {
      const auto r = static_cast<LONG>(row);
      const auto c = static_cast<LONG>(col);
      CellStore::iterator cell = model.Cells().find(r, c);
      if (cell == model.Cells().end() || grid.GetGridColumnHidden(c) != 0) continue;
      text += cell->GetType() == kTypeCheckBox ? cell->GetCheckValue().view() : grid.GetGridCellText(r, c).view();
      // Judged by position, not by what follows: if the last column is hidden, the line ends with
      // a TAB.
      if (col != block.col2) text += u'\t';
    }
    if (row != block.row2) text += u"\r\n";
  }
  return ToAnsi(text);
}

ClipboardField ClipboardFieldReader::Next() {
  const size_t stop = rest_.find_first_of("\t\r");
  ClipboardField field;
  if (stop == std::string_view::npos) {
    // Further calls would return empty fields with endsText set, so callers must stop at the first
    // one.
    field.text = rest_;
    field.endsText = true;
    rest_ = {};
    return field;
  }
  field.text = rest_.substr(0, stop);
  size_t taken = stop + 1;
  if (rest_[stop] == '\r') {
    field.endsRow = true;
    if (taken < rest_.size() && rest_[taken] == '\n') ++taken;
  }
  rest_.remove_prefix(taken);
  return field;
}
