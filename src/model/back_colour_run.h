// The back colours that a load gives the cells without a format of their own, one per cell and
// nearly always the same along a row: written as one range per run of neighbouring cells of a
// row with the same colour, instead of one grid call per cell.
//
// A pending run is written before any other write could meet its cells: its owner flushes it
// before the cell loader's other grid writes, when the cells are read, and before a failure
// leaves the loader. A cell given again (a second CL at its place) starts a run of its own, so
// the writes reach each cell in the order they were made. With the fast paths off every colour
// is written at once.
#pragma once
#include "hosted/grid/grid_interface.h"
#include "platform/base/types.h"
#include "platform/com/variant.h"

class BackColourRun final {
 public:
  explicit BackColourRun(IGridControl& grid) : grid_(grid) {}
  BackColourRun(const BackColourRun&) = delete;
  BackColourRun& operator=(const BackColourRun&) = delete;

  // The colour of one cell (a 32-bit integer variant, held by the caller for the run's life).
  // Inline for the common case, the next cell of the pending run.
  void Add(LONG row, LONG col, const variant_t& colour) {
    if (colour_ == &colour && row == row_ && col == lastCol_ + 1) {
      lastCol_ = col;
      return;
    }
    StartRun(row, col, colour);
  }
  // Writes the pending run, if any.
  void Flush();

 private:
  // Writes the pending run and starts one at the cell.
  void StartRun(LONG row, LONG col, const variant_t& colour);

  IGridControl& grid_;
  const variant_t* colour_ = nullptr;  // none while no run is pending
  LONG row_ = 0;
  LONG firstCol_ = 0;
  LONG lastCol_ = 0;
};
