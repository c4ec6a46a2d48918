// The two ways the control's handlers and commands reach the cell at a grid position: looked
// up only, or found and, when none is stored, inserted fresh from its Row and Column.
//
// What they answer is good only until the next call that can run host code (an event, a menu,
// a grid call that raises events): a host may load new content from there, which replaces
// every cell.
#pragma once
#include "model/cell.h"
#include "model/workpaper.h"

// Raises LoadFailure for a position that the model does not hold.
inline Cell& FoundOrInserted(Workpaper& model, LONG row, LONG col) {
  CellStore::iterator it = model.FindCellByFlexLoc(row, col);
  if (!model.IsValidCell(it)) it = model.InsertCellByFlexLoc(row, col);
  return *it;
}

inline Cell* FoundOnly(Workpaper& model, LONG row, LONG col) {
  CellStore::iterator it = model.FindCellByFlexLoc(row, col);
  return model.IsValidCell(it) ? &*it : nullptr;
}
