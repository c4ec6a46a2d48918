/*
 * Keeps clipboard contents as a map from format to global memory handle, in one static state.
 * After opening, a caller empties, sets or gets, then closes, and each of these steps fails while
 * the open flag is down. The map does not free its handles by itself, so replacing, emptying and
 * resetting do it explicitly. A CF_TEXT request without an entry of its own is answered by
 * narrowing the Unicode block and storing the result in the map.
 */
#include "platform/win/clipboard.h"

#include <cstring>
#include <map>
#include <string>

#include "platform/crt/ansi_code_page.h"

namespace {

struct ClipboardState {
  bool open = false;
  bool openFails = false;
  std::map<UINT, HGLOBAL> data;  // a null block: promised, never rendered
};

ClipboardState& Clipboard() {
  static ClipboardState state;
  return state;
}

void FreeAllData() {
  for (auto& [format, memory] : Clipboard().data)
    if (memory) GlobalFree(memory);
  Clipboard().data.clear();
}

std::u16string UnitsOf(HGLOBAL memory) {
  std::u16string units;
  // The division drops an odd last byte: a block of 7 bytes gives 3 units.
  const size_t count = GlobalSize(memory) / sizeof(char16_t);
  const void* bytes = GlobalLock(memory);
  if (!bytes) return units;
  units.resize(count);
  std::memcpy(units.data(), bytes, count * sizeof(char16_t));
  GlobalUnlock(memory);
  units.resize(units.find(u'\0') == std::u16string::npos ? count : units.find(u'\0'));
  return units;
}

// CF_TEXT narrowed from the Unicode block; null when that block is null or cannot be had.
HGLOBAL NarrowedText(HGLOBAL unicode) {
  if (!unicode) return nullptr;
  const std::string text = ToAnsi(UnitsOf(unicode));
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
  char* bytes = static_cast<char*>(GlobalLock(memory));
  // A failed allocation ends here too, since locking a null handle gives null.
  if (!bytes) {
    GlobalFree(memory);
    return nullptr;
  }
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(memory);
  return memory;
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
  if (!clipboard.open || (data && GlobalSize(data) == 0)) return nullptr;
  HGLOBAL& slot = clipboard.data[format];
  // Setting the same handle again must not free it, or the slot would hold a dead block.
  if (slot && slot != data) GlobalFree(slot);
  slot = data;
  return data;
}

HANDLE GetClipboardData(UINT format) {
  ClipboardState& clipboard = Clipboard();
  if (!clipboard.open) return nullptr;
  // An entry holding null is returned as it stands, so a promised CF_TEXT is not replaced by
  // narrowed Unicode text.
  if (auto it = clipboard.data.find(format); it != clipboard.data.end()) return it->second;
  if (format != CF_TEXT) return nullptr;
  auto unicode = clipboard.data.find(CF_UNICODETEXT);
  if (unicode == clipboard.data.end()) return nullptr;
  HGLOBAL narrowed = NarrowedText(unicode->second);
  if (narrowed) clipboard.data[CF_TEXT] = narrowed;
  return narrowed;
}

BOOL IsClipboardFormatAvailable(UINT format) {
  const std::map<UINT, HGLOBAL>& data = Clipboard().data;
  const bool supplied = format == CF_TEXT && data.contains(CF_UNICODETEXT);
  return data.contains(format) || supplied ? TRUE : FALSE;
}

void SetClipboardOpenFailure(bool fail) { Clipboard().openFails = fail; }

void ResetClipboard() {
  // Must come first: assigning the fresh state drops the handles without freeing their blocks.
  FreeAllData();
  Clipboard() = ClipboardState();
}
