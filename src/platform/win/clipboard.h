// The clipboard: one per process, opened by one caller at a time, holding one global memory
// block per format.
//
// SetClipboardData takes the block over (the clipboard frees it when it is emptied or the
// format is set again); a failed call leaves it with the caller. GetClipboardData lends the
// block: the caller must not free it. Data is set and read only while the clipboard is open;
// IsClipboardFormatAvailable needs no opening.
#pragma once
#include "platform/win/global_memory.h"
#include "platform/win/window.h"

inline constexpr UINT CF_TEXT = 1;

// FALSE when the clipboard is already open, the owner given is no window, or the test switch
// below is set.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();  // FALSE when it is not open
BOOL EmptyClipboard();  // FALSE when it is not open; frees every block it holds
// The block on success; null when the clipboard is not open or data is no global memory block
// with bytes in it.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);  // null when it is not open or holds nothing in that format
BOOL IsClipboardFormatAvailable(UINT format);

// Test switches: OpenClipboard fails while this is set; the reset closes and empties the
// clipboard and clears the switch.
void SetClipboardOpenFailure(bool fail);
void ResetClipboard();
