// A workpaper whose position tables are filled by hand, the way the column and row loaders
// fill them, over a real grid; rows and columns are built from small XML fragments.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "hosted/grid/grid_control.h"
#include "model/column.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "support/xml_fragment.h"

class TestWorkpaper : public Workpaper {
 public:
  // Tables for `rows` and `columns` (count + 10 slots each), a grid of one header row and
  // column plus the data area, and the store allocated for those counts.
  TestWorkpaper(LONG rows, LONG columns) {
    numRows_ = rows;
    numColumns_ = columns;
    rowsByNumber_.resize(static_cast<size_t>(rows) + 10);
    rowNumbersByGridRow_.assign(static_cast<size_t>(rows) + 10, -1);
    columnsByNumber_.resize(static_cast<size_t>(columns) + 10);
    columnNumbersByGridCol_.assign(static_cast<size_t>(columns) + 10, -1);
    ComPtr<IGridControl> grid;
    EXPECT_EQ(GridControl::CreateInstance(nullptr, IGridControl::iid, grid.put_void()), S_OK);
    grid->PutGridRowCount(rows + 1);
    grid->PutGridColumnCount(columns + 1);
    SetGrid(grid);
    cells_.Allocate(rows, columns);
  }

  // Enters the column of a C element at its number's slot and grid column.
  Column& AddColumn(std::u16string_view xml) {
    auto column = std::make_unique<Column>(ParseElement(xml).get(), this);
    Column& entered = *column;
    columnNumbersByGridCol_.at(static_cast<size_t>(entered.GetGridCol())) = entered.GetNumber();
    columnsByNumber_.at(static_cast<size_t>(entered.GetNumber())) = std::move(column);
    return entered;
  }

  // Enters the row of an R element at its number's slot and the next grid row.
  Row& AddRow(std::u16string_view xml) {
    auto row = std::make_unique<Row>(ParseElement(xml).get(), this);
    Row& entered = *row;
    entered.SetGridRow(nextGridRow_++);
    rowNumbersByGridRow_.at(static_cast<size_t>(entered.GetGridRow())) = entered.GetNumber();
    rowsByNumber_.at(static_cast<size_t>(entered.GetNumber())) = std::move(row);
    return entered;
  }

  // Plain rows and columns numbered 0 to count - 1, the rows in number order.
  void AddPlainRows(LONG count) {
    for (LONG n = 0; n < count; ++n) AddRow(u"<R N=\"" + std::u16string(VarStrFromI4(n)) + u"\"/>");
  }
  void AddPlainColumns(LONG count) {
    for (LONG n = 0; n < count; ++n) AddColumn(u"<C N=\"" + std::u16string(VarStrFromI4(n)) + u"\"/>");
  }

  Cell& InsertAt(LONG row, LONG col) { return *InsertCellByGXLoc(row, col); }
};
