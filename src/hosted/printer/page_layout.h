// The printed page's geometry and the spread of a grid over pages.
//
// Pages are US Letter, 612 x 792 points, turned to 792 x 612 for orientation 1 (landscape).
// Page settings A, B, C and D are the left, right, top and bottom margins in twips (20 to a
// point); the header is centred in the top margin and the footer in the bottom one. A setting
// that is not a number, or is negative, counts as 0, and no margin takes more than a quarter of
// the page's width or height, so that a page always has room for cells.
//
// Grid sizes are the grid's units, taken as screen pixels at 96 to the inch: three quarters of
// a point each. Every row and column that is not hidden is printed. The header rows and columns
// (the grid's fixed ones) stand on every page; the other rows fill a page from the top as long
// as they fit below the header rows, the other columns as long as they fit right of the header
// columns, and one that does not fit on an empty page has a page of its own, cut at its edge.
// Pages run down the rows first, then across the columns.
#pragma once
#include <vector>

#include "hosted/grid/grid_snapshot.h"
#include "hosted/printer/printer_document.h"

inline constexpr double kPointsPerGridUnit = 0.75;
inline constexpr double kPointsPerTwip = 0.05;

struct PageGeometry {
  double width = 612;  // points
  double height = 792;
  double left = 0, right = 0, top = 0, bottom = 0;  // margins in points

  double PrintableWidth() const { return width - left - right; }
  double PrintableHeight() const { return height - top - bottom; }
};

PageGeometry GeometryOf(const PrinterSettings& settings);

// The pages that show the grid, each with its rows and columns; at least one page.
struct PageSpan {
  std::vector<LONG> rows;
  std::vector<LONG> columns;
};
std::vector<PageSpan> SpreadOverPages(const GridSnapshot& grid, const PageGeometry& page);
