// While a redisplay of every cell walks the store row by row, the running total of each model
// column from its first row is carried along in the result cache, in the record a SUM down the
// column from row 0 keeps (FormulaResultCache::RunningSum). A total at the foot of a column then
// finds its addends added and does not walk the column again, a page of the store for nearly
// every row.
//
// The record holds what SUM's own walk would have added: the addends in row order, each as SUM
// adds it, from the same start, so the sum is the same double. A column's record stops growing
// here at its first formula (SUM evaluates that one and may carry the record on from there) and
// at a record SUM has made not lasting or "ERROR"; a cell the walk meets behind the end of a
// record SUM has carried on is one it has already added.
//
// Only while rows and columns stand in grid order (Workpaper::FindGridOrder): the cell at grid
// position (n + 1, c + 1) is then the addend at row n of column c that SUM's line reads.
#pragma once
#include <cstddef>
#include <vector>

#include "calc/formula_evaluator.h"
#include "calc/formula_result_cache.h"
#include "model/cell.h"

class RunningColumnTotals final {
 public:
  using RunningSum = FormulaResultCache<Cell>::RunningSum;

  // For a walk of rows 0 to rows - 1 of columns 0 to columns - 1, all in grid order.
  RunningColumnTotals(FormulaResultCache<Cell>& results, LONG rows, LONG columns) : rows_(rows) {
    totals_.reserve(static_cast<size_t>(columns));
    for (LONG col = 0; col < columns; ++col) totals_.push_back(&results.StartRunningSum(col, 0));
  }

  // Takes in the next cell of the walk. Inline: the walk meets every stored cell.
  void Meet(const Cell& cell) {
    const LONG row = cell.GetGridRow() - 1;
    const size_t col = static_cast<size_t>(cell.GetGridCol() - 1);
    if (col >= totals_.size() || row < 0 || row >= rows_) return;
    RunningSum* total = totals_[col];
    if (!total || total->end > row) return;
    if (total->error || !total->lasting || FormulaText::IsFormula(cell.GetFormula().view())) {
      totals_[col] = nullptr;
      return;
    }
    total->AddPlain(cell, reader_);
    total->end = row + 1;
  }

 private:
  LONG rows_;
  std::vector<RunningSum*> totals_;  // by model column; null once its record stops growing here
  const NumberTextReader reader_;
};
