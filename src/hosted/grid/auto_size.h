// Automatic sizing of columns and rows from the texts they show.
//
// The rule is fixed so that sizes can be predicted: a text is measured in lines (split at line
// feeds; a carriage return counts for nothing) and its longest line in characters. A column's
// width becomes kCharWidth per character of the longest line in any of its cells, plus extra; a
// row's height becomes kLineHeight per line of its tallest cell among the given columns (at least
// one line), plus extra: every line counts, also in the header row, which the load then makes
// taller by its own rule (AutoSizeRowHeights is where a first-line-only measure would go). Every size is set afresh, so
// sizing again gives the same sizes, and no size goes below 0. Hidden rows and columns are sized like the others.
#pragma once
#include "hosted/grid/grid_cell_store.h"

inline constexpr LONG kCharWidth = 8;
inline constexpr LONG kLineHeight = 15;

// Both take a column range that the caller has checked and that is not empty.
void AutoSizeColumnWidths(GridCellStore& store, LONG col1, LONG col2, LONG extra);
void AutoSizeRowHeights(GridCellStore& store, LONG col1, LONG col2, LONG extra);
