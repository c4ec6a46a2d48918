// Hiding rows and columns without values: the three notions of a value, the outline's subtrees,
// what reaches the grid and the CSV export, and the flags the methods leave.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/row.h"
#include "platform/crt/ansi_code_page.h"
#include "support/file_bytes.h"
#include "support/loaded_control.h"
#include "support/temporary_folder.h"

namespace {

// One outlined workpaper. Grid row = model row + 1; grid columns 1 Numeric, 2 Calc, 3 Text,
// 4 CheckBox, 5 Numeric that only row 13 fills.
//
//   row  level  flags  cells                       shown text
//   0    0      SP     -
//   1    1             text "0"                    "0"
//   2    1             text " 0 "                  " 0 "
//   3    1      SP     -
//   4    2             number 0                    "0 "
//   5    2             calc 0                      "0 "
//   6    3             calc 4 (r5's child)         "4 "
//   7    1      S      - (a subtotal)
//   8    0             check box unticked
//   9    0             check box ticked
//   10   0      SP     -
//   11   1             text of blanks              "   "
//   12   0      SP     -
//   13   1             number 5 in column 5 only   "5 "
//   14   2             -
constexpr std::u16string_view kOutline =
    uR"(<G NC="5" NR="15" SZ="0">
  <O/>
  <Cols>
    <C N="0" D="Numeric" DE="0"><L>Number</L></C>
    <C N="1" D="Calc" DE="0"><L>Calc</L></C>
    <C N="2" D="Text"><L>Text</L></C>
    <C N="3" D="CheckBox"><L>Check</L></C>
    <C N="4" D="Numeric" DE="0"><L>Far</L></C>
  </Cols>
  <Rows>
    <R N="0" L="0" SP="1"><L>r0</L></R>
    <R N="1" L="1"><L>r1</L></R>
    <R N="2" L="1"><L>r2</L></R>
    <R N="3" L="1" SP="1"><L>r3</L></R>
    <R N="4" L="2"><L>r4</L></R>
    <R N="5" L="2"><L>r5</L></R>
    <R N="6" L="3"><L>r6</L></R>
    <R N="7" L="1" S="1"><L>r7</L></R>
    <R N="8" L="0"><L>r8</L></R>
    <R N="9" L="0"><L>r9</L></R>
    <R N="10" L="0" SP="1"><L>r10</L></R>
    <R N="11" L="1"><L>r11</L></R>
    <R N="12" L="0" SP="1"><L>r12</L></R>
    <R N="13" L="1"><L>r13</L></R>
    <R N="14" L="2"><L>r14</L></R>
  </Rows>
  <Cells>
    <CL R="1" C="2" V="0"/>
    <CL R="2" C="2" V=" 0 "/>
    <CL R="4" C="0" V="0"/>
    <CL R="5" C="1" V="0"/>
    <CL R="6" C="1" V="4"/>
    <CL R="8" C="3" V="0"/>
    <CL R="9" C="3" V="1"/>
    <CL R="11" C="2" V="   "/>
    <CL R="13" C="4" V="5"/>
  </Cells>
</G>)";

class HidingTest : public testing::Test {
 protected:
  // The grid rows (or columns) from 1 up whose hidden state is set, as "2 3 5".
  std::string HiddenGridRows() const {
    std::string hidden;
    for (LONG r = 1; r < control_.Grid()->GetGridRowCount(); ++r)
      if (control_.Grid()->GetGridRowHidden(r)) hidden += (hidden.empty() ? "" : " ") + std::to_string(r);
    return hidden;
  }
  std::string HiddenGridColumns() const {
    std::string hidden;
    for (LONG c = 0; c < control_.Grid()->GetGridColumnCount(); ++c)
      if (control_.Grid()->GetGridColumnHidden(c)) hidden += (hidden.empty() ? "" : " ") + std::to_string(c);
    return hidden;
  }
  // The model rows whose visible flag is clear.
  std::string InvisibleRows() const {
    std::string invisible;
    for (LONG n = 0; n < 15; ++n)
      if (!control_.Object().RowByNumber(n)->IsVisible())
        invisible += (invisible.empty() ? "" : " ") + std::to_string(n);
    return invisible;
  }
  // The labels of the rows a CSV export writes, the header row's empty label first.
  std::string ExportedRows() const {
    const std::filesystem::path file = folder_.Path() / "export.csv";
    bstr_t name(FromAnsi(file.string()));
    EXPECT_EQ(control_->ExportToCSV(name.raw(), VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE, 0, 0, VARIANT_FALSE), S_OK);
    std::istringstream lines(FileBytes(file));
    std::string exported;
    for (std::string line; std::getline(lines, line);) exported += line.substr(0, line.find(',')) + " ";
    return exported;
  }
  LONG HideEmpty() const {
    LONG value = -1;
    control_->get_HideEmpty(&value);
    return value;
  }

  LoadedControl control_{kOutline};
  TemporaryFolder folder_{"hiding"};
};

using OutlineMethod = HRESULT (ITabvine::*)(LONG state, LONG startcol, LONG EndCol);

struct OutlineCase {
  const char* name;
  OutlineMethod method;
  LONG state, startcol, endcol;
  const char* invisible;  // model rows
  bool exportsAllRows;
};

constexpr OutlineMethod kDisplayed = &ITabvine::HideRowsWithoutValues;
constexpr OutlineMethod kNonZero = &ITabvine::HideRowsWithoutValues2;
constexpr OutlineMethod kNoSubtotals = &ITabvine::HideRowsWithoutValues3;

// Every case starts after HideRowsWithoutValues2 (1, 1, 4), which clears the export-all-rows
// flag, so that a method leaving the flag alone shows it.
const OutlineCase kOutlineCases[] = {
    // A shown "0", a check box ticked or not, calc 0 and the subtotal row all count; r12's
    // subtree holds nothing in columns 1 to 4.
    {"DisplayedValues", kDisplayed, 1, 1, 4, "12 13 14", false},
    {"DisplayedValuesWithoutSubtotals", kNoSubtotals, 1, 1, 4, "7 12 13 14", false},
    // "0", " 0 ", number 0 and calc 0 count for nothing, nor do check boxes; "   " does.
    // r5 (calc 0) stays for its child r6.
    {"NonZeroValues", kNonZero, 1, 1, 4, "1 2 4 7 8 9 12 13 14", false},
    // An end column far beyond the grid takes in column 5, where r13 has its value.
    {"DisplayedValuesToTheLastColumn", kDisplayed, 1, 1, 1000, "14", false},
    {"NonZeroValuesToTheLastColumn", kNonZero, 1, 1, 1000, "1 2 4 7 8 9 14", false},
    // Column 0 holds the rows' labels, which are values like any text.
    {"NonZeroValuesWithTheLabels", kNonZero, 1, 0, 4, "", false},
    // A range that holds no column of the grid finds no values, the subtotal's included.
    {"DisplayedValuesOfNoColumn", kDisplayed, 1, 6, 9, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14", false},
    {"ColumnsTheWrongWayRound", kNonZero, 1, 4, 1, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14", false},
    // State 0 shows every row again; only HideRowsWithoutValues sets the export-all-rows flag.
    {"DisplayedValuesShownAgain", kDisplayed, 0, 1, 4, "", true},
    {"NonZeroValuesShownAgain", kNonZero, 0, 1, 4, "", false},
    {"NoSubtotalsShownAgain", kNoSubtotals, 0, 1, 4, "", false},
};

class OutlineHiding : public HidingTest, public testing::WithParamInterface<OutlineCase> {};

// Sets the visible flags and collapses the outline.
TEST_P(OutlineHiding, SetsTheFlags) {
  const OutlineCase& test = GetParam();
  ASSERT_EQ(control_->HideRowsWithoutValues2(1, 1, 4), S_OK);
  const std::string collapsed = HiddenGridRows();
  EXPECT_EQ((control_.Interface()->*test.method)(test.state, test.startcol, test.endcol), S_OK);
  EXPECT_EQ(InvisibleRows(), test.invisible);
  // The grid itself shows the outline collapsed to level 0: no flag is brought into it here.
  EXPECT_EQ(HiddenGridRows(), collapsed);
  EXPECT_EQ(HideEmpty(), 0);

  std::string exported = " ";  // the header row
  for (LONG n = 0; n < 15; ++n) {
    const std::string number = std::to_string(n);
    const bool invisible = (" " + std::string(test.invisible) + " ").find(" " + number + " ") != std::string::npos;
    if (n != 7 && (test.exportsAllRows || !invisible)) exported += "r" + number + " ";  // r7 is a subtotal
  }
  EXPECT_EQ(ExportedRows(), exported);
}

void PrintTo(const OutlineCase& test, std::ostream* out) { *out << test.name; }

INSTANTIATE_TEST_SUITE_P(Cases, OutlineHiding, testing::ValuesIn(kOutlineCases),
                         [](const testing::TestParamInfo<OutlineCase>& test) { return std::string(test.param.name); });

TEST_F(HidingTest, ExpandingTheOutlineHidesTheRowsWithoutValues) {
  ASSERT_EQ(control_->HideRowsWithoutValues2(1, 1, 4), S_OK);
  ASSERT_EQ(HiddenGridRows(), "2 3 4 5 6 7 8 12 14 15");
  // The collapse handler hides the rows whose flag is clear: of r0's children only r3 shows,
  // and the level-0 rows r8, r9 and r12 go too.
  ASSERT_TRUE(control_.User().ClickOutlineNode(1));
  EXPECT_EQ(HiddenGridRows(), "2 3 5 6 7 8 9 10 12 13 14 15");
}

TEST_F(HidingTest, StateZeroShowsTheLevelZeroRowsThatWereHidden) {
  control_.Grid()->GridOutline(9);  // everything expanded
  ASSERT_EQ(control_->HideEmptyRowsAndCols(1), S_OK);
  ASSERT_EQ(HiddenGridRows(), "1 2 3 4 6 8 9 10 11 12 13 15");
  EXPECT_EQ(control_->HideRowsWithoutValues(0, 1, 4), S_OK);
  // Level-0 rows shown again, deeper ones collapsed away by the outline.
  EXPECT_EQ(HiddenGridRows(), "2 3 4 5 6 7 8 12 14 15");
}

TEST_F(HidingTest, EmptyRowsAndColumnsByStoredNumbersAndCalcValues) {
  control_.Grid()->GridOutline(9);
  ASSERT_EQ(HiddenGridRows(), "");
  EXPECT_EQ(control_->HideEmptyRowsAndCols(1), S_OK);
  EXPECT_EQ(HideEmpty(), 1);
  // Kept: r4 (number 0), r6 (calc 4), r13 (number 5); calc 0, texts and check boxes are empty.
  EXPECT_EQ(HiddenGridRows(), "1 2 3 4 6 8 9 10 11 12 13 15");
  // Each column on its own: 1, 2 and 5 hold values; the header column is never touched.
  EXPECT_EQ(HiddenGridColumns(), "3 4");

  EXPECT_EQ(control_->HideEmptyRowsAndCols(0), S_OK);
  EXPECT_EQ(HideEmpty(), 0);
  EXPECT_EQ(HiddenGridRows(), "");
  EXPECT_EQ(HiddenGridColumns(), "");
}

TEST_F(HidingTest, AHiddenRowKeepsItsStateAndItsValuesCountForNoColumn) {
  // After the load the outline is collapsed: r4, r6 and r13 are hidden by it.
  ASSERT_EQ(HiddenGridRows(), "2 3 4 5 6 7 8 12 14 15");
  EXPECT_EQ(control_->HideEmptyRowsAndCols(5), S_OK);
  EXPECT_EQ(HideEmpty(), 5);
  EXPECT_EQ(HiddenGridRows(), "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15");
  EXPECT_EQ(HiddenGridColumns(), "1 2 3 4 5");
  EXPECT_FALSE(control_.Grid()->GetGridRowHidden(0));
}

TEST_F(HidingTest, RowsBeyondTheModelArePassedOver) {
  ASSERT_EQ(control_->put_NumRows(30), S_OK);
  EXPECT_EQ(control_->HideRowsWithoutValues(1, 1, 4), S_OK);
  EXPECT_EQ(control_->HideRowsWithoutValues2(1, 1, 4), S_OK);
  EXPECT_EQ(InvisibleRows(), "1 2 4 7 8 9 12 13 14");
  EXPECT_EQ(control_->HideRowsWithoutValues3(0, 1, 4), S_OK);
  EXPECT_EQ(InvisibleRows(), "");
}

}  // namespace
