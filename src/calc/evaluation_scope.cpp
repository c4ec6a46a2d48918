#include "calc/evaluation_scope.h"

#include <algorithm>

#include "calc/formula_evaluator.h"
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
  if (nesting_ >= kMaxNesting) return false;
  ++nesting_;
  return true;
}

bool EvaluationScope::IsUnderEvaluation(const Cell& cell) const {
  return std::find(underEvaluation_.begin(), underEvaluation_.end(), &cell) != underEvaluation_.end();
}
