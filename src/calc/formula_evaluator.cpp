#include "calc/formula_evaluator.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "calc/evaluation_scope.h"
#include "model/cell.h"
#include "model/workpaper.h"
#include "platform/com/number_text.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/number_reading.h"

namespace {

// Longer call arguments give "ERROR".
constexpr size_t kMaxArgumentLength = 1023;

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::string Error() { return std::string(kFormulaError); }

bool IsError(const std::string& value) { return value == kFormulaError; }

// The system's number-to-text conversion, in the narrow code page.
std::string NumberText(double value) {
  char16_t wide[kNumberTextCapacity];
  const size_t length = WriteR8Text(value, wide);
  std::string text(length, '\0');
  for (size_t i = 0; i < length; ++i) text[i] = AnsiChar(wide[i]);
  return text;
}

// A number as its text reads back. Only ASCII characters take part in a number, so the wide
// text reads as its narrow form would.
double ThroughText(double value) {
  char16_t wide[kNumberTextCapacity];
  return CrtStrtod(std::u16string_view(wide, WriteR8Text(value, wide)));
}

double ReadNumber(const std::string& text) { return CrtStrtod(text); }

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

// The position of the ")" that closes the "(" at position 0, or npos.
size_t ClosingParen(std::u16string_view text) {
  int64_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'(') {
      ++depth;
    } else if (text[i] == u')' && --depth == 0) {
      return i;
    }
  }
  return std::u16string_view::npos;
}

size_t SkipBlanks(std::u16string_view text, size_t position) {
  while (position < text.size() && text[position] == u' ') ++position;
  return position;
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

std::string FormulaEvaluator::Evaluate(std::u16string_view text) {
  if (text.empty()) return {};
  std::vector<EvaluationScope::PendingOperation>& pending = scope_.PendingOperations();
  const size_t base = pending.size();
  std::string right;
  for (size_t start = 0;;) {
    const std::u16string_view level = text.substr(start);
    std::string left;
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
    pending.push_back({ReadNumber(left), left.empty(), op});
    start += position;
  }
  // Right to left: each operation takes everything to its right as its right operand.
  for (size_t i = pending.size(); i > base; --i) {
    const EvaluationScope::PendingOperation& operation = pending[i - 1];
    if (operation.leftEmpty && right.empty()) continue;
    right = ApplyOperator(operation.op, operation.left, ReadNumber(right));
    if (IsError(right)) break;
  }
  pending.resize(base);
  return right;
}

bool FormulaEvaluator::ReadOperand(std::u16string_view text, std::string& value, size_t& operatorStep) {
  const char16_t first = text[0];
  if (first == u'(') {
    const size_t close = ClosingParen(text);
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
  return !IsError(value);
}

// Blanks inside a number are dropped ("1 2" is 12); a "-" behind its first character, and
// any character but an operator, is a fault. A number that is the whole text keeps its text
// as written ("007").
bool FormulaEvaluator::ReadNumberOperand(std::u16string_view text, std::string& value, size_t& operatorStep) const {
  std::string number;
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    if (IsNumberChar(i, c)) {
      number += static_cast<char>(c);
      if (i + 1 == text.size()) {
        value = std::move(number);
        operatorStep = text.size();
        return true;
      }
    } else if (c == u' ') {
      continue;
    } else if (c == u'*' || c == u'+' || c == u'/') {
      value = std::move(number);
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

std::string FormulaEvaluator::ApplyOperator(char16_t op, double left, double right) const {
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
  result = Workpaper::RoundToDecimals(result, cell_.GetDecimals());
  if (!std::isfinite(result)) return Error();
  return NumberText(result);
}

std::string FormulaEvaluator::EvaluateFunction(std::u16string_view call) {
  const std::u16string_view name = call.substr(0, 3);
  size_t open = 3;
  if (name == u"CEL") {
    if (call.substr(3, 2) != u"L(") return Error();
    open = 4;
  } else if (name == u"ROW" || name == u"COL" || name == u"SUM") {
    if (call.substr(3, 1) != u"(") return Error();
  } else {
    return {};
  }
  // The call text ends with its ")".
  const std::u16string_view argument = call.substr(open + 1, call.size() - open - 2);
  if (argument.size() > kMaxArgumentLength) return Error();

  if (name == u"SUM") return EvaluateSum(argument);
  if (name == u"CEL") {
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
  return name == u"ROW" ? ReferencedValue(number, cell_.GetGXCol()) : ReferencedValue(cell_.GetGXRow(), number);
}

// SUM(start:count) adds count cells from start: across the evaluating cell's model row for a
// column formula, down its model column for a row formula; a cell's own formula names the
// direction with "C" or "R" directly after "(" and gives "ERROR" without exactly one of them.
std::string FormulaEvaluator::EvaluateSum(std::u16string_view argument) {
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

  double sum = 0.0;
  bool anyValue = false;
  for (LONG k = start; k < start + count; ++k) {
    const Cell* addend = acrossColumns ? FindCell(cell_.GetGXRow(), k) : FindCell(k, cell_.GetGXCol());
    if (!addend) continue;
    if (HasFormula(*addend)) {
      const std::string result = scope_.EvaluateFor(*addend, addend->GetFormula().view());
      if (IsError(result)) return Error();
      if (result.empty()) continue;
      sum += ReadNumber(result);
      anyValue = true;
    } else if (addend->HasNumber()) {
      sum += ThroughText(addend->GetNumber());
      anyValue = true;
    } else {
      // A calculated value of 0 that is set counts; one that is not set is missing.
      sum += ThroughText(addend->GetCalcValue());
      anyValue = anyValue || addend->HasCalcValue();
    }
  }
  if (!anyValue) return {};
  if (!std::isfinite(sum)) return Error();
  return NumberText(sum);
}

std::string FormulaEvaluator::ReferencedValue(LONG row, LONG col) {
  const Cell* referenced = FindCell(row, col);
  if (!referenced) return {};
  if (referenced->GetGXRow() == cell_.GetGXRow() && referenced->GetGXCol() == cell_.GetGXCol()) return Error();
  if (HasFormula(*referenced)) return scope_.EvaluateFor(*referenced, referenced->GetFormula().view());
  if (referenced->HasNumber()) return NumberText(referenced->GetNumber());
  if (referenced->HasCalcValue()) return NumberText(referenced->GetCalcValue());
  return {};
}

// A cell without an owner finds no other cell.
const Cell* FormulaEvaluator::FindCell(LONG row, LONG col) const {
  Workpaper* owner = cell_.GetOwner();
  if (!owner) return nullptr;
  const CellStore::iterator it = owner->FindCellByGXLoc(row, col);
  return owner->IsValidCell(it) ? &*it : nullptr;
}
