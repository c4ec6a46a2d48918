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

TEST_F(GridAutoSizeTest, AReversedRangeSizesNothing) {
  Grid().PutGridAutoSizeMode(0);
  Grid().GridAutoSize(2, I4(1));
  EXPECT_EQ(Grid().GetGridColumnWidth(1), kGridDefaultColumnWidth);
  EXPECT_EQ(Grid().GetGridColumnWidth(2), kGridDefaultColumnWidth);
}

}  // namespace
