// FormulaEvaluator: evaluates formula text for one cell, the evaluating cell, whose model
// position anchors ROW, COL and SUM, whose decimals round every operator's result and whose
// formula origin gives SUM its direction.
//
// The language: an expression is an operand (a number, a parenthesised group, or a call of
// ROW(n), COL(n), CELL(r,c) or SUM(start:count)), optionally followed by one of * + - / and a
// whole further expression. Operators have no precedence and group from the right: 2*3+4 is
// 2*(3+4). Values travel as texts: a number's text (the platform's number-to-text
// conversion), "" (no value) or "ERROR"; a FormulaValue stands for such a text without
// writing a number's text out until it is wanted. No fault throws; every fault gives
// "ERROR", which spreads through operators and SUM.
//
// The formula is read as UTF-16 text. Every test the language makes is against an ASCII
// character, and no other character ever matches one, so this reads exactly as the same
// formula in the narrow code page would; only characters up to a NUL count, as in a C string.
//
// An operator chain is read left to right in one loop, its operations kept in the scope's
// pending stack and applied from the right afterwards, so a long chain costs no native stack.
// Groups and references recurse, within the scope's nesting limit.
#pragma once
#include <string>
#include <string_view>

#include "calc/formula_value.h"
#include "calc/group_matches.h"
#include "platform/base/types.h"

class Cell;
class EvaluationScope;

inline constexpr std::string_view kFormulaError = "ERROR";

class FormulaEvaluator {
 public:
  FormulaEvaluator(const Cell& cell, EvaluationScope& scope) : cell_(cell), scope_(scope) {}

  // The value of an expression text.
  FormulaValue Evaluate(std::u16string_view text);

  // Behind an operand: skips blanks and answers the operator there (0 when another character
  // or nothing comes), moving position to the first non-blank character behind it (the end
  // of the text when only blanks follow, which leaves the operator without its operand).
  static char16_t FindOperator(size_t& position, std::u16string_view text);
  // left op right, rounded to the evaluating cell's decimals, as text; "ERROR" for a division
  // by 0 and for a result that is not finite.
  FormulaValue ApplyOperator(char16_t op, double left, double right) const;
  // The value of one call text, from its first character up to and including its ")".
  FormulaValue EvaluateFunction(std::u16string_view call);

  static bool IsOperator(char16_t c) { return c == u'*' || c == u'+' || c == u'-' || c == u'/'; }
  static bool IsNumberChar(size_t position, char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && position == 0);
  }

 private:
  // Reads the operand at the start of text into value and sets operatorStep to where the
  // operator step starts (0 when the text ends inside the operand, which then reads as "").
  // False for a fault.
  bool ReadOperand(std::u16string_view text, FormulaValue& value, size_t& operatorStep);
  bool ReadNumberOperand(std::u16string_view text, FormulaValue& value, size_t& operatorStep) const;
  FormulaValue EvaluateSum(std::u16string_view argument);
  // The value of the cell at a model position (ROW, COL, CELL).
  FormulaValue ReferencedValue(LONG row, LONG col);
  const Cell* FindCell(LONG row, LONG col) const;

  const Cell& cell_;
  EvaluationScope& scope_;
  GroupMatches groups_;
};
