#include "platform/registry/registry_text.h"

#include <cstdio>
#include <optional>

#include "platform/base/hex_digit.h"
#include "platform/crt/utf8.h"

namespace {

constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
constexpr DWORD kRegSz = 1;
constexpr DWORD kRegBinary = 3;
constexpr DWORD kRegDword = 4;

// Whole or nothing: a quoted text or a section header with broken UTF-8 is a line that
// cannot be made sense of.
std::optional<std::u16string> FromUtf8(std::string_view text) {
  if (!IsValidUtf8(text)) return std::nullopt;
  return Utf8ToUtf16(text);
}

std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

std::string_view TrimRight(std::string_view s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A number of 1 to maxDigits hexadecimal digits making up all of s.
std::optional<DWORD> ParseHex(std::string_view s, size_t maxDigits) {
  // The length limit keeps the shift below from losing digits, since eight of them fill a DWORD
  // exactly. "1f" gives 1, then 1 * 16 + 15 = 31.
  if (s.empty() || s.size() > maxDigits) return std::nullopt;
  DWORD value = 0;
  for (char c : s) {
    const int digit = HexDigitValue(c);
    if (digit < 0) return std::nullopt;
    value = (value << 4) | static_cast<DWORD>(digit);
  }
  return value;
}

// Low byte first: "A" (0x0041) becomes 41 00. No terminator is added here; a caller that needs one
// puts it into text.
std::vector<BYTE> Utf16Bytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  return bytes;
}

// Reads a quoted text at the front of s and moves s past it.
std::optional<std::u16string> TakeQuoted(std::string_view& s) {
  if (s.empty() || s.front() != '"') return std::nullopt;
  std::string bytes;
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == '"') {
      s.remove_prefix(i + 1);
      return FromUtf8(bytes);
    }
    // A backslash makes the next byte literal, so the escaped quote in "a\"b" does not end the
    // text and the result is a"b. No other escapes are known: \n gives a plain n.
    if (s[i] == '\\' && i + 1 < s.size()) ++i;
    bytes += s[i];
  }
  // There was no closing quote; s has not been moved.
  return std::nullopt;
}

// An empty list is valid and gives a value without data, which is also how the writer spells one
// ("hex:"). An empty piece between commas fails in ParseHex.
std::optional<std::vector<BYTE>> ParseHexBytes(std::string_view s) {
  std::vector<BYTE> bytes;
  s = TrimRight(TrimLeft(s));
  while (!s.empty()) {
    const size_t comma = s.find(',');
    const std::optional<DWORD> byte = ParseHex(TrimRight(TrimLeft(s.substr(0, comma))), 2);
    if (!byte) return std::nullopt;
    bytes.push_back(static_cast<BYTE>(*byte));
    if (comma == std::string_view::npos) break;
    s = TrimLeft(s.substr(comma + 1));
    // A comma promises another byte. Without this test the loop would simply end and "01," would
    // pass as one byte.
    if (s.empty()) return std::nullopt;
  }
  return bytes;
}

// The data after "=": a quoted text, dword:, hex: or hex(type):.
std::optional<RegistryValue> ParseData(std::string_view data) {
  RegistryValue value;
  if (!data.empty() && data.front() == '"') {
    std::optional<std::u16string> text = TakeQuoted(data);
    // Only blanks may follow the closing quote; anything else makes the whole line bad.
    if (!text || !TrimLeft(data).empty()) return std::nullopt;
    value.type = kRegSz;
    // The quoted form leaves the terminator out, so it is put back here: "A" becomes 41 00 00 00.
    // PlainText takes it off again when writing.
    text->push_back(u'\0');
    value.data = Utf16Bytes(*text);
    return value;
  }
  const size_t colon = data.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  const std::string_view kind = data.substr(0, colon);
  const std::string_view rest = data.substr(colon + 1);
  if (kind == "dword") {
    const std::optional<DWORD> number = ParseHex(TrimRight(rest), 8);
    if (!number) return std::nullopt;
    value.type = kRegDword;
    // Least significant byte first, whatever the host's byte order: dword:00000102 is kept as 02
    // 01 00 00. AppendValue puts the number together in the same order.
    value.data = {static_cast<BYTE>(*number), static_cast<BYTE>(*number >> 8), static_cast<BYTE>(*number >> 16),
                  static_cast<BYTE>(*number >> 24)};
    return value;
  }
  if (kind == "hex") {
    value.type = kRegBinary;
  } else if (kind.size() > 5 && kind.substr(0, 4) == "hex(" && kind.back() == ')') {
    // Cuts off "hex(" and ")", five characters in all: of the six in "hex(7)" one is left, "7".
    // The size test above has already turned away "hex()".
    const std::optional<DWORD> type = ParseHex(kind.substr(4, kind.size() - 5), 8);
    if (!type) return std::nullopt;
    value.type = *type;
  } else {
    return std::nullopt;
  }
  std::optional<std::vector<BYTE>> bytes = ParseHexBytes(rest);
  if (!bytes) return std::nullopt;
  value.data = std::move(*bytes);
  return value;
}

std::optional<RegistryValue> ParseValueLine(std::string_view line) {
  std::u16string name;
  if (!line.empty() && line.front() == '@') {
    line.remove_prefix(1);
  } else {
    std::optional<std::u16string> quoted = TakeQuoted(line);
    // An empty quoted name is refused because the empty name means the key's default value, which
    // is spelled @.
    if (!quoted || quoted->empty() || !FitsRegistryText(*quoted)) return std::nullopt;
    name = std::move(*quoted);
  }
  line = TrimLeft(line);
  if (line.empty() || line.front() != '=') return std::nullopt;
  std::optional<RegistryValue> value = ParseData(TrimLeft(line.substr(1)));
  if (value) value->name = std::move(name);
  return value;
}

// The key a section header names, made on the way; none when the header is bad.
RegistryKey* OpenSection(RegistryHives& hives, std::string_view line) {
  // The shortest header to pass is "[]", whose empty path is refused below; the test also keeps
  // the length passed to substr from wrapping around.
  if (line.size() < 2 || line.back() != ']') return nullptr;
  const std::optional<std::u16string> path = FromUtf8(line.substr(1, line.size() - 2));
  if (!path || path->empty()) return nullptr;
  std::vector<std::u16string_view> parts;
  std::u16string_view rest = *path;
  for (;;) {
    const size_t slash = rest.find(u'\\');
    parts.push_back(rest.substr(0, slash));
    if (slash == std::u16string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  // The root is one of the parts, hence the + 1. This check and the next come before any key is
  // made, so a header they refuse leaves the trees as they were.
  if (parts.size() > kMaxRegistryDepth + 1) return nullptr;
  for (std::u16string_view part : parts) {
    // A doubled or trailing backslash in the path shows up here as an empty part.
    if (part.empty() || !FitsRegistryText(part)) return nullptr;
  }
  // Both sides are folded before comparing, so a root matches by the registry's rule for names and
  // not by exact spelling.
  const std::u16string root = FoldRegistryName(parts.front());
  RegistryKey* key = root == FoldRegistryName(hives.currentUser.Name())   ? &hives.currentUser
                     : root == FoldRegistryName(hives.classesRoot.Name()) ? &hives.classesRoot
                                                                          : nullptr;
  for (size_t i = 1; key && i < parts.size(); ++i) key = &key->CreateSubkey(parts[i]);
  return key;
}

// Takes at least one character off a text that is not empty, which is what ends the caller's loop.
// The last line needs no line end, and trimming removes the "\r" of Windows line ends.
std::string_view NextLine(std::string_view& text) {
  const size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  return TrimRight(line);
}

// A value line with the lines that continue its hex data ("\" at the end) joined to it.
// Only a line of hex data continues, and whether it is one is told by its first line: the
// joined lines only add to it.
std::string JoinContinuations(std::string_view first, std::string_view& text) {
  std::string line(first);
  if (first.find("=hex") == std::string_view::npos) return line;
  while (!line.empty() && line.back() == '\\' && !text.empty()) {
    line.pop_back();
    line += TrimLeft(NextLine(text));
  }
  return line;
}

void AppendQuoted(std::string& out, std::u16string_view text) {
  out += '"';
  // Working byte by byte is sound in UTF-8: every byte of a multibyte character is 0x80 or above,
  // so none can look like a quote or a backslash.
  for (char c : Utf16ToUtf8(text)) {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  out += '"';
}

// The text a REG_SZ value's data holds, when the data is exactly that text and its terminator.
std::optional<std::u16string> PlainText(const RegistryValue& value) {
  const std::vector<BYTE>& data = value.data;
  // Two bytes are the least that can hold a terminator; they also guarantee that text is not empty
  // when back() is called.
  if (value.type != kRegSz || data.size() < 2 || data.size() % 2 != 0) return std::nullopt;
  std::u16string text;
  for (size_t i = 0; i < data.size(); i += 2) text += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
  if (text.back() != u'\0') return std::nullopt;
  text.pop_back();
  // This also refuses a NUL inside the text: 41 00 00 00 00 00 leaves "A" and one NUL after the
  // pop, so it is written as hex(1): and keeps all six bytes.
  if (!FitsRegistryText(text)) return std::nullopt;
  return text;
}

void AppendHexBytes(std::string& out, const std::vector<BYTE>& data) {
  // Room for the longest piece, a comma and two digits, with the terminator.
  char digits[4];
  for (size_t i = 0; i < data.size(); ++i) {
    std::snprintf(digits, sizeof digits, i == 0 ? "%02x" : ",%02x", data[i]);
    out += digits;
  }
}

void AppendValue(std::string& out, const RegistryValue& value) {
  if (value.name.empty()) {
    out += '@';
  } else {
    AppendQuoted(out, value.name);
  }
  out += '=';
  // The longest texts, "dword:" with eight digits and "hex(ffffffff):", take 14 characters and a
  // terminator.
  char number[24];
  // The readable forms come first; a REG_SZ or REG_DWORD whose data does not suit them falls
  // through to the byte list, which can hold anything.
  if (const std::optional<std::u16string> text = PlainText(value)) {
    AppendQuoted(out, *text);
  } else if (value.type == kRegDword && value.data.size() == 4) {
    const DWORD dword = static_cast<DWORD>(value.data[0]) | (static_cast<DWORD>(value.data[1]) << 8) |
                        (static_cast<DWORD>(value.data[2]) << 16) | (static_cast<DWORD>(value.data[3]) << 24);
    std::snprintf(number, sizeof number, "dword:%08x", dword);
    out += number;
  } else {
    if (value.type == kRegBinary) {
      out += "hex:";
    } else {
      std::snprintf(number, sizeof number, "hex(%x):", value.type);
      out += number;
    }
    AppendHexBytes(out, value.data);
  }
  out += '\n';
}

// A root's section is written only for its values; every other key has its section, so
// that empty keys are kept.
void AppendKey(std::string& out, const std::string& path, const RegistryKey& key, bool isRoot) {
  if (!isRoot || !key.Values().empty()) {
    out += '[' + path + "]\n";
    for (const RegistryValue& value : key.Values()) AppendValue(out, value);
    out += '\n';
  }
  for (const RegistryKey* subkey : key.Subkeys())
    AppendKey(out, path + '\\' + Utf16ToUtf8(subkey->Name()), *subkey, false);
}

}  // namespace

bool FitsRegistryText(std::u16string_view name) {
  for (size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    // A line feed would split the line in the file, and the other control characters are refused
    // with it.
    if (c < 0x20) return false;
    // Low surrogates that belong to a pair are skipped below, so one met here stands alone. UTF-8
    // has no form for it.
    if (IsLowSurrogate(c)) return false;
    if (IsHighSurrogate(c)) {
      if (i + 1 >= name.size() || !IsLowSurrogate(name[i + 1])) return false;
      ++i;
    }
  }
  return true;
}

RegistryHives ParseRegistryText(std::string_view text) {
  RegistryHives hives;
  RegistryKey* section = nullptr;
  while (!text.empty()) {
    const std::string_view line = TrimLeft(NextLine(text));
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[') {
      // A bad header sets section to null, so the values under it are dropped instead of landing
      // in the key before it.
      section = OpenSection(hives, line);
      continue;
    }
    // Joined even when there is no section, so that the continuation lines of a dropped value are
    // used up with it.
    const std::string joined = JoinContinuations(line, text);
    if (!section) continue;
    if (std::optional<RegistryValue> value = ParseValueLine(joined)) section->SetValue(std::move(*value));
  }
  return hives;
}

std::string FormatRegistryText(const RegistryHives& hives) {
  // The reader does not check this line: it comes before any section and is skipped like any value
  // line there.
  std::string out(kHeader);
  out += "\n\n";
  AppendKey(out, Utf16ToUtf8(hives.currentUser.Name()), hives.currentUser, true);
  AppendKey(out, Utf16ToUtf8(hives.classesRoot.Name()), hives.classesRoot, true);
  return out;
}
