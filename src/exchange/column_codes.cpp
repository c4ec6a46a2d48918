#include "exchange/column_codes.h"

#include <vector>

#include "platform/com/number_text.h"

namespace {

bool IsSeparator(char16_t ch) { return ch == u',' || ch == u'.'; }

struct Piece {
  std::optional<LONG> number;
  bool rangeToNext = false;  // exactly two separators stand between it and the next piece
};

std::optional<LONG> ReadNumber(std::u16string_view text) {
  LONG number = 0;
  if (FAILED(VarI4FromStr(text, &number))) return std::nullopt;
  return number;
}

// The pieces between the separators, each with whether a range joins it to the next.
std::vector<Piece> SplitList(std::u16string_view list) {
  std::vector<Piece> pieces;
  size_t start = 0;
  while (true) {
    size_t end = start;
    while (end < list.size() && !IsSeparator(list[end])) ++end;
    pieces.push_back({ReadNumber(list.substr(start, end - start))});
    if (end == list.size()) return pieces;
    size_t next = end + 1;
    // A second separator right behind the first, with no third, makes a range; the piece
    // between them is not a piece of its own.
    if (next < list.size() && IsSeparator(list[next]) && (next + 1 == list.size() || !IsSeparator(list[next + 1]))) {
      pieces.back().rangeToNext = true;
      ++next;
    }
    start = next;
  }
}

bool InRange(LONG first, LONG second, LONG column) {
  return first <= second ? first <= column && column <= second : column == second;
}

}  // namespace

bool ColumnCodeListMatches(std::u16string_view list, LONG column) {
  const std::vector<Piece> pieces = SplitList(list);
  for (size_t i = 0; i < pieces.size(); ++i) {
    const Piece& piece = pieces[i];
    if (!piece.number) continue;
    const bool rangeBefore = i > 0 && pieces[i - 1].rangeToNext && pieces[i - 1].number;
    const bool rangeAfter = piece.rangeToNext && i + 1 < pieces.size() && pieces[i + 1].number;
    if (rangeAfter && InRange(*piece.number, *pieces[i + 1].number, column)) return true;
    // A range's ends are tested by the range; a piece standing alone matches itself.
    if (!rangeBefore && !rangeAfter && *piece.number == column) return true;
  }
  return false;
}

std::optional<LONG> ColumnCodeFor(const std::map<LONG, bstr_t>& codes, LONG column) {
  std::optional<LONG> found;
  for (const auto& [code, text] : codes) {
    if (text == u"*") return code;
    if (ColumnCodeListMatches(text.view(), column)) found = code;
  }
  return found;
}
