// The grid as a text table, the way a user reads it: a first line with the counts and the
// hidden rows and columns, then one line per grid row that is not hidden, its number first and
// then the texts of the columns that are not hidden, each padded to its column's widest text:
//
//   grid 4 rows x 3 columns, hidden rows 2
//   0 | Account | Amount
//   1 | Cash    | 1,200.00
//   3 | Total   | 1,200.00
//
// A check box shows before its cell's text as "[x]" (ticked) or "[ ]". Line breaks inside a
// text are written as \n, so a grid row stays on one line; blanks at the end of a line are left
// off.
#pragma once
#include <string>
#include <vector>

#include "hosted/grid/grid_interface.h"

std::vector<std::string> GridTable(IGridControl& grid);
