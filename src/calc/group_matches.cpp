/*
 * Finds a closing parenthesis by direct scan in a short text, and in a longer one through a table
 * built with a stack and reused for texts inside the indexed one.
 */
#include "calc/group_matches.h"

#include <functional>

size_t GroupMatches::ClosingParen(std::u16string_view text) {
  if (text.size() <= kScanLength) return Scan(text);
  if (!Covers(text)) Index(text);
  const size_t offset = static_cast<size_t>(text.data() - indexed_.data());
  // Table positions count from indexed_: a text at offset 5 whose group closes at 9 gets 4. A
  // close behind the text's own end counts as none.
  const uint32_t close = closing_[offset];
  if (close == kUnclosed || close >= offset + text.size()) return std::u16string_view::npos;
  return close - offset;
}

size_t GroupMatches::Scan(std::u16string_view text) {
  int64_t depth = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'(') {
      ++depth;
    } else if (text[i] == u')' && --depth == 0) {
      return i;
    }
  }
  return std::u16string_view::npos;
}

bool GroupMatches::Covers(std::u16string_view text) const {
  // std::less_equal orders pointers into unrelated buffers too, where the built-in <= gives an
  // unspecified result.
  const std::less_equal<const char16_t*> notAfter;
  return !closing_.empty() && notAfter(indexed_.data(), text.data()) &&
         notAfter(text.data() + text.size(), indexed_.data() + indexed_.size());
}

// A BSTR holds fewer than 2^31 characters, so every position fits 32 bits.
void GroupMatches::Index(std::u16string_view text) {
  indexed_ = text;
  closing_.assign(text.size(), kUnclosed);
  std::vector<uint32_t> open;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'(') {
      open.push_back(static_cast<uint32_t>(i));
    } else if (text[i] == u')' && !open.empty()) {
      closing_[open.back()] = static_cast<uint32_t>(i);
      open.pop_back();
    }
  }
}
