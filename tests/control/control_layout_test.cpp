// The layout of the two hosted windows on WM_SIZE, and the focus rule on WM_KILLFOCUS.
#include <gtest/gtest.h>

#include "platform/win/dialog.h"
#include "resources/dialog_103.h"
#include "support/activated_control.h"
#include "support/capture.h"
#include "support/omitted_dialog_items.h"
#include "support/persisted_values.h"
#include "support/window_rect.h"

namespace {

// The rectangle expected of whichever hosted window is not in use: it is collapsed to no size at
// the origin.
constexpr RECT kNothing{0, 0, 0, 0};

// Packs a size the way WM_SIZE carries it, width in the low word and height in the high word: 300
// by 200 gives 0x00C8012C.
LPARAM ClientSize(LONG width, LONG height) { return MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)); }

// Uses the default 800 by 600 host rectangle. The window that gets the area must be moved with a
// repaint, the collapsed one without.
TEST(ControlLayout, GridFillsTheClientAreaAtTheFirstLayout) {
  ActivatedControl control;
  EXPECT_EQ(WindowRect(control.Window()), (RECT{0, 0, 800, 600}));
  EXPECT_EQ(WindowRect(control.GridWindow()), (RECT{0, 0, 800, 600}));
  EXPECT_TRUE(LastMoveRepainted(control.GridWindow()));
  EXPECT_EQ(WindowRect(control.PrinterWindow()), kNothing);
  EXPECT_FALSE(LastMoveRepainted(control.PrinterWindow()));
}

TEST(ControlLayout, PersistedPreviewModeGivesThePrinterTheClientArea) {
  PersistedValues values;
  values.printPreviewMode = VARIANT_TRUE;
  ComPtr<IPropertyBag> bag = MakePropertyBag(values);
  ActivatedControl control({.load = bag.get()});
  EXPECT_EQ(WindowRect(control.PrinterWindow()), (RECT{0, 0, 800, 600}));
  EXPECT_TRUE(LastMoveRepainted(control.PrinterWindow()));
  EXPECT_EQ(WindowRect(control.GridWindow()), kNothing);
  EXPECT_FALSE(LastMoveRepainted(control.GridWindow()));
}

// The host rectangle equals the template's own size in pixels, so a layout that waited for the
// size to differ would leave the grid unplaced.
TEST(ControlLayout, LaysOutAlsoWhenTheHostGivesTheDialogItsOwnSize) {
  const SIZE own = DialogUnitsToPixels({TabvineDialogTemplate().cx, TabvineDialogTemplate().cy});
  ActivatedControl control({.width = own.cx, .height = own.cy});
  EXPECT_EQ(WindowRect(control.GridWindow()), (RECT{0, 0, own.cx, own.cy}));
  EXPECT_EQ(WindowRect(control.PrinterWindow()), kNothing);
}

TEST(ControlLayout, FollowsEveryResize) {
  ActivatedControl control;
  // Sending the message does not resize the dialog, which stays 800 by 600, so this shows that the
  // layout takes its size from the message.
  SendMessage(control.Window(), WM_SIZE, SIZE_RESTORED, ClientSize(300, 200));
  EXPECT_EQ(WindowRect(control.GridWindow()), (RECT{0, 0, 300, 200}));
  // Activating an active control only moves it.
  ASSERT_EQ(control.As<IOleObject>()->InPlaceActivate(control.HostWindow(), RECT{10, 20, 410, 320}), S_OK);
  EXPECT_EQ(WindowRect(control.Window()), (RECT{10, 20, 410, 320}));
  // The grid is placed relative to the dialog, so the offset 10, 20 drops out: 410 - 10 = 400 and
  // 320 - 20 = 300.
  EXPECT_EQ(WindowRect(control.GridWindow()), (RECT{0, 0, 400, 300}));
}

// A minimise message carries a size of 0 by 0; laying out with it would collapse the window in
// use.
TEST(ControlLayout, MinimisingMovesNothing) {
  ActivatedControl control;
  const RECT grid = WindowRect(control.GridWindow());
  const RECT printer = WindowRect(control.PrinterWindow());
  SendMessage(control.Window(), WM_SIZE, SIZE_MINIMIZED, ClientSize(0, 0));
  EXPECT_EQ(WindowRect(control.GridWindow()), grid);
  EXPECT_EQ(WindowRect(control.PrinterWindow()), printer);
}

TEST(ControlLayout, MovesOnlyTheWindowsThatExist) {
  // The omission must be in force before the control is activated, since it acts on dialogs as
  // they are created. Being declared first, it and the captures also outlive the control.
  OmittedDialogItems omitted({IDC_PRINTER});
  MessageBoxCapture boxes;
  DebugOutputCapture debug;
  ActivatedControl control;
  SendMessage(control.Window(), WM_SIZE, SIZE_RESTORED, ClientSize(320, 240));
  EXPECT_EQ(WindowRect(control.GridWindow()), (RECT{0, 0, 320, 240}));
}

// The focus rule needs cells outside the fixed row and column.
class ControlFocus : public testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here keeps the test body from running, which matters because the bodies
    // dereference Grid() without a check.
    ASSERT_NE(control_.Grid(), nullptr);
    ASSERT_EQ(control_->put_NumRows(3), S_OK);
    ASSERT_EQ(control_->put_NumColumns(3), S_OK);
  }
  // SendMessage returns only after the message is handled, so a test can check the grid straight
  // away.
  void LoseFocus() { SendMessage(control_.Window(), WM_KILLFOCUS, 0, 0); }

  ActivatedControl control_;
};

TEST_F(ControlFocus, LosingTheFocusWhileEditingSelectsTheCurrentCellAgain) {
  GridControl& grid = *control_.Grid();
  control_.User().SelectCell(2, 1);
  control_.User().TypeText(u"typed");
  // Guards the premise: without an open edit the test would exercise the other branch of the focus
  // rule.
  ASSERT_NE(grid.GetGridEditingState(), 0);

  LoseFocus();
  // Selecting again ends the edit with a commit.
  EXPECT_EQ(grid.GetGridEditingState(), 0);
  EXPECT_EQ(grid.GetGridCellText(2, 1), bstr_t(u"typed"));
  EXPECT_EQ(grid.GetGridCurrentRow(), 2);
  EXPECT_EQ(grid.GetGridCurrentColumn(), 1);
}

TEST_F(ControlFocus, LosingTheFocusWhileNotEditingChangesNothing) {
  GridControl& grid = *control_.Grid();
  control_.User().SelectRange(1, 1, 2, 2);
  LoseFocus();
  LONG row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  grid.GridGetSelection(&row1, &col1, &row2, &col2);
  // The selection is packed into a RECT, columns as left and right and rows as top and bottom, so
  // that one comparison covers all four values and a mismatch prints them together.
  EXPECT_EQ((RECT{col1, row1, col2, row2}), (RECT{1, 1, 2, 2}));
  EXPECT_EQ(grid.GetGridEditingState(), 0);
}

TEST(ControlFocusWithoutGrid, LosingTheFocusDoesNothing) {
  OmittedDialogItems omitted({IDC_GRID});
  MessageBoxCapture boxes;
  DebugOutputCapture debug;
  // Without the grid item Grid() is null, so User() must not be called on this control.
  ActivatedControl control;
  EXPECT_EQ(SendMessage(control.Window(), WM_KILLFOCUS, 0, 0), 0);
}

}  // namespace
