// The grid's printing arrangement: the settings that printing changes, and their restore.
//
// Arranging for print turns the grid's colour option white, display option A to 1 and B to 0,
// clears cell setting 3 over the whole grid and, only when the outline setting is 5 (the row
// outline shown), turns the outline off and indents every row's label (column 0) by five
// blanks per outline level; with grey cells not to be printed every cell also gets setting 8
// = 100 and setting 9 = white. Each call saves what it changes, so a second arrangement before
// the restore saves the printing values and indents the labels again.
//
// The restore turns the outline back on when it had been on, strips every label's leading
// blanks (a label of blanks only is left alone) and gives a label starting "Total" on a row
// with an outline level five blanks again, sets setting 8 to 0 on every cell whatever the grey
// cells were, and puts the saved outline levels back; then colour option, display option B and
// A get their saved values. A restore with nothing saved since the last one changes none of
// these. Every grid call that fails raises its ComError and ends the step there.
#pragma once
#include <vector>

#include "hosted/grid/grid_interface.h"

struct PrintState {
  std::vector<LONG> outlineLevels;  // one per grid row, saved only with the outline on
  LONG displayOptionA = 0;
  LONG displayOptionB = 0;
  LONG colorOption = 0;
  LONG outlineSetting = 0;
  bool saved = false;  // an arrangement saved the values above and no restore has used them
};

void ArrangeGridForPrinting(IGridControl& grid, PrintState& state, bool printGreyCells);
void RestoreGridAfterPrinting(IGridControl& grid, PrintState& state);
