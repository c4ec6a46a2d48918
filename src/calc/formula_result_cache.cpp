#include "calc/formula_result_cache.h"

#include <algorithm>

#include "calc/evaluation_scope.h"
#include "calc/formula_evaluator.h"
#include "model/cell.h"
#include "model/cell_store.h"

std::string FormulaResultCache::ResultFor(const Cell& cell) {
  ++display_;
  // The displayed cell, then each formula whose walk stopped at the nesting limit inside the
  // one before it; the last is evaluated first.
  std::vector<const Cell*> waiting{&cell};
  bool readLowerCase = false;
  for (;;) {
    const Cell& root = *waiting.back();
    EvaluationScope scope(*this);
    std::string text = scope.EvaluateFor(root, root.GetFormula().view());
    readLowerCase = readLowerCase || scope.ReadLowerCase();
    const Cell* stopped = scope.StoppedAt();
    if (!stopped) {
      waiting.pop_back();
      if (waiting.empty()) return text;
    } else if (std::find(waiting.begin(), waiting.end(), stopped) == waiting.end()) {
      waiting.push_back(stopped);
    } else {
      // Each waiting formula's walk reaches the next one's. The last one's walk stopped either
      // in its own text, which then nests beyond the limit from level 0, or in an earlier one,
      // which closes a cycle of references. Either way all of them are "ERROR" at every level.
      for (const Cell* formula : waiting) Keep(*formula, std::string(kFormulaError), 0, !readLowerCase);
      return std::string(kFormulaError);
    }
  }
}

const FormulaResultCache::Result* FormulaResultCache::Find(const Cell& cell) const {
  if (entryOfSlot_.empty()) return nullptr;
  const int64_t slot = SlotOf(cell);
  if (slot < 0 || entryOfSlot_[static_cast<size_t>(slot)] == 0) return nullptr;
  const Entry& entry = entries_[entryOfSlot_[static_cast<size_t>(slot)] - 1];
  return entry.result.lasting || entry.display == display_ ? &entry.result : nullptr;
}

void FormulaResultCache::Keep(const Cell& cell, const std::string& text, int demand, bool lasting) {
  const int64_t slot = SlotOf(cell);
  if (slot < 0) return;
  if (entryOfSlot_.empty()) entryOfSlot_.assign(static_cast<size_t>(store_.SlotCount()), 0);
  uint32_t& index = entryOfSlot_[static_cast<size_t>(slot)];
  if (index == 0) {
    entries_.emplace_back();
    index = static_cast<uint32_t>(entries_.size());
  }
  entries_[index - 1] = Entry{Result{text, demand, lasting}, display_};
}

int64_t FormulaResultCache::SlotOf(const Cell& cell) const {
  const CellStore::iterator it = store_.find(cell.GetGridRow(), cell.GetGridCol());
  if (it == store_.end() || &*it != &cell) return -1;
  return store_.Index(cell.GetGridRow(), cell.GetGridCol());
}
