// The registry's two trees and the text they are kept in: the .reg export format, in UTF-8.
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Dravek\Tabvine]
//   "SaveVinetab"=dword:00000001
//   @="default value"
//   "Bytes"=hex:01,02
//   "Other"=hex(7):41,00,00,00
//
// Quote and backslash are escaped with a backslash inside quoted texts. A REG_SZ value is
// written as a quoted text when its data is exactly one UTF-16 text with its NUL terminator
// and no control character, and a REG_DWORD value as dword: when it holds four bytes; every
// other value keeps its bytes as hex(type):, so nothing set is lost on the way through the file.
// Reading skips every line it cannot make sense of (and the values of a section whose header is
// bad) and keeps the rest; hex data may go on over lines that end in "\".
#pragma once
#include <string>
#include <string_view>

#include "platform/registry/registry_key.h"

struct RegistryHives {
  RegistryKey currentUser{u"HKEY_CURRENT_USER"};
  RegistryKey classesRoot{u"HKEY_CLASSES_ROOT"};
};

RegistryHives ParseRegistryText(std::string_view text);
std::string FormatRegistryText(const RegistryHives& hives);

// Whether a key or value name can be written to the file and read back: no control character
// and no unpaired surrogate.
bool FitsRegistryText(std::u16string_view name);
