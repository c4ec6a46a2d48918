// The row outline: collapsing hides descendants through their hidden flag, expanding shows them
// again except below a node that is still collapsed.
#include <string>
#include <vector>

#include "hosted/grid/row_outline.h"
#include "platform/com/com_error.h"
#include "support/grid_test_fixture.h"

namespace {

constexpr LONG kExpanded = RowOutline::kExpanded;
constexpr LONG kCollapsed = RowOutline::kCollapsed;

class GridOutlineTest : public GridTest {
 protected:
  // Row 0 is the header; rows 1 to 8 carry these levels.
  GridOutlineTest() {
    const SHORT levels[] = {0, 0, 1, 2, 2, 1, 0, 1, 0};
    Shape(9, 2);
    for (LONG row = 0; row < 9; ++row) Grid().PutGridRowOutlineLevel(row, levels[row]);
  }

  // "." for a shown row, "h" for a hidden one, from row 1 on.
  std::string Shown() {
    std::string rows;
    for (LONG row = 1; row < Grid().GetGridRowCount(); ++row) rows += Grid().GetGridRowHidden(row) ? 'h' : '.';
    return rows;
  }
};

TEST_F(GridOutlineTest, OutlineToALevelCollapsesThatLevelAndDeeper) {
  Grid().GridOutline(1);
  EXPECT_EQ(Shown(), "..hh....");
  EXPECT_EQ(Grid().GetGridRowOutlineState(1), kExpanded);
  EXPECT_EQ(Grid().GetGridRowOutlineState(2), kCollapsed);

  Grid().GridOutline(0);
  EXPECT_EQ(Shown(), ".hhhh.h.");
  Grid().GridOutline(3);
  EXPECT_EQ(Shown(), "........");
  EXPECT_TRUE(EventNames().empty());
}

TEST_F(GridOutlineTest, ExpandingShowsDescendantsButNotBelowACollapsedNode) {
  Grid().GridOutline(0);
  Grid().PutGridRowOutlineState(2, kExpanded);  // its parent row 1 is still collapsed
  EXPECT_EQ(Shown(), ".hhhh.h.");
  Grid().PutGridRowOutlineState(1, kExpanded);
  EXPECT_EQ(Shown(), "......h.");

  Grid().PutGridRowOutlineState(2, kCollapsed);
  Grid().PutGridRowOutlineState(1, kCollapsed);
  Grid().PutGridRowOutlineState(1, kExpanded);
  EXPECT_EQ(Shown(), "..hh..h.");
  EXPECT_TRUE(EventNames().empty());
}

// A first data row deeper than the header row: the header is no node, so outlining to level 0
// leaves the top-level data rows shown, and the header's own state hides nothing.
TEST_F(GridOutlineTest, TheHeaderRowIsNeverANode) {
  const SHORT levels[] = {0, 1, 2, 1, 2};
  Shape(5, 2);
  for (LONG row = 0; row < 5; ++row) Grid().PutGridRowOutlineLevel(row, levels[row]);
  for (SHORT level = 10; level >= 0; --level) Grid().GridOutline(level);
  EXPECT_EQ(Shown(), ".h.h");

  Grid().PutGridRowOutlineState(1, kExpanded);
  Grid().PutGridRowOutlineState(0, kCollapsed);
  EXPECT_EQ(Grid().GetGridRowOutlineState(0), kCollapsed);
  EXPECT_EQ(Shown(), "...h");
}

// Which rows are a row's ancestors follows every later change of a level or of the count.
TEST_F(GridOutlineTest, AncestorsFollowLaterLevelAndCountChanges) {
  Grid().PutGridRowOutlineState(1, kCollapsed);
  Grid().PutGridRowOutlineState(2, kCollapsed);
  Grid().PutGridRowOutlineState(2, kExpanded);  // below the collapsed row 1: nothing shows
  EXPECT_EQ(Shown(), ".hhhh...");

  Grid().PutGridRowOutlineLevel(1, 2);  // row 1 is no longer above row 2 in the outline
  EXPECT_EQ(Shown(), ".hhhh...");
  Grid().PutGridRowOutlineState(2, kCollapsed);
  Grid().PutGridRowOutlineState(2, kExpanded);
  EXPECT_EQ(Shown(), ".h..h...");

  Grid().PutGridRowCount(12);
  Grid().PutGridRowOutlineState(8, kCollapsed);
  Grid().PutGridRowOutlineState(10, kCollapsed);
  Grid().PutGridRowOutlineLevel(11, 1);
  Grid().PutGridRowOutlineState(10, kExpanded);
  EXPECT_EQ(Shown(), ".h..h......");
  Grid().PutGridRowOutlineState(10, kCollapsed);
  EXPECT_EQ(Shown(), ".h..h.....h");
}

TEST_F(GridOutlineTest, RowsOutsideEveryNodeKeepTheirOwnHiddenFlag) {
  Grid().PutGridRowHidden(6, VARIANT_TRUE);
  Grid().PutGridRowHidden(8, VARIANT_TRUE);
  Grid().GridOutline(0);
  Grid().GridOutline(5);
  EXPECT_EQ(Shown(), ".....h.h");
}

TEST_F(GridOutlineTest, AClickOnANodeTogglesItAndRaisesAfterCollapse) {
  EXPECT_TRUE(User().ClickOutlineNode(2));
  EXPECT_EQ(Shown(), "..hh....");
  EXPECT_TRUE(User().ClickOutlineNode(2));
  EXPECT_EQ(Shown(), "........");
  ASSERT_EQ(EventNames(), (EventList{"AfterCollapse", "AfterCollapse"}));
  const auto& first = Events()[0];
  ASSERT_EQ(first.args.size(), 2u);
  EXPECT_EQ(first.args[0].vt, VT_I4);
  EXPECT_EQ(first.args[0].lVal, 2);
  EXPECT_EQ(first.args[1].vt, VT_I2);
  EXPECT_EQ(first.args[1].iVal, kCollapsed);
  EXPECT_EQ(Events()[1].args[1].iVal, kExpanded);

  // Leaves are no nodes: the click does nothing.
  EXPECT_FALSE(User().ClickOutlineNode(3));
  EXPECT_FALSE(User().ClickOutlineNode(8));
  EXPECT_EQ(Events().size(), 2u);
}

TEST_F(GridOutlineTest, StatesOtherThanExpandedAndCollapsedAreRefused) {
  try {
    Grid().PutGridRowOutlineState(1, 1);
    ADD_FAILURE() << "state 1 was taken";
  } catch (const ComError& error) {
    EXPECT_EQ(Hr(error.Error()), Hr(E_INVALIDARG));
  }
  EXPECT_EQ(Grid().GetGridRowOutlineState(1), kExpanded);
  EXPECT_EQ(Grid().GetGridOutlineSetting(), 0);
}

}  // namespace
