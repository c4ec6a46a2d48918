// A real content file loaded through SetContent of an activated control, and the grid read
// back: labels, header row, fonts, alignments, formats, colours, check states, the outline,
// the auto-selected range with its expanded parents, the time taken.
#include <gtest/gtest.h>

#include "hosted/grid/auto_size.h"
#include "support/activated_control.h"
#include "support/com_testing.h"
#include "support/content_files.h"
#include "support/grid_readers.h"

namespace {

class QuarterlyContent : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(control_.Grid());
    ASSERT_EQ(Hr{control_.Load(ContentFile("quarterly.xml"))}, Hr{S_OK});
  }

  IGridControl& Grid() { return *control_.Grid(); }

  ActivatedControl control_;
};

TEST_F(QuarterlyContent, FillsTheHeaderRowAndColumnWithTheLabels) {
  EXPECT_EQ(Grid().GetGridRowCount(), 7);
  EXPECT_EQ(Grid().GetGridColumnCount(), 6);
  const char16_t* const columnLabels[] = {u"Account", u"Prior\nYear", u"Current\nYear\nAmount",
                                          u"Notes",   u"Done",        u"Status"};
  for (LONG col = 0; col < 6; ++col) EXPECT_EQ(CellText(Grid(), 0, col), columnLabels[col]) << col;
  const char16_t* const rowLabels[] = {u"Revenue", u"Sales", u"Fees", u"Expenses", u"Rent", u"Net"};
  for (LONG row = 1; row < 7; ++row) EXPECT_EQ(CellText(Grid(), row, 0), rowLabels[row - 1]) << row;
}

TEST_F(QuarterlyContent, HeaderRowGrowsALinePerBreakOfTheTallestLabel) {
  // The grid sizes the header row for one line (plus 6); the tallest label's two line breaks
  // then make it three times that: as many lines as the label, not three times as many.
  EXPECT_EQ(Grid().GetGridRowHeight(0), (kLineHeight + 6) * 3);
}

TEST_F(QuarterlyContent, GivesHeadersAndDataTheirFontsAndOneSize) {
  EXPECT_EQ(CellSetting(Grid(), GridSettingFontName, 0, 3).ToBstr(), u"Arial ");
  EXPECT_EQ(CellSetting(Grid(), GridSettingFontName, 4, 0).ToBstr(), u"Arial ");
  EXPECT_EQ(CellSetting(Grid(), GridSettingFontName, 0, 0).ToBstr(), u"Arial ");
  EXPECT_EQ(CellSetting(Grid(), GridSettingFontName, 3, 2).ToBstr(), u"Courier New");
  for (LONG row : {0, 6})
    for (LONG col : {0, 5}) EXPECT_EQ(CellSetting(Grid(), GridSettingFontSize, row, col).ToFloat(), 8.0F);
}

TEST_F(QuarterlyContent, AlignsHeadersByFAAndCellsByTheirType) {
  for (LONG col = 0; col < 6; ++col) {
    EXPECT_EQ(Grid().GetGridColumnFixedAlignment(col), kAlignCenterCenter) << col;
    EXPECT_EQ(Grid().GetGridColumnAlignment(col), kAlignGeneral) << col;
  }
  struct Expected {
    LONG row, col, alignment;
  };
  const Expected cells[] = {
      {2, 1, kAlignRightCenter},  // Numeric
      {2, 3, kAlignLeftCenter},  // Text, "General" until its CL gave it a value
      {2, 4, kAlignCenterCenter},  // CheckBox column with A
      {2, 5, kAlignGeneral},  // Enum keeps "General"
  };
  for (const Expected& e : cells) {
    EXPECT_EQ(CellLong(Grid(), GridSettingAlignment, e.row, e.col), e.alignment) << e.row << "," << e.col;
    EXPECT_EQ(CellLong(Grid(), GridSettingAlignmentB, e.row, e.col), e.alignment) << e.row << "," << e.col;
  }
}

TEST_F(QuarterlyContent, AppliesTheFormatsOfGridLabelsRowsAndCells) {
  EXPECT_EQ(Grid().GetGridBackColor(), 15790320);
  EXPECT_EQ(Grid().GetGridFCOption(), 1);
  EXPECT_TRUE(CellSetting(Grid(), GridSettingBold, 0, 3).ToBool());
  EXPECT_FALSE(CellSetting(Grid(), GridSettingBold, 0, 2).ToBool());
  EXPECT_TRUE(CellSetting(Grid(), GridSettingItalic, 0, 0).ToBool());
  struct Expected {
    LONG row, col, back;
  };
  const Expected cells[] = {
      {1, 1, 255},  // its own FI
      {2, 1, 255},  // the outline child's copy of its parent row's cell format
      {2, 3, 16777215},  // an editable cell without a format
      {5, 3, 13434879},  // a cell of the locked row keeps the row's colour
      {5, 5, 13434879},  // the locked row's default cell
  };
  for (const Expected& e : cells)
    EXPECT_EQ(CellLong(Grid(), GridSettingBackColor, e.row, e.col), e.back) << e.row << "," << e.col;
}

TEST_F(QuarterlyContent, ColoursOnlyCalcCellsWithoutAFormatBlue) {
  // The column's default value gives every row a default cell; a CL cell always has a format.
  constexpr LONG kBlue = 0xFF0000;
  EXPECT_EQ(CellLong(Grid(), GridSettingForeColor, 1, 2), kBlue);
  EXPECT_EQ(CellLong(Grid(), GridSettingForeColor, 6, 2), kBlue);
  EXPECT_EQ(CellText(Grid(), 6, 2), u"5.00 ");
  EXPECT_EQ(CellLong(Grid(), GridSettingForeColor, 2, 2), 0);
  EXPECT_EQ(CellText(Grid(), 2, 2), u"12.35 ");
  EXPECT_EQ(CellLong(Grid(), GridSettingForeColor, 5, 2), 0);
}

TEST_F(QuarterlyContent, ShowsValuesAndCheckStates) {
  EXPECT_EQ(CellText(Grid(), 1, 1), u"1,000 ");
  // Rounded to its column's 2 decimals when loaded; its parent's 0 decimals then cut nothing.
  EXPECT_EQ(CellText(Grid(), 2, 1), u"600.46 ");
  EXPECT_EQ(CellText(Grid(), 2, 3), u"Agreed");
  EXPECT_EQ(CellText(Grid(), 2, 5), u"Closed");
  EXPECT_EQ(CellLong(Grid(), GridSettingCheckState, 2, 4), 1);
  EXPECT_EQ(CellLong(Grid(), GridSettingCheckState, 3, 4), 2);
  EXPECT_EQ(CellLong(Grid(), GridSettingCheckState, 1, 4), 0);
}

TEST_F(QuarterlyContent, SetsTheOutlineAndExpandsTheParentsOfTheSelection) {
  const SHORT levels[] = {0, 1, 2, 2, 1, 2, 0};
  for (LONG row = 0; row < 7; ++row) EXPECT_EQ(Grid().GetGridRowOutlineLevel(row), levels[row]) << row;
  EXPECT_EQ(Grid().GetGridOutlineSetting(), 5);

  // AutoSelectRow1 names row 4 (grid row 5): the whole row is selected, and the row, the
  // Expenses parent above it and the level-0 row above that are expanded; Revenue stays
  // collapsed, so its children stay hidden.
  EXPECT_EQ(GridSelection(Grid()), (Selection{5, 1, 5, 5}));
  for (LONG row : {0, 4, 5}) EXPECT_EQ(Grid().GetGridRowOutlineState(row), 0) << row;
  EXPECT_EQ(Grid().GetGridRowOutlineState(1), 2);
  EXPECT_TRUE(Grid().GetGridRowHidden(2));
  EXPECT_TRUE(Grid().GetGridRowHidden(3));
  EXPECT_FALSE(Grid().GetGridRowHidden(5));
}

TEST_F(QuarterlyContent, EndsWithRedrawOnTheBusyFlagClearAndTheTimeTaken) {
  EXPECT_EQ(Grid().GetGridRedraw(), 1);
  EXPECT_EQ(control_.Object().IsBusy(), 0);
  EXPECT_GE(control_.Object().GetExecutionTime(), 0);
  EXPECT_EQ(Grid().GetGridEditMode(), 2);
}

TEST_F(QuarterlyContent, AnEmptyTextFailsAndLeavesRedrawOff) {
  const LONG time = control_.Object().GetExecutionTime();
  EXPECT_EQ(Hr{control_.Load(u"")}, Hr{E_FAIL});
  EXPECT_EQ(Hr{control_->SetContent(nullptr)}, Hr{E_FAIL});
  BSTR none = nullptr;
  EXPECT_EQ(Hr{control_->SetContent(&none)}, Hr{E_FAIL});
  EXPECT_EQ(Grid().GetGridRedraw(), 0);
  EXPECT_EQ(control_.Object().IsBusy(), 0);
  EXPECT_EQ(control_.Object().GetExecutionTime(), time);
  EXPECT_EQ(CellText(Grid(), 2, 3), u"Agreed");
  EXPECT_EQ(control_.Object().GetNumRows(), 6);

  ASSERT_EQ(Hr{control_.Load(ContentFile("quarterly.xml"))}, Hr{S_OK});
  EXPECT_EQ(Grid().GetGridRedraw(), 1);
}

TEST(ContentFile, LoadsByItsNameAsWellAsByItsText) {
  ActivatedControl control;
  ASSERT_TRUE(control.Grid());
  const std::string path = ContentPath("quarterly.xml");
  ASSERT_EQ(Hr{control.Load(std::u16string(path.begin(), path.end()))}, Hr{S_OK});
  EXPECT_EQ(CellText(*control.Grid(), 2, 3), u"Agreed");
  EXPECT_EQ(control.Object().GetNumColumns(), 5);
}

}  // namespace
