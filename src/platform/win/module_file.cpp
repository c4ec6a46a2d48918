#include "platform/win/module_file.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/crt/ansi_code_page.h"
#include "platform/crt/utf8.h"

namespace {

// The executable's own path; the loader names the main program only by the argv[0] it was
// started with, which may be relative to a folder since left.
std::string ExecutablePath() {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (length < 0) return {};
    if (static_cast<size_t>(length) < buffer.size()) return std::string(buffer.data(), static_cast<size_t>(length));
    buffer.resize(buffer.size() * 2);
  }
}

// The file of the module mapped at the handle, as the file system spells it; empty when no
// module is mapped there.
std::string ModulePath(HMODULE module) {
  if (!module) return ExecutablePath();
  Dl_info info{};
  link_map* map = nullptr;
  if (::dladdr1(module, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map) return {};
  if (info.dli_fbase != module) return {};
  if (!map->l_name || map->l_name[0] == '\0') return ExecutablePath();
  return map->l_name;
}

}  // namespace

HMODULE ModuleOfAddress(const void* address) {
  Dl_info info{};
  link_map* map = nullptr;
  if (::dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 || !map) return nullptr;
  if (!map->l_name || map->l_name[0] == '\0') return nullptr;
  return info.dli_fbase;
}

DWORD GetModuleFileNameA(HMODULE module, char* name, DWORD size) {
  if (!name || size == 0) return 0;
  const std::string path = ModulePath(module);
  if (path.empty()) return 0;
  const std::string narrow = ToAnsi(Utf8ToUtf16(path));
  if (narrow.size() >= size) {
    std::memcpy(name, narrow.data(), size - 1);
    name[size - 1] = '\0';
    return size;
  }
  std::memcpy(name, narrow.c_str(), narrow.size() + 1);
  return static_cast<DWORD>(narrow.size());
}
