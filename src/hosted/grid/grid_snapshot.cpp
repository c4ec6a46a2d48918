/*
 * Copies the grid's contents out of the cell store into one GridSnapshot. SnapshotOf walks the
 * rows and their cells once, then the columns; LookOf collects a cell's settings, and FontIndex
 * replaces its font name by an index. The name list grows during the walk, so an index has meaning
 * only with the fontNames of the same snapshot.
 */
#include "hosted/grid/grid_snapshot.h"

#include "hosted/grid/grid_cell_store.h"

namespace {

// The index of the name in the list, added when new; a grid uses a handful of fonts, and the
// cells of one row nearly always share the last one looked up.
size_t FontIndex(std::vector<std::u16string>& names, std::u16string_view name, size_t last) {
  // The size check covers the first cell, when last is 0 and the list is still empty.
  if (last < names.size() && names[last] == name) return last;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return i;
  // Names are only appended, so indices handed out earlier stay valid.
  names.emplace_back(name);
  return names.size() - 1;
}

GridCellLook LookOf(const GridCellStore& store, LONG row, LONG col, std::vector<std::u16string>& fontNames,
                    size_t lastFont) {
  // Reads lVal unchecked, so it fits only settings of type VT_I4.
  auto longSetting = [&](LONG setting) { return store.Setting(setting, row, col).lVal; };
  GridCellLook look;
  look.alignment = longSetting(GridSettingAlignment);
  look.checkState = longSetting(GridSettingCheckState);
  look.backColor = longSetting(GridSettingBackColor);
  look.foreColor = longSetting(GridSettingForeColor);
  look.fontSize = store.Setting(GridSettingFontSize, row, col).fltVal;
  // Held in a local because BstrView looks into its string while FontIndex compares.
  const variant_t fontName = store.Setting(GridSettingFontName, row, col);
  look.fontName = FontIndex(fontNames, BstrView(fontName.bstrVal), lastFont);
  look.bold = store.Setting(GridSettingBold, row, col).boolVal != 0;
  look.italic = store.Setting(GridSettingItalic, row, col).boolVal != 0;
  look.underline = store.Setting(GridSettingUnderline, row, col).boolVal != 0;
  return look;
}

}  // namespace

GridSnapshot SnapshotOf(const GridCellStore& store) {
  GridSnapshot shot;
  shot.rows = store.RowCount();
  shot.columns = store.ColumnCount();
  shot.fixedRows = GridCellStore::kFixedRows;
  shot.fixedColumns = GridCellStore::kFixedColumns;
  // Widened before multiplying: 70,000 rows by 40,000 columns is 2.8 billion, too much for a LONG.
  const size_t cells = static_cast<size_t>(shot.rows) * static_cast<size_t>(shot.columns);
  shot.texts.reserve(cells);
  shot.setting8.reserve(cells);
  shot.setting9.reserve(cells);
  shot.looks.reserve(cells);
  size_t lastFont = 0;
  for (LONG row = 0; row < shot.rows; ++row) {
    const GridRow& record = store.Row(row);
    shot.rowHidden.push_back(record.hidden);
    shot.outlineLevels.push_back(record.outlineLevel);
    shot.rowHeights.push_back(record.height);
    for (LONG col = 0; col < shot.columns; ++col) {
      // Cells are appended row by row, so cell (2, 3) of a grid with 10 columns is at index 2 * 10
      // + 3 = 23 in all four lists.
      shot.texts.emplace_back(store.TextView(row, col));
      shot.setting8.push_back(store.Setting(GridSetting8, row, col).lVal);
      shot.setting9.push_back(store.Setting(GridSetting9, row, col).lVal);
      shot.looks.push_back(LookOf(store, row, col, shot.fontNames, lastFont));
      lastFont = shot.looks.back().fontName;
    }
  }
  for (LONG col = 0; col < shot.columns; ++col) {
    shot.columnHidden.push_back(store.Column(col).hidden);
    shot.columnWidths.push_back(store.Column(col).width);
  }
  return shot;
}
