#include "calc/evaluation_scope.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "calc/formula_evaluator.h"
#include "calc/formula_result_cache.h"
#include "model/cell.h"

namespace {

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

// The formula as a C string reads it: up to its first NUL.
std::u16string_view UpToNul(std::u16string_view formula) { return formula.substr(0, formula.find(u'\0')); }

// UpToNul of the formula, and whether that holds an ASCII lower-case letter, in one pass.
std::u16string_view UpToNul(std::u16string_view formula, bool& lowerCase) {
  lowerCase = false;
  for (size_t i = 0; i < formula.size(); ++i) {
    const char16_t c = formula[i];
    if (c == u'\0') return formula.substr(0, i);
    lowerCase = lowerCase || (c >= u'a' && c <= u'z');
  }
  return formula;
}

}  // namespace

FormulaValue EvaluationScope::ValueFor(const Cell& cell, std::u16string_view formula) {
  if (cache_) return EvaluateWithCache(cell, formula);
  formula = UpToNul(formula);
  if (underEvaluation_.empty()) {
    FormulaUnderEvaluation entered(underEvaluation_, cell);
    return FormulaEvaluator(cell, *this).Evaluate(formula);
  }
  // A referenced formula: a cycle, or a chain too deep, ends here.
  if (IsUnderEvaluation(cell) || !EnterNesting()) return FormulaValue::Error();
  FormulaValue result;
  {
    FormulaUnderEvaluation entered(underEvaluation_, cell);
    result = FormulaEvaluator(cell, *this).Evaluate(formula);
  }
  LeaveNesting();
  return result;
}

void EvaluationScope::Restart() {
  underEvaluation_.clear();
  nesting_ = 0;
  pending_.clear();
  peak_ = 0;
  readLowerCase_ = false;
  stoppedAt_ = nullptr;
}

bool EvaluationScope::EnterNesting() {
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
FormulaValue EvaluationScope::EvaluateWithCache(const Cell& cell, std::u16string_view formula) {
  const bool referenced = !underEvaluation_.empty();
  const int64_t slot = cache_->SlotOf(cell);
  FormulaResultCache::Entry* entry = slot >= 0 ? &cache_->EntryOf(slot) : nullptr;
  // A referenced formula starts one level deeper than the reference.
  const int step = referenced ? 1 : 0;
  if (const FormulaResultCache::Result* kept = entry ? cache_->Kept(*entry) : nullptr) {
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
  formula = UpToNul(formula, lowerCase);
  const bool outerLowerCase = std::exchange(readLowerCase_, lowerCase);
  FormulaValue result;
  {
    FormulaUnderEvaluation entered(underEvaluation_, cell, entry ? &entry->underEvaluation : nullptr);
    result = FormulaEvaluator(cell, *this).Evaluate(formula);
  }
  const int demand = peak_ - start;
  if (demand > kMaxNesting) result = FormulaValue::Error();
  if (!stoppedAt_ && entry) cache_->Keep(*entry, result, demand, !readLowerCase_);

  peak_ = std::max(outerPeak, peak_);
  readLowerCase_ = outerLowerCase || readLowerCase_;
  if (referenced) LeaveNesting();
  return result;
}

bool EvaluationScope::IsUnderEvaluation(const Cell& cell) const {
  return std::find(underEvaluation_.begin(), underEvaluation_.end(), &cell) != underEvaluation_.end();
}
