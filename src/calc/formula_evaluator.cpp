#include "calc/formula_evaluator.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "calc/evaluation_scope.h"
#include "calc/narrow_number_text.h"
#include "calc/round_to_decimals.h"
#include "model/cell.h"
#include "model/column.h"
#include "model/row.h"
#include "model/workpaper.h"

namespace {

// Longer call arguments give "ERROR".
constexpr size_t kMaxArgumentLength = 1023;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

FormulaValue Error() { return FormulaValue::Error(); }

// A non-empty run of digits as a whole number; digits beyond the 32-bit range hold at INT_MAX.
bool ParseWholeNumber(std::u16string_view text, LONG& number) {
  if (text.empty()) return false;
  int64_t value = 0;
  for (char16_t c : text) {
    if (!IsDigit(c)) return false;
    value = std::min<int64_t>(value * 10 + (c - u'0'), INT_MAX);
  }
  number = static_cast<LONG>(value);
  return true;
}

size_t SkipBlanks(std::u16string_view text, size_t position) {
  while (position < text.size() && text[position] == u' ') ++position;
  return position;
}

enum class Function { kNone, kRow, kCol, kCell, kSum };

// The function a call's first three characters name ("CEL" for CELL), compared character by
// character: every formula cell names one at each display.
Function FunctionNamed(std::u16string_view name) {
  const auto is = [name](const char16_t(&expected)[4]) {
    return name.size() == 3 && name[0] == expected[0] && name[1] == expected[1] && name[2] == expected[2];
  };
  if (is(u"SUM")) return Function::kSum;
  if (is(u"COL")) return Function::kCol;
  if (is(u"ROW")) return Function::kRow;
  if (is(u"CEL")) return Function::kCell;
  return Function::kNone;
}

// "CLEAR" in any letter case stands for no formula, as the display treats it.
bool HasFormula(const Cell& cell) {
  const std::u16string_view formula = cell.GetFormula().view();
  if (formula.empty()) return false;
  constexpr std::u16string_view kClear = u"CLEAR";
  if (formula.size() != kClear.size()) return true;
  for (size_t i = 0; i < kClear.size(); ++i) {
    const char16_t c = formula[i];
    const char16_t upper = (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c;
    if (upper != kClear[i]) return true;
  }
  return false;
}

}  // namespace

FormulaValue FormulaEvaluator::Evaluate(std::u16string_view text) {
  if (text.empty()) return {};
  std::vector<EvaluationScope::PendingOperation>& pending = scope_.PendingOperations();
  const size_t base = pending.size();
  FormulaValue right;
  for (size_t start = 0;;) {
    const std::u16string_view level = text.substr(start);
    FormulaValue left;
    size_t position = 0;
    if (!ReadOperand(level, left, position)) {
      pending.resize(base);
      return Error();
    }
    if (position >= level.size()) {
      right = std::move(left);
      break;
    }
    const char16_t op = FindOperator(position, level);
    if (op == 0 || position >= level.size()) {
      pending.resize(base);
      return Error();
    }
    pending.push_back({left.Reading(), left.IsEmpty(), op});
    start += position;
  }
  // Right to left: each operation takes everything to its right as its right operand.
  for (size_t i = pending.size(); i > base; --i) {
    const EvaluationScope::PendingOperation& operation = pending[i - 1];
    if (operation.leftEmpty && right.IsEmpty()) continue;
    right = ApplyOperator(operation.op, operation.left, right.Reading());
    if (right.IsError()) break;
  }
  pending.resize(base);
  return right;
}

bool FormulaEvaluator::ReadOperand(std::u16string_view text, FormulaValue& value, size_t& operatorStep) {
  const char16_t first = text[0];
  if (first == u'(') {
    const size_t close = groups_.ClosingParen(text);
    if (close == std::u16string_view::npos) {
      operatorStep = 0;
      return true;
    }
    if (!scope_.EnterNesting()) return false;
    value = Evaluate(text.substr(1, close - 1));
    scope_.LeaveNesting();
    operatorStep = close + 1;
  } else if (IsDigit(first) || (first == u'-' && text.size() > 1 && IsDigit(text[1]))) {
    return ReadNumberOperand(text, value, operatorStep);
  } else if (first == u'-') {
    return false;
  } else {
    // A call runs to its first ")": parentheses do not nest inside one.
    const size_t close = text.find(u')');
    if (close == std::u16string_view::npos) {
      operatorStep = 0;
      return true;
    }
    value = EvaluateFunction(text.substr(0, close + 1));
    operatorStep = close + 1;
  }
  return !value.IsError();
}

// Blanks inside a number are dropped ("1 2" is 12); a "-" behind its first character, and
// any character but an operator, is a fault. A number that is the whole text keeps its text
// as written ("007").
bool FormulaEvaluator::ReadNumberOperand(std::u16string_view text, FormulaValue& value, size_t& operatorStep) const {
  std::string number;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsNumberChar(i, c)) {
      number += static_cast<char>(c);
      if (i + 1 == text.size()) {
        value = FormulaValue::OfText(std::move(number));
        operatorStep = text.size();
        return true;
      }
    } else if (c == u' ') {
      continue;
    } else if (c == u'*' || c == u'+' || c == u'/') {
      value = FormulaValue::OfText(std::move(number));
      operatorStep = i;
      return true;
    } else {
      return false;
    }
  }
  operatorStep = 0;  // only blanks followed the digits
  return true;
}

char16_t FormulaEvaluator::FindOperator(size_t& position, std::u16string_view text) {
  const size_t at = SkipBlanks(text, position);
  if (at >= text.size() || !IsOperator(text[at])) return 0;
  position = SkipBlanks(text, at + 1);
  return text[at];
}

FormulaValue FormulaEvaluator::ApplyOperator(char16_t op, double left, double right) const {
  double result = 0.0;
  switch (op) {
    case u'*':
      result = left * right;
      break;
    case u'+':
      result = left + right;
      break;
    case u'-':
      result = left - right;
      break;
    default:
      if (right == 0.0) return Error();
      result = left / right;
      break;
  }
  if (!std::isfinite(result)) return Error();
  result = RoundToDecimals(result, cell_.GetDecimals());
  if (!std::isfinite(result)) return Error();
  return FormulaValue::OfNumber(result);
}

FormulaValue FormulaEvaluator::EvaluateFunction(std::u16string_view call) {
  const Function function = FunctionNamed(call.substr(0, 3));
  if (function == Function::kNone) return {};
  size_t open = 3;
  if (function == Function::kCell) {
    if (call.size() < 5 || call[3] != u'L' || call[4] != u'(') return Error();
    open = 4;
  } else if (call.size() < 4 || call[3] != u'(') {
    return Error();
  }
  // The call text ends with its ")".
  const std::u16string_view argument = call.substr(open + 1, call.size() - open - 2);
  if (argument.size() > kMaxArgumentLength) return Error();

  if (function == Function::kSum) return EvaluateSum(argument);
  if (function == Function::kCell) {
    const size_t comma = argument.find(u',');
    LONG row = 0;
    LONG col = 0;
    if (comma == std::u16string_view::npos || !ParseWholeNumber(argument.substr(0, comma), row) ||
        !ParseWholeNumber(argument.substr(comma + 1), col)) {
      return Error();
    }
    return ReferencedValue(row, col);
  }
  LONG number = 0;
  if (!ParseWholeNumber(argument, number)) return Error();
  return function == Function::kRow ? ReferencedValue(number, cell_.GetGXCol())
                                    : ReferencedValue(cell_.GetGXRow(), number);
}

// SUM(start:count) adds count cells from start: across the evaluating cell's model row for a
// column formula, down its model column for a row formula; a cell's own formula names the
// direction with "C" or "R" directly after "(" and gives "ERROR" without exactly one of them.
FormulaValue FormulaEvaluator::EvaluateSum(std::u16string_view argument) {
  bool acrossColumns = cell_.GetFormulaOrigin() != 1;
  if (cell_.GetFormulaOrigin() == 2) {
    if (argument.empty() || (argument[0] != u'C' && argument[0] != u'R')) return Error();
    acrossColumns = argument[0] == u'C';
    argument.remove_prefix(1);
  }
  const size_t colon = argument.find(u':');
  LONG start = 0;
  LONG count = 0;
  if (colon == std::u16string_view::npos || !ParseWholeNumber(argument.substr(0, colon), start) ||
      !ParseWholeNumber(argument.substr(colon + 1), count)) {
    return Error();
  }
  if (count == 0) return {};
  const Workpaper* owner = cell_.GetOwner();
  const LONG bound = !owner ? 0 : acrossColumns ? owner->GetNumColumns() : owner->GetNumRows();
  if (int64_t{start} + count > bound) return Error();

  if (!owner) return {};  // no cell to add (a negative count passes the bound)

  // FindCell of each addend, with the half of the lookup that all of them share done once.
  const CellStore& cells = owner->Cells();
  const CellStore::iterator none = cells.end();
  const Row* sharedRow = acrossColumns ? owner->RowByNumber(cell_.GetGXRow()) : nullptr;
  const Column* sharedColumn = acrossColumns ? nullptr : owner->ColumnByNumber(cell_.GetGXCol());
  if (!sharedRow && !sharedColumn) return {};  // no addend exists

  const NumberTextReader reader;
  double sum = 0.0;
  bool anyValue = false;
  for (LONG k = start; k < start + count; ++k) {
    const Row* row = acrossColumns ? sharedRow : owner->RowByNumber(k);
    const Column* column = acrossColumns ? owner->ColumnByNumber(k) : sharedColumn;
    if (!row || !column) continue;
    const CellStore::iterator it = cells.find(row->GetGridRow(), column->GetGridCol());
    if (it == none) continue;
    const Cell* addend = &*it;
    if (HasFormula(*addend)) {
      const FormulaValue result = scope_.ValueFor(*addend, addend->GetFormula().view());
      if (result.IsError()) return Error();
      if (result.IsEmpty()) continue;
      sum += result.Reading();
      anyValue = true;
    } else if (addend->HasNumber()) {
      sum += reader.Reading(addend->GetNumber());
      anyValue = true;
    } else {
      // A calculated value of 0 that is set counts; one that is not set is missing.
      sum += reader.Reading(addend->GetCalcValue());
      anyValue = anyValue || addend->HasCalcValue();
    }
  }
  if (!anyValue) return {};
  if (!std::isfinite(sum)) return Error();
  return FormulaValue::OfNumber(sum);
}

FormulaValue FormulaEvaluator::ReferencedValue(LONG row, LONG col) {
  const Cell* referenced = FindCell(row, col);
  if (!referenced) return {};
  if (referenced->GetGXRow() == cell_.GetGXRow() && referenced->GetGXCol() == cell_.GetGXCol()) return Error();
  if (HasFormula(*referenced)) return scope_.ValueFor(*referenced, referenced->GetFormula().view());
  if (referenced->HasNumber()) return FormulaValue::OfNumber(referenced->GetNumber());
  if (referenced->HasCalcValue()) return FormulaValue::OfNumber(referenced->GetCalcValue());
  return {};
}

// A cell without an owner finds no other cell.
const Cell* FormulaEvaluator::FindCell(LONG row, LONG col) const {
  Workpaper* owner = cell_.GetOwner();
  if (!owner) return nullptr;
  const CellStore::iterator it = owner->FindCellByGXLoc(row, col);
  return owner->IsValidCell(it) ? &*it : nullptr;
}
