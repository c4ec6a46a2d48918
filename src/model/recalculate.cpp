// The redisplay of the stored cells, which shows every formula's result as evaluating it afresh
// would.
//
// A redisplay of every cell keeps what the next needs to show only what can have changed
// (redisplay_memory.h). That one then shows the cells noted as changed since, the cells the
// grid's edit cycles wrote into, every cell that reads one of those (through the index, and on
// through their readers), and the cells whose formula is still in lower case, all in store
// order as the full road meets them. Every other cell shows what it showed, because nothing
// its display reads has changed: its values and settings (each setter notes its cell), the
// cells its formula reads (their readers are found), its parent row's total cell (likewise),
// the grid's cell (no write the grid counts has happened) and the rest of the workpaper (the
// structure, the formula texts, the counts, the zero-fill flag, the locale: a change of any of
// them makes the next redisplay a full one).
//
// Upper-casing a formula is the one change a display makes. The full road upper-cases a
// lower-case formula when it meets its cell, so the cells before it read it in lower case and
// the cells after it in upper case. A display is decided by what it reads, so a cell whose
// display upper-cases its formula now, and did not last time, is one that changed or reads a
// changed cell: its readers are all being shown, in store order, as the full road shows them.
// Its readers before it read it in lower case as the full road's do; the full road shows them
// again at the next redisplay, for which the cell is noted, as it is when the full road or the
// redisplay of one row upper-cases it.
#include <algorithm>
#include <map>
#include <optional>
#include <unordered_set>

#include "calc/formula_result_cache.h"
#include "calc/formula_text_scan.h"
#include "hosted/grid/grid_control.h"
#include "hosted/grid/grid_interface.h"
#include "model/cell.h"
#include "model/column.h"
#include "model/key_constants.h"
#include "model/number_text_cache.h"
#include "model/redisplay_index_builder.h"
#include "model/redisplay_memory.h"
#include "model/row.h"
#include "model/running_column_totals.h"
#include "model/workpaper.h"
#include "platform/com/fast_paths.h"
#include "platform/com/number_text.h"

namespace {

constexpr LONG kAllRows = -1;

variant_t GridLong(LONG value) { return variant_t(static_cast<int>(value)); }

bool HasLowerCase(const Cell& cell) { return HoldsAsciiLower(cell.GetFormula().view()); }

// What the redisplay of the data area shows of a stored cell's alignment: the cells write
// theirs only when it is not RightCenter, so the data area starts so.
void PutDataAreaAlignment(IGridControl& grid, LONG top, LONG left, LONG bottom, LONG right) {
  const variant_t alignment = GridLong(kAlignRightCenter);
  grid.PutGridCellProperty(GridSettingAlignmentB, GridLong(top), GridLong(left), GridLong(bottom), GridLong(right),
                           alignment);
  grid.PutGridCellProperty(GridSettingAlignment, GridLong(top), GridLong(left), GridLong(bottom), GridLong(right),
                           alignment);
}

// The grid's own object, whose count of writes tells whether its cells still show what the last
// redisplay wrote; null for another grid, which the road of changes then never trusts.
ComPtr<GridControl> OwnGrid(IGridControl& grid) { return GridControl::FromUnknown(&grid); }

}  // namespace

void Workpaper::SetIncrementalRedisplay(bool on) {
  incrementalRedisplay_ = on;
  if (!on) redisplay_.reset();
}

void Workpaper::NoteFullRedisplay() {
  redisplay_.reset();
  gridOrder_ = {};
}

namespace {

// The count of a table by number whose objects stand in grid order, 0 when they do not.
template <class T, class GridPosition>
LONG CountInGridOrder(const std::vector<std::unique_ptr<T>>& table, GridPosition gridPosition) {
  size_t count = 0;
  while (count < table.size() && table[count] && gridPosition(*table[count]) == static_cast<LONG>(count) + 1) ++count;
  for (size_t i = count; i < table.size(); ++i) {
    if (table[i]) return 0;
  }
  return static_cast<LONG>(count);
}

}  // namespace

void Workpaper::FindGridOrder() {
  gridOrder_ = {};
  if (!kFastPaths) return;
  gridOrder_.rows = CountInGridOrder(rowsByNumber_, [](const Row& row) { return row.GetGridRow(); });
  gridOrder_.columns = CountInGridOrder(columnsByNumber_, [](const Column& column) { return column.GetGridCol(); });
}

void Workpaper::NoteChangedSlot(LONG gridRow, LONG gridCol) {
  if (!cells_.Contains(gridRow, gridCol)) return;  // no display reaches it
  if (redisplay_->changed.size() >= RedisplayMemory::kMaxChanged) {
    redisplay_.reset();
    return;
  }
  redisplay_->changed.push_back(cells_.Index(gridRow, gridCol));
}

void Workpaper::Recalculate(LONG gridRow) {
  IGridControl& grid = Grid();
  const ComPtr<GridControl> own = OwnGrid(grid);
  const GridControl::DisplayScope ownWrites(own.get());
  if (gridRow != kAllRows) {
    RedisplayRow(grid, gridRow);
    return;
  }
  const std::vector<std::pair<LONG, LONG>> edited = own ? own->TakeEditedCells() : std::vector<std::pair<LONG, LONG>>{};
  if (MayRedisplayChangesOnly(own.get())) {
    try {
      RedisplayChanges(grid, edited);
    } catch (...) {
      redisplay_.reset();  // what the grid shows is known no more
      throw;
    }
  } else {
    FullRedisplay(grid);
  }
  if (!redisplay_) return;
  RedisplayMemory& memory = *redisplay_;
  memory.gridWrites = own->OutsideWrites();
  memory.gridRows = grid.GetGridRowCount();
  memory.gridColumns = grid.GetGridColumnCount();
}

// Results and number texts are shared within the row's redisplay only. A formula that the row's
// display upper-cases is noted, so that what reads it is shown at the next redisplay.
void Workpaper::RedisplayRow(IGridControl& grid, LONG gridRow) {
  if (!cells_.Contains(gridRow, 0)) return;
  FormulaResultCache<Cell> cache(*this);
  NumberTextCache texts(static_cast<size_t>(cells_.Stride()));
  try {
    for (LONG col = 0; col < cells_.Stride(); ++col) {
      const CellStore::iterator it = cells_.find(gridRow, col);
      if (it == cells_.end()) continue;
      const bool lowerCase = redisplay_ && HasLowerCase(*it);
      it->Display(grid, kFastPaths ? &cache : nullptr, kFastPaths ? &texts : nullptr);
      if (lowerCase && !HasLowerCase(*it)) NoteCellChanged(gridRow, col);
    }
  } catch (...) {
    redisplay_.reset();
    throw;
  }
}

// With the fast paths off nothing is shared, and nothing is kept for the next redisplay.
void Workpaper::FullRedisplay(IGridControl& grid) {
  redisplay_.reset();
  FindGridOrder();
  PutDataAreaAlignment(grid, numColHeaders_, numRowHeaders_, grid.GetGridRowCount() - 1, grid.GetGridColumnCount() - 1);
  const bool keep = kFastPaths && incrementalRedisplay_ && OwnGrid(grid);
  auto memory = keep ? std::make_unique<RedisplayMemory>(*this) : nullptr;
  FormulaResultCache<Cell> cache(*this);
  FormulaResultCache<Cell>& results = memory ? memory->results : cache;
  NumberTextCache texts(static_cast<size_t>(cells_.SlotCount()));
  std::optional<RunningColumnTotals> totals;
  if (kFastPaths && gridOrder_.rows > 0 && gridOrder_.columns > 0)
    totals.emplace(results, gridOrder_.rows, gridOrder_.columns);
  if (!memory) {
    for (Cell& cell : cells_) {
      if (totals) totals->Meet(cell);
      cell.Display(grid, kFastPaths ? &results : nullptr, kFastPaths ? &texts : nullptr);
    }
    return;
  }
  // A formula upper-cased here was read in lower case by the cells before it: the next
  // redisplay shows them again. Only a cell's own display upper-cases its formula, so the
  // formulas still in lower case are known as soon as each cell is shown, and what each cell
  // reads is indexed as it is met.
  RedisplayIndexBuilder readers(memory->readers, *this);
  LONG gridRowMet = -1;
  const Row* rowMet = nullptr;
  for (Cell& cell : cells_) {
    if (cell.GetGridRow() != gridRowMet) {
      gridRowMet = cell.GetGridRow();
      rowMet = RowAtGridRow(gridRowMet);
    }
    if (totals) totals->Meet(cell);
    const bool lowerCase = HasLowerCase(cell);
    cell.Display(grid, rowMet, &results, &texts);
    const int64_t slot = cells_.Index(cell.GetGridRow(), cell.GetGridCol());
    readers.Add(cell, static_cast<uint32_t>(slot), rowMet);
    if (!lowerCase) continue;
    (HasLowerCase(cell) ? memory->lowerCase : memory->changed).push_back(slot);
  }
  readers.Finish();
  memory->rowNumberOfGridRow.assign(static_cast<size_t>(cells_.RowCapacity()), -1);
  memory->columnNumberOfGridCol.assign(static_cast<size_t>(cells_.Stride()), -1);
  for (const std::unique_ptr<Row>& row : rowsByNumber_) {
    if (row && cells_.Contains(row->GetGridRow(), 0)) {
      memory->rowNumberOfGridRow[static_cast<size_t>(row->GetGridRow())] = row->GetNumber();
    }
  }
  for (const std::unique_ptr<Column>& column : columnsByNumber_) {
    if (column && cells_.Contains(0, column->GetGridCol())) {
      memory->columnNumberOfGridCol[static_cast<size_t>(column->GetGridCol())] = column->GetNumber();
    }
  }
  memory->numRows = numRows_;
  memory->numColumns = numColumns_;
  memory->zeroFill = szFlag_;
  const NumberLocale& locale = CurrentNumberLocale();
  memory->decimal = locale.decimal;
  memory->thousands = locale.thousands;
  memory->currency = std::u16string(locale.currency);
  redisplay_ = std::move(memory);
}

bool Workpaper::MayRedisplayChangesOnly(const GridControl* own) const {
  if (!redisplay_ || !own || !kFastPaths || !incrementalRedisplay_) return false;
  const RedisplayMemory& memory = *redisplay_;
  const NumberLocale& locale = CurrentNumberLocale();
  IGridControl& grid = Grid();
  return own->OutsideWrites() == memory.gridWrites && numRows_ == memory.numRows && numColumns_ == memory.numColumns &&
         szFlag_ == memory.zeroFill && locale.decimal == memory.decimal && locale.thousands == memory.thousands &&
         locale.currency == memory.currency && grid.GetGridRowCount() == memory.gridRows &&
         grid.GetGridColumnCount() == memory.gridColumns;
}

void Workpaper::RedisplayChanges(IGridControl& grid, const std::vector<std::pair<LONG, LONG>>& edited) {
  RedisplayMemory& memory = *redisplay_;
  const LONG stride = cells_.Stride();
  const auto modelRow = [&](int64_t slot) { return memory.rowNumberOfGridRow[static_cast<size_t>(slot / stride)]; };
  const auto modelCol = [&](int64_t slot) { return memory.columnNumberOfGridCol[static_cast<size_t>(slot % stride)]; };

  // The changed slots and, transitively, every reader of one.
  std::vector<int64_t> reached;
  std::unordered_set<int64_t> marked;
  const auto mark = [&](int64_t slot) {
    if (marked.insert(slot).second) reached.push_back(slot);
  };
  for (int64_t slot : memory.changed) mark(slot);
  memory.changed.clear();
  for (const auto& [row, col] : edited) {
    if (cells_.Contains(row, col)) mark(cells_.Index(row, col));
  }
  memory.readers.StartSession();
  for (size_t i = 0; i < reached.size(); ++i) {
    const int64_t slot = reached[i];
    if (modelRow(slot) >= 0 && modelCol(slot) >= 0) {
      memory.readers.ForEachReader(modelRow(slot), modelCol(slot), [&](uint32_t reader) { mark(reader); });
    }
  }

  // What the results keep of them is forgotten, with every running total over one of them.
  std::map<LONG, std::vector<LONG>> rowsOfColumn;
  for (int64_t slot : reached) {
    memory.results.Forget(slot);
    if (modelRow(slot) >= 0 && modelCol(slot) >= 0) rowsOfColumn[modelCol(slot)].push_back(modelRow(slot));
  }
  for (auto& [col, rows] : rowsOfColumn) std::sort(rows.begin(), rows.end());
  memory.results.ForgetRunningSums([&](LONG col, LONG start, LONG end) {
    const auto found = rowsOfColumn.find(col);
    if (found == rowsOfColumn.end()) return false;
    const auto row = std::lower_bound(found->second.begin(), found->second.end(), start);
    return row != found->second.end() && *row < end;
  });

  std::vector<int64_t> toShow = std::move(reached);
  for (int64_t slot : memory.lowerCase) {
    if (!marked.contains(slot)) toShow.push_back(slot);
  }
  std::sort(toShow.begin(), toShow.end());
  const LONG top = numColHeaders_;
  const LONG left = numRowHeaders_;
  const LONG bottom = grid.GetGridRowCount() - 1;
  const LONG right = grid.GetGridColumnCount() - 1;
  NumberTextCache texts(toShow.size());
  std::vector<int64_t> stillLowerCase;
  for (int64_t slot : toShow) {
    const LONG gridRow = static_cast<LONG>(slot / stride);
    const LONG gridCol = static_cast<LONG>(slot % stride);
    const CellStore::iterator it = cells_.find(gridRow, gridCol);
    if (it == cells_.end()) continue;
    Cell& cell = *it;
    // What the full road's alignment over the data area gives this cell.
    if (cell.GetAlignment() == kAlignRightCenter && gridRow >= top && gridRow <= bottom && gridCol >= left &&
        gridCol <= right) {
      PutDataAreaAlignment(grid, gridRow, gridCol, gridRow, gridCol);
    }
    const bool lowerCase = HasLowerCase(cell);
    cell.Display(grid, &memory.results, &texts);
    if (!lowerCase) continue;
    if (HasLowerCase(cell)) {
      stillLowerCase.push_back(slot);
    } else {
      memory.changed.push_back(slot);
    }
  }
  memory.lowerCase = std::move(stillLowerCase);
}
