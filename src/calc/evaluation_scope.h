// EvaluationScope: what one evaluation shares across every formula it enters — the walk of
// referenced formulas (which also guards against cycles), what it has learnt of their values
// and the stack of operations waiting for their right operand.
//
// The walk runs on a stack of its own, on the heap, so a chain of references of any length
// costs no native stack. A formula that refers to one whose value is not known yet is given
// up at that reference ("ERROR" ends every evaluation at once), the referenced formula is
// pushed and evaluated, and the referring formula is evaluated again from its start, now
// finding the value. An evaluation reads only cells, which do not change while it runs, so the
// second reading walks exactly as the first until it passes the reference. A formula is
// entered while under evaluation only through a cycle, which answers "ERROR"; no formula is on
// the stack twice, so its depth is bounded by the number of formulas.
//
// A value learnt once serves every later reference of the scope: "ERROR" absorbs, so a formula
// whose walk met one under evaluation lies on a cycle and is "ERROR" however it is reached
// (docs/decisions/formula-result-cache.md says more). A scope made with a FormulaResultCache
// keeps the results of stored cells there instead.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "calc/formula_cell.h"
#include "calc/formula_evaluator.h"
#include "calc/formula_text_scan.h"
#include "calc/formula_value.h"

template <class Cell>
class FormulaResultCache;

// A stored cell's place in a FormulaResultCache.
struct FormulaResultEntry {
  FormulaValue value;
  // False when the result read a lower-case formula: valid only during the display that
  // computed it.
  bool lasting = true;
  uint32_t display = 0;  // the display that computed it; 0 while nothing is kept
  // Whether the formula is on the walk's stack, for the cycle guard: the scope marks it while
  // it evaluates the formula, so the guard needs no search.
  bool underEvaluation = false;
};

template <class Cell>
class EvaluationScope final {
  static_assert(FormulaCell<Cell>);

 public:
  // An operator whose right operand is still being read: the left operand as the number it
  // reads as, and whether its text was empty.
  struct PendingOperation {
    double left;
    bool leftEmpty;
    char16_t op;
  };

  // An open group of the expression being read, or a level around it (FormulaEvaluator::Evaluate).
  struct GroupLevel {
    std::u16string_view text;
    size_t start;  // where its next operand starts
    size_t pendingBase;  // its operations lie above this in the pending stack
    size_t resume = 0;  // while an inner group is read: where this level goes on behind it
  };

  EvaluationScope() = default;
  explicit EvaluationScope(FormulaResultCache<Cell>& cache) : cache_(&cache) {}
  EvaluationScope(const EvaluationScope&) = delete;
  EvaluationScope& operator=(const EvaluationScope&) = delete;

  // The value that formula evaluates to for cell, with every formula it refers to.
  FormulaValue ValueFor(const Cell& cell, std::u16string_view formula);

  // For the evaluator, during ValueFor: the value of a referenced cell's own formula when it is
  // known; "ERROR" for one under evaluation (a cycle). For one not evaluated yet it answers
  // "ERROR" as well, which ends the referring formula's evaluation; ValueFor then walks the
  // referenced formula first and evaluates the referring one again.
  FormulaValue ReferencedValue(const Cell& cell);

  // Starts a new evaluation as a new scope would, keeping the room its stacks have taken.
  void Restart();

  // Shared by all levels: each level pushes above what is there and pops back to it.
  std::vector<PendingOperation>& PendingOperations() { return pending_; }
  // The same for the levels of groups, so that reading a group allocates nothing once the
  // scope has room.
  std::vector<GroupLevel>& GroupLevels() { return levels_; }

  FormulaResultCache<Cell>* Cache() const { return cache_; }
  // A SUM's addends are watched so that their running total can be kept with whether they read
  // a lower-case formula; EndWatch answers that and folds it into the formula's own.
  bool WatchAddends() { return std::exchange(readLowerCase_, false); }
  bool EndWatch(bool outerLowerCase) {
    const bool lasting = !readLowerCase_;
    readLowerCase_ = outerLowerCase || readLowerCase_;
    return lasting;
  }
  // Takes in a kept running total's addends as reading each of them again would.
  void ReadKeptAddends(bool lasting) { readLowerCase_ = readLowerCase_ || !lasting; }
  // Whether the cell's "ERROR" is kept in its entry, so that it does not hang on this walk (a
  // cycle, or a formula not evaluated yet, answers "ERROR" without keeping it).
  bool KeptError(const Cell& cell) {
    const Entry* entry = EntryOf(cell);
    return entry && cache_->IsKept(*entry) && entry->value.IsError();
  }

 private:
  using Entry = FormulaResultEntry;

  // A formula of the walk; with a cache, a stored cell's entry there is marked while it is on
  // the walk's stack.
  struct Step {
    const Cell* cell;
    std::u16string_view formula;  // up to its first NUL
    bool lowerCase;  // whether the formula itself holds an ASCII lower-case letter
    Entry* entry;
  };
  // A formula without a cache entry: its value once evaluated, or that it is on the stack.
  struct Learnt {
    FormulaValue value;
    bool readLowerCase = false;
    bool running = true;
  };

  Entry* EntryOf(const Cell& cell);
  void Push(const Cell& cell, std::u16string_view formula);
  void Finish(const Step& step, const FormulaValue& value);

  std::vector<Step> walk_;
  std::unordered_map<const Cell*, Learnt> learnt_;
  const Cell* missing_ = nullptr;  // the referenced formula the current evaluation lacks
  std::vector<PendingOperation> pending_;
  std::vector<GroupLevel> levels_;

  FormulaResultCache<Cell>* cache_ = nullptr;
  // With a cache: whether the formula under evaluation read a formula holding a lower-case
  // letter, its own included.
  bool readLowerCase_ = false;
};

// The formula as a C string reads it: up to its first NUL.
inline std::u16string_view FormulaUpToNul(std::u16string_view formula) {
  return formula.substr(0, formula.find(u'\0'));
}

template <class Cell>
FormulaValue EvaluationScope<Cell>::ValueFor(const Cell& cell, std::u16string_view formula) {
  Push(cell, formula);
  for (;;) {
    const Step& step = walk_.back();
    missing_ = nullptr;
    readLowerCase_ = step.lowerCase;
    const FormulaValue value = FormulaEvaluator<Cell>(*step.cell, *this).Evaluate(step.formula);
    if (missing_) {
      Push(*missing_, missing_->GetFormula().view());
      continue;
    }
    Finish(step, value);
    walk_.pop_back();
    if (walk_.empty()) return value;
  }
}

template <class Cell>
FormulaValue EvaluationScope<Cell>::ReferencedValue(const Cell& cell) {
  if (Entry* entry = EntryOf(cell)) {
    if (cache_->IsKept(*entry)) {
      readLowerCase_ = readLowerCase_ || !entry->lasting;
      return entry->value;
    }
    if (entry->underEvaluation) return FormulaValue::Error();
  } else if (const auto found = learnt_.find(&cell); found != learnt_.end()) {
    if (found->second.running) return FormulaValue::Error();
    readLowerCase_ = readLowerCase_ || found->second.readLowerCase;
    return found->second.value;
  }
  missing_ = &cell;
  return FormulaValue::Error();
}

template <class Cell>
void EvaluationScope<Cell>::Restart() {
  walk_.clear();
  learnt_.clear();
  missing_ = nullptr;
  pending_.clear();
  levels_.clear();
  readLowerCase_ = false;
}

// Only a stored cell has an entry: -1 is the slot of any other.
template <class Cell>
typename EvaluationScope<Cell>::Entry* EvaluationScope<Cell>::EntryOf(const Cell& cell) {
  if (!cache_) return nullptr;
  const int64_t slot = cache_->SlotOf(cell);
  return slot >= 0 ? &cache_->EntryOf(slot) : nullptr;
}

template <class Cell>
void EvaluationScope<Cell>::Push(const Cell& cell, std::u16string_view formula) {
  bool lowerCase = false;
  formula = FormulaUpToNul(formula, lowerCase);
  Entry* entry = EntryOf(cell);
  if (entry) {
    entry->underEvaluation = true;
  } else {
    learnt_[&cell] = Learnt{};
  }
  walk_.push_back({&cell, formula, lowerCase, entry});
}

// The first formula of the walk may be another than the cell's own (a column's formula, a
// text being tried), so what it gives is kept only when it is the cell's own formula.
template <class Cell>
void EvaluationScope<Cell>::Finish(const Step& step, const FormulaValue& value) {
  if (step.entry) {
    step.entry->underEvaluation = false;
    cache_->Keep(*step.entry, value, !readLowerCase_);
  } else if (walk_.size() == 1) {
    learnt_.erase(step.cell);
  } else {
    learnt_[step.cell] = Learnt{value, readLowerCase_, false};
  }
}

// SUM keeps its running totals in the cache, so every user of the scope needs the cache whole.
#include "calc/formula_result_cache.h"  // IWYU pragma: export
