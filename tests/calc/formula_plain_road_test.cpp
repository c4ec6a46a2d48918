// Formulas must give exactly the texts of the plain road, on which every number passes from
// operand to operator to cell as its text (the VARIANT conversion) and is read back from it
// (the C library's reading). Random formulas over random numbers are evaluated by the
// evaluator and, beside it, by a small model of that road.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "calc/formula_value.h"
#include "calc/round_to_decimals.h"
#include "model/cell.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/number_reading.h"
#include "support/number_values.h"
#include "support/test_workpaper.h"

namespace {

const std::string kError = "ERROR";

std::string PlainText(double value) {
  char16_t wide[kNumberTextCapacity];
  const size_t length = WriteR8Text(value, wide);
  std::string text;
  for (size_t i = 0; i < length; ++i) text += AnsiChar(wide[i]);
  return text;
}

double PlainRead(const std::string& text) { return CrtStrtod(text); }

// The plain road of one operator: both texts read, the result rounded and written out.
std::string PlainOperator(char op, const std::string& left, const std::string& right, LONG decimals) {
  if (left.empty() && right.empty()) return {};
  const double a = PlainRead(left);
  const double b = PlainRead(right);
  double result = 0.0;
  switch (op) {
    case '*':
      result = a * b;
      break;
    case '+':
      result = a + b;
      break;
    case '-':
      result = a - b;
      break;
    default:
      if (b == 0.0) return kError;
      result = a / b;
      break;
  }
  if (!std::isfinite(result)) return kError;
  result = RoundToDecimals(result, decimals);
  if (!std::isfinite(result)) return kError;
  return PlainText(result);
}

std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// One row of cells: columns 0 to kColumns - 2 hold numbers, calculated values, formulas over
// the columns before them, or nothing; the last column is E, whose column gives it its
// formula, so that SUM runs across the row.
class RandomRow {
 public:
  static constexpr LONG kColumns = 8;
  static constexpr LONG kE = kColumns - 1;

  explicit RandomRow(uint32_t seed) : values_(seed), paper_(1, kColumns) {
    for (LONG c = 0; c < kE; ++c) paper_.AddColumn(u"<C N='" + Wide(std::to_string(c)) + u"'/>");
    paper_.AddColumn(u"<C N='" + Wide(std::to_string(kE)) + u"' M='X'/>");
    paper_.AddPlainRows(1);
    for (LONG c = 0; c < kE; ++c) {
      const int kind = values_.Pick(0, 5);
      if (kind == 0) continue;
      Cell& cell = paper_.InsertAt(0, c);
      cell.SetDecimals(Decimals());
      texts_[c] = Stored(cell, kind, c);
    }
    e_ = &paper_.InsertAt(0, kE);
  }

  // A random formula for E and the text the plain road gives for it.
  std::pair<std::u16string, std::string> Next() {
    e_->SetDecimals(Decimals());
    std::string formula;
    const std::string text = Expression(kE, e_->GetDecimals(), 3, true, formula);
    return {Wide(formula), text};
  }

  const Cell& E() const { return *e_; }

 private:
  LONG Decimals() {
    static constexpr LONG kChoices[] = {0, 1, 2, 3, 5, 10, 15, 16, 17, 20, -1};
    return kChoices[values_.Pick(0, static_cast<int>(std::size(kChoices)) - 1)];
  }

  // Fills a cell of the given kind and answers the text a reference to it reads.
  std::string Stored(Cell& cell, int kind, LONG col) {
    switch (kind) {
      case 1:
        return std::string();  // stored without a value
      case 2:
        cell.SetCalcValue(values_.Next(), false);
        return PlainText(cell.GetCalcValue());
      case 3:
      case 4:
        cell.SetNumber(values_.Next(), false);
        if (values_.Chance()) cell.SetCalcValue(values_.Next(), false);  // the number counts
        return PlainText(cell.GetNumber());
      default: {
        std::string formula;
        const std::string text = Expression(col, cell.GetDecimals(), 2, false, formula);
        cell.SetFormula(bstr_t(Wide(formula)));
        hasFormula_[col] = true;
        return text;
      }
    }
  }

  // A literal as a formula writes it: digits with at most one ".", perhaps a leading "-", up
  // to 20 digits, so also texts of 16 and 17 significant digits.
  std::string Literal() {
    if (values_.Pick(0, 3) == 0) {
      const std::string text = PlainText(values_.Next());
      if (text.find_first_not_of("-0123456789.") == std::string::npos) return text;
    }
    std::string text = values_.Pick(0, 4) == 0 ? "-" : "";
    const int digits = values_.Pick(1, 20);
    const int point = values_.Pick(0, digits + 3);
    for (int i = 0; i < digits; ++i) {
      if (i == point && i > 0) text += '.';
      text += static_cast<char>('0' + values_.Pick(0, 9));
    }
    return text;
  }

  // An operand over the columns before `limit`: a literal, COL(c), or (for E) SUM(0:n).
  std::string Operand(LONG limit, bool sums, std::string& formula) {
    const int kind = values_.Pick(0, sums ? 2 : 1);
    if (kind == 0 || limit == 0) {
      const std::string literal = Literal();
      formula += literal;
      return literal;
    }
    if (kind == 1) {
      const LONG col = values_.Pick(0, limit - 1);
      formula += "COL(" + std::to_string(col) + ")";
      return texts_[col];
    }
    const LONG count = values_.Pick(0, limit);
    formula += "SUM(0:" + std::to_string(count) + ")";
    return PlainSum(count);
  }

  // An expression tree rendered as the language reads it: operators group from the right, so
  // only a left operand that is itself an operation, or a number before "-", needs a group.
  std::string Expression(LONG limit, LONG decimals, int depth, bool sums, std::string& formula) {
    if (depth == 0 || values_.Pick(0, 2) == 0) return Operand(limit, sums, formula);
    static constexpr char kOperators[] = "*+-/";
    const char op = kOperators[values_.Pick(0, 3)];
    std::string left;
    std::string leftText;
    if (values_.Chance()) {
      leftText = Expression(limit, decimals, depth - 1, sums, left);
      left = "(" + left + ")";
    } else {
      leftText = Operand(limit, sums, left);
      if (op == '-' && (left[0] == '-' || (left[0] >= '0' && left[0] <= '9'))) left = "(" + left + ")";
    }
    std::string right;
    const std::string rightText = Expression(limit, decimals, depth - 1, sums, right);
    formula += left + op + right;
    if (leftText == kError || rightText == kError) return kError;
    return PlainOperator(op, leftText, rightText, decimals);
  }

  std::string PlainSum(LONG count) {
    if (count == 0) return {};
    double sum = 0.0;
    bool anyValue = false;
    for (LONG c = 0; c < count; ++c) {
      const auto found = paper_.FindCellByGXLoc(0, c);
      if (!paper_.IsValidCell(found)) continue;
      const Cell& cell = *found;
      if (hasFormula_[c]) {
        if (texts_[c] == kError) return kError;
        if (texts_[c].empty()) continue;
        sum += PlainRead(texts_[c]);
        anyValue = true;
      } else if (cell.HasNumber()) {
        sum += PlainRead(PlainText(cell.GetNumber()));
        anyValue = true;
      } else {
        sum += PlainRead(PlainText(cell.GetCalcValue()));
        anyValue = anyValue || cell.HasCalcValue();
      }
    }
    if (!anyValue) return {};
    if (!std::isfinite(sum)) return kError;
    return PlainText(sum);
  }

  NumberValues values_;
  TestWorkpaper paper_;
  Cell* e_ = nullptr;
  std::string texts_[kColumns];
  bool hasFormula_[kColumns] = {};
};

TEST(FormulaPlainRoad, RandomFormulasGiveThePlainRoadsTexts) {
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    RandomRow row(seed);
    for (int i = 0; i < 150; ++i) {
      const auto [formula, expected] = row.Next();
      const std::u16string text = row.E().EvaluateFormula(bstr_t(formula)).str();
      ASSERT_EQ(text, Wide(expected)) << ToAnsi(formula) << " with " << row.E().GetDecimals() << " decimals";
    }
  }
}

// What the evaluator reads of a value is what its text reads as.
TEST(FormulaPlainRoad, ValuesReadAsTheirTexts) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    NumberValues values(seed);
    for (int i = 0; i < 2000; ++i) {
      const double number = values.Next();
      const FormulaValue value = FormulaValue::OfNumber(number);
      ASSERT_EQ(value.Text(), PlainText(number)) << number;
      ASSERT_EQ(std::bit_cast<uint64_t>(value.Reading()), std::bit_cast<uint64_t>(PlainRead(value.Text()))) << number;
      ASSERT_FALSE(value.IsEmpty() || value.IsError());
    }
  }
  EXPECT_TRUE(FormulaValue::OfText("").IsEmpty());
  EXPECT_TRUE(FormulaValue::OfText(kError).IsError());
  EXPECT_EQ(FormulaValue::OfText("007").Text(), "007");
  EXPECT_EQ(FormulaValue::OfText("1.2.3").Reading(), 1.2);
  EXPECT_EQ(FormulaValue().Reading(), 0.0);
}

}  // namespace
