// The scans that every display makes of every formula text: whether it holds an ASCII
// lower-case letter, which the display then upper-cases, and where its first NUL ends it as a
// C string. Both look at eight characters at a time and answer what a scan of each character
// answers: 'a' to 'z' are the lane values whose difference from 'a' is below 26 as an unsigned
// number, and a block that holds a NUL is left to the scan of each character.
#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/base/ascii.h"
#include "platform/com/fast_paths.h"

namespace formula_text_scan_detail {

using Lanes = uint16_t __attribute__((vector_size(16)));
constexpr size_t kLanes = sizeof(Lanes) / sizeof(char16_t);

inline Lanes Load(const char16_t* at) {
  Lanes lanes;
  std::memcpy(&lanes, at, sizeof lanes);
  return lanes;
}

// A comparison's lanes are all ones where it holds.
template <class Mask>
bool AnyLane(Mask mask) {
  uint64_t words[2];
  static_assert(sizeof words == sizeof mask);
  std::memcpy(words, &mask, sizeof words);
  return (words[0] | words[1]) != 0;
}

inline bool AnyLower(Lanes lanes) { return AnyLane((lanes - uint16_t{u'a'}) < uint16_t{26}); }

}  // namespace formula_text_scan_detail

inline bool HoldsAsciiLower(std::u16string_view text) {
  using namespace formula_text_scan_detail;
  size_t i = 0;
  if (kFastPaths) {
    for (; i + kLanes <= text.size(); i += kLanes) {
      if (AnyLower(Load(text.data() + i))) return true;
    }
  }
  for (; i < text.size(); ++i) {
    if (IsAsciiLower(text[i])) return true;
  }
  return false;
}

// The formula as a C string reads it, up to its first NUL, and whether that holds an ASCII
// lower-case letter, in one pass.
inline std::u16string_view FormulaUpToNul(std::u16string_view formula, bool& lowerCase) {
  using namespace formula_text_scan_detail;
  lowerCase = false;
  size_t i = 0;
  if (kFastPaths) {
    for (; i + kLanes <= formula.size(); i += kLanes) {
      const Lanes lanes = Load(formula.data() + i);
      if (AnyLane(lanes == uint16_t{0})) break;
      lowerCase = lowerCase || AnyLower(lanes);
    }
  }
  for (; i < formula.size(); ++i) {
    const char16_t c = formula[i];
    if (c == u'\0') return formula.substr(0, i);
    lowerCase = lowerCase || IsAsciiLower(c);
  }
  return formula;
}
