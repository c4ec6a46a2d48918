// A file path as the BSTR that the control's file members take. Each byte becomes one
// character, which is right for the ASCII paths the tests make (temporary folders, data files).
#pragma once
#include <string>

#include "platform/com/bstr.h"

inline bstr_t PathBstr(const std::string& path) { return bstr_t(std::u16string(path.begin(), path.end())); }
