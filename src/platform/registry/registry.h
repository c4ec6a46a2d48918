// The registry functions of the platform over the registry file (registry_file.h): keys and
// values under HKEY_CURRENT_USER and HKEY_CLASSES_ROOT, with the platform's results.
//
// Key paths are "\"-separated and found without regard to case; a trailing "\" is allowed, an
// empty step elsewhere is ERROR_BAD_PATHNAME. A handle names its key by path, so it sees the
// file as it is at each call; a key deleted behind an open handle gives ERROR_KEY_DELETED.
// Handles carry the access they were opened with: reading values needs KEY_QUERY_VALUE,
// setting or deleting them KEY_SET_VALUE, creating a subkey KEY_CREATE_SUB_KEY, enumerating
// KEY_ENUMERATE_SUB_KEYS; the predefined keys have every right. A change that cannot be written
// to the file fails with ERROR_ACCESS_DENIED and changes nothing.
//
// Differences from the platform, where it would not matter to the control: names holding a
// control character or an unpaired surrogate are refused (the file could not keep them), as
// ERROR_BAD_PATHNAME for keys and ERROR_INVALID_PARAMETER for values.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/base/types.h"

struct HKEY__;
using HKEY = HKEY__*;
using PHKEY = HKEY*;
using REGSAM = DWORD;
using WCHAR = char16_t;
using LPCWSTR = const WCHAR*;
using LPWSTR = WCHAR*;
using LPBYTE = BYTE*;
using LPDWORD = DWORD*;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(uintptr_t{0x80000000});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(uintptr_t{0x80000001});

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_BAD_PATHNAME = 161;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_NO_MORE_ITEMS = 259;
inline constexpr LONG ERROR_KEY_DELETED = 1018;

inline constexpr DWORD REG_SZ = 1;
inline constexpr DWORD REG_BINARY = 3;
inline constexpr DWORD REG_DWORD = 4;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
inline constexpr REGSAM KEY_ENUMERATE_SUB_KEYS = 0x0008;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// A null or empty subKey opens a new handle to hKey's own key. *result is null on failure.
LONG RegOpenKeyEx(HKEY hKey, LPCWSTR subKey, DWORD options, REGSAM desired, PHKEY result);
// Opens the key, making it and the keys above it that are missing; disposition (may be null)
// tells whether it was made. The class, options and security are accepted and ignored.
LONG RegCreateKeyEx(HKEY hKey, LPCWSTR subKey, DWORD reserved, LPWSTR keyClass, DWORD options, REGSAM desired,
                    const void* security, PHKEY result, LPDWORD disposition);
LONG RegCloseKey(HKEY hKey);

// A null or empty name is the key's default value. With data null, *dataSize receives the size.
// A buffer too small gives ERROR_MORE_DATA, the size needed in *dataSize and the type in *type,
// and leaves the buffer untouched. REG_SZ data is UTF-16 with its NUL terminator, as it was set.
LONG RegQueryValueEx(HKEY hKey, LPCWSTR valueName, LPDWORD reserved, LPDWORD type, LPBYTE data, LPDWORD dataSize);
// Keeps exactly the dataSize bytes given (a REG_SZ value must count its terminator).
LONG RegSetValueEx(HKEY hKey, LPCWSTR valueName, DWORD reserved, DWORD type, const BYTE* data, DWORD dataSize);
LONG RegDeleteValue(HKEY hKey, LPCWSTR valueName);

// Deletes a key without subkeys; one that has subkeys gives ERROR_ACCESS_DENIED. The
// predefined keys cannot be deleted.
LONG RegDeleteKey(HKEY hKey, LPCWSTR subKey);
// Deletes the subkey with everything below it; with a null or empty subKey, every subkey and
// value of hKey's key (the key itself stays).
LONG RegDeleteTree(HKEY hKey, LPCWSTR subKey);
// The name of the index'th subkey (in the order of names without case); ERROR_NO_MORE_ITEMS
// past the last, ERROR_MORE_DATA when nameSize (in characters, with the NUL) is too small.
LONG RegEnumKey(HKEY hKey, DWORD index, LPWSTR name, DWORD nameSize);

// Handles opened and not yet closed; tests check that every key opened is closed again.
size_t RegOpenHandleCount();
