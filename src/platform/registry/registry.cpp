/*
 * Carries out each registry call by loading the whole registry, walking to the handle's key,
 * running a small function on it and saving the whole when something changed. Public functions
 * check arguments and rights first, then pass that function to ReadKey or ChangeKey, and ReadKey
 * is ChangeKey with saving switched off. Key contents are not kept between calls; the shared state
 * is the table of open handles, which hold paths rather than keys.
 */
#include "platform/registry/registry.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/registry/registry_file.h"

// What a handle stands for: a key by its path from a root, and the access it was opened with.
struct HKEY__ {
  // False stands for the current-user root.
  bool classesRoot = false;
  // The steps from the root down; empty for the root itself.
  std::vector<std::u16string> path;
  REGSAM access = 0;
};

namespace {

using KeyPath = std::vector<std::u16string>;

// Owns the open handles. Each is filed under its own address, so an unknown HKEY can be looked up
// without being dereferenced.
std::unordered_map<HKEY, std::unique_ptr<HKEY__>>& OpenHandles() {
  static std::unordered_map<HKEY, std::unique_ptr<HKEY__>> handles;
  return handles;
}

// The handle's key, without touching memory for a handle that is not open.
const HKEY__* Resolve(HKEY hKey) {
  // The predefined keys live outside the table, so they are neither counted nor closed.
  static const HKEY__ classesRoot{true, {}, KEY_ALL_ACCESS};
  static const HKEY__ currentUser{false, {}, KEY_ALL_ACCESS};
  if (hKey == HKEY_CLASSES_ROOT) return &classesRoot;
  if (hKey == HKEY_CURRENT_USER) return &currentUser;
  const auto found = OpenHandles().find(hKey);
  return found == OpenHandles().end() ? nullptr : found->second.get();
}

// Every bit of right must be held, not just one of them.
bool Allows(const HKEY__& handle, REGSAM right) { return (handle.access & right) == right; }

std::u16string_view Text(LPCWSTR text) { return text ? std::u16string_view(text) : std::u16string_view(); }

// The handle's path followed by the steps of subKey; none when subKey is malformed.
std::optional<KeyPath> JoinPath(const HKEY__& base, LPCWSTR subKey) {
  // "Software\App\" adds Software and App, then nothing is left and the loop ends, which is why a
  // trailing backslash passes. "A\\B" or a leading backslash yields an empty step and fails.
  KeyPath path = base.path;
  std::u16string_view rest = Text(subKey);
  while (!rest.empty()) {
    const size_t slash = rest.find(u'\\');
    const std::u16string_view step = rest.substr(0, slash);
    if (step.empty() || !FitsRegistryText(step)) return std::nullopt;
    path.emplace_back(step);
    rest = slash == std::u16string_view::npos ? std::u16string_view() : rest.substr(slash + 1);
  }
  // The limit counts from the root, with the base key's own steps included.
  if (path.size() > kMaxRegistryDepth) return std::nullopt;
  return path;
}

RegistryKey& Root(RegistryHives& hives, const HKEY__& handle) {
  return handle.classesRoot ? hives.classesRoot : hives.currentUser;
}

// Null as soon as a step is missing. steps must not exceed path.size().
RegistryKey* Descend(RegistryKey& root, const KeyPath& path, size_t steps) {
  RegistryKey* key = &root;
  for (size_t i = 0; key && i < steps; ++i) key = key->Subkey(path[i]);
  return key;
}

RegistryKey* Descend(RegistryKey& root, const KeyPath& path) { return Descend(root, path, path.size()); }

HKEY AddHandle(bool classesRoot, KeyPath path, REGSAM access) {
  auto handle = std::make_unique<HKEY__>(HKEY__{classesRoot, std::move(path), access});
  // Taken before the move, which empties handle. The object itself stays where it is, so the
  // address remains its key in the table.
  HKEY hKey = handle.get();
  OpenHandles().emplace(hKey, std::move(handle));
  return hKey;
}

// Runs change on the handle's key and writes the file when it succeeded and changed something
// (change clears the flag when it found nothing to do).
template <typename Change>
LONG ChangeKey(const HKEY__& handle, Change change) {
  std::optional<RegistryHives> hives = LoadRegistry();
  // A file that cannot be read reads as an empty registry, and is never written over.
  const bool writable = hives.has_value();
  if (!writable) hives.emplace();
  RegistryKey* key = Descend(Root(*hives, handle), handle.path);
  if (!key) return ERROR_KEY_DELETED;
  bool changed = true;
  const LONG result = change(*key, changed);
  // After a failure the loaded copy is simply dropped, so a half-made change never reaches the
  // file.
  if (result != ERROR_SUCCESS || !changed) return result;
  // writable is tested first, so SaveRegistry is not even called after a failed load.
  return writable && SaveRegistry(*hives) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// Runs read on the handle's key as the file holds it now.
template <typename Read>
LONG ReadKey(const HKEY__& handle, Read read) {
  return ChangeKey(handle, [&](RegistryKey& key, bool& changed) {
    changed = false;
    return read(key);
  });
}

// Deletes the key at path (below the handle's key), refusing one with subkeys unless whole.
LONG DeleteKey(const HKEY__& base, LPCWSTR subKey, bool whole) {
  const std::optional<KeyPath> path = JoinPath(base, subKey);
  if (!path) return ERROR_BAD_PATHNAME;
  // An empty path is a root, which has no parent to be removed from.
  if (path->empty()) return ERROR_ACCESS_DENIED;
  // Removal happens in the parent: for a handle to Software and subKey "App\Data", the parent is
  // Software\App and Data is removed. Its access of 0 does no harm, since ChangeKey does not look
  // at it.
  const HKEY__ parent{base.classesRoot, KeyPath(path->begin(), path->end() - 1), 0};
  return ChangeKey(parent, [&](RegistryKey& key, bool&) {
    const RegistryKey* doomed = key.Subkey(path->back());
    if (!doomed) return ERROR_FILE_NOT_FOUND;
    if (!whole && doomed->HasSubkeys()) return ERROR_ACCESS_DENIED;
    key.RemoveSubkey(path->back());
    return ERROR_SUCCESS;
  });
}

}  // namespace

LONG RegOpenKeyEx(HKEY hKey, LPCWSTR subKey, DWORD, REGSAM desired, PHKEY result) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const HKEY__* base = Resolve(hKey);
  if (!base) return ERROR_INVALID_HANDLE;
  std::optional<KeyPath> path = JoinPath(*base, subKey);
  if (!path) return ERROR_BAD_PATHNAME;
  const LONG found = ReadKey(*base, [&](RegistryKey& key) {
    // ReadKey has already walked to the base key, so only the steps after it remain: with 1 step
    // in the base and 3 in path, below holds 2.
    const KeyPath below(path->begin() + static_cast<ptrdiff_t>(base->path.size()), path->end());
    return Descend(key, below) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
  // The handle is made only once the key is found, so a failed open leaves no entry in the table.
  if (found != ERROR_SUCCESS) return found;
  *result = AddHandle(base->classesRoot, std::move(*path), desired);
  return ERROR_SUCCESS;
}

LONG RegCreateKeyEx(HKEY hKey, LPCWSTR subKey, DWORD, LPWSTR, DWORD, REGSAM desired, const void*, PHKEY result,
                    LPDWORD disposition) {
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  const HKEY__* base = Resolve(hKey);
  if (!base) return ERROR_INVALID_HANDLE;
  std::optional<KeyPath> path = JoinPath(*base, subKey);
  if (!path) return ERROR_BAD_PATHNAME;
  // Needed whenever subKey names a step, even if the key turns out to exist; an empty subKey just
  // reopens the base key.
  if (path->size() > base->path.size() && !Allows(*base, KEY_CREATE_SUB_KEY)) return ERROR_ACCESS_DENIED;
  bool createdAny = false;
  const LONG made = ChangeKey(*base, [&](RegistryKey& key, bool& changed) {
    RegistryKey* step = &key;
    for (size_t i = base->path.size(); i < path->size(); ++i) {
      bool created = false;
      step = &step->CreateSubkey((*path)[i], &created);
      createdAny = createdAny || created;
    }
    // When every step existed already nothing is saved, so opening existing keys this way needs no
    // writable file.
    changed = createdAny;
    return ERROR_SUCCESS;
  });
  if (made != ERROR_SUCCESS) return made;
  if (disposition) *disposition = createdAny ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = AddHandle(base->classesRoot, std::move(*path), desired);
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY hKey) {
  if (hKey == HKEY_CLASSES_ROOT || hKey == HKEY_CURRENT_USER) return ERROR_SUCCESS;
  // Erasing also frees the handle. A value not in the table, such as one just closed, erases
  // nothing and is reported as invalid.
  return OpenHandles().erase(hKey) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

LONG RegQueryValueEx(HKEY hKey, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize) {
  const HKEY__* handle = Resolve(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
  if (!Allows(*handle, KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  return ReadKey(*handle, [&](RegistryKey& key) {
    const RegistryValue* value = key.Value(Text(valueName));
    if (!value) return ERROR_FILE_NOT_FOUND;
    if (type) *type = value->type;
    const auto size = static_cast<DWORD>(value->data.size());
    // Without dataSize there is no data either, as checked above, so the call only asks for
    // existence and type.
    if (!dataSize) return ERROR_SUCCESS;
    // Compared before the caller's size is overwritten. For a 10-byte value and a 4-byte buffer,
    // *dataSize becomes 10 and the result is ERROR_MORE_DATA.
    const bool fits = *dataSize >= size;
    *dataSize = size;
    if (!data) return ERROR_SUCCESS;
    if (!fits) return ERROR_MORE_DATA;
    std::copy(value->data.begin(), value->data.end(), data);
    return ERROR_SUCCESS;
  });
}

LONG RegSetValueEx(HKEY hKey, LPCWSTR valueName, DWORD, DWORD type, const BYTE* data, DWORD dataSize) {
  const HKEY__* handle = Resolve(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  // Null data with size 0 is accepted and stores an empty value.
  if ((!data && dataSize > 0) || !FitsRegistryText(Text(valueName))) return ERROR_INVALID_PARAMETER;
  if (!Allows(*handle, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  return ChangeKey(*handle, [&](RegistryKey& key, bool&) {
    RegistryValue value{std::u16string(Text(valueName)), type, {}};
    if (data) value.data.assign(data, data + dataSize);
    key.SetValue(std::move(value));
    return ERROR_SUCCESS;
  });
}

LONG RegDeleteValue(HKEY hKey, LPCWSTR valueName) {
  const HKEY__* handle = Resolve(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (!Allows(*handle, KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  return ChangeKey(*handle, [&](RegistryKey& key, bool&) {
    // The error result also keeps ChangeKey from saving when there was no such value.
    return key.RemoveValue(Text(valueName)) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
  });
}

LONG RegDeleteKey(HKEY hKey, LPCWSTR subKey) {
  const HKEY__* base = Resolve(hKey);
  if (!base) return ERROR_INVALID_HANDLE;
  // Only null is refused: an empty subKey names the handle's own key, which DeleteKey then removes
  // from its parent.
  if (!subKey) return ERROR_INVALID_PARAMETER;
  return DeleteKey(*base, subKey, false);
}

LONG RegDeleteTree(HKEY hKey, LPCWSTR subKey) {
  const HKEY__* base = Resolve(hKey);
  if (!base) return ERROR_INVALID_HANDLE;
  // A null or empty subKey must not reach DeleteKey, which would remove the handle's key instead
  // of emptying it.
  if (!Text(subKey).empty()) return DeleteKey(*base, subKey, true);
  return ChangeKey(*base, [](RegistryKey& key, bool&) {
    key.Clear();
    return ERROR_SUCCESS;
  });
}

LONG RegEnumKey(HKEY hKey, DWORD index, LPWSTR name, DWORD nameSize) {
  const HKEY__* handle = Resolve(hKey);
  if (!handle) return ERROR_INVALID_HANDLE;
  if (!name) return ERROR_INVALID_PARAMETER;
  if (!Allows(*handle, KEY_ENUMERATE_SUB_KEYS)) return ERROR_ACCESS_DENIED;
  return ReadKey(*handle, [&](RegistryKey& key) {
    // Listed anew at each call, so deleting subkey 0 moves the former subkey 1 to index 0; a loop
    // that deletes as it goes should keep asking for index 0.
    const std::vector<const RegistryKey*> subkeys = key.Subkeys();
    if (index >= subkeys.size()) return ERROR_NO_MORE_ITEMS;
    const std::u16string& subkeyName = subkeys[index]->Name();
    // The size leaves out the NUL, hence >=: a 3-character name needs a nameSize of 4.
    if (subkeyName.size() >= nameSize) return ERROR_MORE_DATA;
    std::copy(subkeyName.begin(), subkeyName.end(), name);
    name[subkeyName.size()] = u'\0';
    return ERROR_SUCCESS;
  });
}

size_t RegOpenHandleCount() { return OpenHandles().size(); }
