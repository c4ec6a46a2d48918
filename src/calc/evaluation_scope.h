// EvaluationScope: what one evaluation shares across every formula and group it enters — the
// cells whose formulas are under evaluation (the cycle guard), the nesting depth (the depth
// guard) and the stack of operations waiting for their right operand.
//
// Every formula of a referenced cell is entered through ValueFor, so this is the one place
// that knows which formulas are running. A scope made with a FormulaResultCache reuses and
// keeps results there (formula_result_cache.h tells why that gives the same texts).
#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "calc/formula_cell.h"
#include "calc/formula_evaluator.h"
#include "calc/formula_value.h"
#include "platform/base/ascii.h"

template <class Cell>
class FormulaResultCache;

template <class Cell>
class EvaluationScope final {
  static_assert(FormulaCell<Cell>);

 public:
  // Groups and referenced formulas nested deeper than this give "ERROR".
  static constexpr int kMaxNesting = 1000;

  // An operator whose right operand is still being read: the left operand as the number it
  // reads as, and whether its text was empty.
  struct PendingOperation {
    double left;
    bool leftEmpty;
    char16_t op;
  };

  EvaluationScope() = default;
  explicit EvaluationScope(FormulaResultCache<Cell>& cache) : cache_(&cache) {}
  EvaluationScope(const EvaluationScope&) = delete;
  EvaluationScope& operator=(const EvaluationScope&) = delete;

  // The value that formula evaluates to for cell. Entered again for a cell whose formula is
  // already under evaluation, or beyond the nesting limit, it answers "ERROR".
  FormulaValue ValueFor(const Cell& cell, std::u16string_view formula);

  // Starts a new evaluation as a new scope would, keeping the room its stacks have taken.
  void Restart();

  // A parenthesised group is entered; false when that would nest too deep.
  bool EnterNesting();
  void LeaveNesting() { --nesting_; }

  // Shared by all levels: each level pushes above what is there and pops back to it.
  std::vector<PendingOperation>& PendingOperations() { return pending_; }

  // With a cache: the formula in whose text the walk reached the nesting limit and stopped
  // (its result and those of the formulas around it were not kept), or null.
  const Cell* StoppedAt() const { return stoppedAt_; }
  // With a cache: whether a formula read since the scope began held an ASCII lower-case letter.
  bool ReadLowerCase() const { return readLowerCase_; }

 private:
  // Restores the scope's state when a formula's evaluation ends. With a cache, a stored cell's
  // entry there is also marked for as long as its formula is evaluated.
  class FormulaUnderEvaluation {
   public:
    FormulaUnderEvaluation(std::vector<const Cell*>& cells, const Cell& cell, bool* mark = nullptr)
        : cells_(cells), mark_(mark) {
      cells_.push_back(&cell);
      if (mark_) *mark_ = true;
    }
    ~FormulaUnderEvaluation() {
      if (mark_) *mark_ = false;
      cells_.pop_back();
    }
    FormulaUnderEvaluation(const FormulaUnderEvaluation&) = delete;
    FormulaUnderEvaluation& operator=(const FormulaUnderEvaluation&) = delete;

   private:
    std::vector<const Cell*>& cells_;
    bool* mark_;
  };

  bool IsUnderEvaluation(const Cell& cell) const {
    return std::find(underEvaluation_.begin(), underEvaluation_.end(), &cell) != underEvaluation_.end();
  }
  FormulaValue EvaluateWithCache(const Cell& cell, std::u16string_view formula);

  std::vector<const Cell*> underEvaluation_;
  int nesting_ = 0;
  std::vector<PendingOperation> pending_;

  FormulaResultCache<Cell>* cache_ = nullptr;
  // The deepest nesting reached so far within the formula under evaluation.
  int peak_ = 0;
  // Whether the formula under evaluation read a formula holding a lower-case letter.
  bool readLowerCase_ = false;
  const Cell* stoppedAt_ = nullptr;
};

// The formula as a C string reads it: up to its first NUL.
inline std::u16string_view FormulaUpToNul(std::u16string_view formula) {
  return formula.substr(0, formula.find(u'\0'));
}

// FormulaUpToNul of the formula, and whether that holds an ASCII lower-case letter, in one pass.
inline std::u16string_view FormulaUpToNul(std::u16string_view formula, bool& lowerCase) {
  lowerCase = false;
  for (size_t i = 0; i < formula.size(); ++i) {
    const char16_t c = formula[i];
    if (c == u'\0') return formula.substr(0, i);
    lowerCase = lowerCase || IsAsciiLower(c);
  }
  return formula;
}

template <class Cell>
FormulaValue EvaluationScope<Cell>::ValueFor(const Cell& cell, std::u16string_view formula) {
  if (cache_) return EvaluateWithCache(cell, formula);
  formula = FormulaUpToNul(formula);
  if (underEvaluation_.empty()) {
    FormulaUnderEvaluation entered(underEvaluation_, cell);
    return FormulaEvaluator<Cell>(cell, *this).Evaluate(formula);
  }
  // A referenced formula: a cycle, or a chain too deep, ends here.
  if (IsUnderEvaluation(cell) || !EnterNesting()) return FormulaValue::Error();
  FormulaValue result;
  {
    FormulaUnderEvaluation entered(underEvaluation_, cell);
    result = FormulaEvaluator<Cell>(cell, *this).Evaluate(formula);
  }
  LeaveNesting();
  return result;
}

template <class Cell>
void EvaluationScope<Cell>::Restart() {
  underEvaluation_.clear();
  nesting_ = 0;
  pending_.clear();
  peak_ = 0;
  readLowerCase_ = false;
  stoppedAt_ = nullptr;
}

template <class Cell>
bool EvaluationScope<Cell>::EnterNesting() {
  if (nesting_ >= kMaxNesting) {
    if (cache_ && !stoppedAt_ && !underEvaluation_.empty()) stoppedAt_ = underEvaluation_.back();
    return false;
  }
  ++nesting_;
  peak_ = std::max(peak_, nesting_);
  return true;
}

// The walk of the uncached ValueFor, with each formula's result taken from the cache when
// it is kept there and kept there when it was computed; see formula_result_cache.h. A kept
// result needs no look at the formula's text, and no cycle guard: a formula under evaluation
// has none, as its result is kept only when its evaluation ends.
template <class Cell>
FormulaValue EvaluationScope<Cell>::EvaluateWithCache(const Cell& cell, std::u16string_view formula) {
  using Cache = FormulaResultCache<Cell>;
  const bool referenced = !underEvaluation_.empty();
  const int64_t slot = cache_->SlotOf(cell);
  typename Cache::Entry* entry = slot >= 0 ? &cache_->EntryOf(slot) : nullptr;
  // A referenced formula starts one level deeper than the reference.
  const int step = referenced ? 1 : 0;
  if (const typename Cache::Result* kept = entry ? cache_->Kept(*entry) : nullptr) {
    readLowerCase_ = readLowerCase_ || !kept->lasting;
    if (!kept->value.IsError()) peak_ = std::max(peak_, nesting_ + step + kept->demand);
    return kept->value;
  }
  // The entry's mark answers for a stored cell; only another cell needs the search.
  if (referenced && (entry ? entry->underEvaluation : IsUnderEvaluation(cell))) return FormulaValue::Error();
  if (referenced && !EnterNesting()) return FormulaValue::Error();

  const int start = nesting_;
  const int outerPeak = std::exchange(peak_, start);
  bool lowerCase = false;
  formula = FormulaUpToNul(formula, lowerCase);
  const bool outerLowerCase = std::exchange(readLowerCase_, lowerCase);
  FormulaValue result;
  {
    FormulaUnderEvaluation entered(underEvaluation_, cell, entry ? &entry->underEvaluation : nullptr);
    result = FormulaEvaluator<Cell>(cell, *this).Evaluate(formula);
  }
  const int demand = peak_ - start;
  if (demand > kMaxNesting) result = FormulaValue::Error();
  if (!stoppedAt_ && entry) cache_->Keep(*entry, result, demand, !readLowerCase_);

  peak_ = std::max(outerPeak, peak_);
  readLowerCase_ = outerLowerCase || readLowerCase_;
  if (referenced) LeaveNesting();
  return result;
}
