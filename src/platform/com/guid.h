// GUIDs: compile-time parsing from the registry form, printing and comparison.
#pragma once
#include <array>
#include <bit>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/hex_digit.h"
#include "platform/base/types.h"

struct GUID {
  uint32_t Data1 = 0;
  uint16_t Data2 = 0;
  uint16_t Data3 = 0;
  uint8_t Data4[8] = {};

  // As two 64-bit words: interface requests compare an IID against a few candidates per
  // object handed out, and the interface IDs of one family differ in Data1 alone.
  friend constexpr bool operator==(const GUID& a, const GUID& b) {
    const auto wordsA = std::bit_cast<std::array<uint64_t, 2>>(a);
    const auto wordsB = std::bit_cast<std::array<uint64_t, 2>>(b);
    return wordsA[0] == wordsB[0] && wordsA[1] == wordsB[1];
  }
  friend constexpr auto operator<=>(const GUID& a, const GUID& b) {
    if (auto c = a.Data1 <=> b.Data1; c != 0) return c;
    if (auto c = a.Data2 <=> b.Data2; c != 0) return c;
    if (auto c = a.Data3 <=> b.Data3; c != 0) return c;
    for (int i = 0; i < 8; ++i)
      if (auto c = a.Data4[i] <=> b.Data4[i]; c != 0) return c;
    return std::strong_ordering::equal;
  }
};
static_assert(sizeof(GUID) == 16, "a GUID compares as two 64-bit words");
using IID = GUID;
using CLSID = GUID;
using REFIID = const IID&;
using REFCLSID = const CLSID&;
using REFGUID = const GUID&;

namespace guid_detail {
constexpr bool ReadHex(std::string_view s, size_t pos, size_t digits, uint32_t& out) {
  out = 0;
  for (size_t i = 0; i < digits; ++i) {
    int d = HexDigitValue(s[pos + i]);
    if (d < 0) return false;
    out = out * 16 + static_cast<uint32_t>(d);
  }
  return true;
}
}  // namespace guid_detail

// Parses "XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX", with or without braces.
constexpr std::optional<GUID> ParseGuid(std::string_view s) {
  if (s.size() == 38 && s.front() == '{' && s.back() == '}') s = s.substr(1, 36);
  if (s.size() != 36 || s[8] != '-' || s[13] != '-' || s[18] != '-' || s[23] != '-') return std::nullopt;
  GUID g;
  uint32_t v = 0;
  if (!guid_detail::ReadHex(s, 0, 8, v)) return std::nullopt;
  g.Data1 = v;
  if (!guid_detail::ReadHex(s, 9, 4, v)) return std::nullopt;
  g.Data2 = static_cast<uint16_t>(v);
  if (!guid_detail::ReadHex(s, 14, 4, v)) return std::nullopt;
  g.Data3 = static_cast<uint16_t>(v);
  constexpr size_t kBytePos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
  for (int i = 0; i < 8; ++i) {
    if (!guid_detail::ReadHex(s, kBytePos[i], 2, v)) return std::nullopt;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  return g;
}

// A GUID written in source; a malformed literal fails to compile.
consteval GUID MakeGuid(std::string_view s) { return ParseGuid(s).value(); }

// "{C0A63B86-4B21-11D3-BD95-D426EF2C7949}" (upper case, with braces).
std::string GuidToString(const GUID& g);

inline constexpr GUID GUID_NULL{};
// The interface argument that IDispatch::Invoke takes (reserved, always null).
inline constexpr const IID& IID_NULL = GUID_NULL;
