/*
 * Works out the page's size and margins and cuts a grid into pages. Rows and columns are handled
 * alike and independently: ShownLines drops the hidden ones and sets the fixed ones apart, and
 * Runs splits the rest by the room left. SpreadOverPages then pairs every column run with every
 * row run and puts the fixed lines in front.
 */
#include "hosted/printer/page_layout.h"

#include <algorithm>

namespace {

constexpr double kLetterWidth = 612;
constexpr double kLetterHeight = 792;

double MarginPoints(const variant_t& setting, double pageSide) {
  variant_t number;
  // Written as "not greater than 0" so that a NaN counts as no margin too.
  if (FAILED(VariantChangeType(&number, &setting, 0, VT_R8)) || !(number.dblVal > 0)) return 0;
  // 1440 twips give 72 points. 4000 would give 200, which a side of 612 cuts to 153. With both
  // margins capped, at least half the side stays printable.
  return std::min(number.dblVal * kPointsPerTwip, pageSide / 4);
}

// The shown lines (rows or columns) split into the fixed ones and the others.
struct Lines {
  std::vector<LONG> fixed;
  std::vector<LONG> others;
  double fixedSize = 0;  // points
};

Lines ShownLines(LONG count, LONG fixedCount, const std::vector<bool>& hidden, const std::vector<LONG>& sizes) {
  Lines lines;
  for (LONG i = 0; i < count; ++i) {
    // Tested first, so a hidden header line takes no room on the pages. The index, not the number
    // of lines shown, decides what is fixed.
    if (hidden[static_cast<size_t>(i)]) continue;
    if (i < fixedCount) {
      lines.fixed.push_back(i);
      lines.fixedSize += std::max<LONG>(sizes[static_cast<size_t>(i)], 0) * kPointsPerGridUnit;
    } else {
      lines.others.push_back(i);
    }
  }
  return lines;
}

// The others in runs that fit beside the fixed lines; one run, perhaps empty, at least.
std::vector<std::vector<LONG>> Runs(const Lines& lines, const std::vector<LONG>& sizes, double room) {
  // Starting with one empty run makes a grid with only header lines, or none, still yield a page.
  std::vector<std::vector<LONG>> runs(1);
  double used = lines.fixedSize;
  for (LONG line : lines.others) {
    const double size = std::max<LONG>(sizes[static_cast<size_t>(line)], 0) * kPointsPerGridUnit;
    // A run takes its first line whatever its size, otherwise a line larger than the room would
    // never be placed. With 15 points of headers, a room of 60 and lines of 18, two fit (51) and
    // the third (69) opens a new run.
    if (!runs.back().empty() && used + size > room) {
      runs.emplace_back();
      // The fixed lines are repeated on the next page, so their size is used up there from the
      // start.
      used = lines.fixedSize;
    }
    runs.back().push_back(line);
    used += size;
  }
  return runs;
}

std::vector<LONG> Joined(const std::vector<LONG>& first, const std::vector<LONG>& second) {
  std::vector<LONG> joined = first;
  joined.insert(joined.end(), second.begin(), second.end());
  return joined;
}

}  // namespace

PageGeometry GeometryOf(const PrinterSettings& settings) {
  PageGeometry page;
  page.width = settings.orientation == 1 ? kLetterHeight : kLetterWidth;
  page.height = settings.orientation == 1 ? kLetterWidth : kLetterHeight;
  // The margins come after the width and height because their cap depends on the turned page.
  page.left = MarginPoints(settings.pageSettingA, page.width);
  page.right = MarginPoints(settings.pageSettingB, page.width);
  page.top = MarginPoints(settings.pageSettingC, page.height);
  page.bottom = MarginPoints(settings.pageSettingD, page.height);
  return page;
}

std::vector<PageSpan> SpreadOverPages(const GridSnapshot& grid, const PageGeometry& page) {
  const Lines rows = ShownLines(grid.rows, grid.fixedRows, grid.rowHidden, grid.rowHeights);
  const Lines columns = ShownLines(grid.columns, grid.fixedColumns, grid.columnHidden, grid.columnWidths);
  const auto rowRuns = Runs(rows, grid.rowHeights, page.PrintableHeight());
  const auto columnRuns = Runs(columns, grid.columnWidths, page.PrintableWidth());
  std::vector<PageSpan> pages;
  pages.reserve(rowRuns.size() * columnRuns.size());
  // Columns are the outer loop, so pages run down all rows before moving right: 2 row runs and 3
  // column runs give 6 pages, the first two sharing their columns.
  for (const auto& columnRun : columnRuns)
    for (const auto& rowRun : rowRuns) pages.push_back({Joined(rows.fixed, rowRun), Joined(columns.fixed, columnRun)});
  return pages;
}
