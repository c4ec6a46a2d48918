/*
 * Creates a grid, attaches it to a window of its own and registers it there as the hosted control.
 */
#include "hosted/grid/standalone_grid.h"

#include "platform/com/com_error.h"

StandaloneGrid::StandaloneGrid(const RECT& rect) {
  ComPtr<IUnknown> created;
  ThrowIfFailed(GridControl::CreateInstance(nullptr, IID_IUnknown, created.put_void()));
  grid_ = GridControl::FromUnknown(created.get());
  window_ = CreateStandInWindow(nullptr, rect, nullptr);
  if (!window_) IssueError(E_FAIL, bstr_t(u"Cannot create the grid's window"));
  HRESULT hr = grid_->AttachWindow(window_, nullptr, 0);
  if (FAILED(hr)) {
    // The destructor does not run when a constructor throws, so the window must be destroyed here.
    DestroyWindow(window_);
    IssueError(hr);
  }
  SetHostedControl(window_, created.get());
}

StandaloneGrid::~StandaloneGrid() {
  if (window_) DestroyWindow(window_);
}
