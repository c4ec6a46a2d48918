// The clipboard: one per process, opened by one caller at a time, holding one global memory
// block per format.
//
// SetClipboardData takes the block over (the clipboard frees it when it is emptied or the
// format is set again); a failed call leaves it with the caller. A null block promises the
// format without data, as a program that renders on demand and then went away leaves it: the
// format is available, and GetClipboardData answers null for it. GetClipboardData lends the
// block: the caller must not free it. Data is set and read only while the clipboard is open;
// IsClipboardFormatAvailable needs no opening.
//
// Unicode text supplies CF_TEXT when no CF_TEXT was set: the format counts as available, and
// the first GetClipboardData of it narrows the UTF-16 units (up to the first zero unit or the
// end of the block) to the ANSI code page into a zero-terminated block that the clipboard keeps
// beside the Unicode one. Blocks are taken as they are: a CF_TEXT block need not hold a zero.
#pragma once
#include "platform/win/global_memory.h"
#include "platform/win/window.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_UNICODETEXT = 13;

// FALSE when the clipboard is already open, the owner given is no window, or the test switch
// below is set.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();  // FALSE when it is not open
BOOL EmptyClipboard();  // FALSE when it is not open; frees every block it holds
// The block on success, null for a null block; null too, with the block left to the caller, when
// the clipboard is not open or data is no global memory block with bytes in it.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);  // null when it is not open or holds nothing in that format
BOOL IsClipboardFormatAvailable(UINT format);

// Test switches: OpenClipboard fails while this is set; the reset closes and empties the
// clipboard and clears the switch.
void SetClipboardOpenFailure(bool fail);
void ResetClipboard();
