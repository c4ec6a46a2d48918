/*
 * Converts text between UTF-16 and the narrow code page one character at a time, with a single
 * table serving both directions: indexed by byte when widening, searched by value when narrowing.
 */
#include "platform/crt/ansi_code_page.h"

#include <algorithm>
#include <array>

#include "platform/crt/utf8.h"

namespace {

// Bytes 0x80..0x9F; every other byte is the code point of the same number.
constexpr std::array<char16_t, 32> kHighControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80..87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88..8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90..97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98..9F
};

}  // namespace

char16_t UnicodeChar(char c) {
  // char may be signed, which would make bytes from 0x80 up negative and break the range test.
  const auto byte = static_cast<unsigned char>(c);
  if (byte >= 0x80 && byte <= 0x9F) return kHighControlRange[byte - 0x80];
  return byte;
}

char AnsiChar(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  const auto* found = std::find(kHighControlRange.begin(), kHighControlRange.end(), c);
  if (found == kHighControlRange.end()) return '?';
  // The table index gives the byte: 0x201C is entry 19, so it becomes 0x93.
  return static_cast<char>(0x80 + (found - kHighControlRange.begin()));
}

std::string ToAnsi(std::u16string_view text) {
  std::string narrow;
  narrow.reserve(text.size());
  AppendAnsi(text, narrow);
  return narrow;
}

void AppendAnsi(std::u16string_view text, std::string& out) {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t c = text[i];
    // Skips the low half while c stays the high half, so the pair yields one "?".
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) ++i;
    out += AnsiChar(c);
  }
}

std::u16string FromAnsi(std::string_view text) {
  std::u16string wide;
  wide.reserve(text.size());
  for (char c : text) wide += UnicodeChar(c);
  return wide;
}
