// EvaluationScope: what one evaluation shares across every formula and group it enters — the
// cells whose formulas are under evaluation (the cycle guard), the nesting depth (the depth
// guard) and the stack of operations waiting for their right operand.
//
// Every formula of a referenced cell is entered through ValueFor, so this is the one place
// that knows which formulas are running. A scope made with a FormulaResultCache reuses and
// keeps results there (formula_result_cache.h tells why that gives the same texts).
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "calc/formula_value.h"

class Cell;
class FormulaResultCache;

class EvaluationScope {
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
  explicit EvaluationScope(FormulaResultCache& cache) : cache_(&cache) {}
  EvaluationScope(const EvaluationScope&) = delete;
  EvaluationScope& operator=(const EvaluationScope&) = delete;

  // The value that formula evaluates to for cell. Entered again for a cell whose formula is
  // already under evaluation, or beyond the nesting limit, it answers "ERROR".
  FormulaValue ValueFor(const Cell& cell, std::u16string_view formula);
  // The text of that value.
  std::string EvaluateFor(const Cell& cell, std::u16string_view formula) { return ValueFor(cell, formula).Text(); }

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
  bool IsUnderEvaluation(const Cell& cell) const;
  FormulaValue EvaluateWithCache(const Cell& cell, std::u16string_view formula);

  std::vector<const Cell*> underEvaluation_;
  int nesting_ = 0;
  std::vector<PendingOperation> pending_;

  FormulaResultCache* cache_ = nullptr;
  // The deepest nesting reached so far within the formula under evaluation.
  int peak_ = 0;
  // Whether the formula under evaluation read a formula holding a lower-case letter.
  bool readLowerCase_ = false;
  const Cell* stoppedAt_ = nullptr;
};
