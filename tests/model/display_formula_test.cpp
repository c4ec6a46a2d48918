// The display of formulas, the lasting upper-casing of their text, and Recalculate.
#include <gtest/gtest.h>

#include <string>

#include "support/display_fixture.h"

namespace {

// A column of 2 decimals over `rows` plain rows; a second column of 0 decimals.
class FormulaDisplay : public testing::Test {
 protected:
  static constexpr LONG kRows = 4;
  FormulaDisplay() : paper_(kRows, 2) {
    paper_.AddColumn(u"<C N='0' DE='2'/>");
    paper_.AddColumn(u"<C N='1'/>");
    paper_.AddPlainRows(kRows);
  }
  Cell& At(LONG row, LONG col) { return *paper_.FindCellByGXLoc(row, col); }
  Cell& Stored(LONG row, LONG col) { return paper_.InsertAt(row, col); }
  std::u16string Displayed(Cell& cell) {
    cell.Display(paper_.TheGrid());
    return paper_.Shown(cell);
  }
  DisplayPaper paper_;
};

TEST_F(FormulaDisplay, ShowsTheResultFormattedOrErrorAsItStands) {
  const struct {
    const char16_t* formula;
    const char16_t* shown;
  } cases[] = {
      {u"7", u"7.00 "},   {u"007", u"7.00 "},  {u"10/4", u"2.50 "}, {u"(0)-1234.5", u"(1,234.50)"},
      {u"5/0", u"ERROR"}, {u"5-3", u"ERROR"},  {u"ROW(3)", u""},  // nothing stored there
      {u"Total(1)", u""}, {u"SUM(C0:0)", u""},
  };
  Cell& cell = Stored(0, 0);
  for (const auto& c : cases) {
    paper_.PutText(cell, u"old");
    cell.SetFormula(bstr_t(c.formula));
    EXPECT_EQ(Displayed(cell), c.shown) << Ascii(c.formula);
  }
}

TEST_F(FormulaDisplay, AFormulaClearShowsTheValueAsWithoutFormula) {
  for (const char16_t* clear : {u"clear", u"Clear", u"CLEAR"}) {
    Cell& cell = Stored(0, 0);
    cell.SetNumber(3, false);
    cell.SetFormula(bstr_t(clear));
    EXPECT_EQ(Displayed(cell), u"3.00 ") << Ascii(clear);
    EXPECT_EQ(cell.GetFormula(), u"CLEAR");
  }
}

TEST_F(FormulaDisplay, FormulaEqualsUpperCasesTheFormulaForGood) {
  Cell& cell = Stored(0, 0);
  cell.SetFormula(bstr_t(u"sum(c1:2)+äbc"));
  EXPECT_NE(cell.FormulaEquals("CLEAR"), 0);
  EXPECT_EQ(cell.GetFormula(), u"SUM(C1:2)+äBC");  // ASCII letters only
  cell.SetFormula(bstr_t(u"clear"));
  EXPECT_EQ(cell.FormulaEquals("CLEAR"), 0);
  EXPECT_LT(cell.FormulaEquals("CLEARS"), 0);
  EXPECT_GT(cell.FormulaEquals("CLEA"), 0);

  // The column's text, shared by the cells it gave its formula to, stays as it was.
  DisplayPaper shared(2, 1);
  shared.AddColumn(u"<C N='0' M='row(1)'/>");
  shared.AddPlainRows(2);
  Cell& first = shared.InsertAt(0, 0);
  Cell& second = shared.InsertAt(1, 0);
  first.FormulaEquals("CLEAR");
  EXPECT_EQ(first.GetFormula(), u"ROW(1)");
  EXPECT_EQ(second.GetFormula(), u"row(1)");
  EXPECT_EQ(shared.ColumnByNumber(0)->GetFormula(), u"row(1)");
}

TEST_F(FormulaDisplay, ALowerCaseFormulaIsEvaluatedUpperCasedOnceShown) {
  Stored(2, 0).SetNumber(10, false);
  Cell& lower = Stored(1, 0);
  lower.SetFormula(bstr_t(u"row(2)+1"));
  EXPECT_EQ(lower.EvaluateFormula(lower.GetFormula()).str(), u"1");  // row(2) is no call of ROW
  EXPECT_EQ(Displayed(lower), u"11.00 ");
  EXPECT_EQ(lower.GetFormula(), u"ROW(2)+1");
}

// Store order meets row 0 first: its formula reads row 1's while that is still lower case,
// the next redisplay reads it upper-cased.
TEST_F(FormulaDisplay, OthersReadALowerCaseFormulaAsItStandsUntilShown) {
  Stored(2, 0).SetNumber(10, false);
  Stored(0, 0).SetFormula(bstr_t(u"ROW(1)*2"));
  Stored(1, 0).SetFormula(bstr_t(u"row(2)+1"));
  Stored(3, 0).SetFormula(bstr_t(u"ROW(1)*3"));
  paper_.Recalculate(-1);
  EXPECT_EQ(paper_.Shown(At(0, 0)), u"2.00 ");
  EXPECT_EQ(paper_.Shown(At(1, 0)), u"11.00 ");
  EXPECT_EQ(paper_.Shown(At(3, 0)), u"33.00 ");
  paper_.Recalculate(-1);
  EXPECT_EQ(paper_.Shown(At(0, 0)), u"22.00 ");
}

TEST_F(FormulaDisplay, RecalculateAllPutsRightCenterOnTheDataAreaFirst) {
  IGridControl& grid = paper_.TheGrid();
  for (LONG setting : {GridSettingAlignment, GridSettingAlignmentB}) {
    grid.PutGridCellProperty(setting, variant_t(0), variant_t(0), variant_t(kRows), variant_t(2), variant_t(3));
  }
  Cell& left = Stored(1, 1);
  left.SetAlignment(bstr_t(u"LeftTop"));
  Stored(0, 0).SetNumber(1, false);
  paper_.Recalculate(-1);

  Cell header(0, 0, nullptr);
  Cell unstored(2, 1, nullptr);  // model row 1, column 0: no cell there
  for (LONG setting : {GridSettingAlignment, GridSettingAlignmentB}) {
    EXPECT_EQ(paper_.Setting(header, setting), 3);
    EXPECT_EQ(paper_.Setting(Cell(0, 2, nullptr), setting), 3);
    EXPECT_EQ(paper_.Setting(Cell(1, 0, nullptr), setting), 3);
    EXPECT_EQ(paper_.Setting(unstored, setting), kAlignRightCenter);
    EXPECT_EQ(paper_.Setting(left, setting), kAlignLeftTop);
  }
}

TEST_F(FormulaDisplay, RecalculateOneRowShowsItsCellsLeavesAlignments) {
  Cell& mine = Stored(1, 0);
  Cell& neighbour = Stored(1, 1);
  Cell& other = Stored(2, 0);
  for (Cell* cell : {&mine, &neighbour, &other}) {
    cell->SetNumber(4, false);
    paper_.PutText(*cell, u"old");
    paper_.PutSetting(*cell, GridSettingAlignment, 3);
  }
  paper_.Recalculate(mine.GetGridRow());
  EXPECT_EQ(paper_.Shown(mine), u"4.00 ");
  EXPECT_EQ(paper_.Shown(neighbour), u"4 ");
  EXPECT_EQ(paper_.Shown(other), u"old");
  EXPECT_EQ(paper_.Setting(mine, GridSettingAlignment), 3);

  paper_.Recalculate(kRows + 50);  // beyond the store: nothing
  paper_.Recalculate(-2);
  EXPECT_EQ(paper_.Shown(other), u"old");
}

// An outline parent row (SP, CS) over a child row (S) and a plain row, in model column 0 of
// 2 decimals and column 1 of 0 decimals.
class OutlineDisplay : public testing::Test {
 protected:
  OutlineDisplay() : paper_(3, 2) {
    paper_.AddColumn(u"<C N='0' DE='2'/>");
    paper_.AddColumn(u"<C N='1'/>");
    parent_ = &paper_.AddRow(u"<R N='0' SP='1' CS='1'/>");
    child_ = &paper_.AddRow(u"<R N='1' S='1'/>");
    paper_.AddRow(u"<R N='2'/>");
    child_->SetOutlineParent(parent_);
    paper_.TheGrid().PutGridRowOutlineLevel(child_->GetGridRow(), 1);
  }
  void Collapse() { paper_.TheGrid().PutGridRowOutlineState(parent_->GetGridRow(), 2); }
  Cell& Stored(LONG row, LONG col) {
    Cell& cell = paper_.InsertAt(row, col);
    paper_.PutText(cell, u"old");
    return cell;
  }
  std::u16string Displayed(Cell& cell) {
    cell.Display(paper_.TheGrid());
    return paper_.Shown(cell);
  }
  DisplayPaper paper_;
  Row* parent_;
  Row* child_;
};

TEST_F(OutlineDisplay, AnExpandedParentRowShowsNothing) {
  Cell& cell = Stored(0, 0);
  cell.SetNumber(5, false);
  cell.SetFormula(bstr_t(u"row(2)"));
  EXPECT_EQ(Displayed(cell), u"");
  EXPECT_EQ(cell.GetFormula(), u"row(2)");  // the display ended before the formula
}

TEST_F(OutlineDisplay, ACollapsedTotalRowShowsValuesInPlaceOfFormulas) {
  Collapse();
  Stored(2, 0).SetNumber(9, false);
  Cell& total = Stored(0, 0);
  total.SetNumber(1500, false);
  total.SetFormula(bstr_t(u"row(2)"));
  EXPECT_TRUE(total.IsOutlineTotalCell());
  EXPECT_EQ(Displayed(total), u"1,500.00 ");
  EXPECT_EQ(total.GetFormula(), u"ROW(2)");  // upper-cased on the way

  Cell& nullCell = Stored(0, 1);
  nullCell.SetNull(true);
  nullCell.SetFormula(bstr_t(u"ROW(2)"));
  EXPECT_TRUE(nullCell.IsOutlineTotalCell());
  EXPECT_EQ(Displayed(nullCell), u"old");

  // Without a value it is no total: the formula shows.
  Cell& formula = paper_.InsertAt(0, 1);  // a fresh cell in the same slot
  formula.SetFormula(bstr_t(u"CELL(2,0)"));
  EXPECT_FALSE(formula.IsOutlineTotalCell());
  EXPECT_EQ(Displayed(formula), u"9 ");
}

TEST_F(OutlineDisplay, AChildRowTakesItsParentRowsTotalWithItsOwnDecimals) {
  const struct {
    const char16_t* parentType;
    double number;  // < 0: none
    double calc;  // < 0: none
    bool isNull;
    const char16_t* shown;
  } cases[] = {
      {u"Numeric", 1500, -1, false, u"1,500.00 "}, {u"Calc", -1, 250, false, u"250.00 "},
      {u"Calc", 7, 250, false, u"7.00 "},  // the override wins
      {u"Numeric", -1, -1, true, u"old"},  // a null total writes nothing
      {u"Calc", 1500, -1, false, u"99.00 "},  // no total: the child's own formula
      {u"Numeric", -1, 250, false, u"99.00 "},
  };
  for (const auto& c : cases) {
    Cell& q = Stored(0, 0);
    q.SetType(bstr_t(c.parentType));
    if (c.number >= 0) q.SetNumber(c.number, false);
    if (c.calc >= 0) q.SetCalcValue(c.calc, false);
    q.SetNull(c.isNull);
    Cell& cell = Stored(1, 0);
    cell.SetFormula(bstr_t(u"99"));
    EXPECT_EQ(Displayed(cell), c.shown) << Ascii(c.parentType) << " " << c.number << " " << c.calc;
  }
  // Without a stored parent-row cell, or under a row without CS, the cell shows its own.
  DisplayPaper plain(2, 1);
  plain.AddColumn(u"<C N='0'/>");
  Row& parent = plain.AddRow(u"<R N='0' SP='1'/>");
  Row& child = plain.AddRow(u"<R N='1' S='1'/>");
  child.SetOutlineParent(&parent);
  Cell& own = plain.InsertAt(1, 0);
  own.SetFormula(bstr_t(u"99"));
  own.Display(plain.TheGrid());
  EXPECT_EQ(plain.Shown(own), u"99 ");
  plain.InsertAt(0, 0).SetNumber(5, false);
  own.Display(plain.TheGrid());
  EXPECT_EQ(plain.Shown(own), u"99 ");
}

TEST_F(OutlineDisplay, ARowWithSButNoParentIsJudgedByItself) {
  DisplayPaper paper(1, 1);
  paper.AddColumn(u"<C N='0'/>");
  paper.AddRow(u"<R N='0' S='1' SP='1' CS='1'/>");
  Cell& cell = paper.InsertAt(0, 0);
  cell.SetFormula(bstr_t(u"1"));
  EXPECT_FALSE(cell.IsOutlineTotalCell());
  cell.SetCalcValue(3, false);
  EXPECT_TRUE(cell.IsOutlineTotalCell());
  // A cell whose grid row has no Row.
  Cell loose(5, 1, &paper);
  EXPECT_FALSE(loose.IsOutlineTotalCell());
}

}  // namespace
