// A grid in a window of its own, without a dialog: the way tests (and tools) make a grid that
// behaves as it does inside the control. The window hosts the grid (GetHostedControl finds it),
// and destroying the StandaloneGrid destroys the window, which detaches and releases the grid.
#pragma once
#include "hosted/grid/grid_control.h"

class StandaloneGrid final {
 public:
  // Raises ComError when the window or the grid cannot be made.
  explicit StandaloneGrid(const RECT& rect = RECT{0, 0, 400, 300});
  ~StandaloneGrid();
  StandaloneGrid(const StandaloneGrid&) = delete;
  StandaloneGrid& operator=(const StandaloneGrid&) = delete;

  GridControl& Grid() const { return *grid_.get(); }
  GridControl* operator->() const { return grid_.get(); }
  HWND Window() const { return window_; }

 private:
  HWND window_ = nullptr;
  ComPtr<GridControl> grid_;
};
