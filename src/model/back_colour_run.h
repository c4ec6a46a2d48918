// The back colours that a load gives the cells without a format of their own, one per cell and
// nearly always the same along a row and from row to row: written as one range per rectangle of
// neighbouring cells with the same colour (rows one below the other, each over the same
// columns), instead of one grid call per cell.
//
// A pending rectangle is written before any other write could meet its cells: its owner flushes
// it before the cell loader's other grid writes, when the cells are read, and before a failure
// leaves the loader. Cells join it only in order, along its last row or at the start of the row
// below, so a cell given again (a second CL at its place) starts a rectangle of its own and the
// writes reach each cell in the order they were made. With the fast paths off every colour is
// written at once.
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
  // Inline for the common case, the next cell of the pending row.
  void Add(LONG row, LONG col, const variant_t& colour) {
    if (colour_ == &colour && row == bottom_ && col == last_ + 1 && (top_ == bottom_ || col <= right_)) {
      last_ = col;
      return;
    }
    AddBeyondTheRow(row, col, colour);
  }
  // Writes the pending rectangle, if any.
  void Flush();

 private:
  // The first cell of the row below the pending rectangle, when that rectangle's rows are
  // complete; else the pending one is written and a new one starts at the cell.
  void AddBeyondTheRow(LONG row, LONG col, const variant_t& colour);
  void Write(LONG top, LONG bottom, LONG right, const variant_t& colour);

  IGridControl& grid_;
  const variant_t* colour_ = nullptr;  // none while nothing is pending
  // Rows top_ to bottom_ - 1 cover columns left_ to right_; row bottom_ is read up to last_.
  LONG top_ = 0;
  LONG bottom_ = 0;
  LONG left_ = 0;
  LONG right_ = 0;
  LONG last_ = 0;
};
