// Cut, copy, paste, auto-fill and clearing overrides as the host calls them: the clipboard's
// text, the cells and the grid afterwards, and what the host hears.
#include <gtest/gtest.h>

#include <climits>
#include <ostream>
#include <string>
#include <vector>

#include "clipboard_workpaper.h"

namespace {

using Events = std::vector<std::string>;

std::string CaseName(const char* name) { return name; }

// ---------------------------------------------------------------------------------------------
// Copy

struct CopyCase {
  const char* name;
  LONG row1, col1, row2, col2;
  LONG hiddenCol;  // 0: none
  const char* text;
};

void PrintTo(const CopyCase& c, std::ostream* out) { *out << c.name; }

const CopyCase kCopies[] = {
    // Missing cells add nothing, not even their TAB: the fields after one move left, and a
    // missing last cell leaves the TAB before it. Check boxes travel as their check values.
    {"WholeDataArea", 1, 1, 3, 4, 0, "10.00 \t5.00 \thello\t1\r\n20.00 \tlocked\t\r\n8.00 \tthere\t0"},
    {"OneCell", 1, 3, 1, 3, 0, "hello"},
    {"HiddenColumnAddsNothing", 1, 1, 1, 3, kCalcCol, "10.00 \thello"},
    {"ReversedRowsGiveTheEmptyText", 2, 1, 1, 1, 0, ""},
    {"NoStoredCellGivesLineEndsOnly", 2, 2, 3, 2, 0, "\r\n8.00 "},
};

class CopyTest : public ClipboardTest, public testing::WithParamInterface<CopyCase> {};

// Puts the block's text on the clipboard.
TEST_P(CopyTest, PutsTheBlocksText) {
  const CopyCase& copy = GetParam();
  PutClipboardText("before");
  if (copy.hiddenCol) HideColumn(copy.hiddenCol);
  EXPECT_EQ(Hr(control_->CopyCell(copy.row1, copy.col1, copy.row2, copy.col2)), Hr(S_OK));
  EXPECT_EQ(ClipboardText(), copy.text);
  // The empty text leaves the clipboard empty, not holding an empty text.
  EXPECT_EQ(IsClipboardFormatAvailable(CF_TEXT) != FALSE, *copy.text != '\0');
  EXPECT_TRUE(recorder_.Events().empty());
}

INSTANTIATE_TEST_SUITE_P(Blocks, CopyTest, testing::ValuesIn(kCopies),
                         [](const auto& test) { return CaseName(test.param.name); });

TEST_F(ClipboardTest, CopyOfAFarCornerIsTheCopyUpToTheStoresExtent) {
  // Three rows and five columns are stored in 13 x 15 slots.
  ASSERT_EQ(Hr(control_->CopyCell(1, 1, 12, 14)), Hr(S_OK));
  const std::string clamped = ClipboardText();
  ASSERT_EQ(Hr(control_->CopyCell(1, 1, INT_MAX, INT_MAX)), Hr(S_OK));
  EXPECT_EQ(ClipboardText(), clamped);
  EXPECT_TRUE(clamped.starts_with("10.00 \t5.00 \thello\t1\t01/31/2027\t\r\n"));
}

TEST_F(ClipboardTest, NegativeFirstCornerIsTheCurrentCell) {
  control_.User().SelectCell(3, kCalcCol);
  recorder_.Clear();
  ASSERT_EQ(Hr(control_->CopyCell(-1, -5, 3, kTextCol)), Hr(S_OK));
  EXPECT_EQ(ClipboardText(), "8.00 \tthere");
}

// A cut whose copy did not reach the clipboard clears nothing and tells nothing.
TEST_F(ClipboardTest, AClipboardThatCannotBeOpenedIsLeftAlone) {
  PutClipboardText("kept");
  SetClipboardOpenFailure(true);
  EXPECT_EQ(Hr(control_->CopyCell(1, 1, 1, 1)), Hr(S_OK));
  EXPECT_EQ(Hr(control_->CutCell(1, 1, 1, 1)), Hr(E_FAIL));
  EXPECT_TRUE(recorder_.Events().empty());
  // Paste reads the empty text, which clears the cell.
  EXPECT_EQ(Hr(control_->PasteCell(1, kTextCol)), Hr(S_OK));
  SetClipboardOpenFailure(false);
  EXPECT_EQ(ClipboardText(), "kept");
  ExpectCells({{1, kNumericCol, "number 10", "10.00 "}, {1, kTextCol, "text \"\" dirty", ""}});
}

// ---------------------------------------------------------------------------------------------
// Cut

struct CutCase {
  const char* name;
  LONG row1, col1, row2, col2;
  LONG hiddenCol;
  const char* text;
  std::vector<CellAfter> cells;
  Events events;
};

void PrintTo(const CutCase& c, std::ostream* out) { *out << c.name; }

const CutCase kCuts[] = {
    {"ClearsEachKindAndNamesTheBlocksLastCell",
     1,
     1,
     1,
     4,
     0,
     "10.00 \t5.00 \thello\t1",
     // A Calc cell cleared shows a zero override; a cleared check box is unticked.
     {{1, kNumericCol, "dirty", ""},
      {1, kCalcCol, "number 0 calc 5 dirty", "0.00 "},
      {1, kTextCol, "text \"\" dirty", ""},
      {1, kCheckCol, "check \"0\" dirty", " [check 2]"}},
     {"OnAfterEdit(0, 3, \"\", \"\")"}},
    // The event names the block's corner even where no cell is stored.
    {"CornerWithoutACell",
     1,
     1,
     2,
     2,
     0,
     "10.00 \t5.00 \r\n20.00 \t",
     {{2, kNumericCol, "dirty", ""}},
     {"OnAfterEdit(1, 1, \"20.00 \", \"\")"}},
    {"ReadOnlyCellsAreCopiedButKept", 2, 3, 2, 3, 0, "locked", {{2, kTextCol, "text \"locked\"", "locked"}}, {}},
    {"HiddenColumnIsNeitherCopiedNorCleared",
     1,
     1,
     1,
     2,
     kNumericCol,
     "5.00 ",
     {{1, kNumericCol, "number 10", "10.00 "}, {1, kCalcCol, "number 0 calc 5 dirty", "0.00 "}},
     {"OnAfterEdit(0, 1, \"5.00 \", \"\")"}},
};

class CutTest : public ClipboardTest, public testing::WithParamInterface<CutCase> {};

// Copies the block, then clears its writable shown cells.
TEST_P(CutTest, Clears) {
  const CutCase& cut = GetParam();
  if (cut.hiddenCol) HideColumn(cut.hiddenCol);
  EXPECT_EQ(Hr(control_->CutCell(cut.row1, cut.col1, cut.row2, cut.col2)), Hr(S_OK));
  EXPECT_EQ(ClipboardText(), cut.text);
  ExpectCells(cut.cells);
  EXPECT_EQ(recorder_.Events(), cut.events);
}

INSTANTIATE_TEST_SUITE_P(Blocks, CutTest, testing::ValuesIn(kCuts),
                         [](const auto& test) { return CaseName(test.param.name); });

// ---------------------------------------------------------------------------------------------
// Paste

struct PasteCase {
  const char* name;
  const char* text;  // null: nothing on the clipboard
  LONG row, col;
  LONG hiddenCol;
  std::vector<CellAfter> cells;
  Events events;
};

void PrintTo(const PasteCase& c, std::ostream* out) { *out << c.name; }

const PasteCase kPastes[] = {
    // A Calc cell that receives a number holds it over its calculated value; one without any
    // value is inserted and takes it. Numbers are not rounded to the cell's decimals.
    {"BlockOverNumbersAndCalcCells",
     "1\t2.345\r\n3\t4",
     1,
     1,
     0,
     {{1, kNumericCol, "number 1 dirty", "1.00 "},
      {1, kCalcCol, "number 2.345 calc 5 dirty", "2.345 "},
      {2, kNumericCol, "number 3 dirty", "3.00 "},
      {2, kCalcCol, "number 4 dirty", "4.00 "}},
     {"OnAfterEdit(1, 1, \"\", \"4\")"}},
    {"ShownNumbersReadBack",
     "1,234.50 \t(7.25)",
     1,
     1,
     0,
     {{1, kNumericCol, "number 1234.5 dirty", "1,234.50 "}, {1, kCalcCol, "number -7.25 calc 5 dirty", "(7.25)"}},
     {"OnAfterEdit(0, 1, \"5.00 \", \"(7.25)\")"}},
    {"TrailingTabClearsTheNextCell",
     "7\t",
     1,
     1,
     0,
     {{1, kNumericCol, "number 7 dirty", "7.00 "}, {1, kCalcCol, "number 0 calc 5 dirty", "0.00 "}},
     {"OnAfterEdit(0, 1, \"5.00 \", \"\")"}},
    {"TrailingLineEndClearsTheCellBelowTheFirst",
     "7\r\n",
     1,
     1,
     0,
     {{1, kNumericCol, "number 7 dirty", "7.00 "}, {2, kNumericCol, "dirty", ""}},
     {"OnAfterEdit(1, 0, \"20.00 \", \"\")"}},
    {"CarriageReturnAloneEndsTheRow",
     "7\r8",
     1,
     1,
     0,
     {{1, kNumericCol, "number 7 dirty", "7.00 "}, {2, kNumericCol, "number 8 dirty", "8.00 "}},
     {"OnAfterEdit(1, 0, \"20.00 \", \"8\")"}},
    {"EmptyClipboardClearsOneCell",
     nullptr,
     1,
     3,
     0,
     {{1, kTextCol, "text \"\" dirty", ""}, {1, kCheckCol, "check \"1\"", " [check 1]"}},
     {"OnAfterEdit(0, 2, \"hello\", \"\")"}},
    {"HiddenColumnTakesNoField",
     "8\t9",
     1,
     1,
     kCalcCol,
     {{1, kNumericCol, "number 8 dirty", "8.00 "},
      {1, kCalcCol, "calc 5", "5.00 "},
      {1, kTextCol, "text \"9\" dirty", "9"}},
     {"OnAfterEdit(0, 2, \"hello\", \"9\")"}},
    // The field after a read-only cell goes to the next column. A check box that receives a
    // text other than "0", "1" or "" holds "" and becomes read-only.
    {"ReadOnlyCellDropsItsField",
     "a\tb",
     2,
     3,
     0,
     {{2, kTextCol, "text \"locked\"", "locked"}, {2, kCheckCol, "check \"\" dirty", ""}},
     {"OnAfterEdit(1, 3, \"\", \"b\")"}},
    {"CheckBoxesTakeTheirValues",
     "0\t\r\n1",
     1,
     4,
     0,
     {{1, kCheckCol, "check \"0\" dirty", " [check 2]"}, {2, kCheckCol, "check \"1\" dirty", " [check 1]"}},
     {"OnAfterEdit(1, 3, \"\", \"1\")"}},
    {"RejectedFieldsAreDropped",
     "abc\t\thello\t\t12/31/1752",
     1,
     1,
     0,
     {{1, kNumericCol, "number 10", "10.00 "},
      {1, kCalcCol, "number 0 calc 5 dirty", "0.00 "},
      {1, kDateCol, "date \"01/31/2027\"", "01/31/2027"}},
     {"OnAfterEdit(0, 4, \"01/31/2027\", \"12/31/1752\")"}},
    {"OnlyRejectedFieldsChangeNothing", "abc", 1, 1, 0, {{1, kNumericCol, "number 10", "10.00 "}}, {}},
    // Beyond the last column or row the paste stops: the cells set before keep their values
    // and are shown, but the host hears nothing.
    {"BeyondTheLastColumn",
     "0\t01/01/2030\t5",
     1,
     4,
     0,
     {{1, kCheckCol, "check \"0\" dirty", " [check 2]"}, {1, kDateCol, "date \"01/01/2030\" dirty", "01/01/2030"}},
     {}},
    {"BeyondTheLastRow",
     "1\r\n2\r\n3",
     2,
     1,
     0,
     {{2, kNumericCol, "number 1 dirty", "1.00 "}, {3, kNumericCol, "number 2 dirty", "2.00 "}},
     {}},
    {"TrailingLineEndOnTheLastRow", "1\r\n", 3, 2, 0, {{3, kCalcCol, "number 1 calc 8 dirty", "1.00 "}}, {}},
};

class PasteTest : public ClipboardTest, public testing::WithParamInterface<PasteCase> {};

// Puts each field of the clipboard's text into its cell.
TEST_P(PasteTest, Puts) {
  const PasteCase& paste = GetParam();
  if (paste.text) PutClipboardText(paste.text);
  if (paste.hiddenCol) HideColumn(paste.hiddenCol);
  EXPECT_EQ(Hr(control_->PasteCell(paste.row, paste.col)), Hr(S_OK));
  ExpectCells(paste.cells);
  EXPECT_EQ(recorder_.Events(), paste.events);
}

INSTANTIATE_TEST_SUITE_P(Texts, PasteTest, testing::ValuesIn(kPastes),
                         [](const auto& test) { return CaseName(test.param.name); });

TEST_F(ClipboardTest, CopyAndPasteCarryABlockElsewhere) {
  ASSERT_EQ(Hr(control_->CopyCell(1, kNumericCol, 1, kCheckCol)), Hr(S_OK));
  ASSERT_EQ(Hr(control_->PasteCell(3, kNumericCol)), Hr(S_OK));
  ExpectCells({{3, kNumericCol, "number 10 dirty", "10.00 "},
               {3, kCalcCol, "number 5 calc 8 dirty", "5.00 "},
               {3, kTextCol, "text \"hello\" dirty", "hello"},
               {3, kCheckCol, "check \"1\" dirty", " [check 1]"}});
  EXPECT_EQ(recorder_.Events(), Events{"OnAfterEdit(2, 3, \"\", \"1\")"});
}

// A grid made larger by the host than the loaded model: the store holds 13 rows.
TEST_F(ClipboardTest, PasteStopsWithAFailureWhereTheModelEnds) {
  ASSERT_EQ(Hr(control_->put_NumRows(20)), Hr(S_OK));
  PutClipboardText("1\r\n2");
  EXPECT_EQ(Hr(control_->PasteCell(12, kNumericCol)), Hr(E_FAIL));
  EXPECT_EQ(control_.Stored(12, kNumericCol), "number 1 dirty");  // kept, not shown
  EXPECT_EQ(control_.Text(12, kNumericCol), "");
  EXPECT_TRUE(recorder_.Events().empty());
}

TEST_F(ClipboardTest, ReadOnlyDoesNotRefuseTheHost) {
  ASSERT_EQ(Hr(control_->put_ReadOnly(1)), Hr(S_OK));
  EXPECT_EQ(Hr(control_->CutCell(1, kNumericCol, 1, kNumericCol)), Hr(S_OK));
  EXPECT_EQ(control_.Stored(1, kNumericCol), "dirty");
  EXPECT_EQ(Hr(control_->PasteCell(1, kTextCol)), Hr(S_OK));
  EXPECT_EQ(Hr(control_.Object().AutoFillRow(1, kTextCol)), Hr(S_OK));
  ExpectCells({{1, kNumericCol, "number 10 dirty", "10.00 "}, {1, kTextCol, "text \"10.00 \" dirty", "10.00 "}});
}

// A failed grid call while one field is stored drops that field; anywhere else it ends the
// operation with E_FAIL, keeping what was set and telling nothing.
TEST_F(ClipboardTest, FailedGridCallsDropAFieldOrEndTheOperation) {
  PutClipboardText("1\t2");
  control_.Grid()->FailCall("GetGridCellText", E_FAIL, 1);
  EXPECT_EQ(Hr(control_->PasteCell(1, kNumericCol)), Hr(S_OK));
  ExpectCells({{1, kNumericCol, "number 10", "10.00 "}, {1, kCalcCol, "number 2 calc 5 dirty", "2.00 "}});
  EXPECT_EQ(recorder_.Events(), Events{"OnAfterEdit(0, 1, \"5.00 \", \"2\")"});
  recorder_.Clear();

  PutClipboardText("3\t4");
  control_.Grid()->FailCall("GetGridColumnHidden", E_POINTER, 2);
  EXPECT_EQ(Hr(control_->PasteCell(1, kNumericCol)), Hr(E_FAIL));
  EXPECT_EQ(control_.Stored(1, kNumericCol), "number 3 dirty");
  EXPECT_EQ(control_.Stored(1, kCalcCol), "number 2 calc 5 dirty");

  // A cut whose copy failed clears nothing.
  control_.Grid()->FailCall("GetGridCellText", E_FAIL, 1);
  EXPECT_EQ(Hr(control_->CutCell(1, kTextCol, 1, kTextCol)), Hr(E_FAIL));
  EXPECT_EQ(control_.Stored(1, kTextCol), "text \"hello\"");
  EXPECT_TRUE(recorder_.Events().empty());
}

// ---------------------------------------------------------------------------------------------
// Data that another program left on the clipboard

TEST_F(ClipboardTest, ForeignDataIsReadNoFurtherThanItsBlockAndZero) {
  PutForeignData(CF_TEXT, "abcd", 4);  // no terminating zero
  EXPECT_EQ(ClipboardText(), "abcd");
  PutForeignData(CF_TEXT, "ab\0cd", 5);
  EXPECT_EQ(ClipboardText(), "ab");

  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, nullptr);  // promised, never rendered
  CloseClipboard();
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(ClipboardText(), "");
}

TEST_F(ClipboardTest, UnicodeOnlyTextIsPastedThroughTheCodePage) {
  const std::u16string wide = u"Gr\u00FC\u00DFe \u20AC\u0101";
  PutForeignData(CF_UNICODETEXT, wide.c_str(), (wide.size() + 1) * sizeof(char16_t));
  ASSERT_EQ(Hr(control_->PasteCell(1, kTextCol)), Hr(S_OK));
  EXPECT_EQ(control_.CellAt(1, kTextCol)->GetText().str(), u"Gr\u00FC\u00DFe \u20AC?");
}

// ---------------------------------------------------------------------------------------------
// Auto-fill

struct AutoFillCase {
  const char* name;
  LONG row, col;
  std::vector<CellAfter> cells;
  Events events;
};

void PrintTo(const AutoFillCase& c, std::ostream* out) { *out << c.name; }

const AutoFillCase kAutoFills[] = {
    // Every data column is filled, the source's own included; a cell whose type rejects the
    // value is skipped, and the event names the row's last data column.
    {"TextSkipsTheCellsThatRejectIt",
     1,
     kTextCol,
     {{1, kNumericCol, "number 10", "10.00 "},
      {1, kCalcCol, "calc 5", "5.00 "},
      {1, kTextCol, "text \"hello\" dirty", "hello"},
      {1, kCheckCol, "check \"\" dirty", ""},
      {1, kDateCol, "date \"01/31/2027\"", "01/31/2027"}},
     {"OnAfterEdit(0, 4, \"01/31/2027\", \"hello\")"}},
    {"ShownNumberOverridesTheCalcCell",
     1,
     kNumericCol,
     {{1, kNumericCol, "number 10 dirty", "10.00 "},
      {1, kCalcCol, "number 10 calc 5 dirty", "10.00 "},
      {1, kTextCol, "text \"10.00 \" dirty", "10.00 "}},
     {"OnAfterEdit(0, 4, \"01/31/2027\", \"10.00 \")"}},
    {"CheckBoxPassesItsCheckValue",
     3,
     kCheckCol,
     {{3, kNumericCol, "number 0 dirty", "0.00 "},
      {3, kCalcCol, "number 0 calc 8 dirty", "0.00 "},
      {3, kTextCol, "text \"0\" dirty", "0"},
      {3, kCheckCol, "check \"0\" dirty", " [check 2]"},
      {3, kDateCol, "nothing", ""}},
     {"OnAfterEdit(2, 4, \"\", \"0\")"}},
    {"ReadOnlyCellsAreSkipped",
     2,
     kNumericCol,
     {{2, kNumericCol, "number 20 dirty", "20.00 "},
      {2, kCalcCol, "number 20 dirty", "20.00 "},
      {2, kTextCol, "text \"locked\"", "locked"}},
     {"OnAfterEdit(1, 4, \"\", \"20.00 \")"}},
    {"NoSourceCellDoesNothing", 2, kCalcCol, {{2, kCalcCol, "no cell", ""}}, {}},
};

class AutoFillTest : public ClipboardTest, public testing::WithParamInterface<AutoFillCase> {};

// Fills the row with the source cell's value.
TEST_P(AutoFillTest, FillsTheRow) {
  const AutoFillCase& fill = GetParam();
  EXPECT_EQ(Hr(control_.Object().AutoFillRow(fill.row, fill.col)), Hr(S_OK));
  ExpectCells(fill.cells);
  EXPECT_EQ(recorder_.Events(), fill.events);
}

INSTANTIATE_TEST_SUITE_P(Rows, AutoFillTest, testing::ValuesIn(kAutoFills),
                         [](const auto& test) { return CaseName(test.param.name); });

// ---------------------------------------------------------------------------------------------
// Clearing overrides

TEST_F(ClipboardTest, ClearOverrideTakesPastedNumbersBackWithinItsRange) {
  PutClipboardText("2");
  ASSERT_EQ(Hr(control_->PasteCell(1, kCalcCol)), Hr(S_OK));
  ASSERT_EQ(Hr(control_->PasteCell(3, kCalcCol)), Hr(S_OK));
  LONG has = 0;
  ASSERT_EQ(Hr(control_->get_HasOverride(1, kCalcCol, &has)), Hr(S_OK));
  EXPECT_NE(has, 0);
  recorder_.Clear();

  EXPECT_EQ(Hr(control_->ClearOverride(3, kCalcCol, 3, kCalcCol)), Hr(S_OK));
  ExpectCells({{1, kCalcCol, "number 2 calc 5 dirty", "2.00 "}, {3, kCalcCol, "calc 8 dirty", "8.00 "}});
  EXPECT_EQ(Hr(control_->ClearOverride(-1, -1, -1, -1)), Hr(S_OK));
  ExpectCells({{1, kCalcCol, "calc 5 dirty", "5.00 "}, {1, kNumericCol, "number 10", "10.00 "}});
  EXPECT_TRUE(recorder_.Events().empty());
}

}  // namespace
