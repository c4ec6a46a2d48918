// Columns and rows of a load: their places in the grid and in the four tables, the corner
// label, the outline parents, and what each column and row sets up in the grid.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/column.h"
#include "model/row.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/content_parts.h"
#include "support/grid_readers.h"
#include "support/loading_workpaper.h"

namespace {

// Loads short contents into a LoadingWorkpaper and checks both sides of the result: the model,
// asked by column or row number, and the grid, asked by position. Grid row 0 and grid column 0
// hold the labels, so column number n shows at grid column n + 1, while a row's place comes from
// the order of its element. Each load is asserted first, since the checks after it read columns,
// rows and cells that a failed load may not have made. Sheet supplies the counts, columns and rows
// that vary from test to test.
std::u16string Sheet(std::u16string_view counts, std::u16string_view cols, std::u16string_view rows) {
  return ContentOf({.g = counts, .cols = cols, .rows = rows});
}

TEST(GridSetup, ColumnsStandAtTheirNumbersInAnyElementOrder) {
  LoadingWorkpaper workpaper;
  ASSERT_EQ(
      Hr{workpaper.Load(Sheet(
          u"NC='3' NR='1'", u"<C N='2'><L>two</L></C><C N='0'><L>zero</L></C><C N='1'><L>one</L></C>", u"<R N='0'/>"))},
      Hr{S_OK});
  EXPECT_EQ(CellText(workpaper.TheGrid(), 0, 1), u"zero");
  EXPECT_EQ(CellText(workpaper.TheGrid(), 0, 2), u"one");
  EXPECT_EQ(CellText(workpaper.TheGrid(), 0, 3), u"two");
  // The table is indexed by grid column and holds column numbers. Slot 0 is the label column and
  // so -1, slots 1 to 3 hold 0 to 2, and the rest stay -1. Its length is the number of C elements
  // plus 10, here 3 + 10 = 13.
  const std::vector<LONG> expected{-1, 0, 1, 2, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(workpaper.ColumnNumbersByGridCol(), expected);
  EXPECT_EQ(workpaper.ColumnTableSize(), 13U);
}

TEST(GridSetup, RowsStandInTheOrderOfTheirElementsWhateverTheirNumbers) {
  LoadingWorkpaper workpaper;
  ASSERT_EQ(
      Hr{workpaper.Load(Sheet(u"NC='1' NR='2'", u"<C N='0'/>", u"<R N='1'><L>one</L></R><R N='0'><L>zero</L></R>"))},
      Hr{S_OK});
  EXPECT_EQ(CellText(workpaper.TheGrid(), 1, 0), u"one");
  EXPECT_EQ(CellText(workpaper.TheGrid(), 2, 0), u"zero");
  EXPECT_EQ(workpaper.RowByNumber(1)->GetGridRow(), 1);
  EXPECT_EQ(workpaper.RowByNumber(0)->GetGridRow(), 2);
  // Grid row 1 holds number 1 and grid row 2 holds number 0, the reverse of what sorting by number
  // would give. Two R elements plus 10 make 12 slots.
  const std::vector<LONG> expected{-1, 1, 0, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(workpaper.RowNumbersByGridRow(), expected);
  EXPECT_EQ(workpaper.RowTableSize(), 12U);
}

TEST(GridSetup, ColumnAndRowElementsCountWhereverTheyStandBelowG) {
  LoadingWorkpaper workpaper;
  // Column 1 stands inside Rows and row 1 inside Cells. Both must count, and row 1 is the second R
  // in document order, which puts it at grid row 2.
  ASSERT_EQ(Hr{workpaper.Load(u"<G NC='2' NR='2'><O/><Cols><C N='0'/></Cols><Rows><R N='0'/><Extra><C N='1'/></Extra>"
                              u"</Rows><Cells><R N='1'/></Cells></G>")},
            Hr{S_OK});
  EXPECT_EQ(workpaper.GetNumColumns(), 2);
  EXPECT_EQ(workpaper.GetNumRows(), 2);
  EXPECT_NE(workpaper.ColumnByNumber(1), nullptr);
  EXPECT_EQ(workpaper.RowByNumber(1)->GetGridRow(), 2);
}

TEST(GridSetup, ARowTakesTheLastOutlineParentOneLevelUp) {
  LoadingWorkpaper workpaper;
  const std::u16string rows =
      u"<R N='0' L='2' S='1'/>"  // no SP row of level 1 yet
      u"<R N='1' L='1' SP='1'/>"
      u"<R N='2' L='2' S='1' SP='1'/>"  // child of 1 and parent for level 2
      u"<R N='3' L='3' S='1'/>"
      u"<R N='4' L='1' SP='1'/>"  // replaces 1 for the rows after it
      u"<R N='5' L='2' S='1'/>"
      u"<R N='6' L='3' S='1'/>"  // row 2 is still the last SP row of level 2
      u"<R N='7' L='2'/>";  // a level without S has no parent
  ASSERT_EQ(Hr{workpaper.Load(Sheet(u"NC='1' NR='8'", u"<C N='0'/>", rows))}, Hr{S_OK});
  // Indexed by row number, with -1 for no parent. Row 5 at level 2 gets row 4, the latest SP row
  // of level 1, and not row 1. Row 6 at level 3 still gets row 2, because row 4 replaced only the
  // parent for level 1.
  const LONG parents[] = {-1, -1, 1, 2, -1, 4, 2, -1};
  for (LONG n = 0; n < 8; ++n) {
    const Row* parent = workpaper.RowByNumber(n)->GetOutlineParent();
    EXPECT_EQ(parent ? parent->GetNumber() : -1, parents[n]) << "row " << n;
  }
  EXPECT_EQ(workpaper.TheGrid().GetGridOutlineSetting(), 5);
  // Grid row 4 is row number 3, whose L is 3.
  EXPECT_EQ(workpaper.TheGrid().GetGridRowOutlineLevel(4), 3);
}

TEST(GridSetup, OutlineLevelsAtTheEndsOfTheirRangeLoad) {
  LoadingWorkpaper workpaper;
  // The level above -2147483648 does not fit in a LONG, nor does the level below 2147483647, so
  // stepping from either end must not overflow or find a wrong parent. Row 0 comes first and row 1
  // has no SP row at level 2147483646, so neither gets a parent.
  ASSERT_EQ(Hr{workpaper.Load(Sheet(u"NC='1' NR='2'", u"<C N='0'/>",
                                    u"<R N='0' L='-2147483648' S='1' SP='1'/><R N='1' L='2147483647' S='1' SP='1'/>"))},
            Hr{S_OK});
  EXPECT_EQ(workpaper.RowByNumber(0)->GetOutlineParent(), nullptr);
  EXPECT_EQ(workpaper.RowByNumber(1)->GetOutlineParent(), nullptr);
}

TEST(GridSetup, EachColumnPutsItsListMaskAlignmentsAndFormatsOnTheGrid) {
  LoadingWorkpaper workpaper;
  const std::u16string cols =
      u"<C N='0' D='Enum'><L>Level<FI B='1'/></L><CI V='1'>Low</CI><CI V='2'>High</CI></C>"
      u"<C N='1' D='Date'/>"
      u"<C N='2' EM='999'><FI BC='255'/></C>";
  // FA is the default for the header cells and A the one for the data cells. No column here sets
  // its own, so all three must show these two.
  ASSERT_EQ(Hr{workpaper.Load(u"<G NC='3' NR='2' FA='LeftTop' A='RightBottom'><O/><Cols>" + cols +
                              u"</Cols><Rows><R N='0'/><R N='1'/></Rows></G>")},
            Hr{S_OK});
  IGridControl& grid = workpaper.TheGrid();
  EXPECT_EQ(grid.GetGridColumnComboList(1), u"#1;Low|#2;High");
  // The Date column has no EM, so this mask comes from its type, while column 2 takes the mask its
  // EM gives.
  EXPECT_EQ(grid.GetGridColumnEditMask(2), u"90/90/0000");
  EXPECT_EQ(grid.GetGridColumnEditMask(3), u"999");
  EXPECT_TRUE(grid.GetGridColumnComboList(2).empty());
  for (LONG col = 1; col <= 3; ++col) {
    EXPECT_EQ(grid.GetGridColumnFixedAlignment(col), kAlignLeftTop);
    EXPECT_EQ(grid.GetGridColumnAlignment(col), kAlignRightBottom);
  }
  // An FI inside L formats the header cell alone, and an FI directly below C formats the column's
  // data cells and leaves the header as it is.
  EXPECT_TRUE(CellSetting(grid, GridSettingBold, 0, 1).ToBool());
  EXPECT_FALSE(CellSetting(grid, GridSettingBold, 1, 1).ToBool());
  EXPECT_EQ(CellLong(grid, GridSettingBackColor, 2, 3), 255);
  EXPECT_NE(CellLong(grid, GridSettingBackColor, 0, 3), 255);
}

TEST(GridSetup, EachRowMarksItsLabelAndPutsItsLevelAndFormatsOnTheGrid) {
  LoadingWorkpaper workpaper;
  ASSERT_EQ(
      Hr{workpaper.Load(Sheet(u"NC='2' NR='2'", u"<C N='0'/><C N='1'/>",
                              u"<R N='0' L='1'><L>First<FI I='1'/></L></R><R N='1'><FI FC='255'/><L>Second</L></R>"))},
      Hr{S_OK});
  IGridControl& grid = workpaper.TheGrid();
  const GridCellMarking marking = grid.GetGridCurrentCellMarking();
  EXPECT_EQ(marking.color, 0x7D7D7D);
  const SHORT values[6] = {0, 0, 0, 1, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(marking.values[i], values[i]) << i;
  // Row 0 has a level and row 1 has none, yet the option is set for both.
  EXPECT_EQ(grid.GetGridRowOption(1), VARIANT_TRUE);
  EXPECT_EQ(grid.GetGridRowOption(2), VARIANT_TRUE);
  EXPECT_EQ(grid.GetGridRowOutlineLevel(1), 1);
  EXPECT_TRUE(CellSetting(grid, GridSettingItalic, 1, 0).ToBool());
  EXPECT_FALSE(CellSetting(grid, GridSettingItalic, 1, 1).ToBool());
  // The FI directly below R reaches both data cells of the row but not its label in column 0,
  // although it stands ahead of the L element.
  EXPECT_EQ(CellLong(grid, GridSettingForeColor, 2, 1), 255);
  EXPECT_EQ(CellLong(grid, GridSettingForeColor, 2, 2), 255);
  EXPECT_NE(CellLong(grid, GridSettingForeColor, 2, 0), 255);
}

TEST(GridSetup, TheCornerLabelAndItsFormatStayUntilAContentGivesNewOnes) {
  LoadingWorkpaper workpaper;
  ASSERT_EQ(Hr{workpaper.Load(Sheet(u"NC='1' NR='1'", u"<C N='0'/>", u"<L>Top\nLeft<FI B='1'/></L><R N='0'/>"))},
            Hr{S_OK});
  IGridControl& grid = workpaper.TheGrid();
  EXPECT_EQ(CellText(grid, 0, 0), u"Top\nLeft");
  // The count is of line breaks, not lines: "Top\nLeft" has one break and gives 1.
  EXPECT_EQ(workpaper.HeaderLineCount(), 1);

  // This content has no L for the corner, so the text and the bold format of the first load must
  // both survive.
  ASSERT_EQ(Hr{workpaper.Load(Sheet(u"NC='1' NR='1'", u"<C N='0'/>", u"<R N='0'/>"))}, Hr{S_OK});
  EXPECT_EQ(CellText(grid, 0, 0), u"Top\nLeft");
  EXPECT_TRUE(CellSetting(grid, GridSettingBold, 0, 0).ToBool());

  ASSERT_EQ(Hr{workpaper.Load(Sheet(u"NC='1' NR='1'", u"<C N='0'/>", u"<L>Corner</L><R N='0'/>"))}, Hr{S_OK});
  EXPECT_EQ(CellText(grid, 0, 0), u"Corner");
  // The new L brings a text but no FI, so only the text is replaced. The line count also stays at
  // 1, although "Corner" has no break.
  EXPECT_TRUE(CellSetting(grid, GridSettingBold, 0, 0).ToBool());
  EXPECT_EQ(workpaper.HeaderLineCount(), 1);
}

TEST(GridSetup, TheHighestColumnNumberHasNoPlaceInTheTableByGridColumn) {
  // One column element gives 11 slots; number 10 stands at grid column 11, past that table.
  LoadingWorkpaper workpaper;
  ASSERT_EQ(Hr{workpaper.Load(Sheet(u"NC='11' NR='1'", u"<C N='10'><L>Last</L></C>", u"<R N='0'/>"))}, Hr{S_OK});
  ASSERT_NE(workpaper.ColumnByNumber(10), nullptr);
  // The valid slots are 0 to 10, so a lookup at 11 must give null and not read past the end. The
  // column is still found by its number and its label still reaches the grid.
  EXPECT_EQ(workpaper.ColumnAtGridCol(11), nullptr);
  EXPECT_EQ(CellText(workpaper.TheGrid(), 0, 11), u"Last");
  EXPECT_EQ(workpaper.ColumnNumbersByGridCol(), std::vector<LONG>(11, -1));
}

}  // namespace
