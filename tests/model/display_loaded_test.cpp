// A load ends with the redisplay of every cell: formatted numbers, formulas of columns, rows
// and cells (lower-case ones upper-cased on display), and outline totals.
#include <gtest/gtest.h>

#include <string>

#include "model/column.h"
#include "support/loading_workpaper.h"

namespace {

constexpr std::u16string_view kContent =
    u"<G NC='2' NR='4' SZ='0'><O/>"
    u"<Cols><C N='0' DE='2'/><C N='1' DE='0' M='cell(0,0)*2'/></Cols>"
    u"<Rows><R N='0'/><R N='1' L='1' SP='1' CS='1'/><R N='2' L='2' S='1'/><R N='3' M='SUM(0:3)'/></Rows>"
    u"<Cells><CL R='0' C='0' V='-1234.5'/><CL R='1' C='0' V='1500'/><CL R='2' C='0' V='7'/></Cells></G>";

TEST(LoadedDisplay, ShowsEveryCellWhenTheLoadEnds) {
  LoadingWorkpaper paper;
  ASSERT_EQ(paper.Load(kContent), S_OK);
  const struct {
    LONG row, col;
    const char16_t* shown;
  } cells[] = {
      {0, 0, u"(1,234.50)"}, {0, 1, u"(2,469)"},  // the column's formula, upper-cased
      {1, 0, u"1,500.00 "},  // a total of the collapsed parent row
      {1, 1, u"(2,469)"},  // no value: no total, the formula shows
      {2, 0, u"1,500.00 "},  // the child row shows its parent row's total, not its own 7
      {2, 1, u"(2,469)"},  // the parent row's cell holds no total
      {3, 0, u"272.50 "},  // the row's SUM down the column
      {3, 1, u"(7,407)"},
  };
  for (const auto& c : cells) {
    const Cell& cell = *paper.FindCellByGXLoc(c.row, c.col);
    EXPECT_EQ(paper.TheGrid().GetGridCellText(cell.GetGridRow(), cell.GetGridCol()).str(), c.shown)
        << c.row << "," << c.col;
  }
  EXPECT_EQ(paper.FindCellByGXLoc(0, 1)->GetFormula(), u"CELL(0,0)*2");
  EXPECT_EQ(paper.ColumnByNumber(1)->GetFormula(), u"cell(0,0)*2");
}

// Formulas find cells by model position through the tables by number, whether or not the rows
// stand in the order of their numbers.
TEST(LoadedDisplay, FormulasReadTheSameCellsInAnyOrderOfTheRows) {
  for (const char16_t* rows : {u"<R N='0'/><R N='1'/><R N='2'/>", u"<R N='2'/><R N='0'/><R N='1'/>"}) {
    SCOPED_TRACE(std::u16string(rows).size());
    LoadingWorkpaper paper;
    ASSERT_EQ(paper.Load(std::u16string(u"<G NC='3' NR='3' SZ='0'><O/><Cols><C N='0'/><C N='1'/><C N='2'/></Cols>"
                                        u"<Rows>") +
                         rows +
                         u"</Rows><Cells><CL R='0' C='0' V='1'/><CL R='0' C='1' V='2'/><CL R='1' C='0' V='10'/>"
                         u"<CL R='1' C='1' V='20'/><CL R='0' C='2' M='SUM(C0:2)'/><CL R='1' C='2' M='SUM(C0:2)'/>"
                         u"<CL R='2' C='0' M='SUM(R0:2)'/><CL R='2' C='1' M='CELL(1,1)+ROW(0)'/>"
                         u"<CL R='2' C='2' M='CELL(9,9)+COL(0)+CELL(3,0)+ROW(3)'/></Cells></G>"),
              S_OK);
    const struct {
      LONG row, col;
      const char16_t* shown;
    } cells[] = {{0, 2, u"3 "}, {1, 2, u"30 "}, {2, 0, u"11 "}, {2, 1, u"22 "}, {2, 2, u"11 "}};
    for (const auto& c : cells) {
      const Cell& cell = *paper.FindCellByGXLoc(c.row, c.col);
      EXPECT_EQ(paper.TheGrid().GetGridCellText(cell.GetGridRow(), cell.GetGridCol()).str(), c.shown)
          << c.row << "," << c.col;
    }
  }
}

}  // namespace
