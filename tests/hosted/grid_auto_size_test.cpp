// Automatic sizing: sizes follow from the texts by a fixed rule and do not grow when repeated.
#include "hosted/grid/auto_size.h"
#include "support/grid_test_fixture.h"

namespace {

class GridAutoSizeTest : public GridTest {
 protected:
  GridAutoSizeTest() {
    Shape(4, 3);
    Grid().PutGridCellText(0, 1, bstr_t(u"Amount\nin thousands"));  // two lines, the longest 12 characters
    Grid().PutGridCellText(2, 1, bstr_t(u"1,234.50 "));
    Grid().PutGridCellText(3, 2, bstr_t(u"a\r\nb\r\nc"));  // three lines of one character
  }
};

TEST_F(GridAutoSizeTest, WidthsFollowEachColumnsLongestLinePlusTheExtra) {
  Grid().PutGridAutoSizeMode(0);
  Grid().GridAutoSize(0, I4(2), vtMissing, I4(80));
  EXPECT_EQ(Grid().GetGridColumnWidth(0), 80);
  EXPECT_EQ(Grid().GetGridColumnWidth(1), 12 * kCharWidth + 80);
  EXPECT_EQ(Grid().GetGridColumnWidth(2), 1 * kCharWidth + 80);
  Grid().GridAutoSize(0, I4(2), vtMissing, I4(80));
  EXPECT_EQ(Grid().GetGridColumnWidth(1), 12 * kCharWidth + 80);
}

// Heights measure the first line only: a control that wants a taller header multiplies the
// sized height, which must not count the lines already.
TEST_F(GridAutoSizeTest, HeightsAreOneLineWhateverTheTexts) {
  Grid().PutGridAutoSizeMode(1);
  Grid().GridAutoSize(0, I4(2), vtMissing, I4(6));
  for (LONG row = 0; row < 4; ++row) EXPECT_EQ(Grid().GetGridRowHeight(row), kLineHeight + 6) << row;
  Grid().PutGridRowHeight(3, 99);
  Grid().GridAutoSize(1, vtMissing, vtMissing, I4(0));
  EXPECT_EQ(Grid().GetGridRowHeight(3), kLineHeight);
}

// Columns added after rows were written have no cells in those rows, which measure as empty.
TEST_F(GridAutoSizeTest, ColumnsAddedLaterSizeFromTheCellsWrittenSince) {
  Grid().PutGridColumnCount(5);
  Grid().PutGridCellText(1, 4, bstr_t(u"a\tb"));  // a tab counts as a character
  Grid().PutGridAutoSizeMode(0);
  Grid().GridAutoSize(0, I4(4), vtMissing, I4(80));
  EXPECT_EQ(Grid().GetGridColumnWidth(1), 12 * kCharWidth + 80);
  EXPECT_EQ(Grid().GetGridColumnWidth(3), 80);
  EXPECT_EQ(Grid().GetGridColumnWidth(4), 3 * kCharWidth + 80);
  Grid().PutGridAutoSizeMode(1);
  Grid().GridAutoSize(3, I4(4), vtMissing, I4(6));
  for (LONG row = 0; row < 4; ++row) EXPECT_EQ(Grid().GetGridRowHeight(row), kLineHeight + 6) << row;
}

// A large grid is measured in two halves of its rows at once: the longest line counts wherever
// it stands, at either end of either half.
TEST_F(GridTest, ALargeGridSizesEachColumnFromAllItsRows) {
  constexpr LONG kRows = 40000;
  Shape(kRows, 4);
  Grid().PutGridCellText(0, 0, bstr_t(u"first row"));
  Grid().PutGridCellText(kRows / 2 - 1, 1, bstr_t(u"end of the upper half"));
  Grid().PutGridCellText(kRows / 2, 2, bstr_t(u"start of the lower"));
  Grid().PutGridCellText(kRows - 1, 3, bstr_t(u"last"));
  for (LONG row = 1; row < kRows - 1; ++row) Grid().PutGridCellText(row, 3, bstr_t(u"ab"));
  Grid().PutGridAutoSizeMode(0);
  Grid().GridAutoSize(0, I4(3), vtMissing, I4(0));
  EXPECT_EQ(Grid().GetGridColumnWidth(0), 9 * kCharWidth);
  EXPECT_EQ(Grid().GetGridColumnWidth(1), 21 * kCharWidth);
  EXPECT_EQ(Grid().GetGridColumnWidth(2), 18 * kCharWidth);
  EXPECT_EQ(Grid().GetGridColumnWidth(3), 4 * kCharWidth);
}

TEST_F(GridAutoSizeTest, AReversedRangeSizesNothing) {
  Grid().PutGridAutoSizeMode(0);
  Grid().GridAutoSize(2, I4(1));
  EXPECT_EQ(Grid().GetGridColumnWidth(1), kGridDefaultColumnWidth);
  EXPECT_EQ(Grid().GetGridColumnWidth(2), kGridDefaultColumnWidth);
}

}  // namespace
