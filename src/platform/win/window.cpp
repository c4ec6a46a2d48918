/*
 * Keeps a tree of windows as records in one process-wide table keyed by handle, with no screen
 * behind them. Calls look the handle up afresh and work on the record found, so a stale handle
 * ends in a quiet failure. Parent and child links are kept on both sides and must change together.
 * Handlers and hosted controls can call back into these functions, so code that calls out either
 * copies what it needs first or looks records up again afterwards.
 */
#include "platform/win/window.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/com/com_ptr.h"
#include "platform/win/handle_table.h"
#include "platform/win/hosted_control.h"

namespace {

struct WindowRecord {
  HWND parent = nullptr;
  std::vector<HWND> children;  // in creation order
  RECT rect;  // in the parent's client coordinates
  WindowHandler handler;
  bool lastMoveRepainted = false;
  int controlId = 0;
  ComPtr<IUnknown> hostedControl;
};

// Built at the first call, so code that runs during static initialisation elsewhere can already
// use the table.
HandleTable<HWND, WindowRecord>& Windows() {
  static HandleTable<HWND, WindowRecord> table;
  return table;
}

// The window and its descendants, parents before children.
std::vector<HWND> Subtree(HWND root) {
  // The list doubles as the work queue. With root 1 holding 2 and 3, and 2 holding 4, it grows to
  // 1, 2, 3, 4. Indexing is needed because insert may reallocate and invalidate iterators. A root
  // without a record still comes back as the sole entry.
  std::vector<HWND> tree{root};
  for (size_t i = 0; i < tree.size(); ++i)
    if (WindowRecord* record = Windows().Find(tree[i]))
      tree.insert(tree.end(), record->children.begin(), record->children.end());
  return tree;
}

// Each handle is looked up at its turn, since an earlier DetachWindow may have destroyed it. The
// reference is moved out of the record before the call, so a nested destroy finds nothing left to
// detach there.
void DetachHostedControls(const std::vector<HWND>& tree) {
  for (HWND window : tree) {
    WindowRecord* record = Windows().Find(window);
    if (!record || !record->hostedControl) continue;
    ComPtr<IUnknown> control = std::move(record->hostedControl);
    if (auto hosted = control.As<IHostedControl>()) hosted->DetachWindow();
  }
}

void Unlink(HWND window, HWND parent) {
  if (WindowRecord* record = Windows().Find(parent)) std::erase(record->children, window);
}

LONG NonNegative(int value) { return value < 0 ? 0 : value; }

}  // namespace

HWND CreateStandInWindow(HWND parent, const RECT& rect, WindowHandler handler) {
  if (parent && !Windows().Find(parent)) return nullptr;
  WindowRecord record;
  record.parent = parent;
  // Left and top are kept and the far edges pulled up to them: {10, 10, 5, 30} becomes {10, 10,
  // 10, 30}, width 0. Later width and height subtractions rely on this.
  record.rect = {rect.left, rect.top, std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
  record.handler = std::move(handler);
  HWND window = Windows().Add(std::move(record));
  if (parent) Windows().Find(parent)->children.push_back(window);
  return window;
}

BOOL DestroyWindow(HWND window) {
  if (!Windows().Find(window)) return FALSE;
  DetachHostedControls(Subtree(window));
  // A control's detach may have changed the tree, even destroyed it: what is there now goes.
  WindowRecord* record = Windows().Find(window);
  // A detach already destroyed the window, which is the outcome asked for, so this counts as
  // success.
  if (!record) return TRUE;
  Unlink(window, record->parent);
  std::vector<HWND> tree = Subtree(window);
  // Removal runs backwards so that children go before their parents.
  for (auto it = tree.rbegin(); it != tree.rend(); ++it) Windows().Remove(*it);
  return TRUE;
}

BOOL IsWindow(HWND window) { return Windows().Find(window) ? TRUE : FALSE; }

HWND GetParent(HWND window) {
  WindowRecord* record = Windows().Find(window);
  return record ? record->parent : nullptr;
}

BOOL GetClientRect(HWND window, RECT* rect) {
  WindowRecord* record = Windows().Find(window);
  if (!record || !rect) return FALSE;
  *rect = {0, 0, record->rect.right - record->rect.left, record->rect.bottom - record->rect.top};
  return TRUE;
}

BOOL GetWindowRect(HWND window, RECT* rect) {
  WindowRecord* record = Windows().Find(window);
  if (!record || !rect) return FALSE;
  *rect = record->rect;
  return TRUE;
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  WindowRecord* record = Windows().Find(window);
  if (!record) return FALSE;
  RECT old = record->rect;
  // The new rectangle is stored before WM_SIZE goes out, so a handler asking for the client size
  // gets the new one. The record is not touched after the send, because the handler may destroy
  // the window.
  record->rect = {x, y, x + NonNegative(width), y + NonNegative(height)};
  record->lastMoveRepainted = repaint != FALSE;
  // Compares sizes only: moving a 100 by 50 window elsewhere at the same size sends nothing, and a
  // width of -5 counts as unchanged if it was 0.
  bool resized = old.right - old.left != NonNegative(width) || old.bottom - old.top != NonNegative(height);
  if (resized)
    SendMessage(window, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(NonNegative(width)), static_cast<WORD>(NonNegative(height))));
  return TRUE;
}

BOOL LastMoveRepainted(HWND window) {
  WindowRecord* record = Windows().Find(window);
  return record && record->lastMoveRepainted ? TRUE : FALSE;
}

LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = Windows().Find(window);
  if (!record || !record->handler) return 0;
  // A copy: the handler may replace itself or destroy its window while it runs.
  WindowHandler handler = record->handler;
  // Starts false, so the result of a handler that never sets it is dropped in favour of 0.
  bool handled = false;
  LRESULT result = handler(window, message, wParam, lParam, handled);
  return handled ? result : 0;
}

void SetWindowHandler(HWND window, WindowHandler handler) {
  if (WindowRecord* record = Windows().Find(window)) record->handler = std::move(handler);
}

long LiveWindowCount() { return Windows().Count(); }

BOOL SetDlgCtrlID(HWND window, int id) {
  WindowRecord* record = Windows().Find(window);
  if (!record) return FALSE;
  record->controlId = id;
  return TRUE;
}

int GetDlgCtrlID(HWND window) {
  WindowRecord* record = Windows().Find(window);
  return record ? record->controlId : 0;
}

// Children are searched in creation order, so the oldest wins among duplicates. Asking for 0 finds
// the first child that was never given an identifier.
HWND GetDlgItem(HWND dialog, int id) {
  WindowRecord* record = Windows().Find(dialog);
  if (!record) return nullptr;
  for (HWND child : record->children)
    if (GetDlgCtrlID(child) == id) return child;
  return nullptr;
}

BOOL SetHostedControl(HWND window, IUnknown* control) {
  WindowRecord* record = Windows().Find(window);
  if (!record) return FALSE;
  // The old reference is held until return, so any code its release runs already sees the new
  // control in the record.
  ComPtr<IUnknown> previous = std::exchange(record->hostedControl, ComPtr<IUnknown>(control));
  return TRUE;
}

HRESULT GetHostedControl(HWND window, IUnknown** control) {
  if (!control) return E_POINTER;
  *control = nullptr;
  WindowRecord* record = Windows().Find(window);
  if (!record || !record->hostedControl) return S_FALSE;
  *control = ComPtr<IUnknown>(record->hostedControl).Detach();
  return S_OK;
}
