// The printed page's geometry from the printer's settings, and the spread of a grid's shown
// rows and columns over pages.
#include "hosted/printer/page_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A grid with one fixed row and column; heights and widths in grid units (0.75 pt each).
GridSnapshot Grid(std::vector<LONG> heights, std::vector<LONG> widths) {
  GridSnapshot grid;
  // The counts are read before the moves below, which leave both parameters unspecified; the
  // hidden flags are sized from the members for the same reason.
  grid.rows = static_cast<LONG>(heights.size());
  grid.columns = static_cast<LONG>(widths.size());
  grid.rowHeights = std::move(heights);
  grid.columnWidths = std::move(widths);
  grid.rowHidden.assign(grid.rowHeights.size(), false);
  grid.columnHidden.assign(grid.columnWidths.size(), false);
  return grid;
}

// Sets the size alone, so the margins stay as PageGeometry starts them.
PageGeometry Page(double width, double height) {
  PageGeometry page;
  page.width = width;
  page.height = height;
  return page;
}

// Settings A to D become the left, right, top and bottom margins, at a twentieth of a point each:
// 200 gives 10 and 1000 gives 50. Orientation 1 swaps 612 by 792 to 792 by 612. Empty, negative or
// non-numeric values give 0, while a number written as text counts as that number. An oversized
// margin stops at a quarter of its side: 612 / 4 = 153 across and 792 / 4 = 198 down.
TEST(PageGeometry, OrientationAndMarginsFromTheSettings) {
  struct Case {
    const char* name;
    LONG orientation;
    variant_t a, b, c, d;
    PageGeometry expected;
  };
  const Case cases[] = {
      {"the control's settings",
       0,
       variant_t(0),
       variant_t(0),
       variant_t(1000),
       variant_t(1000),
       {612, 792, 0, 0, 50, 50}},
      {"landscape", 1, variant_t(200), variant_t(400), variant_t(1000), variant_t(1000), {792, 612, 10, 20, 50, 50}},
      {"a number as text",
       0,
       variant_t(u"1000"),
       variant_t(),
       variant_t(-400),
       variant_t(u"wide"),
       {612, 792, 50, 0, 0, 0}},
      {"a quarter of the page at most",
       0,
       variant_t(1000000),
       variant_t(0),
       variant_t(0),
       variant_t(1e300),
       {612, 792, 153, 0, 0, 198}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterSettings settings;
    settings.orientation = c.orientation;
    settings.pageSettingA = c.a;
    settings.pageSettingB = c.b;
    settings.pageSettingC = c.c;
    settings.pageSettingD = c.d;
    const PageGeometry page = GeometryOf(settings);
    EXPECT_EQ(std::vector<double>({page.width, page.height, page.left, page.right, page.top, page.bottom}),
              std::vector<double>({c.expected.width, c.expected.height, c.expected.left, c.expected.right,
                                   c.expected.top, c.expected.bottom}));
  }
}

TEST(PageSpread, RowsDownFirstThenColumnsAcrossWithTheHeadersOnEveryPage) {
  // 30 points a row, 75 points a column; the page holds 4 rows and 3 columns with the headers.
  GridSnapshot grid = Grid({40, 40, 40, 40, 40, 40, 40}, {100, 100, 100, 100});
  // Four rows take 120 of 130 points and three columns 225 of 240. The repeated headers leave room
  // for three new rows and two new columns a page, so the six rows and three columns behind the
  // headers need 2 x 2 pages.
  const std::vector<PageSpan> pages = SpreadOverPages(grid, Page(240, 130));
  ASSERT_EQ(pages.size(), 4u);
  EXPECT_EQ(pages[0].rows, (std::vector<LONG>{0, 1, 2, 3}));
  EXPECT_EQ(pages[1].rows, (std::vector<LONG>{0, 4, 5, 6}));
  EXPECT_EQ(pages[0].columns, (std::vector<LONG>{0, 1, 2}));
  EXPECT_EQ(pages[1].columns, (std::vector<LONG>{0, 1, 2}));
  // The rows start over once the first columns are done, now beside column 3.
  EXPECT_EQ(pages[2].rows, (std::vector<LONG>{0, 1, 2, 3}));
  EXPECT_EQ(pages[2].columns, (std::vector<LONG>{0, 3}));
}

TEST(PageSpread, HiddenLinesAreLeftOutAndAnOversizedOneHasAPageOfItsOwn) {
  GridSnapshot grid = Grid({20, 20, 1000, 20, 20}, {100, 100, 100});
  grid.rowHidden[1] = true;
  grid.columnHidden[0] = true;  // the header column itself
  grid.columnHidden[2] = true;
  const std::vector<PageSpan> pages = SpreadOverPages(grid, Page(600, 200));
  ASSERT_EQ(pages.size(), 2u);
  // 1000 units are 750 points, more than the page's 200, yet row 2 is placed, with the header row
  // as its sole company; rows 3 and 4 move on.
  EXPECT_EQ(pages[0].rows, (std::vector<LONG>{0, 2}));
  EXPECT_EQ(pages[1].rows, (std::vector<LONG>{0, 3, 4}));
  EXPECT_EQ(pages[0].columns, (std::vector<LONG>{1}));
}

TEST(PageSpread, AGridOfHeadersAloneOrOfNothingStillHasOnePage) {
  // With no rows behind the header to place, the page carries the header alone.
  const std::vector<PageSpan> headers = SpreadOverPages(Grid({20}, {100}), Page(600, 800));
  ASSERT_EQ(headers.size(), 1u);
  EXPECT_EQ(headers[0].rows, (std::vector<LONG>{0}));
  const std::vector<PageSpan> nothing = SpreadOverPages(Grid({}, {}), Page(600, 800));
  ASSERT_EQ(nothing.size(), 1u);
  EXPECT_TRUE(nothing[0].rows.empty());
}

}  // namespace
