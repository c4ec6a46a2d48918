/*
 * Walks a registry tree depth first and collects text lines: a key's path, then its values,
 * formatted by type, then its subkeys.
 */
#include "support/registry_listing.h"

#include <cstdio>
#include <cstring>

#include "platform/crt/utf8.h"
#include "platform/registry/registry.h"

namespace {

std::string ValueText(const RegistryValue& value) {
  // Only whole UTF-16 units ending in a null are quoted. Other REG_SZ data falls through to hex:
  // the bytes 41 00 alone give hex(1):4100.
  if (value.type == REG_SZ && value.data.size() % 2 == 0 && value.data.size() >= 2) {
    std::u16string text(value.data.size() / 2, u'\0');
    std::memcpy(text.data(), value.data.data(), value.data.size());
    if (text.back() == u'\0') return "\"" + Utf16ToUtf8(std::u16string_view(text).substr(0, text.size() - 1)) + "\"";
  }
  // A DWORD value of any size but 4 bytes also ends up as hex.
  if (value.type == REG_DWORD && value.data.size() == 4) {
    DWORD number;
    std::memcpy(&number, value.data.data(), 4);
    return "dword:" + std::to_string(number);
  }
  std::string hex = "hex(" + std::to_string(value.type) + "):";
  for (BYTE b : value.data) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%02x", b);
    hex += digits;
  }
  return hex;
}

void List(const RegistryKey& key, const std::string& path, std::vector<std::string>& lines) {
  // The root's path is empty, so it gets no line of its own, and its subkeys' paths start without
  // a backslash.
  if (!path.empty()) lines.push_back(path);
  for (const RegistryValue& value : key.Values())
    lines.push_back(path + " " + (value.name.empty() ? "@" : Utf16ToUtf8(value.name)) + " = " + ValueText(value));
  for (const RegistryKey* subkey : key.Subkeys())
    List(*subkey, path.empty() ? Utf16ToUtf8(subkey->Name()) : path + "\\" + Utf16ToUtf8(subkey->Name()), lines);
}

}  // namespace

std::vector<std::string> RegistryListing(const RegistryKey& root) {
  std::vector<std::string> lines;
  List(root, "", lines);
  return lines;
}
