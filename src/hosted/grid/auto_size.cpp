#include "hosted/grid/auto_size.h"

#include <algorithm>
#include <vector>

namespace {

struct TextExtent {
  LONG lines = 1;
  LONG longestLine = 0;
};

TextExtent Measure(std::u16string_view text) {
  TextExtent extent;
  LONG line = 0;
  for (char16_t ch : text) {
    if (ch == u'\n') {
      ++extent.lines;
      line = 0;
    } else if (ch != u'\r') {
      extent.longestLine = std::max(extent.longestLine, ++line);
    }
  }
  return extent;
}

LONG Sized(long long units, LONG perUnit, LONG extra) {
  long long size = units * perUnit + extra;
  return static_cast<LONG>(std::clamp<long long>(size, 0, 0x7FFFFFFF));
}

}  // namespace

// Row by row, the order the cells are stored in: one pass finds every column's longest line.
void AutoSizeColumnWidths(GridCellStore& store, LONG col1, LONG col2, LONG extra) {
  std::vector<LONG> longest(static_cast<size_t>(col2 - col1) + 1, 0);
  for (LONG row = 0; row < store.RowCount(); ++row) {
    for (LONG col = col1; col <= col2; ++col) {
      LONG& columnLongest = longest[static_cast<size_t>(col - col1)];
      columnLongest = std::max(columnLongest, Measure(store.TextView(row, col)).longestLine);
    }
  }
  for (LONG col = col1; col <= col2; ++col)
    store.Column(col).width = Sized(longest[static_cast<size_t>(col - col1)], kCharWidth, extra);
}

void AutoSizeRowHeights(GridCellStore& store, LONG col1, LONG col2, LONG extra) {
  for (LONG row = 0; row < store.RowCount(); ++row) {
    LONG lines = 1;
    for (LONG col = col1; col <= col2; ++col) lines = std::max(lines, Measure(store.TextView(row, col)).lines);
    store.Row(row).height = Sized(lines, kLineHeight, extra);
  }
}
