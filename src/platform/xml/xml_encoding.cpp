#include "platform/xml/xml_encoding.h"

#include <cstdint>
#include <cstring>

#include "platform/base/ascii.h"
#include "platform/com/fast_paths.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/utf8.h"

namespace {

bool StartsWith(std::string_view bytes, std::string_view prefix) { return bytes.substr(0, prefix.size()) == prefix; }

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

std::string Utf16BytesToUtf8(std::string_view bytes, bool bigEndian) {
  std::u16string text(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < text.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    // The bytes 3C 00 give 0x003C, "<", in little-endian order; read as big endian the same pair
    // would give 0x3C00.
    text[i] = static_cast<char16_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
  }
  // A trailing odd byte is half a character: it becomes U+FFFD like any broken unit.
  if (bytes.size() % 2) text += u'\xFFFD';
  return Utf16ToUtf8(text);
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  // Without the cast a signed char would turn byte 0xE9 into a negative number instead of U+00E9.
  for (char c : bytes) AppendCodePointAsUtf8(out, static_cast<unsigned char>(c));
  return out;
}

// The value of encoding="..." in a declaration at the very start; empty when there is none.
std::string DeclaredEncoding(std::string_view bytes) {
  if (!StartsWith(bytes, "<?xml")) return {};
  // Cutting at "?>" keeps the word "encoding" in the document's body from being taken for the
  // attribute.
  const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
  const size_t key = declaration.find("encoding");
  if (key == std::string_view::npos) return {};
  size_t pos = declaration.find_first_of("\"'", key);
  if (pos == std::string_view::npos) return {};
  const char quote = declaration[pos++];
  const size_t end = declaration.find(quote, pos);
  if (end == std::string_view::npos) return {};
  return LowerAscii(declaration.substr(pos, end - pos));
}

XmlSourceText Converted(std::string utf8) { return {std::move(utf8), false}; }

XmlSourceText Utf8Bytes(std::string bytes, size_t bom) {
  bytes.erase(0, bom);
  return {std::move(bytes), true};
}

}  // namespace

// An ASCII byte always ends a sequence, so the text is valid
// when each run of bytes beyond ASCII is; the ASCII between them, nearly all of a content, is
// passed over eight bytes at a time.
bool IsValidUtf8Text(std::string_view bytes) {
  if (!kFastPaths) return IsValidUtf8(bytes);
  constexpr uint64_t kHighBits = 0x8080808080808080u;
  const auto isAscii = [&](size_t i) { return static_cast<unsigned char>(bytes[i]) < 0x80; };
  size_t at = 0;
  while (at < bytes.size()) {
    if (uint64_t word = 0; at + sizeof word <= bytes.size()) {
      std::memcpy(&word, bytes.data() + at, sizeof word);
      if ((word & kHighBits) == 0) {
        at += sizeof word;
        continue;
      }
    }
    if (isAscii(at)) {
      ++at;
      continue;
    }
    size_t end = at;
    while (end < bytes.size() && !isAscii(end)) ++end;
    if (!IsValidUtf8(bytes.substr(at, end - at))) return false;
    at = end;
  }
  return true;
}

std::optional<XmlSourceText> DecodeXmlBytes(std::string bytes) {
  if (StartsWith(bytes, "\xEF\xBB\xBF")) return Utf8Bytes(std::move(bytes), 3);
  if (StartsWith(bytes, "\xFF\xFE")) return Converted(Utf16BytesToUtf8(bytes.substr(2), false));
  if (StartsWith(bytes, "\xFE\xFF")) return Converted(Utf16BytesToUtf8(bytes.substr(2), true));
  if (StartsWith(bytes, std::string_view("<\0", 2))) return Converted(Utf16BytesToUtf8(bytes, false));
  if (StartsWith(bytes, std::string_view("\0<", 2))) return Converted(Utf16BytesToUtf8(bytes, true));

  const std::string encoding = DeclaredEncoding(bytes);
  if (encoding.empty() || encoding == "utf-8") return Utf8Bytes(std::move(bytes), 0);
  if (encoding == "windows-1252") return Converted(Utf16ToUtf8(FromAnsi(bytes)));
  if (encoding == "iso-8859-1") return Converted(Latin1ToUtf8(bytes));
  return std::nullopt;
}
