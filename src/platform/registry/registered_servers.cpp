/*
 * Answers ProgID and CLSID lookups from a registry loaded anew at each call, so an edit to the
 * registry counts from the next request. A ProgID ends as a parsed CLSID; a CLSID leads through
 * its InprocServer32 text to a path, then to a loaded module and its exported class-object
 * function. The state kept between calls is the list of loaded modules, which LoadModule extends
 * and CoFreeUnusedLibraries shrinks. Static initialisation passes both lookups to the class table.
 */
#include "platform/registry/registered_servers.h"

#include <dlfcn.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/com/class_table.h"
#include "platform/crt/utf8.h"
#include "platform/registry/registry.h"
#include "platform/registry/registry_file.h"

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT (*)();

struct LoadedModule {
  // The absolute path is the identity LoadModule compares, so two spellings of one file get two
  // entries.
  std::string path;
  void* handle;
  GetClassObjectFunction getClassObject;
  CanUnloadNowFunction canUnloadNow;  // null: never unloaded
};

// Never destroyed, like the class table: modules still loaded at the process's exit are left
// to the loader.
std::vector<LoadedModule>& LoadedModules() {
  static std::vector<LoadedModule>& modules = *new std::vector<LoadedModule>;
  return modules;
}

// The null test opens each round, so a missing middle step ends the walk and a missing last step
// is returned as null.
const RegistryKey* FindKey(const RegistryKey& root, std::initializer_list<std::u16string_view> path) {
  const RegistryKey* key = &root;
  for (std::u16string_view step : path) {
    if (!key) return nullptr;
    key = key->Subkey(step);
  }
  return key;
}

// The key's default value when it is a text.
std::optional<std::u16string> DefaultText(const RegistryKey* key) {
  const RegistryValue* value = key ? key->Value(u"") : nullptr;
  if (!value || value->type != REG_SZ) return std::nullopt;
  // Dividing drops an odd last byte: 7 bytes give 3 characters. Terminators are stripped below, so
  // a value of NULs alone becomes an empty text, which callers tell apart from no text.
  std::u16string text(value->data.size() / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), value->data.data(), text.size() * sizeof(char16_t));
  while (!text.empty() && text.back() == u'\0') text.pop_back();
  return text;
}

std::optional<CLSID> ParseBracedGuid(std::u16string_view text) {
  // 38 is the 36 characters of the GUID plus its two braces.
  if (text.size() != 38 || text.front() != u'{' || text.back() != u'}') return std::nullopt;
  std::string narrow;
  for (char16_t c : text.substr(1, 36)) {
    // Checked before narrowing, because the cast keeps only the low byte: U+0141 would otherwise
    // pass as the letter A (0x41).
    if (c > 0x7F) return std::nullopt;
    narrow += static_cast<char>(c);
  }
  return ParseGuid(narrow);
}

bool IsKeyName(std::u16string_view name) {
  return !name.empty() && name.find(u'\\') == std::u16string_view::npos && FitsRegistryText(name);
}

std::optional<CLSID> ClsidOfProgId(const RegistryKey& classesRoot, std::u16string_view progId, bool followCurVer) {
  if (!IsKeyName(progId)) return std::nullopt;
  const RegistryKey* key = classesRoot.Subkey(progId);
  if (!key) return std::nullopt;
  // The recursive call passes false, so at most one CurVer is followed and a ProgID naming itself
  // cannot loop. When the named ProgID yields no CLSID, the key's own CLSID is tried.
  if (followCurVer) {
    const std::optional<std::u16string> current = DefaultText(key->Subkey(u"CurVer"));
    if (current)
      if (std::optional<CLSID> clsid = ClsidOfProgId(classesRoot, *current, false)) return clsid;
  }
  const std::optional<std::u16string> text = DefaultText(key->Subkey(u"CLSID"));
  return text ? ParseBracedGuid(*text) : std::nullopt;
}

std::string AbsolutePath(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  return error ? path : absolute.string();
}

// The loaded module of that path, loading it when it is not; the failure code otherwise.
HRESULT LoadModule(const std::string& path, const LoadedModule** loaded) {
  // The pointer handed out points into the vector and holds only until the list next grows or
  // shrinks.
  for (const LoadedModule& module : LoadedModules())
    if (module.path == path) {
      *loaded = &module;
      return S_OK;
    }
  std::error_code error;
  // dlopen reports each failure as null, so a missing file is told apart here.
  if (!std::filesystem::is_regular_file(path, error)) return CO_E_DLLNOTFOUND;
  // RTLD_NOW makes unresolved symbols fail here rather than in a later call; RTLD_LOCAL keeps a
  // module's symbols from resolving those of modules loaded later.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return CO_E_ERRORINDLL;
  auto getClassObject = reinterpret_cast<GetClassObjectFunction>(dlsym(handle, "DllGetClassObject"));
  if (!getClassObject) {
    dlclose(handle);
    return CO_E_ERRORINDLL;
  }
  auto canUnloadNow = reinterpret_cast<CanUnloadNowFunction>(dlsym(handle, "DllCanUnloadNow"));
  LoadedModules().push_back({path, handle, getClassObject, canUnloadNow});
  *loaded = &LoadedModules().back();
  return S_OK;
}

// Entered as the program starts, so that creation by CLSID and ProgID reaches the registry.
[[maybe_unused]] const bool kLookupEntered =
    (SetRegisteredClassLookup({&RegisteredClsidFromProgId, &GetRegisteredClassObject}), true);

}  // namespace

HRESULT RegisteredClsidFromProgId(std::u16string_view progId, CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = GUID_NULL;
  const std::optional<RegistryHives> hives = LoadRegistry();
  if (!hives) return CO_E_CLASSSTRING;
  const std::optional<CLSID> found = ClsidOfProgId(hives->classesRoot, progId, true);
  if (!found) return CO_E_CLASSSTRING;
  *clsid = *found;
  return S_OK;
}

HRESULT GetRegisteredClassObject(REFCLSID clsid, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  const std::optional<RegistryHives> hives = LoadRegistry();
  if (!hives) return REGDB_E_CLASSNOTREG;
  // This text is used as the key's name, so it must match the spelling under CLSID, braces
  // included.
  const std::u16string clsidName = Utf8ToUtf16(GuidToString(clsid));
  const RegistryKey* server = FindKey(hives->classesRoot, {u"CLSID", clsidName, u"InprocServer32"});
  const std::optional<std::u16string> path = DefaultText(server);
  if (!path) return REGDB_E_CLASSNOTREG;
  if (path->empty()) return CO_E_DLLNOTFOUND;
  const LoadedModule* module = nullptr;
  if (HRESULT hr = LoadModule(AbsolutePath(Utf16ToUtf8(*path)), &module); FAILED(hr)) return hr;
  // The entry is not touched after this call, so a server that loads further modules while
  // answering may move the list.
  return module->getClassObject(clsid, riid, object);
}

void CoFreeUnusedLibraries() {
  std::vector<LoadedModule>& modules = LoadedModules();
  for (auto it = modules.begin(); it != modules.end();) {
    // The handle is closed before its entry is erased, and erase gives the next entry, so none is
    // skipped.
    if (it->canUnloadNow && it->canUnloadNow() == S_OK) {
      dlclose(it->handle);
      it = modules.erase(it);
    } else {
      ++it;
    }
  }
}

size_t LoadedServerModuleCount() { return LoadedModules().size(); }
