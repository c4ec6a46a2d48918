// Every way a load fails: the content, the result code, what goes to the debugger output, and
// what stays loaded. Each failure clears the busy flag, leaves redraw off and keeps the time of
// the last completed load.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "model/column.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/grid_readers.h"
#include "support/loading_workpaper.h"

namespace {

// What a load leaves: the model counts and the number of stored cells.
struct Loaded {
  // As reported by the model, so after a failure these can be what NC and NR asked for and not
  // what was entered: NC -5 leaves -5 here.
  LONG columns;
  LONG rows;
  int cells;
  friend bool operator==(const Loaded&, const Loaded&) = default;
  friend std::ostream& operator<<(std::ostream& out, const Loaded& l) {
    return out << "{" << l.columns << " columns, " << l.rows << " rows, " << l.cells << " cells}";
  }
};

Loaded LoadedOf(const Workpaper& workpaper) {
  int cells = 0;
  for ([[maybe_unused]] const Cell& cell : workpaper.Cells()) ++cells;
  return {workpaper.GetNumColumns(), workpaper.GetNumRows(), cells};
}

// One column and one row with one cell: what the failing load starts from.
constexpr std::u16string_view kPrevious =
    u"<G NC='1' NR='1'><O/><Cols><C N='0'/></Cols><Rows><R N='0'/></Rows><Cells><CL R='0' C='0' V='1'/></Cells></G>";
// Expected when the load fails before it gives up the old content, as with empty text.
constexpr Loaded kPreviousLoaded{1, 1, 1};
// Expected when the old content is gone but no count of the new G has been taken over: G without O
// reports no columns although its NC is 3.
constexpr Loaded kCleared{0, 0, 0};

// A content of NC 1 and NR 2 with the given parts after its O.
std::u16string Content(std::u16string_view parts) { return u"<G NC='1' NR='2'><O/>" + std::u16string(parts) + u"</G>"; }

constexpr std::u16string_view kColumn = u"<Cols><C N='0'/></Cols>";
constexpr std::u16string_view kRows = u"<Rows><R N='0'/><R N='1'/></Rows>";

// Only R 0 or 1 with C 0 names a place that exists here; a case steps outside that range, or
// leaves out or garbles an attribute, to make the load fail in its cells.
std::u16string WithCells(std::u16string_view cells) {
  return Content(std::u16string(kColumn) + std::u16string(kRows) + u"<Cells>" + std::u16string(cells) + u"</Cells>");
}

// The two outputs of a COM error: its description, then the system's text for its code.
std::vector<std::u16string> ComOutput(HRESULT code, std::u16string description = u"") {
  // A COM error with an empty description still gives two records, the first of them empty.
  return {std::move(description), SystemMessageText(code)};
}

// The output member lists all the records the load must write, in order, so an empty list demands
// silence. The loaded member is the state after the failing load, not after the one before it.
struct FailureCase {
  const char* what;
  std::u16string content;
  HRESULT result;
  std::vector<std::u16string> output;
  Loaded loaded;
};

// The loaded counts show how far each load got. Two C elements give 2 columns even though NC is 1.
// A cell whose place is wrong is not stored, whereas one with bad decimals, a bad value or a bad
// colour is stored first and counts: R 5 gives {1, 2, 0}, DE 'two' gives {1, 2, 1}. Cells read
// before the bad one stay.
std::vector<FailureCase> FailureCases() {
  // The grid refuses a column count only after the model has taken it, so the model is left with
  // -5, 20000, or INT_MAX for 99999999999, which is cut to the 32-bit maximum. Rows work the same
  // way: NR 2147483647 fits the model, but the grid needs a header row more and that sum does not
  // fit.
  const std::u16string gridCount = u"Invalid column count";
  return {
      {"empty text", u"", E_FAIL, {}, kPreviousLoaded},
      {"text that does not parse", u"<G", E_POINTER, ComOutput(E_POINTER), kCleared},
      {"content without G", u"<Content/>", E_POINTER, ComOutput(E_POINTER), kCleared},
      {"G without O", u"<G NC='3' NR='2'/>", E_POINTER, ComOutput(E_POINTER), kCleared},
      {"comment in O", u"<G NC='3' NR='2'><O><!-- none --></O></G>", E_NOINTERFACE, ComOutput(E_NOINTERFACE), kCleared},
      {"text in O", u"<G NC='3' NR='2'><O>none</O></G>", E_NOINTERFACE, ComOutput(E_NOINTERFACE), kCleared},
      {"no Cols", Content(kRows), E_FAIL, {u"Columns element not found."}, {1, 2, 0}},
      {"empty Cols", Content(u"<Cols/>" + std::u16string(kRows)), E_FAIL, {u"No Column elements found."}, {1, 2, 0}},
      {"column number twice",
       Content(u"<Cols><C N='0'/><C N='0'/></Cols>" + std::u16string(kRows)),
       E_FAIL,
       {u"Column number is not unique."},
       {2, 2, 0}},
      {"column without N",
       Content(u"<Cols><C N='0'/><C/></Cols>" + std::u16string(kRows)),
       E_FAIL,
       {u"Column number is not unique."},
       {2, 2, 0}},
      {"negative column number",
       Content(u"<Cols><C N='-1'/></Cols>" + std::u16string(kRows)),
       E_FAIL,
       {u"Column number is not unique."},
       {1, 2, 0}},
      {"column number past the table",
       Content(u"<Cols><C N='11'/></Cols>" + std::u16string(kRows)),
       E_FAIL,
       {u"Column number is not unique."},
       {1, 2, 0}},
      {"no Rows", Content(kColumn), E_FAIL, {u"Rows element not found."}, {1, 2, 0}},
      {"Rows without R",
       Content(std::u16string(kColumn) + u"<Rows><L>Corner</L></Rows>"),
       E_FAIL,
       {u"No Row elements found."},
       {1, 2, 0}},
      {"row number twice",
       Content(std::u16string(kColumn) + u"<Rows><R N='1'/><R N='1'/></Rows>"),
       E_FAIL,
       {u"Row number is not unique."},
       {1, 2, 0}},
      {"row number past the table",
       Content(std::u16string(kColumn) + u"<Rows><R N='0'/><R N='12'/></Rows>"),
       E_FAIL,
       {u"Row number is not unique."},
       {1, 2, 0}},
      {"cell row that is no number",
       WithCells(u"<CL R='0' C='0' V='1'/><CL R='x' C='0'/><CL R='1' C='0' V='2'/>"),
       DISP_E_TYPEMISMATCH,
       ComOutput(DISP_E_TYPEMISMATCH),
       {1, 2, 1}},
      {"cell without C", WithCells(u"<CL R='0'/>"), DISP_E_TYPEMISMATCH, ComOutput(DISP_E_TYPEMISMATCH), {1, 2, 0}},
      {"cell row without a Row",
       WithCells(u"<CL R='5' C='0'/>"),
       E_FAIL,
       {u"Bad cell row or column in CTabvineCtl::InsertCellByGXLoc"},
       {1, 2, 0}},
      {"negative cell row",
       WithCells(u"<CL R='-1' C='0'/>"),
       E_FAIL,
       {u"Bad cell row or column in CTabvineCtl::InsertCellByGXLoc"},
       {1, 2, 0}},
      {"cell column without a Column in a row read before",
       WithCells(u"<CL R='1' C='0' V='1'/><CL R='1' C='3'/>"),
       E_FAIL,
       {u"Bad cell row or column in CTabvineCtl::InsertCellByGXLoc"},
       {1, 2, 1}},
      {"cell row without a Row after a row read before",
       WithCells(u"<CL R='1' C='0' V='1'/><CL R='2' C='0'/>"),
       E_FAIL,
       {u"Bad cell row or column in CTabvineCtl::InsertCellByGXLoc"},
       {1, 2, 1}},
      // A column numbered past the model's columns stands in the grid that NC makes larger, but
      // beyond the store.
      {"cell column beyond the store",
       u"<G NC='20' NR='2'><O/><Cols><C N='10'/></Cols>" + std::u16string(kRows) +
           u"<Cells><CL R='1' C='10' V='1'/></Cells></G>",
       E_FAIL,
       {u"Bad cell row or column in CTabvineCtl::InsertCellByFlexLoc"},
       {1, 2, 0}},
      {"decimals that are no number",
       WithCells(u"<CL R='0' C='0' DE='two'/>"),
       DISP_E_TYPEMISMATCH,
       ComOutput(DISP_E_TYPEMISMATCH),
       {1, 2, 1}},
      {"numeric value that is no number",
       WithCells(u"<CL R='0' C='0' V='ten'/>"),
       DISP_E_TYPEMISMATCH,
       ComOutput(DISP_E_TYPEMISMATCH),
       {1, 2, 1}},
      {"format colour that is no number",
       WithCells(u"<CL R='0' C='0'><FI BC='red'/></CL>"),
       DISP_E_TYPEMISMATCH,
       ComOutput(DISP_E_TYPEMISMATCH),
       {1, 2, 1}},
      {"marker colour that is no number",
       WithCells(u"<CL R='0' C='0'><CD UL='red'/></CL>"),
       DISP_E_TYPEMISMATCH,
       ComOutput(DISP_E_TYPEMISMATCH),
       {1, 2, 1}},
      {"column default that is no number",
       Content(u"<Cols><C N='0' D='Numeric' DV='many'/></Cols>" + std::u16string(kRows)),
       DISP_E_TYPEMISMATCH,
       ComOutput(DISP_E_TYPEMISMATCH),
       {1, 2, 1}},
      {"negative NC", u"<G NC='-5' NR='2'><O/></G>", E_INVALIDARG, ComOutput(E_INVALIDARG, gridCount), {-5, 2, 0}},
      {"NC beyond 32 bits",
       u"<G NC='99999999999' NR='2'><O/></G>",
       E_INVALIDARG,
       ComOutput(E_INVALIDARG, gridCount),
       {INT_MAX, 2, 0}},
      {"NC beyond the grid",
       u"<G NC='20000' NR='2'><O/></G>",
       E_INVALIDARG,
       ComOutput(E_INVALIDARG, gridCount),
       {20000, 2, 0}},
      {"NR whose grid count passes 32 bits",
       u"<G NC='3' NR='2147483647'><O/></G>",
       E_INVALIDARG,
       ComOutput(E_INVALIDARG, u"Invalid row count"),
       {3, INT_MAX, 0}},
      // A count too small for the columns or rows fails with the grid's code for the cell it
      // cannot reach.
      {"NC too small",
       Content(u"<Cols><C N='0'/><C N='1'/></Cols>" + std::u16string(kRows)),
       DISP_E_BADINDEX,
       ComOutput(DISP_E_BADINDEX, u"Invalid column index"),
       {2, 2, 0}},
      {"NR too small",
       u"<G NC='1' NR='1'><O/>" + std::u16string(kColumn) + std::u16string(kRows) + u"</G>",
       DISP_E_BADINDEX,
       ComOutput(DISP_E_BADINDEX, u"Invalid row index"),
       {1, 2, 0}},
  };
}

TEST(LoadingFailure, EachFailureGivesCodeAndOutputAndKeepsWhatWasLoaded) {
  for (const FailureCase& c : FailureCases()) {
    SCOPED_TRACE(c.what);
    // Each case gets a new workpaper that already holds content, so that kept, replaced and
    // cleared state can be told apart and no case sees another's remains.
    LoadingWorkpaper workpaper;
    ASSERT_EQ(Hr{workpaper.Load(kPrevious)}, Hr{S_OK});
    const LONG time = workpaper.GetExecutionTime();
    // Created after the first load so that only the records of the failing load are compared.
    DebugOutputCapture output;
    const HRESULT hr = workpaper.Load(c.content);
    EXPECT_EQ(Hr{hr}, Hr{c.result});
    EXPECT_EQ(output.Records(), c.output);
    EXPECT_EQ(LoadedOf(workpaper), c.loaded);
    EXPECT_EQ(workpaper.IsBusy(), 0);
    // The first load ended with redraw on, so 0 means that the failing load turned it off and did
    // not restore it.
    EXPECT_EQ(workpaper.TheGrid().GetGridRedraw(), 0);
    EXPECT_EQ(workpaper.GetExecutionTime(), time);
  }
}

TEST(LoadingFailure, ARepeatedColumnNumberKeepsTheColumnsEnteredBeforeIt) {
  LoadingWorkpaper workpaper;
  DebugOutputCapture output;
  EXPECT_EQ(Hr{workpaper.Load(u"<G NC='2' NR='2'><O/><Cols><C N='1'><L>First</L></C><C N='1'/></Cols>" +
                              std::u16string(kRows) + u"</G>")},
            Hr{E_FAIL});
  // The first C is entered in both the model and the grid before the second fails on its number,
  // and nothing is rolled back. The ASSERT keeps the next line from reading through null.
  ASSERT_NE(workpaper.ColumnByNumber(1), nullptr);
  EXPECT_EQ(workpaper.ColumnByNumber(1)->GetLabel(), u"First");
  // Grid column 0 holds the row labels, so column number N stands at grid column N + 1: number 1
  // is at 2, in header row 0.
  EXPECT_EQ(CellText(workpaper.TheGrid(), 0, 2), u"First");
}

TEST(LoadingFailure, ACellErrorStopsAtItsElementWithoutTheOutlinePass) {
  // The second row's cell would take its parent's 0 decimals in the outline pass.
  LoadingWorkpaper workpaper;
  // Four cells: the first gives the parent row 0 decimals, the second takes 2 from its column, the
  // third names row 9, which does not exist, and the fourth would put 5 into the first cell.
  const std::u16string content =
      u"<G NC='1' NR='2'><O/><Cols><C N='0' DE='2'/></Cols><Rows><R N='0' L='1' SP='1'/><R N='1' L='2' S='1'/></Rows>"
      u"<Cells><CL R='0' C='0' DE='0'/><CL R='1' C='0' V='1'/><CL R='9' C='0'/><CL R='0' C='0' V='5'/></Cells></G>";
  DebugOutputCapture output;
  EXPECT_EQ(Hr{workpaper.Load(content)}, Hr{E_FAIL});
  ASSERT_TRUE(workpaper.IsValidCell(workpaper.FindCellByGXLoc(1, 0)));
  // Still the column's 2; the parent's 0 would stand here if the outline pass had run.
  EXPECT_EQ(workpaper.FindCellByGXLoc(1, 0)->GetDecimals(), 2);
  // No number means that the fourth element was not read.
  EXPECT_FALSE(workpaper.FindCellByGXLoc(0, 0)->HasNumber());
}

TEST(LoadingFailure, ADocumentObjectThatCannotBeCreatedChangesNothing) {
  LoadingWorkpaper workpaper;
  ASSERT_EQ(Hr{workpaper.Load(kPrevious)}, Hr{S_OK});
  // Kept only to compare the address later: the same document object must still be held after both
  // failures.
  IXMLDOMDocument* const document = workpaper.ContentDocument();
  SetCreationFailure(u"MSXML2.DOMDocument", E_OUTOFMEMORY);
  DebugOutputCapture output;
  EXPECT_EQ(Hr{workpaper.Load(kPrevious)}, Hr{E_FAIL});
  // A name instead of markup takes the other path, LoadXMLFromURL, which creates its own document
  // and has its own message.
  EXPECT_EQ(Hr{workpaper.Load(u"content.xml")}, Hr{E_FAIL});
  ClearCreationFailures();
  EXPECT_EQ(output.Records(), (std::vector<std::u16string>{u"Failure creating xml parser in LoadXMLFromString.",
                                                           u"Failure creating xml parser in LoadXMLFromURL."}));
  // Equal to the first load and not to kCleared: the old content is given up only once a new
  // document exists.
  EXPECT_EQ(LoadedOf(workpaper), kPreviousLoaded);
  EXPECT_EQ(workpaper.ContentDocument(), document);
  EXPECT_EQ(workpaper.IsBusy(), 0);
}

TEST(LoadingFailure, ALaterLoadStartsAfreshAndTurnsRedrawOn) {
  LoadingWorkpaper workpaper;
  DebugOutputCapture output;
  // Leaves a column and two rows entered and redraw off. The next load uses the same numbers,
  // which would fail as not unique if these were still there.
  ASSERT_EQ(Hr{workpaper.Load(WithCells(u"<CL R='7' C='0'/>"))}, Hr{E_FAIL});
  ASSERT_EQ(Hr{workpaper.Load(WithCells(u"<CL R='1' C='0' V='7'/>"))}, Hr{S_OK});
  EXPECT_EQ(workpaper.TheGrid().GetGridRedraw(), 1);
  EXPECT_EQ(LoadedOf(workpaper), (Loaded{1, 2, 1}));
  EXPECT_GE(workpaper.GetExecutionTime(), 0);
}

}  // namespace
