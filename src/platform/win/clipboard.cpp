/*
 * Keeps one process-wide clipboard state: an open flag, a failure switch for tests and a map from
 * format to owned memory block. Setting, reading and emptying need an OpenClipboard first, while
 * closing leaves the data in place for the next opener.
 */
#include "platform/win/clipboard.h"

#include <map>

namespace {

struct ClipboardState {
  bool open = false;
  bool openFails = false;
  std::map<UINT, HGLOBAL> data;
};

ClipboardState& Clipboard() {
  static ClipboardState state;
  return state;
}

void FreeAllData() {
  for (auto& [format, memory] : Clipboard().data) GlobalFree(memory);
  Clipboard().data.clear();
}

}  // namespace

BOOL OpenClipboard(HWND owner) {
  ClipboardState& clipboard = Clipboard();
  if (clipboard.open || clipboard.openFails || (owner && !IsWindow(owner))) return FALSE;
  clipboard.open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!Clipboard().open) return FALSE;
  Clipboard().open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!Clipboard().open) return FALSE;
  FreeAllData();
  return TRUE;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
  ClipboardState& clipboard = Clipboard();
  // GlobalSize is 0 for null and stale handles too, so one test refuses them all before ownership
  // passes.
  if (!clipboard.open || GlobalSize(data) == 0) return nullptr;
  HGLOBAL& slot = clipboard.data[format];
  // Setting the same block again must not free it, or the slot would keep a dead handle.
  if (slot && slot != data) GlobalFree(slot);
  slot = data;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& clipboard = Clipboard();
  if (!clipboard.open) return nullptr;
  auto it = clipboard.data.find(format);
  return it == clipboard.data.end() ? nullptr : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) { return Clipboard().data.contains(format) ? TRUE : FALSE; }

void SetClipboardOpenFailure(bool fail) { Clipboard().openFails = fail; }

void ResetClipboard() {
  // The map holds bare handles, so the blocks must be freed before the state is overwritten.
  FreeAllData();
  Clipboard() = ClipboardState();
}
