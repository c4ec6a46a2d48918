// What the display tests share: a hand-built workpaper whose SZ flag they set, and readers of
// what the grid shows at a cell's grid position.
#pragma once
#include <string>

#include "hosted/grid/grid_interface.h"
#include "model/cell.h"
#include "support/test_workpaper.h"

class DisplayPaper : public TestWorkpaper {
 public:
  DisplayPaper(LONG rows, LONG columns, LONG sz = 0) : TestWorkpaper(rows, columns) { szFlag_ = sz; }

  void SetSZ(LONG sz) { szFlag_ = sz; }
  // One plain column and one plain row, and the cell where they meet.
  Cell& SingleCell() {
    AddPlainColumns(1);
    AddPlainRows(1);
    return InsertAt(0, 0);
  }
  IGridControl& TheGrid() { return Grid(); }

  std::u16string Shown(const Cell& cell) { return Grid().GetGridCellText(cell.GetGridRow(), cell.GetGridCol()).str(); }
  LONG Setting(const Cell& cell, LONG setting) {
    const variant_t row(static_cast<int>(cell.GetGridRow()));
    const variant_t col(static_cast<int>(cell.GetGridCol()));
    return Grid().GetGridCellProperty(setting, row, col).ToLong();
  }
  void PutSetting(const Cell& cell, LONG setting, LONG value) {
    const variant_t row(static_cast<int>(cell.GetGridRow()));
    const variant_t col(static_cast<int>(cell.GetGridCol()));
    Grid().PutGridCellProperty(setting, row, col, row, col, variant_t(static_cast<int>(value)));
  }
  void PutText(const Cell& cell, std::u16string_view text) {
    Grid().PutGridCellText(cell.GetGridRow(), cell.GetGridCol(), bstr_t(text));
  }
};
