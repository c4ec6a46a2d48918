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
// pending stack and applied from the right afterwards, so a long chain costs no native stack;
// groups are levels of that same loop, and referenced formulas are walked by the scope on its
// own stack, so nothing nests natively and no depth has a limit.
//
// The reading of texts, which no cell enters, is FormulaText's (formula_evaluator.cpp); what
// reads cells is a template over the cell type (formula_cell.h).
#pragma once
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "calc/formula_cell.h"
#include "calc/formula_value.h"
#include "calc/group_matches.h"
#include "calc/narrow_number_text.h"
#include "platform/base/types.h"
#include "platform/com/fast_paths.h"

template <class Cell>
class EvaluationScope;
template <class Cell>
class FormulaResultCache;

class FormulaText final {
 public:
  // Behind an operand: skips blanks and answers the operator there (0 when another character
  // or nothing comes), moving position to the first non-blank character behind it (the end
  // of the text when only blanks follow, which leaves the operator without its operand).
  static char16_t FindOperator(size_t& position, std::u16string_view text);
  // left op right, rounded to decimals, as text; "ERROR" for a division by 0 and for a result
  // that is not finite.
  static FormulaValue ApplyOperator(char16_t op, double left, double right, LONG decimals);

  static bool IsOperator(char16_t c) { return c == u'*' || c == u'+' || c == u'-' || c == u'/'; }
  static bool IsNumberChar(size_t position, char16_t c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || (c == u'-' && position == 0);
  }
  static bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

  // Reads the number operand at the start of text into value and sets operatorStep to where
  // the operator step starts (0 when only blanks follow the digits). False for a fault.
  static bool ReadNumberOperand(std::u16string_view text, FormulaValue& value, size_t& operatorStep);

  enum class Function { kNone, kRow, kCol, kCell, kSum };
  // A call text, from its first character up to and including its ")", taken apart: its
  // function (kNone for a name that is none, whose value is "") and its argument. False for a
  // malformed call or an argument too long, which give "ERROR".
  static bool ReadCall(std::u16string_view call, Function& function, std::u16string_view& argument);
  // "r,c" of CELL; "n" of ROW and COL.
  static bool ReadCellArgument(std::u16string_view argument, LONG& row, LONG& col);
  static bool ReadNumberArgument(std::u16string_view argument, LONG& number);
  // "start:count" of SUM.
  static bool ReadRange(std::u16string_view argument, LONG& start, LONG& count);

  // Whether a cell's formula text is a formula: "CLEAR" in any letter case stands for none, as
  // the display treats it.
  static bool IsFormula(std::u16string_view formula) {
    return formula.size() == kClearMarkerLength ? !IsClearMarker(formula) : !formula.empty();
  }

 private:
  static constexpr size_t kClearMarkerLength = 5;
  static bool IsClearMarker(std::u16string_view formula);
};

template <class Cell>
class FormulaEvaluator final {
  static_assert(FormulaCell<Cell>);

 public:
  FormulaEvaluator(const Cell& cell, EvaluationScope<Cell>& scope) : cell_(cell), scope_(scope) {}

  // The value of an expression text.
  FormulaValue Evaluate(std::u16string_view text);

 private:
  // Reads the number or call at the start of text into value and sets operatorStep to where the
  // operator step starts (0 when the text ends inside the operand, which then reads as "").
  // False for a fault.
  bool ReadOperand(std::u16string_view text, FormulaValue& value, size_t& operatorStep);
  // The value of one call text, from its first character up to and including its ")".
  FormulaValue EvaluateFunction(std::u16string_view call);
  FormulaValue EvaluateSum(std::u16string_view argument);
  // The value of the cell at a model position (ROW, COL, CELL).
  FormulaValue ReferencedValue(LONG row, LONG col);
  // The value of a referenced cell's formula, as far as the scope knows it (see ValueFor).
  FormulaValue FormulaResultOf(const Cell& cell) { return scope_.ReferencedValue(cell); }

  const Cell& cell_;
  EvaluationScope<Cell>& scope_;
  GroupMatches groups_;
};

// Each open group is a level of its own, kept in a list on the heap with where its
// parent's text goes on behind its ")", so groups nest as deep as the text goes without
// costing native stack. A fault anywhere ends the whole text with "ERROR".
template <class Cell>
FormulaValue FormulaEvaluator<Cell>::Evaluate(std::u16string_view text) {
  if (text.empty()) return {};
  std::vector<typename EvaluationScope<Cell>::PendingOperation>& pending = scope_.PendingOperations();
  using Level = typename EvaluationScope<Cell>::GroupLevel;
  std::vector<Level>& outer = scope_.GroupLevels();
  const size_t base = pending.size();
  const size_t outerBase = outer.size();
  auto fail = [&] {
    pending.resize(base);
    outer.resize(outerBase);
    return FormulaValue::Error();
  };
  Level current{text, 0, base};
  for (;;) {
    std::u16string_view level = current.text.substr(current.start);
    FormulaValue operand;
    size_t position = 0;
    if (level[0] == u'(') {
      const size_t close = groups_.ClosingParen(level);
      if (close != std::u16string_view::npos && close > 1) {
        current.resume = close + 1;
        outer.push_back(current);
        current = Level{level.substr(1, close - 1), 0, pending.size()};
        continue;
      }
      // "()" reads as ""; a "(" that never closes leaves the text without its operator.
      position = close == std::u16string_view::npos ? 0 : close + 1;
    } else if (!ReadOperand(level, operand, position)) {
      return fail();
    }
    for (;;) {
      if (position < level.size()) {
        const char16_t op = FormulaText::FindOperator(position, level);
        if (op == 0 || position >= level.size()) return fail();
        pending.push_back({operand.Reading(), operand.IsEmpty(), op});
        current.start += position;
        break;
      }
      // The level's last operand: its operations apply right to left, each taking everything
      // to its right as its right operand.
      FormulaValue value = std::move(operand);
      for (size_t i = pending.size(); i > current.pendingBase; --i) {
        const auto& operation = pending[i - 1];
        if (operation.leftEmpty && value.IsEmpty()) continue;
        value = FormulaText::ApplyOperator(operation.op, operation.left, value.Reading(), cell_.GetDecimals());
        if (value.IsError()) return fail();
      }
      pending.resize(current.pendingBase);
      if (outer.size() == outerBase) return value;
      current = outer.back();
      outer.pop_back();
      level = current.text.substr(current.start);
      operand = std::move(value);
      position = current.resume;
    }
  }
}

// A number or a call; groups are Evaluate's.
template <class Cell>
bool FormulaEvaluator<Cell>::ReadOperand(std::u16string_view text, FormulaValue& value, size_t& operatorStep) {
  const char16_t first = text[0];
  if (FormulaText::IsDigit(first) || (first == u'-' && text.size() > 1 && FormulaText::IsDigit(text[1]))) {
    return FormulaText::ReadNumberOperand(text, value, operatorStep);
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

template <class Cell>
FormulaValue FormulaEvaluator<Cell>::EvaluateFunction(std::u16string_view call) {
  using Function = FormulaText::Function;
  Function function = Function::kNone;
  std::u16string_view argument;
  if (!FormulaText::ReadCall(call, function, argument)) return FormulaValue::Error();
  switch (function) {
    case Function::kNone:
      return {};
    case Function::kSum:
      return EvaluateSum(argument);
    case Function::kCell: {
      LONG row = 0;
      LONG col = 0;
      if (!FormulaText::ReadCellArgument(argument, row, col)) return FormulaValue::Error();
      return ReferencedValue(row, col);
    }
    default: {
      LONG number = 0;
      if (!FormulaText::ReadNumberArgument(argument, number)) return FormulaValue::Error();
      return function == Function::kRow ? ReferencedValue(number, cell_.GetGXCol())
                                        : ReferencedValue(cell_.GetGXRow(), number);
    }
  }
}

// SUM(start:count) adds count cells from start: across the evaluating cell's model row for a
// column formula, down its model column for a row formula; a cell's own formula names the
// direction with "C" or "R" directly after "(" and gives "ERROR" without exactly one of them.
template <class Cell>
FormulaValue FormulaEvaluator<Cell>::EvaluateSum(std::u16string_view argument) {
  bool acrossColumns = cell_.GetFormulaOrigin() != 1;
  if (cell_.GetFormulaOrigin() == 2) {
    if (argument.empty() || (argument[0] != u'C' && argument[0] != u'R')) return FormulaValue::Error();
    acrossColumns = argument[0] == u'C';
    argument.remove_prefix(1);
  }
  LONG start = 0;
  LONG count = 0;
  if (!FormulaText::ReadRange(argument, start, count)) return FormulaValue::Error();
  if (count == 0) return {};
  const auto* owner = cell_.GetOwner();
  const LONG bound = !owner ? 0 : acrossColumns ? owner->GetNumColumns() : owner->GetNumRows();
  if (int64_t{start} + count > bound) return FormulaValue::Error();

  if (!owner) return {};  // no cell to add (a negative count passes the bound)
  const auto line = acrossColumns ? owner->CellsOfRow(cell_.GetGXRow()) : owner->CellsOfColumn(cell_.GetGXCol());
  if (!line) return {};  // no addend exists

  using RunningSum = typename FormulaResultCache<Cell>::RunningSum;
  // Only a SUM down a column keeps its running total: a row has few columns, so adding its
  // addends again costs little, while a record for each row's SUM would cost every sheet time.
  FormulaResultCache<Cell>* cache = kFastPaths && !acrossColumns ? scope_.Cache() : nullptr;
  RunningSum* running = cache ? &cache->RunningSumOf(cell_.GetGXCol(), start) : nullptr;
  const LONG end = start + count;
  RunningSum total;
  total.end = start;
  if (running && cache->IsKept(*running) && running->end <= end) {
    total = *running;
    scope_.ReadKeptAddends(total.lasting);
    if (total.error) return FormulaValue::Error();
  }

  const NumberTextReader reader;
  bool keepable = running != nullptr;
  const bool outerLowerCase = scope_.WatchAddends();
  for (; total.end < end && !total.error; ++total.end) {
    const Cell* addend = line.At(total.end);
    if (!addend) continue;
    if (FormulaText::IsFormula(addend->GetFormula().view())) {
      const FormulaValue result = FormulaResultOf(*addend);
      if (result.IsError()) {
        total.error = true;
        keepable = keepable && scope_.KeptError(*addend);
        continue;
      }
      if (result.IsEmpty()) continue;
      total.sum += result.Reading();
      total.anyValue = true;
    } else {
      total.AddPlain(*addend, reader);
    }
  }
  const bool lasting = scope_.EndWatch(outerLowerCase);
  if (keepable && (!cache->IsKept(*running) || running->end <= total.end)) {
    total.lasting = total.lasting && lasting;
    cache->Keep(*running, total);
  }
  if (total.error) return FormulaValue::Error();
  if (!total.anyValue) return {};
  if (!std::isfinite(total.sum)) return FormulaValue::Error();
  return FormulaValue::OfNumber(total.sum);
}

// A cell without an owner finds no other cell.
template <class Cell>
FormulaValue FormulaEvaluator<Cell>::ReferencedValue(LONG row, LONG col) {
  const auto* owner = cell_.GetOwner();
  const Cell* referenced = owner ? owner->StoredCellAt(row, col) : nullptr;
  if (!referenced) return {};
  if (referenced->GetGXRow() == cell_.GetGXRow() && referenced->GetGXCol() == cell_.GetGXCol()) {
    return FormulaValue::Error();
  }
  if (FormulaText::IsFormula(referenced->GetFormula().view())) return FormulaResultOf(*referenced);
  if (referenced->HasNumber()) return FormulaValue::OfNumber(referenced->GetNumber());
  if (referenced->HasCalcValue()) return FormulaValue::OfNumber(referenced->GetCalcValue());
  return {};
}
