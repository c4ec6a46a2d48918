#include "control/clipboard.h"

#include <cstring>

#include "platform/win/clipboard.h"

namespace {

// The block's bytes up to its first zero byte or its end.
std::string TextOf(HANDLE memory) {
  const char* bytes = static_cast<const char*>(GlobalLock(memory));
  if (!bytes) return std::string();
  const size_t size = GlobalSize(memory);
  const void* zero = std::memchr(bytes, '\0', size);
  std::string text(bytes, zero ? static_cast<const char*>(zero) - bytes : size);
  GlobalUnlock(memory);
  return text;
}

}  // namespace

bool Clipboard::SetText(const std::string& text) {
  if (!OpenClipboard(nullptr)) return false;
  EmptyClipboard();
  bool taken = true;
  if (!text.empty()) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    char* bytes = static_cast<char*>(GlobalLock(memory));
    if (bytes) {
      std::memcpy(bytes, text.c_str(), text.size() + 1);
      GlobalUnlock(memory);
    }
    taken = bytes && SetClipboardData(CF_TEXT, memory);
    // A block the clipboard did not take stays ours to free.
    if (!taken) GlobalFree(memory);
  }
  CloseClipboard();
  return taken;
}

const std::string& Clipboard::GetText() {
  text_.clear();
  if (IsClipboardFormatAvailable(CF_TEXT) && OpenClipboard(nullptr)) {
    text_ = TextOf(GetClipboardData(CF_TEXT));
    CloseClipboard();
  }
  return text_;
}
