// GroupMatches: where the group that opens at a "(" of a formula closes.
//
// Scanning the text behind each "(" for its ")" costs the rest of the formula at every level
// of nesting, so a long formula of nested groups would cost the square of its length at every
// display. A long text is therefore indexed once, in one pass over the first text asked about;
// the texts asked about later lie inside it (the rest of a formula and the inner text of its
// groups), and the ")" that closes a "(" depends only on the characters behind the "(", so the
// index answers for them exactly what a scan would. A text outside the index is indexed anew.
// One serves the evaluation of one formula, whose text outlives it.
#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

class GroupMatches final {
 public:
  // The position in text of the ")" that closes the "(" at position 0, or npos.
  size_t ClosingParen(std::u16string_view text);

 private:
  // Short texts are scanned: an index would cost more than it saves.
  static constexpr size_t kScanLength = 64;
  static constexpr uint32_t kUnclosed = UINT32_MAX;

  static size_t Scan(std::u16string_view text);
  bool Covers(std::u16string_view text) const;
  void Index(std::u16string_view text);

  std::u16string_view indexed_;
  std::vector<uint32_t> closing_;  // by position in indexed_: where the "(" there closes
};
