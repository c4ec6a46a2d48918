// FormulaResultCache: the results of formulas, kept for one redisplay of the stored cells, so
// that a formula that many cells refer to is evaluated once per redisplay, and a chain of
// references costs one step per cell. Why every answer equals the uncached walk's: docs/decisions/.
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <vector>

#include "calc/evaluation_scope.h"
#include "calc/formula_cell.h"
#include "calc/formula_value.h"

template <class Cell>
class FormulaResultCache final {
  static_assert(FormulaCell<Cell>);

 public:
  using Sheet = FormulaSheetOf<Cell>;

  struct Result {
    FormulaValue value;
    // Levels the walk nests below the formula; only meaningful for a value other than "ERROR".
    int demand = 0;
    // False when the result read a lower-case formula: valid only during the current display.
    bool lasting = true;
  };

  // Keeps results of the sheet's stored cells; the sheet must outlive the cache.
  explicit FormulaResultCache(const Sheet& sheet) : sheet_(sheet), scope_(*this) {}
  FormulaResultCache(const FormulaResultCache&) = delete;
  FormulaResultCache& operator=(const FormulaResultCache&) = delete;

  // What the cell's own formula evaluates to now. Each call is one display: results that are
  // not lasting are forgotten when the next call starts.
  FormulaValue ResultFor(const Cell& cell);

  // The entry of a stored cell's formula, by its slot in the store, for EvaluationScope.
  struct Entry {
    Result result;
    uint32_t display = 0;  // the display that computed it; 0 while nothing is kept
    // Whether the formula is under evaluation, for the cycle guard: the scope marks it while
    // it evaluates the formula, so the guard needs no search.
    bool underEvaluation = false;
  };

  // The cell's slot in the store: -1 when the cell is not the one stored there, and such a
  // cell has no entry.
  int64_t SlotOf(const Cell& cell) const { return sheet_.Cells().SlotOf(cell); }
  // The entry of a slot, made at the first call. It stays where it is while the cache lives,
  // so a walk looks its formula's entry up once.
  Entry& EntryOf(int64_t slot);
  // The result kept in the entry and still valid, or null.
  const Result* Kept(const Entry& entry) const {
    if (entry.display == 0) return nullptr;
    return entry.result.lasting || entry.display == display_ ? &entry.result : nullptr;
  }
  void Keep(Entry& entry, const FormulaValue& value, int demand, bool lasting) {
    entry.result = Result{value, demand, lasting};
    entry.display = display_;
  }

 private:
  // Keep for a cell that may not be stored, which then keeps nothing.
  void KeepFor(const Cell& cell, const FormulaValue& value, bool lasting) {
    const int64_t slot = SlotOf(cell);
    if (slot >= 0) Keep(EntryOf(slot), value, 0, lasting);
  }

  const Sheet& sheet_;
  // By slot: 0 for none, else the index + 1 of the cell's entry. Sized on first use.
  std::vector<uint32_t> entryOfSlot_;
  // A deque grows without a moment of holding its entries twice.
  std::deque<Entry> entries_;
  uint32_t display_ = 0;
  // The scope of every walk, restarted for each.
  EvaluationScope<Cell> scope_;
};

template <class Cell>
FormulaValue FormulaResultCache<Cell>::ResultFor(const Cell& cell) {
  ++display_;
  // The formulas whose walk stopped at the nesting limit, each inside the one before it (the
  // first inside the displayed cell's); the last is evaluated first.
  std::vector<const Cell*> waiting;
  bool readLowerCase = false;
  for (;;) {
    const Cell& root = waiting.empty() ? cell : *waiting.back();
    scope_.Restart();
    FormulaValue value = scope_.ValueFor(root, root.GetFormula().view());
    readLowerCase = readLowerCase || scope_.ReadLowerCase();
    const Cell* stopped = scope_.StoppedAt();
    if (!stopped) {
      if (waiting.empty()) return value;
      waiting.pop_back();
    } else if (stopped != &cell && std::find(waiting.begin(), waiting.end(), stopped) == waiting.end()) {
      waiting.push_back(stopped);
    } else {
      // Each waiting formula's walk reaches the next one's. The last one's walk stopped either
      // in its own text, which then nests beyond the limit from level 0, or in an earlier one,
      // which closes a cycle of references. Either way all of them are "ERROR" at every level.
      KeepFor(cell, FormulaValue::Error(), !readLowerCase);
      for (const Cell* formula : waiting) KeepFor(*formula, FormulaValue::Error(), !readLowerCase);
      return FormulaValue::Error();
    }
  }
}

template <class Cell>
typename FormulaResultCache<Cell>::Entry& FormulaResultCache<Cell>::EntryOf(int64_t slot) {
  if (entryOfSlot_.empty()) entryOfSlot_.assign(static_cast<size_t>(sheet_.Cells().SlotCount()), 0);
  uint32_t& index = entryOfSlot_[static_cast<size_t>(slot)];
  if (index == 0) {
    entries_.emplace_back();
    index = static_cast<uint32_t>(entries_.size());
  }
  return entries_[index - 1];
}
