// Registry script 102: what registering the server writes under HKEY_CLASSES_ROOT, and what
// unregistering removes (platform/registry/registry_script.h gives the form). Its markers are
// %MODULE% (the module's full path), %CLSID% and %LIBID% (the identifiers, with braces).
#pragma once
#include <string_view>

inline constexpr int IDR_TABVINEQX = 102;

extern const std::u16string_view kRegistryScript102;
