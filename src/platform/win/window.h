// The window stand-in: handles that fit in 32 bits, a window tree with client rectangles,
// and messages delivered synchronously to each window's handler.
//
// Handles are numbered 1, 2, 3... in creation order and never reused within a process, so a
// destroyed handle stays invalid. Every call on an unknown or destroyed handle fails quietly
// (FALSE, 0 or null) and does nothing. There is no screen and no painting: a window is its
// rectangle, its place in the tree and its handler. MoveWindow sends WM_SIZE (SIZE_RESTORED and
// the new client size) to the window's handler when the size changed; creation sends none.
#pragma once
#include <functional>

#include "platform/com/hresult.h"
#include "platform/win/geometry.h"
#include "platform/win/handle.h"

struct IUnknown;

struct HWND__;
using HWND = HWND__*;  // its value fits in 32 bits: (HWND)(LONG_PTR)handle round-trips
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;

inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM VK_RETURN = 0x0D;
inline constexpr WPARAM VK_ESCAPE = 0x1B;
inline constexpr WPARAM VK_LEFT = 0x25;
inline constexpr WPARAM VK_UP = 0x26;
inline constexpr WPARAM VK_RIGHT = 0x27;
inline constexpr WPARAM VK_DOWN = 0x28;
inline constexpr WPARAM VK_DELETE = 0x2E;
inline constexpr WPARAM VK_F2 = 0x71;

constexpr LPARAM MAKELPARAM(WORD low, WORD high) {
  return static_cast<LPARAM>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr WORD LOWORD(LPARAM v) { return static_cast<WORD>(static_cast<DWORD>(v) & 0xFFFF); }
constexpr WORD HIWORD(LPARAM v) { return static_cast<WORD>((static_cast<DWORD>(v) >> 16) & 0xFFFF); }

inline HWND LongToHwnd(LONG value) { return static_cast<HWND>(LongToHandle(value)); }

// A window's message handler: sets handled to true when it took the message.
using WindowHandler = std::function<LRESULT(HWND window, UINT message, WPARAM wParam, LPARAM lParam, bool& handled)>;

// Creates a child (or top-level, parent null) window at rect in its parent's client coordinates.
// Null when the parent is not a window. A rectangle turned inside out has zero width or height.
HWND CreateStandInWindow(HWND parent, const RECT& rect, WindowHandler handler);
// Destroys the window and its children. Every hosted control in that tree is detached
// (IHostedControl::DetachWindow) and released first, while all the windows still exist.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);
HWND GetParent(HWND window);
BOOL GetClientRect(HWND window, RECT* rect);  // (0, 0, width, height)
BOOL GetWindowRect(HWND window, RECT* rect);  // in the parent's client coordinates
// A negative width or height is taken as 0.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint);
// The repaint flag of the window's last MoveWindow; FALSE for a window never moved.
BOOL LastMoveRepainted(HWND window);
// Delivered synchronously to the window's handler; 0 for a window without one or not handled.
// The handler may create and destroy windows, its own included.
LRESULT SendMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Replaces the handler of a window (the control installs its dialog handler this way).
void SetWindowHandler(HWND window, WindowHandler handler);
long LiveWindowCount();

// A dialog item's identifier, kept on its window (0 for a window that is no item).
BOOL SetDlgCtrlID(HWND window, int id);
int GetDlgCtrlID(HWND window);
// The first direct child of the dialog with that identifier; null when there is none.
HWND GetDlgItem(HWND dialog, int id);

// The control hosted in a window: the window holds one reference to it until the window is
// destroyed or another control (or null) is set. Setting does not attach the control.
BOOL SetHostedControl(HWND window, IUnknown* control);
// S_OK with a new reference; S_FALSE with null when the window hosts nothing or is no window;
// E_POINTER for a null out-pointer.
HRESULT GetHostedControl(HWND window, IUnknown** control);
