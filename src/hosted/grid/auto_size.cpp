#include "hosted/grid/auto_size.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <vector>

#include "platform/com/fast_paths.h"
#include "platform/crt/beside_thread.h"

namespace {

// Nearly every text is one line with no character at or below the carriage return, which one
// test per character tells: its longest line is all of it.
LONG LongestLine(std::u16string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char16_t ch) { return ch > u'\r'; }))
    return static_cast<LONG>(text.size());
  LONG longest = 0;
  LONG line = 0;
  for (char16_t ch : text) {
    if (ch == u'\n') {
      line = 0;
    } else if (ch != u'\r') {
      longest = std::max(longest, ++line);
    }
  }
  return longest;
}

LONG Sized(long long units, LONG perUnit, LONG extra) {
  long long size = units * perUnit + extra;
  return static_cast<LONG>(std::clamp<long long>(size, 0, 0x7FFFFFFF));
}

// The written cells of the row among col1..col2; the cells beyond them were never written and
// show no text, which measures as nothing (no characters, one line).
template <class Measure>
void ForWrittenTexts(const GridRow& row, LONG col1, LONG col2, Measure measure) {
  const LONG last = std::min(col2, static_cast<LONG>(row.cells.size()) - 1);
  for (LONG col = col1; col <= last; ++col) measure(col, row.cells[static_cast<size_t>(col)].text.view());
}

}  // namespace

namespace {

// From this many cells on, the texts are measured in two halves of the rows at once: measuring
// only reads them, and a thread costs what some thousands of cells take.
constexpr int64_t kMinCellsMeasuredBeside = int64_t{1} << 16;

// Row by row, the order the cells are stored in: one pass over rows first..end-1 finds every
// column's longest line there.
std::vector<LONG> LongestLines(const GridCellStore& store, LONG col1, LONG col2, LONG first, LONG end) {
  std::vector<LONG> longest(static_cast<size_t>(col2 - col1) + 1, 0);
  for (LONG row = first; row < end; ++row) {
    ForWrittenTexts(store.Row(row), col1, col2, [&](LONG col, std::u16string_view text) {
      LONG& columnLongest = longest[static_cast<size_t>(col - col1)];
      columnLongest = std::max(columnLongest, LongestLine(text));
    });
  }
  return longest;
}

}  // namespace

void AutoSizeColumnWidths(GridCellStore& store, LONG col1, LONG col2, LONG extra) {
  assert(col1 <= col2 && store.IsColumn(col1) && store.IsColumn(col2));
  const GridCellStore& texts = store;
  const LONG rows = store.RowCount();
  std::vector<LONG> longest;
  if (kFastPaths && int64_t{rows} * (int64_t{col2} - col1 + 1) >= kMinCellsMeasuredBeside) {
    std::vector<LONG> lower;
    RunBeside([&] { lower = LongestLines(texts, col1, col2, rows / 2, rows); },
              [&] { longest = LongestLines(texts, col1, col2, 0, rows / 2); });
    for (size_t i = 0; i < longest.size(); ++i) longest[i] = std::max(longest[i], lower[i]);
  } else {
    longest = LongestLines(texts, col1, col2, 0, rows);
  }
  for (LONG col = col1; col <= col2; ++col)
    store.Column(col).width = Sized(longest[static_cast<size_t>(col - col1)], kCharWidth, extra);
}

void AutoSizeRowHeights(GridCellStore& store, LONG extra) {
  const LONG height = Sized(1, kLineHeight, extra);
  for (LONG row = 0; row < store.RowCount(); ++row) store.Row(row).height = height;
}
