#include "calc/formula_result_cache.h"

#include <algorithm>

#include "model/cell.h"
#include "model/cell_store.h"

FormulaValue FormulaResultCache::ResultFor(const Cell& cell) {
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

void FormulaResultCache::KeepFor(const Cell& cell, const FormulaValue& value, bool lasting) {
  const int64_t slot = SlotOf(cell);
  if (slot >= 0) Keep(EntryOf(slot), value, 0, lasting);
}

FormulaResultCache::Entry& FormulaResultCache::EntryOf(int64_t slot) {
  if (entryOfSlot_.empty()) entryOfSlot_.assign(static_cast<size_t>(store_.SlotCount()), 0);
  uint32_t& index = entryOfSlot_[static_cast<size_t>(slot)];
  if (index == 0) {
    entries_.emplace_back();
    index = static_cast<uint32_t>(entries_.size());
  }
  return entries_[index - 1];
}

int64_t FormulaResultCache::SlotOf(const Cell& cell) const {
  const CellStore::iterator it = store_.find(cell.GetGridRow(), cell.GetGridCol());
  if (it == store_.end() || &*it != &cell) return -1;
  return store_.Index(cell.GetGridRow(), cell.GetGridCol());
}
