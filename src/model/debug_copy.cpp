#include "model/debug_copy.h"

#include <cstdint>
#include <string>

#include "platform/crt/ansi_code_page.h"
#include "platform/crt/path.h"
#include "platform/crt/text_file.h"
#include "platform/registry/registry.h"

namespace {

// The longest current directory that still leaves room for the file name in a path buffer of
// the platform's usual size.
constexpr size_t kMaxDirectoryLength = 259;

bool DebugCopyWanted() {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, u"Software\\Dravek\\Tabvine", 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  BYTE buffer[4] = {};
  DWORD size = sizeof(buffer);
  RegQueryValueEx(key, u"SaveVinetab", nullptr, nullptr, buffer, &size);
  RegCloseKey(key);
  // The platform's DWORD: little-endian, whatever the value's type.
  const uint32_t value = buffer[0] | uint32_t{buffer[1]} << 8 | uint32_t{buffer[2]} << 16 | uint32_t{buffer[3]} << 24;
  return value == 1;
}

}  // namespace

void WriteDebugCopy(BSTR text) {
  if (!DebugCopyWanted()) return;
  // An unreadable directory gives no copy rather than one in the file system's root.
  const std::string directory = CurrentDirectory();
  if (directory.empty() || directory.size() > kMaxDirectoryLength) return;
  // The directory's name is taken as it is: a "\" in it is a character here, not a separator.
  ReplaceTextFile(directory + "/Vinetab.xml", ToAnsi(BstrView(text)));
}
