#include "calc/formula_evaluator.h"

#include <algorithm>
#include <climits>
#include <string>

#include "calc/round_to_decimals.h"
#include "platform/base/ascii.h"

namespace {

// Longer call arguments give "ERROR".
constexpr size_t kMaxArgumentLength = 1023;

// A non-empty run of digits as a whole number; digits beyond the 32-bit range hold at INT_MAX.
bool ParseWholeNumber(std::u16string_view text, LONG& number) {
  if (text.empty()) return false;
  int64_t value = 0;
  for (char16_t c : text) {
    if (!FormulaText::IsDigit(c)) return false;
    value = std::min<int64_t>(value * 10 + (c - u'0'), INT_MAX);
  }
  number = static_cast<LONG>(value);
  return true;
}

// Two whole numbers around the first separator.
bool ParseWholeNumberPair(std::u16string_view text, char16_t separator, LONG& first, LONG& second) {
  const size_t at = text.find(separator);
  return at != std::u16string_view::npos && ParseWholeNumber(text.substr(0, at), first) &&
         ParseWholeNumber(text.substr(at + 1), second);
}

size_t SkipBlanks(std::u16string_view text, size_t position) {
  while (position < text.size() && text[position] == u' ') ++position;
  return position;
}

// The function a call's first three characters name ("CEL" for CELL), compared character by
// character: every formula cell names one at each display.
FormulaText::Function FunctionNamed(std::u16string_view name) {
  using Function = FormulaText::Function;
  const auto is = [name](const char16_t(&expected)[4]) {
    return name.size() == 3 && name[0] == expected[0] && name[1] == expected[1] && name[2] == expected[2];
  };
  if (is(u"SUM")) return Function::kSum;
  if (is(u"COL")) return Function::kCol;
  if (is(u"ROW")) return Function::kRow;
  if (is(u"CEL")) return Function::kCell;
  return Function::kNone;
}

}  // namespace

bool FormulaText::IsClearMarker(std::u16string_view formula) {
  constexpr std::u16string_view kClear = u"CLEAR";
  static_assert(kClear.size() == kClearMarkerLength);
  for (size_t i = 0; i < kClear.size(); ++i) {
    if (AsciiUpper(formula[i]) != kClear[i]) return false;
  }
  return true;
}

// Blanks inside a number are dropped ("1 2" is 12); a "-" behind its first character, and
// any character but an operator, is a fault. A number that is the whole text keeps its text
// as written ("007").
bool FormulaText::ReadNumberOperand(std::u16string_view text, FormulaValue& value, size_t& operatorStep) {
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

char16_t FormulaText::FindOperator(size_t& position, std::u16string_view text) {
  const size_t at = SkipBlanks(text, position);
  if (at >= text.size() || !IsOperator(text[at])) return 0;
  position = SkipBlanks(text, at + 1);
  return text[at];
}

FormulaValue FormulaText::ApplyOperator(char16_t op, double left, double right, LONG decimals) {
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
      if (right == 0.0) return FormulaValue::Error();
      result = left / right;
      break;
  }
  if (!std::isfinite(result)) return FormulaValue::Error();
  result = RoundToDecimals(result, decimals);
  if (!std::isfinite(result)) return FormulaValue::Error();
  return FormulaValue::OfNumber(result);
}

bool FormulaText::ReadCall(std::u16string_view call, Function& function, std::u16string_view& argument) {
  function = FunctionNamed(call.substr(0, 3));
  if (function == Function::kNone) return true;
  size_t open = 3;
  if (function == Function::kCell) {
    if (call.size() < 5 || call[3] != u'L' || call[4] != u'(') return false;
    open = 4;
  } else if (call.size() < 4 || call[3] != u'(') {
    return false;
  }
  // The call text ends with its ")".
  argument = call.substr(open + 1, call.size() - open - 2);
  return argument.size() <= kMaxArgumentLength;
}

bool FormulaText::ReadCellArgument(std::u16string_view argument, LONG& row, LONG& col) {
  return ParseWholeNumberPair(argument, u',', row, col);
}

bool FormulaText::ReadNumberArgument(std::u16string_view argument, LONG& number) {
  return ParseWholeNumber(argument, number);
}

bool FormulaText::ReadRange(std::u16string_view argument, LONG& start, LONG& count) {
  return ParseWholeNumberPair(argument, u':', start, count);
}
