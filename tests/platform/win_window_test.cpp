/*
 * Exercises windows made by CreateStandInWindow through the Win32-style calls that take their
 * handles: parent and child links, rectangles, control ids, and messages to a handler. The tests
 * build a window or a small tree, act on it and destroy the root, which takes the children along.
 * LiveWindowCount spans the tests, so its user compares with a count taken at the start. Recorder
 * ties a window to a log in the test, so the log is declared before the window.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/win/window.h"

namespace {

struct Message {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A handler that records every message and takes it, answering 7.
WindowHandler Recorder(std::vector<Message>& log) {
  // The closure keeps a reference, so the vector must outlive every window that still has this
  // handler. Setting handled is what lets the 7 through as SendMessage's answer.
  return [&log](HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) -> LRESULT {
    log.push_back({window, message, wParam, lParam});
    handled = true;
    return 7;
  };
}

RECT Rect(LONG left, LONG top, LONG right, LONG bottom) { return {left, top, right, bottom}; }

TEST(WinWindow, TreeDestroyedFromItsRootAndHandlesNeverComeBack) {
  long before = LiveWindowCount();
  HWND root = CreateStandInWindow(nullptr, Rect(0, 0, 600, 488), nullptr);
  HWND child = CreateStandInWindow(root, Rect(10, 20, 110, 70), nullptr);
  HWND grandchild = CreateStandInWindow(child, Rect(0, 0, 5, 5), nullptr);
  ASSERT_TRUE(root && child && grandchild);
  EXPECT_EQ(GetParent(child), root);
  EXPECT_EQ(GetParent(grandchild), child);
  EXPECT_EQ(GetParent(root), nullptr);
  EXPECT_EQ(LiveWindowCount(), before + 3);

  RECT client, window;
  ASSERT_TRUE(GetClientRect(child, &client));
  ASSERT_TRUE(GetWindowRect(child, &window));
  // Client coordinates start at 0, so right and bottom are the size: 110 - 10 = 100 and 70 - 20 =
  // 50. The window rectangle keeps the placement instead.
  EXPECT_EQ(client.right, 100);
  EXPECT_EQ(client.bottom, 50);
  EXPECT_EQ(window.left, 10);
  EXPECT_EQ(window.top, 20);

  // The handle travels through a 32-bit long and back.
  EXPECT_EQ(LongToHwnd(HandleToLong(child)), child);

  EXPECT_TRUE(DestroyWindow(root));
  EXPECT_FALSE(IsWindow(root));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(IsWindow(grandchild));
  EXPECT_EQ(LiveWindowCount(), before);

  // A handle value must not be given out twice, or code still holding a dead handle would reach
  // this new window.
  HWND next = CreateStandInWindow(nullptr, Rect(0, 0, 1, 1), nullptr);
  EXPECT_NE(next, root);
  EXPECT_NE(next, child);
  EXPECT_NE(next, grandchild);
  EXPECT_FALSE(IsWindow(grandchild));
  DestroyWindow(next);
}

TEST(WinWindow, DestroyingAChildLeavesItsParent) {
  HWND root = CreateStandInWindow(nullptr, Rect(0, 0, 10, 10), nullptr);
  HWND first = CreateStandInWindow(root, Rect(0, 0, 1, 1), nullptr);
  HWND second = CreateStandInWindow(root, Rect(0, 0, 1, 1), nullptr);
  SetDlgCtrlID(first, 5);
  SetDlgCtrlID(second, 5);
  // Both children carry the id 5. The lookup answers the one created first, and reaches the second
  // once that one is gone.
  EXPECT_EQ(GetDlgItem(root, 5), first);
  DestroyWindow(first);
  EXPECT_TRUE(IsWindow(root));
  EXPECT_EQ(GetDlgItem(root, 5), second);
  DestroyWindow(root);
  EXPECT_FALSE(IsWindow(second));
}

TEST(WinWindow, UnknownHandlesFailQuietly) {
  HWND gone = CreateStandInWindow(nullptr, Rect(0, 0, 1, 1), nullptr);
  DestroyWindow(gone);
  RECT rect;
  // Four kinds of bad handle: null, one that was valid once, all bits set, and the largest
  // positive 32-bit value.
  for (HWND bad : {static_cast<HWND>(nullptr), gone, LongToHwnd(-1), LongToHwnd(0x7FFFFFFF)}) {
    EXPECT_FALSE(IsWindow(bad));
    EXPECT_FALSE(DestroyWindow(bad));
    EXPECT_FALSE(GetClientRect(bad, &rect));
    EXPECT_FALSE(GetWindowRect(bad, &rect));
    EXPECT_FALSE(MoveWindow(bad, 0, 0, 1, 1, TRUE));
    EXPECT_FALSE(LastMoveRepainted(bad));
    EXPECT_EQ(SendMessage(bad, WM_SIZE, 0, 0), 0);
    EXPECT_EQ(GetParent(bad), nullptr);
    EXPECT_EQ(GetDlgItem(bad, 1), nullptr);
    EXPECT_EQ(GetDlgCtrlID(bad), 0);
    EXPECT_FALSE(SetDlgCtrlID(bad, 1));
    EXPECT_FALSE(SetHostedControl(bad, nullptr));
    // A non-null start value shows that the call itself clears the pointer when it finds no
    // window. It is never dereferenced.
    IUnknown* control = reinterpret_cast<IUnknown*>(1);
    EXPECT_EQ(GetHostedControl(bad, &control), S_FALSE);
    EXPECT_EQ(control, nullptr);
    SetWindowHandler(bad, nullptr);
  }
  // A dead parent refuses the creation; the window does not become a root instead.
  EXPECT_EQ(CreateStandInWindow(gone, Rect(0, 0, 1, 1), nullptr), nullptr);
  HWND live = CreateStandInWindow(nullptr, Rect(0, 0, 1, 1), nullptr);
  EXPECT_FALSE(GetClientRect(live, nullptr));
  EXPECT_EQ(GetHostedControl(live, nullptr), E_POINTER);
  DestroyWindow(live);
}

TEST(WinWindow, MoveWindowRecordsRepaintSendsSizeOnlyOnAChange) {
  std::vector<Message> log;
  HWND window = CreateStandInWindow(nullptr, Rect(0, 0, 100, 50), Recorder(log));
  EXPECT_FALSE(LastMoveRepainted(window));

  // Only the position changes here, the size stays 100 by 50, so the repaint flag is recorded but
  // no WM_SIZE is sent.
  ASSERT_TRUE(MoveWindow(window, 5, 6, 100, 50, TRUE));
  EXPECT_TRUE(LastMoveRepainted(window));
  EXPECT_TRUE(log.empty());

  ASSERT_TRUE(MoveWindow(window, 0, 0, 640, 480, FALSE));
  EXPECT_FALSE(LastMoveRepainted(window));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].message, WM_SIZE);
  EXPECT_EQ(log[0].wParam, SIZE_RESTORED);
  // WM_SIZE carries the width in the low half of lParam and the height in the high half.
  EXPECT_EQ(LOWORD(log[0].lParam), 640);
  EXPECT_EQ(HIWORD(log[0].lParam), 480);

  // A negative size is none.
  ASSERT_TRUE(MoveWindow(window, 3, 4, -20, -1, TRUE));
  RECT client, placed;
  GetClientRect(window, &client);
  GetWindowRect(window, &placed);
  // The size falls to 0 by 0, while the new position 3, 4 is still taken.
  EXPECT_EQ(client.right, 0);
  EXPECT_EQ(client.bottom, 0);
  EXPECT_EQ(placed.left, 3);
  EXPECT_EQ(placed.top, 4);
  DestroyWindow(window);
}

TEST(WinWindow, SizePacksTwoSixteenBitHalves) {
  // A low half with all bits set must neither spill nor extend its sign into the high half.
  LPARAM packed = MAKELPARAM(0xFFFF, 0x1234);
  EXPECT_EQ(packed, 0x1234FFFF);
  EXPECT_EQ(LOWORD(packed), 0xFFFF);
  EXPECT_EQ(HIWORD(packed), 0x1234);
}

TEST(WinWindow, SendMessageReachesTheHandlerAndAnswersOnlyWhenHandled) {
  std::vector<Message> log;
  HWND window = CreateStandInWindow(nullptr, Rect(0, 0, 10, 10), Recorder(log));
  EXPECT_EQ(SendMessage(window, WM_KEYDOWN, VK_DOWN, 0), 7);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0].window, window);
  EXPECT_EQ(log[0].message, WM_KEYDOWN);
  EXPECT_EQ(log[0].wParam, VK_DOWN);

  // This handler answers 9 but leaves handled unset, so SendMessage gives 0. It also replaces the
  // recorder, which is why the log stays at one entry.
  SetWindowHandler(window, [](HWND, UINT, WPARAM, LPARAM, bool&) -> LRESULT { return 9; });
  EXPECT_EQ(SendMessage(window, WM_KILLFOCUS, 0, 0), 0);
  SetWindowHandler(window, nullptr);
  EXPECT_EQ(SendMessage(window, WM_KILLFOCUS, 0, 0), 0);
  EXPECT_EQ(log.size(), 1u);
  DestroyWindow(window);
}

TEST(WinWindow, HandlerMayDestroyItsOwnWindowWhileRunning) {
  int calls = 0;
  HWND window = CreateStandInWindow(nullptr, Rect(0, 0, 10, 10), nullptr);
  SetWindowHandler(window,
                   [&calls, big = std::vector<int>(64, 1)](HWND self, UINT, WPARAM, LPARAM, bool& handled) -> LRESULT {
                     DestroyWindow(self);
                     ++calls;  // the handler and what it holds outlive the window's destruction
                     handled = true;
                     return big[63];
                   });
  // The 1 is big[63], read from the handler's own capture after DestroyWindow has already dropped
  // the window.
  EXPECT_EQ(SendMessage(window, WM_KEYDOWN, VK_RETURN, 0), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
