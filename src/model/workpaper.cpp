/*
 * Turns model numbers and grid positions into each other and into cells, and puts new cells into
 * the store. A grid position leads through a table of numbers to the table that owns the Row or
 * Column, while a number leads to the object, which knows its grid position. Formula lookups take
 * a shortcut past these tables while gridOrder_ holds nonzero counts, so a change to the tables
 * has to make it forget them through NoteFullRedisplay. Insertions end in NoteInserted, which
 * tells the next redisplay how much it must show.
 */
#include "model/workpaper.h"

#include <algorithm>

#include "model/cell.h"
#include "model/column.h"
#include "model/format_info.h"
#include "model/load_failure.h"
#include "model/redisplay_memory.h"
#include "model/row.h"
#include "platform/com/com_error.h"

namespace {

// The object of a table by number, null outside the table or for an empty slot.
template <class T>
T* ByNumber(const std::vector<std::unique_ptr<T>>& table, LONG number) {
  // NumberAt's -1 for a missing position is turned away here, so the two can be chained without a
  // check between them.
  if (number < 0 || static_cast<size_t>(number) >= table.size()) return nullptr;
  return table[static_cast<size_t>(number)].get();
}

// The number a table by grid position holds there, -1 outside it.
LONG NumberAt(const std::vector<LONG>& table, LONG position) {
  if (position < 0 || static_cast<size_t>(position) >= table.size()) return -1;
  return table[static_cast<size_t>(position)];
}

}  // namespace

// The unique_ptr members hold types that the header only declares, so the code that deletes them
// has to be compiled here, where the includes complete those types.
Workpaper::Workpaper() = default;

Workpaper::~Workpaper() = default;

IGridControl& Workpaper::Grid() const {
  if (!grid_) IssueError(E_POINTER);
  return *grid_.get();
}

// What another grid shows is not what the last redisplay wrote.
void Workpaper::SetGrid(ComPtr<IGridControl> grid) {
  grid_ = std::move(grid);
  NoteFullRedisplay();
}

Row* Workpaper::RowAtGridRow(LONG gridRow) const { return RowByNumber(NumberAt(rowNumbersByGridRow_, gridRow)); }

Column* Workpaper::ColumnAtGridCol(LONG gridCol) const {
  return ColumnByNumber(NumberAt(columnNumbersByGridCol_, gridCol));
}

Row* Workpaper::RowByNumber(LONG number) const { return ByNumber(rowsByNumber_, number); }

Column* Workpaper::ColumnByNumber(LONG number) const { return ByNumber(columnsByNumber_, number); }

CellStore::iterator Workpaper::FindCellByFlexLoc(LONG gridRow, LONG gridCol) { return cells_.find(gridRow, gridCol); }

// Goes by the grid position the objects hold, not by number plus one, so it also finds cells while
// rows or columns stand out of order.
CellStore::iterator Workpaper::FindCellByGXLoc(LONG row, LONG col) {
  const Row* rowObject = RowByNumber(row);
  const Column* columnObject = ColumnByNumber(col);
  if (!rowObject || !columnObject) return cells_.end();
  return FindCellByFlexLoc(rowObject->GetGridRow(), columnObject->GetGridCol());
}

const Cell* Workpaper::StoredCellAt(LONG row, LONG col) const {
  if (gridOrder_.rows > 0 && gridOrder_.columns > 0) {
    // The casts turn a negative number into a huge one, so a single comparison rejects both ends:
    // -1 becomes 4294967295. With both orders known, row 2 and column 0 stand at grid row 3 and
    // column 1.
    if (static_cast<uint32_t>(row) >= static_cast<uint32_t>(gridOrder_.rows) ||
        static_cast<uint32_t>(col) >= static_cast<uint32_t>(gridOrder_.columns)) {
      return nullptr;
    }
    const CellStore::iterator it = cells_.find(row + 1, col + 1);
    return it == cells_.end() ? nullptr : &*it;
  }
  const Row* rowObject = RowByNumber(row);
  const Column* columnObject = ColumnByNumber(col);
  if (!rowObject || !columnObject) return nullptr;
  const CellStore::iterator it = cells_.find(rowObject->GetGridRow(), columnObject->GetGridCol());
  return it == cells_.end() ? nullptr : &*it;
}

Workpaper::CellLine Workpaper::CellsOfRow(LONG row) const {
  const Row* rowObject = RowByNumber(row);
  return CellLine(*this, true, rowObject != nullptr, rowObject ? rowObject->GetGridRow() : -1, gridOrder_.columns);
}

Workpaper::CellLine Workpaper::CellsOfColumn(LONG col) const {
  const Column* columnObject = ColumnByNumber(col);
  return CellLine(*this, false, columnObject != nullptr, columnObject ? columnObject->GetGridCol() : -1,
                  gridOrder_.rows);
}

Workpaper::CellLine::CellLine(const Workpaper& workpaper, bool ofRow, bool exists, LONG gridPosition, LONG ordered)
    : workpaper_(&workpaper),
      ofRow_(ofRow),
      exists_(exists),
      gridPosition_(gridPosition),
      ordered_(ordered),
      direct_(0) {
  const CellStore& cells = workpaper.cells_;
  if (ordered_ == 0 || !exists_) return;
  // Number n stands at grid position n + 1, so the array serves at most its width less one: with
  // width 12 and 20 columns in order, direct_ is 11 and number 10 reads grid column 11. Numbers
  // from direct_ on go through find.
  if (ofRow_ && cells.Contains(gridPosition_, 0)) {
    direct_ = std::min(ordered_, cells.ArrayWidth() - 1);
  } else if (!ofRow_ && gridPosition_ < cells.ArrayWidth() && cells.Contains(0, gridPosition_)) {
    direct_ = std::min(ordered_, cells.RowCapacity() - 1);
  }
}

// At comes here while ordered_ is 0. The line's own coordinate stays, and the other is replaced by
// where the numbered object stands.
const Cell* Workpaper::CellLine::LookUp(LONG number) const {
  LONG gridRow = gridPosition_;
  LONG gridCol = gridPosition_;
  if (ofRow_) {
    const Column* column = workpaper_->ColumnByNumber(number);
    if (!column) return nullptr;
    gridCol = column->GetGridCol();
  } else {
    const Row* row = workpaper_->RowByNumber(number);
    if (!row) return nullptr;
    gridRow = row->GetGridRow();
  }
  const CellStore& cells = workpaper_->cells_;
  const CellStore::iterator it = cells.find(gridRow, gridCol);
  return it == cells.end() ? nullptr : &*it;
}

CellStore::iterator Workpaper::InsertCellByFlexLoc(LONG gridRow, LONG gridCol) {
  return InsertCellAt(gridRow, gridCol, RowAtGridRow(gridRow), ColumnAtGridCol(gridCol));
}

Workpaper::GridCounts Workpaper::ReadGridCounts() const {
  IGridControl& grid = Grid();
  const LONG rows = grid.GetGridRowCount();
  return GridCounts{rows, grid.GetGridColumnCount()};
}

CellStore::iterator Workpaper::InsertCellByGXLoc(LONG row, LONG col) {
  // The row is checked first, then the column, and both before InsertCellAt asks the grid for its
  // counts, so a bad number fails without a call to the grid.
  const RowPlace rowPlace = PlaceOfRow(row);
  const ColumnPlace columnPlace = PlaceOfColumn(col);
  return InsertCellAt(rowPlace.gridRow, columnPlace.gridCol, rowPlace.there, columnPlace.there);
}

[[noreturn]] void Workpaper::FailGXLoc() {
  throw LoadFailure(bstr_t(u"Bad cell row or column in CTabvineCtl::InsertCellByGXLoc"));
}

// The new cell takes the Row and Column that stand at its grid position. Those are nearly
// always the ones found by number, which the tables by grid position then name again; the
// highest column numbers stand beyond that table, and there no column is found.
Workpaper::RowPlace Workpaper::PlaceOfRow(LONG row) const {
  Row* rowObject = RowByNumber(row);
  if (!rowObject) FailGXLoc();
  const LONG gridRow = rowObject->GetGridRow();
  return RowPlace{gridRow, NumberAt(rowNumbersByGridRow_, gridRow) == row ? rowObject : RowAtGridRow(gridRow)};
}

Workpaper::ColumnPlace Workpaper::PlaceOfColumn(LONG col) const {
  Column* columnObject = ColumnByNumber(col);
  if (!columnObject) FailGXLoc();
  const LONG gridCol = columnObject->GetGridCol();
  return ColumnPlace{gridCol,
                     NumberAt(columnNumbersByGridCol_, gridCol) == col ? columnObject : ColumnAtGridCol(gridCol)};
}

// Without counts given, the grid's are read at the call, once the position is known: the
// host may change them between loads, while the store keeps its size.
CellStore::iterator Workpaper::InsertCellAt(LONG gridRow, LONG gridCol, Row* row, Column* column,
                                            const GridCounts* counts) {
  const GridCounts grid = counts ? *counts : ReadGridCounts();
  // Grid and store can differ in size, so a position has to fit both; with 5 grid rows the last
  // one accepted is 4. The throw comes before the store is touched.
  if (gridRow >= grid.rows || gridCol >= grid.columns || !cells_.Contains(gridRow, gridCol)) {
    throw LoadFailure(bstr_t(u"Bad cell row or column in CTabvineCtl::InsertCellByFlexLoc"));
  }
  const CellStore::iterator it = cells_.emplace(gridRow, gridCol, this, row, column);
  NoteInserted(*it);
  return it;
}

// What a new cell reads, its formula's references and an outline child's parent-row cell, is
// not indexed yet.
void Workpaper::NoteInserted(const Cell& cell) {
  // With no memory of the last redisplay, the next one shows every cell anyway.
  if (!redisplay_) return;
  const Row* row = RowAtGridRow(cell.GetGridRow());
  if (cell.GetFormula().empty() && !(row && row->HasOutlineParent() && row->GetOutlineParent())) {
    NoteCellChanged(cell.GetGridRow(), cell.GetGridCol());
  } else {
    NoteFullRedisplay();
  }
}

CellStore::iterator Workpaper::InsertDefaultCell(Row* row, Column* column) {
  // Unlike InsertCellAt, this answers a bad position with the end iterator instead of raising, and
  // does not ask for the grid's counts.
  if (!row || !column || !cells_.Contains(row->GetGridRow(), column->GetGridCol())) return cells_.end();
  Cell& slot = cells_.SlotFor(*row, *column);
  slot.Reset(row, column, this);
  NoteInserted(slot);
  return cells_.find(slot.GetGridRow(), slot.GetGridCol());
}
