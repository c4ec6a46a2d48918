// What the host hears of the user's moves in the grid besides editing: the current cell, a
// double-click, an outline collapse; drawing, the mouse, grid event 43; and how the control
// reads the grid's event arguments.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "platform/gdi/raster.h"
#include "support/event_recorder.h"
#include "support/loaded_control.h"
#include "support/sink_connection.h"

namespace {

// Drives a loaded control as a user would, or hands raw grid events to OnGridEvent, and compares
// the events the host receives, written as text, with the expected list. Grid positions count the
// header row and column as 0, and OnActivateCell reports them less one: grid cell (2, 1) arrives
// as (1, 0). OnDoubleClick and OnAfterCollapse pass the grid's own numbers on. The drawing test
// reads pixels and the grid's done flag instead of host events, and the last tests use a control
// without a load, which is still busy.
constexpr LONG kNumericCol = 1, kCalcCol = 2, kTextCol = 3;
constexpr LONG kLockedRow = 3;

class GridEventsTest : public testing::Test {
 protected:
  GridEventsTest() : recorder_(control_.Interface()) {}

  // The order of these two members matters: the recorder is constructed from the control's
  // interface and must be destroyed before the control.
  LoadedControl control_;
  EventRecorder recorder_;
};

// Row and column are grid positions, while the text holds model positions, then the calculated
// value and the stored number. Grid cell (4, 2) thus expects row 3, column 1, "2.5" and an empty
// number.
struct ActivationCase {
  LONG row;
  LONG col;
  const char* activated;
};

void PrintTo(const ActivationCase& c, std::ostream* out) { *out << "row " << c.row << " col " << c.col; }

class ActivateCellTest : public GridEventsTest, public testing::WithParamInterface<ActivationCase> {};

TEST_P(ActivateCellTest, ReportsCalcValueAndNumberOfTheNewCell) {
  control_.User().SelectCell(GetParam().row, GetParam().col);
  // Comparing the whole list, not just its last entry, also proves that one move raises a single
  // event.
  EXPECT_EQ(recorder_.Events(), std::vector<std::string>{GetParam().activated});
}

INSTANTIATE_TEST_SUITE_P(Cells, ActivateCellTest,
                         testing::Values(ActivationCase{2, kNumericCol, "OnActivateCell(1, 0, \"\", \"20\")"},
                                         ActivationCase{1, kCalcCol, "OnActivateCell(0, 1, \"5\", \"\")"},
                                         ActivationCase{4, kCalcCol, "OnActivateCell(3, 1, \"2.5\", \"\")"},
                                         ActivationCase{1, kTextCol, "OnActivateCell(0, 2, \"\", \"\")"},
                                         // No stored cell there.
                                         ActivationCase{2, kCalcCol, "OnActivateCell(1, 1, \"\", \"\")"}));

TEST_F(GridEventsTest, AnOverriddenCellReportsBothValues) {
  control_.User().SelectCell(1, kCalcCol);
  control_.User().PressKey(VK_DELETE);  // a zero override over the calculated 5
  recorder_.Clear();
  // Leaving the cell and coming back makes the control report it again, now with the override;
  // back() passes over the event for the cell in between.
  control_.User().SelectCell(2, kCalcCol);
  control_.User().SelectCell(1, kCalcCol);
  EXPECT_EQ(recorder_.Events().back(), "OnActivateCell(0, 1, \"5\", \"0\")");
}

TEST_F(GridEventsTest, NumbersAreWrittenInTheUserLocale) {
  // With the comma given first, 2.5 is written as "2,5". The setting is made through a free
  // function and not through the fixture, so the defaults are put back before the test ends.
  SetNumberLocale({u',', u'.', u"$"});
  control_.User().SelectCell(4, kCalcCol);
  SetNumberLocale({});
  EXPECT_EQ(recorder_.Events(), std::vector<std::string>{"OnActivateCell(3, 1, \"2,5\", \"\")"});
}

TEST_F(GridEventsTest, AProgramChangeOfTheCurrentCellIsReportedToo) {
  // Only the row is set, so the column 0 in the event is the current column as the load left it,
  // grid column 1.
  control_.Grid()->PutGridCurrentRow(2);
  EXPECT_EQ(recorder_.Events(), std::vector<std::string>{"OnActivateCell(1, 0, \"\", \"20\")"});
}

TEST_F(GridEventsTest, ALoadMovingTheCurrentCellIsNotReported) {
  // The document loaded next has three rows, grid rows 1 to 3, so the current cell can't stay on
  // row 4. AutoSelectRow1="1" counts from 0 and leads to grid row 2.
  control_.User().SelectCell(4, kTextCol);
  recorder_.Clear();
  EXPECT_EQ(Hr(control_.Load(uR"(<G NC="2" NR="3" AutoSelectRow1="1" AutoSelectCol1="0"><O/>
    <Cols><C N="0"/><C N="1"/></Cols><Rows><R N="0"/><R N="1"/><R N="2"/></Rows></G>)")),
            Hr(S_OK));
  EXPECT_EQ(control_.Grid()->GetGridCurrentRow(), 2);
  EXPECT_TRUE(recorder_.Events().empty());
}

TEST_F(GridEventsTest, ADoubleClickOnAReadOnlyCellReportsTheGridPosition) {
  control_.User().DoubleClick(kLockedRow, kCalcCol);
  // Both events mean the same cell: (2, 1) in model numbers, then (3, 2) in grid numbers. The move
  // of the current cell is reported before the double-click.
  EXPECT_EQ(recorder_.Events(), (std::vector<std::string>{"OnActivateCell(2, 1, \"8\", \"\")", "OnDoubleClick(3, 2)"}));
  EXPECT_EQ(control_.Grid()->GetGridEditingState(), 0);
}

TEST_F(GridEventsTest, ADoubleClickOnAWritableCellOnlyOpensTheEditor) {
  control_.User().DoubleClick(1, kTextCol);
  EXPECT_EQ(recorder_.Events(), std::vector<std::string>{"OnActivateCell(0, 2, \"\", \"\")"});
  EXPECT_NE(control_.Grid()->GetGridEditingState(), 0);
}

TEST_F(GridEventsTest, LeftClickOnTheCornerAndEvent43DoNothing) {
  control_.User().Click(0, 0, GridUser::kLeftButton);
  control_.User().RaiseEvent43();
  EXPECT_TRUE(recorder_.Events().empty());
}

// A parent row (shown empty while expanded) over two children, the second not visible.
constexpr std::u16string_view kOutline =
    uR"(<G NC="1" NR="3" SZ="0"><O/>
  <Cols><C N="0" D="Numeric"/></Cols>
  <Rows><R N="0" SP="1"/><R N="1" L="1"/><R N="2" L="1" V="0"/></Rows>
  <Cells><CL R="0" C="0" V="100"/><CL R="1" C="0" V="60"/><CL R="2" C="0" V="40"/></Cells></G>)";

TEST(OutlineEventsTest, ExpandingRedisplaysTheRowAndHidesInvisibleRows) {
  LoadedControl control(kOutline);
  GridControl& grid = *control.Grid();
  ASSERT_EQ(control.Text(1, 1), "100 ");
  // The load leaves the outline collapsed, so the parent shows its own 100 and its first child is
  // hidden. The first click below therefore expands and the second collapses.
  ASSERT_NE(grid.GetGridRowHidden(2), 0);
  EventRecorder recorder(control.Interface());

  ASSERT_TRUE(control.User().ClickOutlineNode(1));
  EXPECT_EQ(grid.GetGridRowOutlineState(1), 0);
  EXPECT_EQ(control.Text(1, 1), "");
  EXPECT_EQ(grid.GetGridRowHidden(2), 0);
  // Grid row 3 is the child with V="0": it stays hidden although its parent is now open.
  EXPECT_NE(grid.GetGridRowHidden(3), 0);
  // The second argument is the new outline state, 0 for expanded here and 2 for collapsed after
  // the next click.
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"OnAfterCollapse(1, 0)"});

  ASSERT_TRUE(control.User().ClickOutlineNode(1));
  EXPECT_EQ(control.Text(1, 1), "100 ");
  EXPECT_EQ(recorder.Events().back(), "OnAfterCollapse(1, 2)");
}

// Until its first load the control is busy: the collapse is reported, nothing else is done.
TEST(OutlineEventsTest, ACollapseWhileBusyIsStillReported) {
  ActivatedControl control;
  GridControl& grid = *control.Grid();
  grid.PutGridRowCount(4);
  grid.PutGridRowOutlineLevel(2, 1);
  grid.PutGridRowOutlineLevel(3, 1);
  // This text is a probe: finding it unchanged at the end shows that the handler did not redisplay
  // the row.
  grid.PutGridCellText(1, 0, bstr_t(u"kept"));
  EventRecorder recorder(control.Interface());
  ASSERT_TRUE(control.User().ClickOutlineNode(1));
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"OnAfterCollapse(1, 2)"});
  EXPECT_EQ(grid.GetGridCellText(1, 0), u"kept");
}

TEST(DrawCellEventsTest, StoredCellsDrawTheirDecorationEveryCellIsDone) {
  LoadedControl control(
      uR"(<G NC="2" NR="2"><O/><Cols><C N="0" D="Text"/><C N="1" D="Text"/></Cols>
    <Rows><R N="0"/><R N="1"/></Rows>
    <Cells><CL R="1" C="1" V="x"><CD UR="255"/></CL></Cells></G>)");
  GridControl& grid = *control.Grid();
  auto doneSink = ComPtr<RecordingDispatch>(new RecordingDispatch(DIID_GridEvents));
  std::vector<VARIANT_BOOL> done;
  doneSink->onInvoke = [&](const RecordingDispatch::Call& call) {
    // The flag is copied during the call, because the argument only points at a variable of the
    // caller that need not outlive the event.
    if (call.id == GridEventDrawCell) done.push_back(*call.args[7].pboolVal);
  };
  Raster raster(2000, 1000);
  // The lambda keeps the connection alive just for the drawing and still returns the number of
  // cells drawn.
  const int drawn = [&] {
    SinkConnection connection(&grid, DIID_GridEvents, doneSink.get());
    return control.User().DrawVisibleCells(raster);
  }();
  // One true flag is expected for every drawn cell, so cells without stored content must be marked
  // as done as well.
  EXPECT_EQ(done, std::vector<VARIANT_BOOL>(static_cast<size_t>(drawn), VARIANT_TRUE));

  // The red marker lies inside the decorated cell, and nowhere else.
  LONG left = 0, top = 0;
  // The decorated cell is model (1, 1), grid (2, 2), so it begins after columns 0 and 1 and after
  // rows 0 and 1. Its right and bottom edges are exclusive in the pixel test below.
  for (LONG col = 0; col < 2; ++col) left += grid.GetGridColumnWidth(col);
  for (LONG row = 0; row < 2; ++row) top += grid.GetGridRowHeight(row);
  const LONG right = left + grid.GetGridColumnWidth(2), bottom = top + grid.GetGridRowHeight(2);
  int inside = 0, outside = 0;
  for (int y = 0; y < raster.Height(); ++y)
    for (int x = 0; x < raster.Width(); ++x)
      if (raster.Pixel(x, y) == RGB(255, 0, 0)) ++(x >= left && x < right && y >= top && y < bottom ? inside : outside);
  // Without this check, a drawing that left out the marker altogether would pass the one for
  // pixels outside.
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
}

// A grid event as the grid raises it, its arguments given last first.
HRESULT RaiseGridEvent(CTabvineCtl& control, DISPID id, std::vector<VARIANT> reversed) {
  // An empty list becomes a null pointer with a count of 0. A bare VARIANT owns nothing, so a text
  // argument must stay alive in the caller's variant_t until the call returns.
  DISPPARAMS params{reversed.empty() ? nullptr : reversed.data(), nullptr, static_cast<UINT>(reversed.size()), 0};
  return control.OnGridEvent(id, &params);
}

VARIANT Long(LONG value) {
  VARIANT v;
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

// The variant refers to the caller's flag, so a handler's answer lands there. A null pointer is
// allowed and makes a reference without a target, for the refusal test.
VARIANT BoolRef(VARIANT_BOOL* value) {
  VARIANT v;
  v.vt = VT_BOOL | VT_BYREF;
  v.pboolVal = value;
  return v;
}

// The grid's events reach the handlers through one entry point, which reads the arguments in
// the grid's order (the last one first) and refuses what does not fit the handler.
class GridEventDecodingTest : public GridEventsTest {
 protected:
  HRESULT Raise(DISPID id, std::vector<VARIANT> reversed) {
    return RaiseGridEvent(control_.Object(), id, std::move(reversed));
  }
};

TEST_F(GridEventDecodingTest, LastArgumentFirstOutArgumentsByReference) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  // Read from the end, this is row 3, column 1, a read-only cell, so the edit is cancelled; the
  // second call is row 1, column 3, which is writable. Taking the arguments in the wrong order
  // would turn both answers round. Each time the flag starts as the opposite of the expected
  // answer, so a handler that wrote nothing would fail too.
  EXPECT_EQ(Hr(Raise(GridEventBeforeEdit, {BoolRef(&cancel), Long(kNumericCol), Long(kLockedRow)})), Hr(S_OK));
  EXPECT_EQ(cancel, VARIANT_TRUE);
  cancel = VARIANT_TRUE;
  EXPECT_EQ(Hr(Raise(GridEventBeforeEdit, {BoolRef(&cancel), Long(kLockedRow), Long(kNumericCol)})), Hr(S_OK));
  EXPECT_EQ(cancel, VARIANT_FALSE);
}

TEST_F(GridEventDecodingTest, ArgumentsConvertToTheHandlersTypes) {
  // The text "3" and the double 2.0 must both arrive as integers, row 3 and state 2.
  variant_t row(u"3"), state(2.0);
  EXPECT_EQ(Hr(Raise(GridEventAfterCollapse, {state, row})), Hr(S_OK));
  EXPECT_EQ(recorder_.Events(), std::vector<std::string>{"OnAfterCollapse(3, 2)"});
}

TEST_F(GridEventDecodingTest, AnEventThatDoesNotFitItsHandlerIsRefused) {
  VARIANT_BOOL cancel = VARIANT_FALSE;
  // Each call breaks one rule: two arguments where three are due, then a plain number where a
  // reference to a flag is due.
  EXPECT_EQ(Hr(Raise(GridEventBeforeEdit, {Long(1), Long(1)})), Hr(DISP_E_BADPARAMCOUNT));
  EXPECT_EQ(Hr(Raise(GridEventBeforeEdit, {Long(0), Long(1), Long(1)})), Hr(DISP_E_TYPEMISMATCH));
  VARIANT nullRef = BoolRef(nullptr);
  EXPECT_EQ(Hr(Raise(GridEventValidateEdit, {nullRef, Long(1), Long(1)})), Hr(DISP_E_TYPEMISMATCH));
  // Unlike the "3" of the previous test, this text can't be converted to a row number.
  variant_t text(u"row");
  EXPECT_EQ(Hr(Raise(GridEventAfterCollapse, {Long(0), text})), Hr(DISP_E_TYPEMISMATCH));
  EXPECT_EQ(Hr(Raise(999, {})), Hr(DISP_E_MEMBERNOTFOUND));
  // Null parameters count as no arguments, which is too few for a handler that takes some.
  EXPECT_EQ(Hr(control_.Object().OnGridEvent(GridEventAfterEdit, nullptr)), Hr(DISP_E_BADPARAMCOUNT));
  EXPECT_EQ(cancel, VARIANT_FALSE);
  EXPECT_TRUE(recorder_.Events().empty());
}

TEST_F(GridEventDecodingTest, EventsWithoutArgumentsIgnoreWhatTheyAreGiven) {
  // The surplus 9 has no effect: the event reports the current cell, model (0, 0) with the number
  // 10.
  EXPECT_EQ(Hr(Raise(GridEventCellChanged, {Long(9)})), Hr(S_OK));
  EXPECT_EQ(recorder_.Events(), std::vector<std::string>{"OnActivateCell(0, 0, \"\", \"10\")"});
  EXPECT_EQ(Hr(control_.Object().OnGridEvent(GridEventDblClick, nullptr)), Hr(S_OK));
}

// From its creation until its first load the control is busy.
class BusyControlTest : public testing::Test {
 protected:
  BusyControlTest() : recorder_(control_.Interface()) {}
  CTabvineCtl& Control() { return control_.Object(); }

  ActivatedControl control_;
  EventRecorder recorder_;
};

TEST_F(BusyControlTest, WhileBusyHandlersLeaveTheCellAndCancelFlagAlone) {
  ASSERT_NE(Control().IsBusy(), 0);
  // Starting from true shows up a handler that clears the flag before it looks at the busy state.
  VARIANT_BOOL cancel = VARIANT_TRUE;
  EXPECT_EQ(Hr(RaiseGridEvent(Control(), GridEventBeforeEdit, {BoolRef(&cancel), Long(0), Long(0)})), Hr(S_OK));
  EXPECT_EQ(Hr(RaiseGridEvent(Control(), GridEventValidateEdit, {BoolRef(&cancel), Long(0), Long(0)})), Hr(S_OK));
  EXPECT_EQ(cancel, VARIANT_TRUE);
  EXPECT_EQ(Hr(RaiseGridEvent(Control(), GridEventCellChanged, {})), Hr(S_OK));
  EXPECT_EQ(Hr(RaiseGridEvent(Control(), GridEventDblClick, {})), Hr(S_OK));
  EXPECT_TRUE(recorder_.Events().empty());
  EXPECT_NE(Control().IsBusy(), 0);
}

// After-edit reports the edit with an empty new text and leaves the busy flag to whoever set
// it, so the handlers stay quiet.
TEST_F(BusyControlTest, AfterEditWhileBusyStillReportsAndLeavesTheFlagSet) {
  // The grid position (0, 0) less one in each direction gives the -1, -1 reported below.
  EXPECT_EQ(Hr(RaiseGridEvent(Control(), GridEventAfterEdit, {Long(0), Long(0)})), Hr(S_OK));
  EXPECT_NE(Control().IsBusy(), 0);
  EXPECT_EQ(Hr(RaiseGridEvent(Control(), GridEventCellChanged, {})), Hr(S_OK));
  EXPECT_EQ(recorder_.Events(), (std::vector<std::string>{"OnAfterEdit(-1, -1, \"\", \"\")"}));
}

TEST_F(BusyControlTest, StartEditWhileBusyOnlyClearsTheFlag) {
  // The list is set beforehand so that a handler which rebuilt or emptied it would be noticed;
  // only the busy flag may change.
  control_.Grid()->PutGridEditComboList(bstr_t(u"#1;A"));
  VARIANT_BOOL cancel = VARIANT_FALSE;
  EXPECT_EQ(Hr(RaiseGridEvent(Control(), GridEventStartEdit, {BoolRef(&cancel), Long(0), Long(0)})), Hr(S_OK));
  EXPECT_EQ(Control().IsBusy(), 0);
  EXPECT_EQ(control_.Grid()->GetGridEditComboList(), u"#1;A");
}

}  // namespace
