/*
 * Gathers cell colours into a rectangle and hands it to the grid as one range write, or two when
 * its last row is unfinished.
 */
#include "model/back_colour_run.h"

#include "platform/com/fast_paths.h"

void BackColourRun::AddBeyondTheRow(LONG row, LONG col, const variant_t& colour) {
  const bool rowsComplete = top_ == bottom_ || last_ == right_;
  if (colour_ == &colour && row == bottom_ + 1 && col == left_ && rowsComplete) {
    // The first row fixes the width here; until a second row joins, right_ means nothing.
    right_ = last_;
    bottom_ = row;
    last_ = col;
    return;
  }
  Flush();
  colour_ = &colour;
  top_ = bottom_ = row;
  left_ = last_ = col;
  if (!kFastPaths) Flush();
}

// Nothing stays pending once a write is tried: a write that fails is not made again.
void BackColourRun::Flush() {
  if (!colour_) return;
  const variant_t& colour = *colour_;
  colour_ = nullptr;
  if (top_ == bottom_ || last_ == right_) {
    Write(top_, bottom_, last_, colour);
  } else {
    // Rows 2 to 4, columns 1 to 5, with last_ 3: writes rows 2 to 3 in full, then row 4, columns 1
    // to 3.
    Write(top_, bottom_ - 1, right_, colour);
    Write(bottom_, bottom_, last_, colour);
  }
}

void BackColourRun::Write(LONG top, LONG bottom, LONG right, const variant_t& colour) {
  grid_.PutGridCellProperty(GridSettingBackColor, variant_t(top), variant_t(left_), variant_t(bottom), variant_t(right),
                            colour);
}
