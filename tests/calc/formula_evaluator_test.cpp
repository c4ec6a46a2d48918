#include "calc/formula_evaluator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "calc/evaluation_scope.h"
#include "model/cell.h"
#include "support/test_workpaper.h"

namespace {

// The model of the worked examples, 3 rows by 3 columns:
//   (0,0) number 10   (0,1) number 2.5                   (0,2) calculated value 4
//   (1,0) no value    (1,1) own CELL(0,0)/4, 0 decimals  (1,2) nothing stored
//   (2,0) number 1    (2,1) number 2                     (2,2) E, 2 decimals
// E's formula comes from its column (origin 0), its row (origin 1) or itself (origin 2).
class WorkedModel {
 public:
  explicit WorkedModel(LONG origin) : paper_(3, 3) {
    paper_.AddColumn(u"<C N='0'/>");
    paper_.AddColumn(u"<C N='1'/>");
    paper_.AddColumn(origin == 0 ? u"<C N='2' DE='2' M='COLUMN FORMULA'/>" : u"<C N='2' DE='2'/>");
    paper_.AddRow(u"<R N='0'/>");
    paper_.AddRow(u"<R N='1'/>");
    paper_.AddRow(origin == 1 ? u"<R N='2' M='ROW FORMULA'/>" : u"<R N='2'/>");
    paper_.InsertAt(0, 0).SetNumber(10, false);
    paper_.InsertAt(0, 1).SetNumber(2.5, false);
    Cell& calc = paper_.InsertAt(0, 2);
    calc.SetCalcValue(4, false);
    calc.SetFormula(bstr_t(u""));  // no formula of its own, whatever its column gives
    paper_.InsertAt(1, 0);
    paper_.InsertAt(1, 1).SetFormula(bstr_t(u"CELL(0,0)/4"));
    for (LONG col = 0; col < 2; ++col) {
      Cell& cell = paper_.InsertAt(2, col);
      cell.SetNumber(col + 1, false);
      cell.SetFormula(bstr_t(u""));
    }
    e_ = &paper_.InsertAt(2, 2);
    if (origin == 2) e_->SetFormula(bstr_t(u"OWN FORMULA"));
  }

  std::u16string Evaluate(std::u16string_view formula) const { return e_->EvaluateFormula(bstr_t(formula)).str(); }
  TestWorkpaper& Paper() { return paper_; }
  Cell& E() { return *e_; }

 private:
  TestWorkpaper paper_;
  Cell* e_ = nullptr;
};

struct FormulaCase {
  const char16_t* formula;
  LONG origin;
  const char16_t* expected;
};

void ExpectResults(const FormulaCase* begin, const FormulaCase* end) {
  for (const FormulaCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(Ascii(c->formula) + " (origin " + std::to_string(c->origin) + ")");
    WorkedModel model(c->origin);
    ASSERT_EQ(model.E().GetFormulaOrigin(), c->origin);
    EXPECT_EQ(model.Evaluate(c->formula), c->expected);
  }
}

TEST(FormulaEvaluator, WorkedExamples) {
  const FormulaCase cases[] = {
      {u"", 0, u""},
      {u"2*3+4", 0, u"14"},
      {u"(2*3)+4", 0, u"10"},
      {u"2 * 3 + 4", 0, u"14"},
      {u"10/3", 0, u"3.33"},
      {u"(1)/(3)*(3)", 0, u"0.11"},
      {u"5/0", 0, u"ERROR"},
      {u"5-3", 0, u"ERROR"},
      {u"(5)-3", 0, u"2"},
      {u"5*-3", 0, u"-15"},
      {u"1 2", 0, u"12"},
      {u"007", 0, u"007"},
      {u"5 ", 0, u"ERROR"},
      {u"+5", 0, u"5"},
      {u".5", 0, u"ERROR"},
      {u"((((6*7)+3)/9)-4)", 0, u"1"},
      {u"ROW(0)", 0, u"4"},
      {u"COL(0)", 0, u"1"},
      {u"ROW(0)-1", 0, u"3"},
      {u"CELL(1,1)", 0, u"3"},
      {u"CELL(1,1)*2", 0, u"6"},
      {u"CELL(1,0)", 0, u""},
      {u"CELL(1,2)", 0, u""},
      {u"CELL(1,0)+CELL(1,2)", 0, u""},
      {u"CELL(1,0)+1", 0, u"1"},
      {u"COL(2)", 0, u"ERROR"},
      {u"ROW(7)", 0, u""},
      {u"SUM(0:2)", 0, u"3"},
      {u"SUM(1:3)", 0, u"ERROR"},
      {u"SUM(0:0)", 0, u""},
      {u"SUM(0:2)", 1, u"4"},
      {u"SUM(1:1)", 1, u""},
      {u"SUM(C0:2)", 2, u"3"},
      {u"SUM(R0:2)", 2, u"4"},
      {u"SUM(C0:2)", 0, u"ERROR"},
  };
  ExpectResults(std::begin(cases), std::end(cases));
}

TEST(FormulaEvaluator, OperandsOperatorsAndBlanks) {
  const FormulaCase cases[] = {
      {u"5 - 3", 0, u"ERROR"},  // "-" behind a number
      {u"-(3)", 0, u"ERROR"},  // a negative sign only before a digit
      {u"-ROW(1)", 0, u"ERROR"},
      {u"-", 0, u"ERROR"},
      {u"-5", 0, u"-5"},
      {u"5*", 0, u"ERROR"},  // nothing behind the operator
      {u"5*   ", 0, u"ERROR"},
      {u"ROW(0) ", 0, u"ERROR"},  // blanks at the end
      {u"(5) ", 0, u"ERROR"},
      {u" 5", 0, u"ERROR"},  // a leading blank makes a call that never ends
      {u" ROW(0)", 0, u""},  // ... or one of no known name
      {u"*5", 0, u"0"},
      {u"  /5", 0, u"0"},
      {u"( 5)", 0, u"ERROR"},
      {u"(5 )", 0, u"ERROR"},
      {u"(2 * 3)", 0, u"6"},
      {u"5\t", 0, u"ERROR"},
      {u"1.2.3", 0, u"1.2.3"},
      {u"1.2.3+0", 0, u"1.2"},
      {u"(007)", 0, u"007"},
      {u"()", 0, u""},
      {u"()+5", 0, u"5"},
      {u"(5)3", 0, u"ERROR"},
      {u"(5", 0, u"ERROR"},  // an unclosed group
      {u"(10)-(4)-(1)", 0, u"7"},
      {u"1/3+0", 0, u"0.33"},
      {u"CELL(1,1)/CELL(1,0)", 0, u"ERROR"},  // the empty divisor reads as 0
  };
  ExpectResults(std::begin(cases), std::end(cases));
}

TEST(FormulaEvaluator, NonFiniteResultsAreErrors) {
  WorkedModel model(0);
  const std::u16string huge = u"1" + std::u16string(300, u'0');
  EXPECT_EQ(model.Evaluate(huge + u"*" + huge), u"ERROR");
  EXPECT_EQ(model.Evaluate(huge + u"0000000000+0"), u"ERROR");  // 1e310 reads as infinite
  EXPECT_EQ(model.Evaluate(huge), huge);  // a lone number is never read
}

TEST(FormulaEvaluator, CallsAndTheirArguments) {
  const FormulaCase cases[] = {
      {u"ROWS(1)", 0, u"ERROR"},
      {u"CELLS(1,2)", 0, u"ERROR"},
      {u"row(1)", 0, u""},
      {u"Total(1)", 0, u""},
      {u"R)", 0, u""},
      {u"ROW)", 0, u"ERROR"},
      {u"CEL)", 0, u"ERROR"},  // a known name with no "(" behind it
      {u"CELX(1,1)", 0, u"ERROR"},
      {u"CE)", 0, u""},  // a call shorter than any name
      {u"ROW(ROW(1))", 0, u"ERROR"},  // the call ends at its first ")"
      {u"ROW()", 0, u"ERROR"},
      {u"ROW( 0)", 0, u"ERROR"},
      {u"ROW(+0)", 0, u"ERROR"},
      {u"ROW(0.0)", 0, u"ERROR"},
      {u"ROW(00)", 0, u"4"},
      {u"CELL(1,)", 0, u"ERROR"},
      {u"CELL(,1)", 0, u"ERROR"},
      {u"CELL(1)", 0, u"ERROR"},
      {u"CELL(1,1,1)", 0, u"ERROR"},
      {u"CELL(10,5)", 0, u""},
      {u"ROW(99999999999)", 0, u""},  // saturates at INT_MAX: no such row
      {u"CELL(0,4294967296)", 0, u""},
      {u"SUM(02)", 0, u"ERROR"},
      {u"SUM(0:)", 0, u"ERROR"},
      {u"SUM(:2)", 0, u"ERROR"},
      {u"SUM(0:1:1)", 0, u"ERROR"},
      {u"SUM(99:0)", 0, u""},  // a count of 0 answers before the range test
      {u"SUM(4294967296:1)", 0, u"ERROR"},
      {u"SUM(1:99999999999)", 0, u"ERROR"},
      {u"SUM(2147483647:2147483647)", 1, u"ERROR"},
      {u"SUM(0:3)", 0, u"ERROR"},  // the range holds E itself
      {u"SUM(0:2)", 2, u"ERROR"},  // an own formula needs its direction letter
      {u"SUM(c0:2)", 2, u"ERROR"},
      {u"SUM(CR0:2)", 2, u"ERROR"},
      {u"SUM(C0R:2)", 2, u"ERROR"},
      {u"SUM(0C:2)", 2, u"ERROR"},
      {u"SUM(R0:0)", 2, u""},
      {u"SUM(0:2)+1", 0, u"4"},
      {u"(SUM(0:2))*2", 0, u"6"},
  };
  ExpectResults(std::begin(cases), std::end(cases));
}

TEST(FormulaEvaluator, ArgumentsLongerThan1023CharactersAreErrors) {
  WorkedModel model(0);
  EXPECT_EQ(model.Evaluate(u"ROW(" + std::u16string(1023, u'0') + u")"), u"4");
  EXPECT_EQ(model.Evaluate(u"ROW(" + std::u16string(1024, u'0') + u")"), u"ERROR");
  EXPECT_EQ(model.Evaluate(u"CELL(" + std::u16string(1021, u'0') + u",0)"), u"10");
}

TEST(FormulaEvaluator, ReferencedCellsGiveFormulaThenNumberThenCalcValue) {
  WorkedModel model(0);
  TestWorkpaper& paper = model.Paper();
  Cell& both = *paper.FindCellByGXLoc(0, 2);
  both.SetNumber(9, false);  // a number entered over the calculated value
  EXPECT_EQ(model.Evaluate(u"ROW(0)"), u"9");

  Cell& text = *paper.FindCellByGXLoc(1, 0);
  text.SetText(bstr_t(u"7"), false);
  text.SetEnumValue(bstr_t(u"7"), false);
  text.SetDate(bstr_t(u"7"), false);
  EXPECT_EQ(model.Evaluate(u"CELL(1,0)"), u"");

  // "CLEAR" in any case reads as no formula: the number shows through.
  Cell& first = *paper.FindCellByGXLoc(0, 0);
  first.SetFormula(bstr_t(u"cLeAr"));
  EXPECT_EQ(model.Evaluate(u"CELL(0,0)"), u"10");
  EXPECT_EQ(model.Evaluate(u"CELL(1,1)"), u"3");
  first.SetFormula(bstr_t(u"CLEARED"));
  EXPECT_EQ(model.Evaluate(u"CELL(0,0)"), u"ERROR");  // a call that never ends
  first.SetFormula(bstr_t(u"cell(0,1)"));  // not yet upper-cased by a display
  EXPECT_EQ(model.Evaluate(u"CELL(0,0)"), u"");
}

TEST(FormulaEvaluator, SumCountsMissingAddendsAndSetCalculatedZeros) {
  WorkedModel model(1);  // SUM runs down E's column
  TestWorkpaper& paper = model.Paper();
  EXPECT_EQ(model.Evaluate(u"SUM(1:1)"), u"");
  Cell& missing = paper.InsertAt(1, 2);
  missing.SetFormula(bstr_t(u"CELL(1,0)"));  // a formula with an empty result is missing
  EXPECT_EQ(model.Evaluate(u"SUM(1:1)"), u"");
  missing.SetFormula(bstr_t(u""));
  missing.SetCalcValue(0, false);  // a set calculated value of 0 counts
  EXPECT_EQ(model.Evaluate(u"SUM(1:1)"), u"0");
  missing.SetFormula(bstr_t(u"5/0"));
  EXPECT_EQ(model.Evaluate(u"SUM(0:2)"), u"ERROR");
  missing.SetFormula(bstr_t(u"1/3"));  // the referenced cell's decimals: 2
  EXPECT_EQ(model.Evaluate(u"SUM(0:2)"), u"4.33");
}

TEST(FormulaEvaluator, SumAndRangesFromAnotherCell) {
  WorkedModel model(0);
  Cell& cell = *model.Paper().FindCellByGXLoc(1, 0);  // origin 0, 0 decimals
  EXPECT_EQ(cell.EvaluateFormula(bstr_t(u"SUM(1:2)")).str(), u"3");  // 1 + 2 may reach NumColumns
  EXPECT_EQ(cell.EvaluateFormula(bstr_t(u"SUM(1:3)")).str(), u"ERROR");
  EXPECT_EQ(cell.EvaluateFormula(bstr_t(u"10/3")).str(), u"3");
}

TEST(FormulaEvaluator, ACellWithoutOwnerFindsNoCellsAndNoModel) {
  Cell scratch(1, 1, nullptr);
  scratch.SetDecimals(1);
  EXPECT_EQ(scratch.EvaluateFormula(bstr_t(u"ROW(0)")).str(), u"");
  EXPECT_EQ(scratch.EvaluateFormula(bstr_t(u"SUM(0:1)")).str(), u"ERROR");
  EXPECT_EQ(scratch.EvaluateFormula(bstr_t(u"SUM(0:0)")).str(), u"");
  EXPECT_EQ(scratch.EvaluateFormula(bstr_t(u"10/4")).str(), u"2.5");
}

TEST(FormulaEvaluator, TextUpToANulCounts) {
  Cell scratch(1, 1, nullptr);
  EXPECT_EQ(scratch.EvaluateFormula(bstr_t(std::u16string_view(u"2*3\0+4", 6))).str(), u"6");
}

TEST(FormulaEvaluator, NumbersBecomeTextInTheUsersLocale) {
  WorkedModel model(0);
  const NumberLocale saved = CurrentNumberLocale();
  NumberLocale comma = saved;
  comma.decimal = u',';
  comma.thousands = u'.';
  SetNumberLocale(comma);
  // The texts carry the locale's separator, and the C library's reading stops at it.
  const std::u16string lone = model.Evaluate(u"10/4");
  const std::u16string chained = model.Evaluate(u"(10/4)*2");
  SetNumberLocale(saved);
  EXPECT_EQ(lone, u"2,5");
  EXPECT_EQ(chained, u"4");
}

}  // namespace
