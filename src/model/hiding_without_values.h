// Hiding what carries no values, by three notions of a value:
// - HideEmptyRowsAndColumns looks at the stored cells: a cell with a number (any, 0 too) or a
//   calculated value other than 0 is a value. It hides grid rows and columns at once.
// - MarkRowsWithDisplayedValues looks at what the grid shows: a cell whose text is not empty or
//   that has a check box (ticked or not) is a value, and so, when subtotals are kept, is every
//   cell of a row with its S flag.
// - MarkRowsWithValueSubtrees looks at the texts too, but a cell holding 0 as number and
//   calculated value, or showing "0" with blanks around, is no value; a text of blanks only is.
// The two Mark passes only set the Rows' visible flags, along the outline: a row stays visible
// when it has values itself or any row of its subtree (the rows after it of a deeper level, up
// to the next row of its level or a higher one) has them. Both run in time linear in the rows.
//
// The model rows are taken by number, 0 to the grid's data-row count - 1; a number without a
// Row has no flag and ends the subtree of every row above it. A column range runs from its
// first to its last column, both included, the last lowered to the grid's column count; a
// column outside the grid holds no value. Every grid failure raises ComError.
#pragma once
#include "platform/base/types.h"

class Workpaper;

// With hide false, shows every grid row and column but the header row and column.
void HideEmptyRowsAndColumns(Workpaper& workpaper, bool hide);

// Every Row visible again, and the grid rows of the level-0 rows shown.
void ShowAllRows(Workpaper& workpaper);

void MarkRowsWithDisplayedValues(Workpaper& workpaper, LONG firstCol, LONG lastCol, bool keepSubtotals);
void MarkRowsWithValueSubtrees(Workpaper& workpaper, LONG firstCol, LONG lastCol);
