// The edit cycle as the user drives it through the grid: checking, storing by kind, putting a
// rejected text back, the Enter and Delete keys, and what the host hears of it.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/event_recorder.h"
#include "support/grid_readers.h"
#include "support/loaded_control.h"
#include "support/sink_connection.h"

namespace {

// The events of one name, rendered.
std::vector<std::string> EventsNamed(const EventRecorder& recorder, const std::string& name) {
  // The names come back in the order the events were fired, so a test can compare the whole vector
  // and thereby check both the count and the order.
  std::vector<std::string> named;
  // The opening bracket closes the name, so an event whose longer name merely begins with the same
  // letters is left out.
  for (const std::string& event : recorder.Events())
    if (event.starts_with(name + "(")) named.push_back(event);
  return named;
}

// The key that ends typing in most of the edits here; the Enter test passes VK_RETURN instead.
constexpr WPARAM kTabKey = 0x09;

// Grid column of each kind in the standard workpaper.
constexpr LONG kNumericCol = 1, kCalcCol = 2, kTextCol = 3, kEnumCol = 4, kDateCol = 5, kCheckCol = 6;
// A grid row, so the events report it as row 2. Its Numeric cell holds 30 and refuses both typing
// and Delete.
constexpr LONG kLockedRow = 3;

// One edit of one cell, with what must be stored, shown and reported afterwards. Row and column
// are grid positions, where 0 is the header, so they are one higher than in the event: grid cell
// (1, 1) is reported as (0, 0).
struct EditCase {
  const char* name;
  LONG row;
  LONG col;
  bool toggle;  // a click on the check box instead of typing
  // Not read when toggle is set.
  std::u16string typed;
  // The model's side of the result. The word "dirty" appears where the edit changed the cell, so a
  // text that was put back leaves it out: "number 10" against "number 12.35 dirty".
  const char* stored;
  const char* shown;  // the grid's text after the edit, with " [check N]" for a check-box state
  // Carries the grid's text before the edit and then the text as typed, not as stored: 12.346 is
  // reported although 12.35 is stored and shown. A text that was put back is reported as empty.
  const char* afterEdit;
};

void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

const EditCase kEdits[] = {
    {"InvalidNumberIsPutBack", 1, kNumericCol, false, u"abc", "number 10", "10.00 ",
     "OnAfterEdit(0, 0, \"10.00 \", \"\")"},
    {"NumberRoundedToDecimals", 1, kNumericCol, false, u"12.346", "number 12.35 dirty", "12.35 ",
     "OnAfterEdit(0, 0, \"10.00 \", \"12.346\")"},
    {"NumberTooLargeIsPutBack", 2, kNumericCol, false, u"2000000000000000", "number 20", "20.00 ",
     "OnAfterEdit(1, 0, \"20.00 \", \"\")"},
    {"EmptiedNumericIsCleared", 1, kNumericCol, false, u"", "dirty", "", "OnAfterEdit(0, 0, \"10.00 \", \"\")"},
    {"CalcOwnValueIsNoOverride", 1, kCalcCol, false, u"5", "calc 5", "5.00 ", "OnAfterEdit(0, 1, \"5.00 \", \"5\")"},
    {"CalcRoundedOwnValue", 1, kCalcCol, false, u"5.001", "calc 5", "5.00 ", "OnAfterEdit(0, 1, \"5.00 \", \"5.001\")"},
    {"CalcOtherValueReverts", 1, kCalcCol, false, u"7", "calc 5", "5.00 ", "OnAfterEdit(0, 1, \"5.00 \", \"7\")"},
    // A fresh Calc cell without any value stores nothing, and the grid shows its old text again.
    {"FreshCalcStoresNothing", 2, kCalcCol, false, u"3", "nothing", "", "OnAfterEdit(1, 1, \"\", \"3\")"},
    {"InvalidCalcTextIsPutBack", 1, kCalcCol, false, u"x", "calc 5", "5.00 ", "OnAfterEdit(0, 1, \"5.00 \", \"\")"},
    {"Text", 1, kTextCol, false, u"bye", "text \"bye\" dirty", "bye", "OnAfterEdit(0, 2, \"hello\", \"bye\")"},
    {"EnumIntoAnUnstoredCell", 2, kEnumCol, false, u"Closed", "enum \"Closed\" dirty", "Closed",
     "OnAfterEdit(1, 3, \"\", \"Closed\")"},
    {"EnumTakesTheShownText", 1, kEnumCol, false, u"Closed", "enum \"Closed\" dirty", "Closed",
     "OnAfterEdit(0, 3, \"Open\", \"Closed\")"},
    {"Date", 1, kDateCol, false, u"02/29/2028", "date \"02/29/2028\" dirty", "02/29/2028",
     "OnAfterEdit(0, 4, \"01/31/2027\", \"02/29/2028\")"},
    {"InvalidDateIsPutBack", 1, kDateCol, false, u"02/30/2028", "date \"01/31/2027\"", "01/31/2027",
     "OnAfterEdit(0, 4, \"01/31/2027\", \"\")"},
    {"CheckUntickedStoresZero", 1, kCheckCol, true, u"", "check \"0\" dirty", " [check 2]",
     "OnAfterEdit(0, 5, \"\", \"\")"},
    {"CheckTickedStoresOne", 4, kCheckCol, true, u"", "check \"1\" dirty", " [check 1]",
     "OnAfterEdit(3, 5, \"\", \"\")"},
    // Without a check state the check value becomes empty; no text is written for a check box.
    {"CheckWithoutStateIsEmpty", 2, kCheckCol, false, u"x", "check \"\" dirty", "x", "OnAfterEdit(1, 5, \"\", \"x\")"},
};

// GoogleTest builds a new fixture for each parameter, so an edit starts from a freshly loaded
// workpaper and the cases do not depend on their order.
class EditCycleTest : public testing::TestWithParam<EditCase> {
 protected:
  std::string Shown(LONG row, LONG col) const {
    std::string shown = control_.Text(row, col);
    // State 0 adds nothing, so cells without a check state compare by their text alone. An
    // unticked box, state 2 with no text, reads " [check 2]".
    if (const LONG state = control_.CheckState(row, col)) shown += " [check " + std::to_string(state) + "]";
    return shown;
  }

  LoadedControl control_;
};

TEST_P(EditCycleTest, StoresShowsAndReports) {
  const EditCase& edit = GetParam();
  EventRecorder recorder(control_.Interface());
  if (edit.toggle)
    EXPECT_TRUE(control_.User().ToggleCheckBox(edit.row, edit.col));
  else
    EXPECT_TRUE(control_.User().TypeIntoCell(edit.row, edit.col, edit.typed, kTabKey));
  EXPECT_EQ(control_.Stored(edit.row, edit.col), edit.stored);
  EXPECT_EQ(Shown(edit.row, edit.col), edit.shown);
  EXPECT_EQ(EventsNamed(recorder, "OnAfterEdit"), std::vector<std::string>{edit.afterEdit});
}

INSTANTIATE_TEST_SUITE_P(Edits, EditCycleTest, testing::ValuesIn(kEdits),
                         [](const testing::TestParamInfo<EditCase>& test) { return std::string(test.param.name); });

// Keys pressed in and outside the cell editor. The tests select first and connect their recorder
// afterwards, so that the activation caused by the selection is not among the compared events.
class EditKeysTest : public testing::Test {
 protected:
  // The key code as the control left it, seen by a sink advised on the grid after the control.
  void WatchKeyDown() {
    gridSink_ = ComPtr<RecordingDispatch>(new RecordingDispatch(DIID_GridEvents));
    gridSink_->onInvoke = [this](const RecordingDispatch::Call& call) {
      // The code is passed by reference, so a handler called earlier can set it to 0 to take the
      // key. The value is copied here, because the variable belongs to the grid's call.
      if (call.id == GridEventKeyDown) keyCodes_.push_back(*call.args[0].piVal);
    };
    gridConnection_.emplace(control_.Grid(), DIID_GridEvents, gridSink_.get());
  }
  LONG CurrentRow() const { return control_.Grid()->GetGridCurrentRow(); }
  // A running total since the grid was created, so it says something only as a difference between
  // two readings.
  LONG RedisplayCalls() const { return control_.Grid()->CallCount("PutGridCellProperty"); }

  LoadedControl control_;
  std::vector<SHORT> keyCodes_;
  ComPtr<RecordingDispatch> gridSink_;
  // Empty until WatchKeyDown is called. Being the last member it is destroyed first, while the
  // sink, the key list and the grid still exist.
  std::optional<SinkConnection> gridConnection_;
};

TEST_F(EditKeysTest, EnterInTheEditorEndsTheEditAndMovesDownOnce) {
  control_.User().SelectCell(1, kTextCol);
  EventRecorder recorder(control_.Interface());
  EXPECT_TRUE(control_.User().TypeIntoCell(1, kTextCol, u"bye", VK_RETURN));
  EXPECT_EQ(CurrentRow(), 2);
  EXPECT_EQ(control_.Stored(1, kTextCol), "text \"bye\" dirty");
  // The edit ends inside GridSelect, the move comes with the Down key sent to the grid.
  EXPECT_EQ(recorder.Events(),
            (std::vector<std::string>{"OnAfterEdit(0, 2, \"hello\", \"bye\")", "OnActivateCell(1, 2, \"\", \"\")"}));
}

TEST_F(EditKeysTest, EnterOutsideTheEditorTakesTheKeyAndMovesDown) {
  WatchKeyDown();
  control_.User().SelectCell(1, kNumericCol);
  EventRecorder recorder(control_.Interface());
  control_.User().PressKey(VK_RETURN);
  EXPECT_EQ(CurrentRow(), 2);
  // No OnAfterEdit is expected, as no editor was open. The 20 is the number in the Numeric cell of
  // grid row 2.
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"OnActivateCell(1, 0, \"\", \"20\")"});
  // The Down key arrives inside the Enter key's event; the Enter itself is taken.
  EXPECT_EQ(keyCodes_, (std::vector<SHORT>{VK_DOWN, 0}));
}

TEST_F(EditKeysTest, DeleteClearsTheSelectionAndReportsItsLastCell) {
  // Two rows by three columns, so six cells are cleared or skipped by one key press.
  control_.User().SelectRange(1, kNumericCol, 2, kTextCol);
  EventRecorder recorder(control_.Interface());
  control_.User().PressKey(VK_DELETE);
  EXPECT_EQ(control_.Stored(1, kNumericCol), "dirty");
  // Clearing a Calc cell that shows its calculated value gives it a zero override.
  EXPECT_EQ(control_.Stored(1, kCalcCol), "number 0 calc 5 dirty");
  // A cleared text cell keeps a text value that is empty, while the cleared Numeric cell above has
  // no value left at all.
  EXPECT_EQ(control_.Stored(1, kTextCol), "text \"\" dirty");
  EXPECT_EQ(control_.Stored(2, kNumericCol), "dirty");
  // Delete does not create a cell where the model has none.
  EXPECT_EQ(control_.Stored(2, kCalcCol), "no cell");
  EXPECT_EQ(control_.Stored(2, kTextCol), "text \"\" dirty");
  EXPECT_EQ(control_.Text(1, kNumericCol), "");
  // The zero override is shown in place of the calculated 5, unlike a typed 7, after which the
  // calculated value is shown again.
  EXPECT_EQ(control_.Text(1, kCalcCol), "0.00 ");
  // One event stands for the whole range. It names the bottom right cell, grid (2, 3), as (1, 2)
  // and gives that cell's old text.
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"OnAfterEdit(1, 2, \"world\", \"\")"});
}

TEST_F(EditKeysTest, DeleteNamesTheSelectionCornerEvenIfThatCellIsSkipped) {
  control_.User().SelectRange(2, kNumericCol, kLockedRow, kNumericCol);
  EventRecorder recorder(control_.Interface());
  control_.User().PressKey(VK_DELETE);
  EXPECT_EQ(control_.Stored(kLockedRow, kNumericCol), "number 30");
  EXPECT_EQ(control_.Text(kLockedRow, kNumericCol), "30.00 ");
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"OnAfterEdit(2, 0, \"20.00 \", \"\")"});
}

TEST_F(EditKeysTest, DeleteOfBlankCellsFiresAndRedisplaysNothing) {
  control_.User().SelectRange(4, kTextCol, 4, kCheckCol);
  EventRecorder recorder(control_.Interface());
  const LONG before = RedisplayCalls();
  control_.User().PressKey(VK_DELETE);
  // The unticked box was cleared all the same; it stays unticked, which is no change.
  EXPECT_EQ(control_.Stored(4, kTextCol), "nothing");
  EXPECT_EQ(control_.Stored(4, kCheckCol), "check \"0\" dirty");
  EXPECT_EQ(RedisplayCalls(), before);
  EXPECT_TRUE(recorder.Events().empty());
}

TEST_F(EditKeysTest, DeleteOfATickedBoxCountsAsAChange) {
  control_.User().SelectCell(1, kCheckCol);
  EventRecorder recorder(control_.Interface());
  control_.User().PressKey(VK_DELETE);
  // State 2 is an unticked box and 1 a ticked one, so the box went from 1 to 2. It has no text,
  // hence the two empty texts in the event.
  EXPECT_EQ(control_.CheckState(1, kCheckCol), 2);
  EXPECT_EQ(recorder.Events(), std::vector<std::string>{"OnAfterEdit(0, 5, \"\", \"\")"});
}

TEST_F(EditKeysTest, DeleteSkipsHiddenColumns) {
  // Hidden before the selection is made, so the range consists of a single cell that the user
  // cannot see.
  control_.Grid()->PutGridColumnHidden(kNumericCol, VARIANT_TRUE);
  control_.User().SelectRange(1, kNumericCol, 1, kNumericCol);
  EventRecorder recorder(control_.Interface());
  control_.User().PressKey(VK_DELETE);
  EXPECT_EQ(control_.Stored(1, kNumericCol), "number 10");
  EXPECT_TRUE(recorder.Events().empty());
}

TEST_F(EditKeysTest, DeleteWhileReadOnlyChangesNothingAndLeavesTheKey) {
  WatchKeyDown();
  // An assertion, because without read-only mode the checks below would be testing an ordinary
  // Delete.
  ASSERT_EQ(control_->put_ReadOnly(1), S_OK);
  control_.User().SelectRange(1, kNumericCol, 2, kTextCol);
  EventRecorder recorder(control_.Interface());
  control_.User().PressKey(VK_DELETE);
  EXPECT_EQ(control_.Stored(1, kNumericCol), "number 10");
  EXPECT_EQ(control_.Stored(1, kTextCol), "text \"hello\"");
  EXPECT_TRUE(recorder.Events().empty());
  // The code is still VK_DELETE and not 0, so the key remains for whoever handles it after the
  // control.
  EXPECT_EQ(keyCodes_, std::vector<SHORT>{VK_DELETE});
}

// Side effects of an edit on colours, editor settings and sizes, and the recovery after a failed
// step.
class EditCycleDetailTest : public testing::Test {
 protected:
  IGridControl& Grid() { return *control_.Grid(); }
  LONG ForeColor(LONG row, LONG col) { return CellLong(Grid(), GridSettingForeColor, row, col); }

  LoadedControl control_;
};

TEST_F(EditCycleDetailTest, AReadOnlyCellIsNotOpenedForEditing) {
  EventRecorder recorder(control_.Interface());
  // False means that the editor did not open, so no text was typed.
  EXPECT_FALSE(control_.User().TypeIntoCell(kLockedRow, kNumericCol, u"5", kTabKey));
  EXPECT_EQ(control_.Text(kLockedRow, kNumericCol), "30.00 ");
  EXPECT_TRUE(EventsNamed(recorder, "OnAfterEdit").empty());
}

TEST_F(EditCycleDetailTest, TheEditedCellIsWrittenInBlack) {
  Grid().PutGridCellProperty(GridSettingForeColor, variant_t(1), variant_t(kCalcCol), variant_t(1), variant_t(kCalcCol),
                             variant_t(0xFF0000));
  control_.User().SelectCell(1, kCalcCol);
  control_.User().TypeChar(u'5');
  EXPECT_EQ(ForeColor(1, kCalcCol), 0);
}

TEST_F(EditCycleDetailTest, StartEditGivesTheEditorTheCellsListAndMask) {
  control_.User().SelectCell(1, kEnumCol);
  control_.User().TypeChar(u'C');
  EXPECT_EQ(Grid().GetGridEditComboList(), control_.CellAt(1, kEnumCol)->GetComboList());
  // Without this check two empty lists would pass as equal.
  EXPECT_FALSE(Grid().GetGridEditComboList().empty());
  // Leaves the editor, so that the next character starts a new edit in the Date cell.
  control_.User().PressKey(VK_ESCAPE);

  // A cell without a list leaves the previous one in place; event 6 empties both.
  control_.User().SelectCell(1, kDateCol);
  control_.User().TypeChar(u'0');
  EXPECT_EQ(Grid().GetGridEditMask(), u"99/99/9999");
  EXPECT_EQ(Grid().GetGridEditComboList(), control_.CellAt(1, kEnumCol)->GetComboList());
  control_.User().RaiseEvent6();
  EXPECT_EQ(Grid().GetGridEditComboList(), u"");
  EXPECT_EQ(Grid().GetGridEditMask(), u"");
}

TEST_F(EditCycleDetailTest, AnEditSizesItsColumnAndTheHeaderRow) {
  // A height that the expected result does not have, so the header row is seen to be sized again.
  Grid().PutGridRowHeight(0, 500);
  control_.User().TypeIntoCell(1, kTextCol, u"a rather longer note than before", kTabKey);
  // The typed note is 32 characters long, which makes the expected width 336.
  EXPECT_EQ(Grid().GetGridColumnWidth(kTextCol), 32 * 8 + 80);
  // One line of 15 plus 6, then as many lines again as the longest label has.
  EXPECT_EQ(Grid().GetGridRowHeight(0), 21 * (1 + control_.Object().HeaderLineCount()));
}

TEST_F(EditCycleDetailTest, WithoutAutoSizeAnEditLeavesTheSizesAlone) {
  ASSERT_EQ(control_->put_EnableAutoSize(0), S_OK);
  // Both sizes are read just before the edit and compared unchanged after it. The text itself must
  // still be stored.
  const LONG width = Grid().GetGridColumnWidth(kTextCol);
  const LONG height = Grid().GetGridRowHeight(0);
  control_.User().TypeIntoCell(1, kTextCol, u"a rather longer note than before", kTabKey);
  EXPECT_EQ(Grid().GetGridColumnWidth(kTextCol), width);
  EXPECT_EQ(Grid().GetGridRowHeight(0), height);
  EXPECT_EQ(control_.Stored(1, kTextCol), "text \"a rather longer note than before\" dirty");
}

// A failed grid call ends the handler: no event, and the busy flag does not stay set.
TEST_F(EditCycleDetailTest, AFailingGridCallEndsTheEditWithoutTheEvent) {
  EventRecorder recorder(control_.Interface());
  // The typed 12 cannot be read back, so the model keeps its 10.
  control_.Grid()->FailCall("GetGridCellValue", E_FAIL);
  control_.User().TypeIntoCell(1, kNumericCol, u"12", kTabKey);
  EXPECT_EQ(control_.Stored(1, kNumericCol), "number 10");
  EXPECT_TRUE(EventsNamed(recorder, "OnAfterEdit").empty());

  // While busy, after-edit reports an empty new text. The "13" in the second event therefore shows
  // that the failed edit did not leave the flag set.
  control_.Grid()->ClearFaults();
  control_.User().TypeIntoCell(1, kNumericCol, u"13", kTabKey);
  EXPECT_EQ(control_.Stored(1, kNumericCol), "number 13 dirty");
  // The grid kept the text of the failed edit, which is the text before this one.
  EXPECT_EQ(EventsNamed(recorder, "OnAfterEdit"), std::vector<std::string>{"OnAfterEdit(0, 0, \"12\", \"13\")"});
}

TEST_F(EditCycleDetailTest, AFailingStartEditDoesNotLeaveTheControlBusy) {
  EventRecorder recorder(control_.Interface());
  control_.Grid()->FailCall("PutGridEditComboList", E_FAIL);
  control_.User().TypeIntoCell(1, kEnumCol, u"Closed", kTabKey);
  EXPECT_EQ(control_.Stored(1, kEnumCol), "enum \"Closed\" dirty");
  EXPECT_EQ(EventsNamed(recorder, "OnAfterEdit"), std::vector<std::string>{"OnAfterEdit(0, 3, \"Open\", \"Closed\")"});
}

// A grid made larger by the host than the model has cells that cannot be stored.
TEST_F(EditCycleDetailTest, AnEditOutsideTheModelIsNotStoredNextOneWorks) {
  ASSERT_EQ(control_->put_NumRows(20), S_OK);
  EventRecorder recorder(control_.Interface());
  control_.User().TypeIntoCell(18, kNumericCol, u"1", kTabKey);
  EXPECT_EQ(control_.Stored(18, kNumericCol), "no cell");
  EXPECT_TRUE(EventsNamed(recorder, "OnAfterEdit").empty());

  control_.User().TypeIntoCell(2, kTextCol, u"again", kTabKey);
  EXPECT_EQ(EventsNamed(recorder, "OnAfterEdit"), std::vector<std::string>{"OnAfterEdit(1, 2, \"world\", \"again\")"});
}

TEST_F(EditCycleDetailTest, AnEditRecalculatesTheFormulas) {
  LoadedControl control(
      uR"xml(<G NC="3" NR="1" SZ="0"><O/>
    <Cols><C N="0" D="Numeric"/><C N="1" D="Numeric"/><C N="2" D="Formula" M="COL(0)+COL(1)"/></Cols>
    <Rows><R N="0"/></Rows>
    <Cells><CL R="0" C="0" V="1"/><CL R="0" C="1" V="2"/></Cells></G>)xml");
  ASSERT_EQ(control.Text(1, 3), "3 ");
  control.User().TypeIntoCell(1, 1, u"40", kTabKey);
  EXPECT_EQ(control.Text(1, 3), "42 ");
}

// A Formula cell stores nothing typed into it; its result comes back on the screen, and the
// host still hears what was typed.
TEST_F(EditCycleDetailTest, AValueTypedIntoAFormulaIsTakenBackOffTheScreen) {
  LoadedControl control(
      uR"xml(<G NC="2" NR="1" SZ="0"><O/>
    <Cols><C N="0" D="Numeric"/><C N="1" D="Formula" M="COL(0)*2"/></Cols>
    <Rows><R N="0"/></Rows>
    <Cells><CL R="0" C="0" V="4"/></Cells></G>)xml");
  ASSERT_EQ(control.Text(1, 2), "8 ");
  EventRecorder recorder(control.Interface());
  control.User().TypeIntoCell(1, 2, u"42", kTabKey);
  EXPECT_EQ(control.Text(1, 2), "8 ");
  EXPECT_EQ(EventsNamed(recorder, "OnAfterEdit"), std::vector<std::string>{"OnAfterEdit(0, 1, \"8 \", \"42\")"});
}

// An edit open when the host loads other content belongs to the workpaper before: the load
// drops it, the new workpaper shows its own value, and the host hears of no edit and no move
// from inside the load. Editing works as usual afterwards.
TEST_F(EditCycleDetailTest, ALoadDropsAnOpenEditWithoutCommittingIt) {
  control_.User().SelectCell(1, kNumericCol);
  control_.User().PressKey(VK_F2);
  control_.User().TypeText(u"0");
  ASSERT_NE(Grid().GetGridEditingState(), 0);

  std::u16string next(kEditWorkpaper);
  next.replace(next.find(u"V=\"10\""), 6, u"V=\"2\"");
  EventRecorder recorder(control_.Interface());
  ASSERT_EQ(Hr(control_.Load(next)), Hr(S_OK));
  EXPECT_EQ(Grid().GetGridEditingState(), 0);
  EXPECT_EQ(control_.Text(1, kNumericCol), "2.00 ");
  EXPECT_TRUE(recorder.Events().empty());
  EXPECT_EQ(control_.Object().IsBusy(), 0);

  control_.User().TypeIntoCell(1, kNumericCol, u"7", kTabKey);
  EXPECT_EQ(control_.Stored(1, kNumericCol), "number 7 dirty");
}

}  // namespace
