#include "calc/evaluation_scope.h"

#include <algorithm>
#include <utility>

#include "calc/formula_evaluator.h"
#include "calc/formula_result_cache.h"
#include "model/cell.h"

namespace {

// Restores the scope's state when a formula's evaluation ends.
class FormulaUnderEvaluation {
 public:
  FormulaUnderEvaluation(std::vector<const Cell*>& cells, const Cell& cell) : cells_(cells) { cells_.push_back(&cell); }
  ~FormulaUnderEvaluation() { cells_.pop_back(); }
  FormulaUnderEvaluation(const FormulaUnderEvaluation&) = delete;
  FormulaUnderEvaluation& operator=(const FormulaUnderEvaluation&) = delete;

 private:
  std::vector<const Cell*>& cells_;
};

}  // namespace

std::string EvaluationScope::EvaluateFor(const Cell& cell, std::u16string_view formula) {
  formula = formula.substr(0, formula.find(u'\0'));
  if (cache_) return EvaluateWithCache(cell, formula);
  if (underEvaluation_.empty()) {
    FormulaUnderEvaluation entered(underEvaluation_, cell);
    return FormulaEvaluator(cell, *this).Evaluate(formula);
  }
  // A referenced formula: a cycle, or a chain too deep, ends here.
  if (IsUnderEvaluation(cell) || !EnterNesting()) return std::string(kFormulaError);
  std::string result;
  {
    FormulaUnderEvaluation entered(underEvaluation_, cell);
    result = FormulaEvaluator(cell, *this).Evaluate(formula);
  }
  LeaveNesting();
  return result;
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

// The walk of the uncached EvaluateFor, with each formula's result taken from the cache when
// it is kept there and kept there when it was computed; see formula_result_cache.h.
std::string EvaluationScope::EvaluateWithCache(const Cell& cell, std::u16string_view formula) {
  const bool referenced = !underEvaluation_.empty();
  if (referenced && IsUnderEvaluation(cell)) return std::string(kFormulaError);
  // A referenced formula starts one level deeper than the reference.
  const int step = referenced ? 1 : 0;
  if (const FormulaResultCache::Result* kept = cache_->Find(cell)) {
    readLowerCase_ = readLowerCase_ || !kept->lasting;
    if (kept->text != kFormulaError) peak_ = std::max(peak_, nesting_ + step + kept->demand);
    return kept->text;
  }
  if (referenced && !EnterNesting()) return std::string(kFormulaError);

  const int start = nesting_;
  const int outerPeak = std::exchange(peak_, start);
  const bool lowerCase = formula.find_first_of(u"abcdefghijklmnopqrstuvwxyz") != std::u16string_view::npos;
  const bool outerLowerCase = std::exchange(readLowerCase_, lowerCase);
  std::string result;
  {
    FormulaUnderEvaluation entered(underEvaluation_, cell);
    result = FormulaEvaluator(cell, *this).Evaluate(formula);
  }
  const int demand = peak_ - start;
  if (demand > kMaxNesting) result = std::string(kFormulaError);
  if (!stoppedAt_) cache_->Keep(cell, result, demand, !readLowerCase_);

  peak_ = std::max(outerPeak, peak_);
  readLowerCase_ = outerLowerCase || readLowerCase_;
  if (referenced) LeaveNesting();
  return result;
}

bool EvaluationScope::IsUnderEvaluation(const Cell& cell) const {
  return std::find(underEvaluation_.begin(), underEvaluation_.end(), &cell) != underEvaluation_.end();
}
