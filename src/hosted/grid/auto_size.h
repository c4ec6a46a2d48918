// Automatic sizing of columns and rows from the texts they show.
//
// The rule is fixed so that sizes can be predicted: a text is measured by its longest line in
// characters (lines split at line feeds; a carriage return counts for nothing). A column's width
// becomes kCharWidth per character of the longest line in any of its cells, plus extra. A row's
// height measures the first line of its texts only, so it becomes kLineHeight plus extra whatever
// the texts: a control that wants a taller row (a header of wrapped labels) multiplies that
// height by its own line count. Every size is set afresh, so sizing again gives the same sizes,
// and no size goes below 0. Hidden rows and columns are sized like the others.
#pragma once
#include "hosted/grid/grid_cell_store.h"

inline constexpr LONG kCharWidth = 8;
inline constexpr LONG kLineHeight = 15;

// Takes a column range that the caller has checked and that is not empty.
void AutoSizeColumnWidths(GridCellStore& store, LONG col1, LONG col2, LONG extra);
void AutoSizeRowHeights(GridCellStore& store, LONG extra);
