#include "model/back_colour_run.h"

#include "platform/com/fast_paths.h"

void BackColourRun::StartRun(LONG row, LONG col, const variant_t& colour) {
  Flush();
  colour_ = &colour;
  row_ = row;
  firstCol_ = lastCol_ = col;
  if (!kFastPaths) Flush();
}

void BackColourRun::Flush() {
  if (!colour_) return;
  const variant_t* colour = colour_;
  colour_ = nullptr;
  grid_.PutGridCellProperty(GridSettingBackColor, variant_t(row_), variant_t(firstCol_), variant_t(row_),
                            variant_t(lastCol_), *colour);
}
