// The grid's count of writes that can change what its cells show, made outside its owner's
// display, and the cells of edit cycles it remembers instead of counting.
#include <functional>
#include <utility>
#include <vector>

#include "support/grid_test_fixture.h"

namespace {

using CellList = std::vector<std::pair<LONG, LONG>>;

class GridWriteCountTest : public GridTest {
 protected:
  GridWriteCountTest() { Shape(6, 5); }

  // The writes the action adds to the count.
  uint64_t Counted(const std::function<void()>& action) {
    const uint64_t before = Object().OutsideWrites();
    action();
    return Object().OutsideWrites() - before;
  }
};

TEST_F(GridWriteCountTest, WritesOfWhatCellsShowCountAndOthersDoNot) {
  IGridControl& grid = Grid();
  const struct {
    const char* what;
    std::function<void()> write;
    uint64_t counted;
  } cases[] = {
      {"a text", [&] { grid.PutGridCellText(2, 2, bstr_t(u"x")); }, 1},
      {"the current cell's text", [&] { grid.PutGridCurrentCellText(bstr_t(u"x")); }, 1},
      {"an alignment", [&] { grid.PutGridCellProperty(GridSettingAlignment, I4(1), I4(1), I4(2), I4(2), I4(3)); }, 1},
      {"a check state", [&] { grid.PutGridCellProperty(GridSettingCheckState, I4(1), I4(1), I4(1), I4(1), I4(1)); }, 1},
      {"a fore colour", [&] { grid.PutGridCellProperty(GridSettingForeColor, I4(1), I4(1), I4(1), I4(1), I4(255)); },
       1},
      {"clearing", [&] { grid.GridClear(); }, 1},
      {"the row count", [&] { grid.PutGridRowCount(7); }, 1},
      {"an outline state", [&] { grid.PutGridRowOutlineState(2, 2); }, 1},
      {"the outline", [&] { grid.GridOutline(0); }, 1},
      {"a back colour", [&] { grid.PutGridCellProperty(GridSettingBackColor, I4(1), I4(1), I4(1), I4(1), I4(9)); }, 0},
      {"a font", [&] { grid.PutGridCellProperty(GridSettingBold, I4(1), I4(1), I4(1), I4(1), variant_t(true)); }, 0},
      {"a hidden row", [&] { grid.PutGridRowHidden(3, VARIANT_TRUE); }, 0},
      {"a row height", [&] { grid.PutGridRowHeight(3, 40); }, 0},
      {"the current cell", [&] { grid.PutGridCurrentRow(3); }, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Counted(c.write), c.counted) << c.what;
}

TEST_F(GridWriteCountTest, TheOwnersDisplayIsNotCounted) {
  EXPECT_EQ(Counted([&] {
              const GridControl::DisplayScope display(&Object());
              Grid().PutGridCellText(1, 1, bstr_t(u"shown"));
              Grid().PutGridCellProperty(GridSettingForeColor, I4(1), I4(1), I4(1), I4(1), I4(255));
            }),
            0u);
  EXPECT_EQ(Counted([&] { Grid().PutGridCellText(1, 1, bstr_t(u"after")); }), 1u);
}

// The committed text and the writes of the cycle's sinks into the edited cell are remembered;
// a sink's write into another cell is counted.
TEST_F(GridWriteCountTest, AnEditCycleRemembersItsCellAndCountsOtherCells) {
  OnEvent([&](const RecordingDispatch::Call& call) {
    if (call.id == GridEventBeforeEdit) {
      Grid().PutGridCellProperty(GridSettingForeColor, I4(2), I4(1), I4(2), I4(1), I4(0));
    }
    if (call.id == GridEventAfterEdit) Grid().PutGridCellText(4, 4, bstr_t(u"elsewhere"));
  });
  EXPECT_EQ(Counted([&] { User().TypeIntoCell(2, 1, u"42"); }), 1u);
  EXPECT_EQ(Object().TakeEditedCells(), (CellList{{2, 1}}));
  EXPECT_TRUE(Object().TakeEditedCells().empty());
  // Once the cycle is over, the same cell counts again.
  EXPECT_EQ(Counted([&] { Grid().PutGridCellText(2, 1, bstr_t(u"host")); }), 1u);
}

TEST_F(GridWriteCountTest, AToggledCheckBoxAndAnEscapedEditorAreRemembered) {
  Grid().PutGridCellProperty(GridSettingCheckState, I4(3), I4(2), I4(3), I4(2), I4(1));
  OnEvent([&](const RecordingDispatch::Call& call) {
    if (call.id == GridEventBeforeEdit) Grid().PutGridCellText(call.args[0].lVal, call.args[1].lVal, bstr_t(u"-"));
  });
  EXPECT_EQ(Counted([&] {
              User().ToggleCheckBox(3, 2);
              User().SelectCell(1, 3);
              User().TypeText(u"ab");
              User().PressKey(VK_ESCAPE);
            }),
            0u);
  EXPECT_EQ(Object().TakeEditedCells(), (CellList{{3, 2}, {1, 3}}));
}

// The owner hears of the user's outline clicks through after-collapse.
TEST_F(GridWriteCountTest, TheUsersOutlineClickIsNotCounted) {
  Grid().PutGridRowOutlineLevel(2, 0);
  Grid().PutGridRowOutlineLevel(3, 1);
  EXPECT_EQ(Counted([&] { EXPECT_TRUE(User().ClickOutlineNode(2)); }), 0u);
}

}  // namespace
