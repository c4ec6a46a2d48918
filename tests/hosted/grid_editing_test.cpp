// The user's edit cycle, keys and mouse: the events in the grid's order, with out-arguments
// honoured.
#include <string>
#include <vector>

#include "support/grid_test_fixture.h"

namespace {

// Plays a user's work on a five by four grid and checks which events come out, in what order, and
// what the cells hold afterwards. Input goes through User() or as window messages, Grid() sets up
// and reads state, and EventNames() and Events() give what the recording sink saw. A handler given
// to OnEvent runs inside the event, so it can read state halfway through an edit and write the
// by-reference arguments that steer it. ForgetEvents() comes after the setup steps, because
// selecting a cell or opening an editor raises events of its own.
class GridEditingTest : public GridTest {
 protected:
  // Rows run from 0 to 4 and columns from 0 to 3. The tests rely on row 0 being fixed, on row 4
  // being the last and on the current row starting at 1.
  GridEditingTest() { Shape(5, 4); }
};

TEST_F(GridEditingTest, TypingIntoACellRaisesTheEditCycleInOrder) {
  Grid().PutGridCellText(2, 1, bstr_t(u"old"));
  std::u16string cellTextAtValidate, editTextAtValidate;
  std::vector<SHORT> keys;  // an out-argument can only be read while its event runs
  OnEvent([&](const RecordingDispatch::Call& call) {
    if (call.id == GridEventEditKeyPress) keys.push_back(*call.args[2].piVal);
    if (call.id != GridEventValidateEdit) return;
    // During ValidateEdit the cell still has its old text and the editor has the new one, so a
    // sink can compare the two before the cell is written.
    cellTextAtValidate = Text(2, 1);
    editTextAtValidate = Grid().GetGridEditText().str();
  });

  EXPECT_TRUE(User().TypeIntoCell(2, 1, u"42"));

  // The first CellChanged is the move to (2, 1). The three key presses are 4, 2 and the closing
  // Enter, which is reported before it ends the edit. The last CellChanged is Enter's move down to
  // row 3.
  EXPECT_EQ(EventNames(), (EventList{"CellChanged", "BeforeEdit", "StartEdit", "EditKeyPress", "EditKeyPress",
                                     "EditKeyPress", "ValidateEdit", "AfterEdit", "CellChanged"}));
  EXPECT_EQ(cellTextAtValidate, u"old");
  EXPECT_EQ(editTextAtValidate, u"42");
  EXPECT_EQ(Text(2, 1), u"42");
  EXPECT_EQ(Grid().GetGridCurrentRow(), 3);
  EXPECT_EQ(Grid().GetGridEditingState(), 0);

  // Index 1 is BeforeEdit, after the CellChanged at index 0. Its arguments are row, column and a
  // cancel flag by reference.
  const auto& before = Events()[1];
  ASSERT_EQ(before.args.size(), 3u);
  EXPECT_EQ(before.args[0].vt, VT_I4);
  EXPECT_EQ(before.args[0].lVal, 2);
  EXPECT_EQ(before.args[1].lVal, 1);
  EXPECT_EQ(before.args[2].vt, VT_BOOL | VT_BYREF);
  // Index 3 is the first EditKeyPress. Its key is a by-reference short, which is what lets a sink
  // replace the character.
  EXPECT_EQ(Events()[3].args[2].vt, VT_I2 | VT_BYREF);
  EXPECT_EQ(keys, (std::vector<SHORT>{u'4', u'2', 13}));
  // AfterEdit carries just the row and column. The text is already in the cell, so there is no
  // flag left to cancel with.
  const auto& after = Events()[7];
  ASSERT_EQ(after.args.size(), 2u);
  EXPECT_EQ(after.args[0].lVal, 2);
  EXPECT_EQ(after.args[1].lVal, 1);
}

// Typing, F2 and a double click are three ways into the editor, and all of them must pass through
// BeforeEdit, where the sink sets the cancel flag.
TEST_F(GridEditingTest, ASinkThatCancelsBeforeEditKeepsTheEditorShut) {
  Grid().PutGridCellText(1, 1, bstr_t(u"read only"));
  OnEvent([](const RecordingDispatch::Call& call) {
    if (call.id == GridEventBeforeEdit) *call.args[2].pboolVal = VARIANT_TRUE;
  });
  User().SelectCell(1, 1);
  User().TypeText(u"ab");
  User().PressKey(VK_F2);
  User().DoubleClick(1, 1);
  EXPECT_EQ(Grid().GetGridEditingState(), 0);
  EXPECT_EQ(Text(1, 1), u"read only");
  // Several attempts were made, so this looks for events that must be absent instead of comparing
  // one exact list.
  for (const std::string& name : EventNames()) {
    EXPECT_NE(name, "StartEdit");
    EXPECT_NE(name, "ValidateEdit");
    EXPECT_NE(name, "AfterEdit");
  }
}

// StartEdit is the second chance to refuse, after BeforeEdit has let the edit through. The list
// ends there: the typed x raises no EditKeyPress, because there is no editor to receive it.
TEST_F(GridEditingTest, ACancelledStartEditOpensNoEditor) {
  OnEvent([](const RecordingDispatch::Call& call) {
    if (call.id == GridEventStartEdit) *call.args[2].pboolVal = VARIANT_TRUE;
  });
  User().SelectCell(2, 1);
  User().TypeChar(u'x');
  EXPECT_EQ(Grid().GetGridEditingState(), 0);
  EXPECT_EQ(EventNames(), (EventList{"CellChanged", "BeforeEdit", "StartEdit"}));
}

TEST_F(GridEditingTest, ACancelledValidateEditKeepsEditorOpenAndOldText) {
  Grid().PutGridCellText(1, 1, bstr_t(u"old"));
  // The handler captures this by reference, so changing it later alters the sink's answer without
  // installing a new handler.
  bool refuse = true;
  OnEvent([&](const RecordingDispatch::Call& call) {
    if (call.id == GridEventValidateEdit && refuse) *call.args[2].pboolVal = VARIANT_TRUE;
  });
  User().TypeIntoCell(1, 1, u"new");
  // TypeIntoCell finishes with Enter. The refused validation undoes neither the typing nor the
  // editor, and the row stays at 1 because Enter moves on only after a commit.
  EXPECT_NE(Grid().GetGridEditingState(), 0);
  EXPECT_EQ(Text(1, 1), u"old");
  EXPECT_EQ(Grid().GetGridCurrentRow(), 1);

  // GridSelect cannot end the edit either: the selection stays.
  Grid().GridSelect(3, 3);
  EXPECT_EQ(Grid().GetGridCurrentRow(), 1);

  // The editor still holds "new", so a second Enter without retyping is enough to commit it and
  // move to row 2.
  refuse = false;
  User().PressKey(VK_RETURN);
  EXPECT_EQ(Text(1, 1), u"new");
  EXPECT_EQ(Grid().GetGridCurrentRow(), 2);
}

TEST_F(GridEditingTest, KeyPressOutArgumentsSwallowOrReplaceCharacters) {
  OnEvent([](const RecordingDispatch::Call& call) {
    if (call.id != GridEventEditKeyPress) return;
    SHORT& key = *call.args[2].piVal;
    // A zero key drops the character. The range test below then fails for it, so it stays zero.
    if (key == u'-') key = 0;
    // Lower-case a is 97, and 97 - 32 is 65, upper-case A. Enter is 13 and matches neither test,
    // so it still ends the edit.
    if (key >= u'a' && key <= u'z') key = static_cast<SHORT>(key - 32);
  });
  User().TypeIntoCell(1, 2, u"a-b");
  EXPECT_EQ(Text(1, 2), u"AB");
}

TEST_F(GridEditingTest, EscapeClosesTheEditorWithoutValidateOrAfterEdit) {
  Grid().PutGridCellText(2, 2, bstr_t(u"kept"));
  // Escape is reported as a key press like any other character, then the editor closes and its
  // text is thrown away. That is why EditKeyPress is the last event and the row does not move.
  EXPECT_TRUE(User().TypeIntoCell(2, 2, u"gone", VK_ESCAPE));
  EXPECT_EQ(Text(2, 2), u"kept");
  EXPECT_EQ(Grid().GetGridEditingState(), 0);
  EXPECT_EQ(EventNames().back(), "EditKeyPress");
  for (const std::string& name : EventNames()) EXPECT_NE(name, "ValidateEdit");
  EXPECT_EQ(Grid().GetGridCurrentRow(), 2);
}

TEST_F(GridEditingTest, GridSelectWhileEditingCommitsFirst) {
  User().SelectCell(1, 1);
  User().TypeText(u"7");
  // Drops the events of opening the editor and typing, so the list below belongs to GridSelect
  // alone.
  ForgetEvents();
  // The pending 7 has to be written to (1, 1) before the current cell moves; otherwise it would be
  // lost or land in another cell.
  Grid().GridSelect(3, 2, I4(4), I4(3));
  EXPECT_EQ(EventNames(), (EventList{"ValidateEdit", "AfterEdit", "CellChanged"}));
  EXPECT_EQ(Text(1, 1), u"7");
  LONG r1, c1, r2, c2;
  Grid().GridGetSelection(&r1, &c1, &r2, &c2);
  EXPECT_EQ((std::vector<LONG>{r1, c1, r2, c2}), (std::vector<LONG>{3, 2, 4, 3}));
}

TEST_F(GridEditingTest, SelectionIsAnsweredNormalised) {
  // The range is given from its bottom right corner. The answer has the smaller row and column
  // first, (1, 2) to (4, 3), while the current cell stays at the first corner given, (4, 3).
  Grid().GridSelect(4, 3, I4(1), I4(2));
  LONG r1, c1, r2, c2;
  Grid().GridGetSelection(&r1, &c1, &r2, &c2);
  EXPECT_EQ((std::vector<LONG>{r1, c1, r2, c2}), (std::vector<LONG>{1, 2, 4, 3}));
  EXPECT_EQ(Grid().GetGridCurrentRow(), 4);
  EXPECT_EQ(Grid().GetGridCurrentColumn(), 3);
  // Without the second corner the selection is one cell, so both corners read back as (2, 2).
  Grid().GridSelect(2, 2);
  Grid().GridGetSelection(&r1, &c1, &r2, &c2);
  EXPECT_EQ((std::vector<LONG>{r1, c1, r2, c2}), (std::vector<LONG>{2, 2, 2, 2}));
}

TEST_F(GridEditingTest, TheWindowTakesDownArrowsLikeTheUser) {
  const HWND window = LongToHwnd(Grid().GetGridWindowHandle());
  ASSERT_TRUE(IsWindow(window));
  User().SelectCell(1, 1);
  User().TypeText(u"5");
  ForgetEvents();
  SendMessage(window, WM_KEYDOWN, VK_DOWN, 0);
  // There is no KeyDown here: while the editor is open the arrow commits the edit and moves on,
  // and KeyDown is kept for keys pressed outside it.
  EXPECT_EQ(EventNames(), (EventList{"ValidateEdit", "AfterEdit", "CellChanged"}));
  EXPECT_EQ(Text(1, 1), u"5");
  EXPECT_EQ(Grid().GetGridCurrentRow(), 2);

  // Outside the editor: key down, then the move, which skips hidden rows and stops at the end.
  Grid().PutGridRowHidden(3, VARIANT_TRUE);
  ForgetEvents();
  SendMessage(window, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(EventNames(), (EventList{"KeyDown", "CellChanged"}));
  // From row 2 the move passes over hidden row 3 and lands on 4. Row 4 is the last, so the next
  // Down leaves it there.
  EXPECT_EQ(Grid().GetGridCurrentRow(), 4);
  SendMessage(window, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Grid().GetGridCurrentRow(), 4);
}

// The control's Enter handling: in the key press for Enter it selects the edited cell again,
// swallows the key and sends the grid a Down key.
TEST_F(GridEditingTest, EnterHandledByASinkTheWayTheControlDoes) {
  OnEvent([&](const RecordingDispatch::Call& call) {
    if (call.id != GridEventEditKeyPress || *call.args[2].piVal != 13) return;
    // Selecting the cell being edited commits it, which gives ValidateEdit and AfterEdit, but no
    // CellChanged because the current cell stays where it is.
    Grid().GridSelect(call.args[0].lVal, call.args[1].lVal);
    *call.args[2].piVal = 0;
    // The editor is closed by now, so this Down is an ordinary grid key: KeyDown, then the move
    // from row 2 to 3. With Enter set to zero the row moves once, not twice.
    SendMessage(LongToHwnd(Grid().GetGridWindowHandle()), WM_KEYDOWN, VK_DOWN, 0);
  });
  User().SelectCell(2, 3);
  User().TypeText(u"9");
  ForgetEvents();
  User().PressKey(VK_RETURN);
  EXPECT_EQ(EventNames(), (EventList{"EditKeyPress", "ValidateEdit", "AfterEdit", "KeyDown", "CellChanged"}));
  EXPECT_EQ(Text(2, 3), u"9");
  EXPECT_EQ(Grid().GetGridCurrentRow(), 3);
}

TEST_F(GridEditingTest, KeysOutsideTheEditorRaiseKeyDownAZeroCodeTakesIt) {
  User().SelectCell(2, 2);
  bool take = false;
  SHORT keyCode = 0;
  OnEvent([&](const RecordingDispatch::Call& call) {
    if (call.id != GridEventKeyDown) return;
    // The key code must be copied during the event, before the line below may overwrite it.
    keyCode = *call.args[0].piVal;
    if (take) *call.args[0].piVal = 0;
  });
  ForgetEvents();
  // The 1 is the shift state, which arrives unchanged in the event's second argument, by value.
  User().PressKey(VK_RIGHT, 1);
  EXPECT_EQ(Grid().GetGridCurrentColumn(), 3);
  ASSERT_EQ(GridEventName(Events()[0].id), "KeyDown");
  EXPECT_EQ(Events()[0].args[0].vt, VT_I2 | VT_BYREF);
  EXPECT_EQ(keyCode, static_cast<SHORT>(VK_RIGHT));
  EXPECT_EQ(Events()[0].args[1].vt, VT_I2);
  EXPECT_EQ(Events()[0].args[1].iVal, 1);

  // With the code set to zero the grid does nothing further: Left does not move from column 3 and
  // F2 opens no editor.
  take = true;
  User().PressKey(VK_LEFT);
  User().PressKey(VK_F2);
  EXPECT_EQ(Grid().GetGridCurrentColumn(), 3);
  EXPECT_EQ(Grid().GetGridEditingState(), 0);

  // Enter and Delete are only reported.
  take = false;
  ForgetEvents();
  User().PressKey(VK_RETURN);
  User().PressKey(VK_DELETE);
  // Outside an edit Enter does not move the current cell, unlike the Enter that ends one, so no
  // CellChanged follows.
  EXPECT_EQ(EventNames(), (EventList{"KeyDown", "KeyDown"}));
  EXPECT_EQ(Grid().GetGridCurrentRow(), 2);
}

TEST_F(GridEditingTest, F2AndDoubleClickOpenTheEditorOnTheCellsText) {
  Grid().PutGridCellText(1, 1, bstr_t(u"12"));
  Grid().PutGridCellText(3, 2, bstr_t(u"ab"));
  User().SelectCell(1, 1);
  User().PressKey(VK_F2);
  User().TypeText(u"3");
  User().PressKey(VK_RETURN);
  // F2 opens on the existing text and typing adds to its end, 12 and 3 giving 123. Starting by
  // typing replaces the text instead.
  EXPECT_EQ(Text(1, 1), u"123");

  ForgetEvents();
  User().DoubleClick(3, 2);
  EXPECT_EQ(EventNames(), (EventList{"MouseDown", "CellChanged", "DblClick", "BeforeEdit", "StartEdit"}));
  // Backspace cuts "ab" to "a", then Tab commits and moves one column right, from 2 to 3.
  User().TypeChar(8);  // Backspace
  User().TypeChar(u'\t');
  EXPECT_EQ(Text(3, 2), u"a");
  EXPECT_EQ(Grid().GetGridCurrentColumn(), 3);
}

TEST_F(GridEditingTest, AnEmptyTextClearsTheCell) {
  // The separators and the trailing blank make sure the whole old text goes, not just part of it.
  Grid().PutGridCellText(2, 2, bstr_t(u"1,000.00 "));
  EXPECT_TRUE(User().TypeIntoCell(2, 2, u""));
  EXPECT_EQ(Text(2, 2), u"");
}

TEST_F(GridEditingTest, EditModeZeroRaisesNoEditEventsFixedCellsNeverEdit) {
  Grid().PutGridEditMode(0);
  EXPECT_FALSE(User().TypeIntoCell(2, 2, u"x", VK_ESCAPE));
  // CellChanged is the move to (2, 2). With no editor open, Escape reaches the grid as a plain
  // KeyDown, while the x leaves no event at all.
  EXPECT_EQ(EventNames(), (EventList{"CellChanged", "KeyDown"}));
  EXPECT_EQ(Text(2, 2), u"");

  Grid().PutGridEditMode(2);
  // Column 2 is still current, so the current cell becomes (0, 2) in the fixed row. Editing is
  // switched on again, so only the fixed row can be what refuses it.
  Grid().PutGridCurrentRow(0);
  ForgetEvents();
  User().TypeText(u"x");
  User().PressKey(VK_F2);
  EXPECT_EQ(EventNames(), (EventList{"KeyDown"}));
  EXPECT_EQ(Text(0, 2), u"");
}

TEST_F(GridEditingTest, TogglingACheckBoxFlipsItsStateInsideTheEditCycle) {
  Grid().PutGridCellProperty(GridSettingCheckState, I4(2), I4(2), vtMissing, vtMissing, I4(2));
  LONG stateAtValidate = -1;
  OnEvent([&](const RecordingDispatch::Call& call) {
    if (call.id == GridEventValidateEdit)
      stateAtValidate = Grid().GetGridCellProperty(GridSettingCheckState, I4(2), I4(2)).lVal;
  });
  EXPECT_TRUE(User().ToggleCheckBox(2, 2));
  // No StartEdit appears, since no text editor opens for a check box.
  EXPECT_EQ(EventNames(), (EventList{"CellChanged", "BeforeEdit", "ValidateEdit", "AfterEdit"}));
  // The state flips from 2 to 1 only after validation, so the sink still reads 2.
  EXPECT_EQ(stateAtValidate, 2);
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingCheckState, I4(2), I4(2)).ToBstr(), u"1");
  EXPECT_TRUE(User().ToggleCheckBox(2, 2));
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingCheckState, I4(2), I4(2)).ToBstr(), u"2");

  EXPECT_FALSE(User().ToggleCheckBox(2, 3));  // no check box there
  OnEvent([](const RecordingDispatch::Call& call) {
    if (call.id == GridEventBeforeEdit) *call.args[2].pboolVal = VARIANT_TRUE;
  });
  // A cancelled BeforeEdit makes the toggle report false and leaves the state at 2.
  EXPECT_FALSE(User().ToggleCheckBox(2, 2));
  EXPECT_EQ(Grid().GetGridCellProperty(GridSettingCheckState, I4(2), I4(2)).lVal, 2);
}

TEST_F(GridEditingTest, MouseDownComesFirstWithTheMouseCellAlreadySet) {
  // These start at -2 because -1 is a real answer, for a click outside the cells. A handler that
  // did not run would therefore be noticed.
  LONG mouseRow = -2, mouseCol = -2, currentRow = -2;
  OnEvent([&](const RecordingDispatch::Call& call) {
    if (call.id != GridEventMouseDown) return;
    mouseRow = Grid().GetGridMouseRow();
    mouseCol = Grid().GetGridMouseColumn();
    currentRow = Grid().GetGridCurrentRow();
  });
  User().Click(3, 2, GridUser::kRightButton);
  EXPECT_EQ(mouseRow, 3);
  EXPECT_EQ(mouseCol, 2);
  // The mouse cell is already (3, 2) during the event while the current row is still the old one,
  // so a sink can tell where the user clicked from where the grid stands.
  EXPECT_EQ(currentRow, 1);
  EXPECT_EQ(Grid().GetGridCurrentRow(), 1);  // the right button does not move the current cell
  const auto& down = Events()[0];
  ASSERT_EQ(down.args.size(), 4u);
  EXPECT_EQ(down.args[0].vt, VT_I2);
  EXPECT_EQ(down.args[0].iVal, 2);
  EXPECT_EQ(down.args[2].vt, VT_R4);
  EXPECT_EQ(down.args[3].vt, VT_R4);

  User().Click(4, 3);
  EXPECT_EQ(Grid().GetGridCurrentRow(), 4);
  EXPECT_EQ(Grid().GetGridCurrentColumn(), 3);
  // A Shift click stretches the selection from the current cell (4, 3) to (2, 1). The corners come
  // back sorted and the current cell does not move.
  User().Click(2, 1, GridUser::kLeftButton, GridUser::kShiftMask);
  LONG r1, c1, r2, c2;
  Grid().GridGetSelection(&r1, &c1, &r2, &c2);
  EXPECT_EQ((std::vector<LONG>{r1, c1, r2, c2}), (std::vector<LONG>{2, 1, 4, 3}));
  EXPECT_EQ(Grid().GetGridCurrentRow(), 4);

  // Column 7 does not exist either, and both mouse values become -1, not the numbers that were
  // passed in.
  User().Click(-1, 7);
  EXPECT_EQ(mouseRow, -1);
  EXPECT_EQ(mouseCol, -1);
}

TEST_F(GridEditingTest, AClickOnAnotherCellCommitsTheEdit) {
  User().SelectCell(1, 1);
  User().TypeText(u"8");
  ForgetEvents();
  User().Click(2, 2);
  // MouseDown comes before the commit, so a sink handling it still finds the edit pending.
  EXPECT_EQ(EventNames(), (EventList{"MouseDown", "ValidateEdit", "AfterEdit", "CellChanged"}));
  EXPECT_EQ(Text(1, 1), u"8");
}

TEST_F(GridEditingTest, TheCurrentCellRaisesCellChangedOnlyWhenItMoves) {
  Grid().PutGridCurrentRow(3);
  Grid().PutGridCurrentRow(3);
  Grid().PutGridCurrentColumn(2);
  Grid().GridSelect(3, 2);
  // The repeated row and the selection of the cell that is already current add nothing. One event
  // is for the row and one for the column.
  EXPECT_EQ(EventNames(), (EventList{"CellChanged", "CellChanged"}));

  // A smaller grid takes the current cell along.
  Grid().PutGridRowCount(2);
  // Two rows leave only 0 and 1, so the current row drops from 3 to 1, which is the third event.
  EXPECT_EQ(Grid().GetGridCurrentRow(), 1);
  EXPECT_EQ(EventNames().size(), 3u);
}

TEST_F(GridEditingTest, ADisabledGridIgnoresTheUser) {
  Grid().PutGridEnabled(VARIANT_FALSE);
  User().TypeIntoCell(2, 2, u"x");
  User().Click(3, 3);
  // The message goes straight to the window, so the disabled state has to hold there too and not
  // just for the simulated user.
  SendMessage(LongToHwnd(Grid().GetGridWindowHandle()), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(EventNames().empty());
  EXPECT_EQ(Text(2, 2), u"");
}

TEST_F(GridEditingTest, DroppingTheEditedCellClosesTheEditorQuietly) {
  User().SelectCell(4, 3);
  User().TypeText(u"x");
  ForgetEvents();
  // Row 4 vanishes with its editor. There is no cell left to commit to, so no ValidateEdit or
  // AfterEdit is raised, only the CellChanged for the current cell moving into the smaller grid.
  Grid().PutGridRowCount(3);
  EXPECT_EQ(Grid().GetGridEditingState(), 0);
  EXPECT_EQ(EventNames(), (EventList{"CellChanged"}));
}

}  // namespace
