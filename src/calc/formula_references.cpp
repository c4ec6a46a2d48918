#include "calc/formula_references.h"

#include <algorithm>
#include <string>

#include "calc/formula_evaluator.h"
#include "calc/formula_text_scan.h"
#include "platform/base/ascii.h"

namespace {

// Whether a call of one of the four functions begins at the position, which holds R, C or S.
bool CallBeginsAt(std::u16string_view text, size_t at) {
  const size_t left = text.size() - at;
  const char16_t* p = text.data() + at;
  if (left < 4) return false;
  switch (p[0]) {
    case u'R':
      return p[1] == u'O' && p[2] == u'W' && p[3] == u'(';
    case u'S':
      return p[1] == u'U' && p[2] == u'M' && p[3] == u'(';
    default:
      if (p[1] == u'O') return p[2] == u'L' && p[3] == u'(';
      return left >= 5 && p[1] == u'E' && p[2] == u'L' && p[3] == u'L' && p[4] == u'(';
  }
}

// One call text, from its name up to and including its ")", as the evaluator reads it.
void FindInCall(std::u16string_view call, LONG origin, LONG row, LONG col, FormulaReferences::Visitor& visitor) {
  using Function = FormulaText::Function;
  Function function = Function::kNone;
  std::u16string_view argument;
  if (!FormulaText::ReadCall(call, function, argument)) return;
  LONG first = 0;
  LONG second = 0;
  switch (function) {
    case Function::kNone:
      return;
    case Function::kRow:
      if (FormulaText::ReadNumberArgument(argument, first)) visitor.Point(first, col);
      return;
    case Function::kCol:
      if (FormulaText::ReadNumberArgument(argument, first)) visitor.Point(row, first);
      return;
    case Function::kCell:
      if (FormulaText::ReadCellArgument(argument, first, second)) visitor.Point(first, second);
      return;
    case Function::kSum: {
      bool acrossColumns = origin != 1;
      if (origin == 2) {
        if (argument.empty() || (argument[0] != u'C' && argument[0] != u'R')) return;
        acrossColumns = argument[0] == u'C';
        argument.remove_prefix(1);
      }
      if (!FormulaText::ReadRange(argument, first, second) || second <= 0) return;
      const int64_t end = int64_t{first} + second;
      if (acrossColumns) {
        visitor.Across(row, first, end);
      } else {
        visitor.Down(col, first, end);
      }
      return;
    }
  }
}

}  // namespace

void FormulaReferences::Find(std::u16string_view formula, LONG origin, LONG row, LONG col, Visitor& visitor) {
  // Most formulas are in upper case already: only the others are copied.
  std::u16string upper;
  std::u16string_view text = formula;
  if (HoldsAsciiLower(formula)) {
    upper.assign(formula);
    for (char16_t& c : upper) c = AsciiUpper(c);
    text = upper;
  }
  size_t close = text.find(u')');  // the first ")" at or behind the position, npos for none
  for (size_t at = 0; at < text.size(); ++at) {
    const char16_t c = text[at];
    if ((c != u'R' && c != u'C' && c != u'S') || !CallBeginsAt(text, at)) continue;
    if (close < at) close = text.find(u')', at);
    if (close == std::u16string_view::npos) return;  // no call behind here ends
    FindInCall(text.substr(at, close - at + 1), origin, row, col, visitor);
  }
}
