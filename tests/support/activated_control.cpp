#include "support/activated_control.h"

#include <gtest/gtest.h>

#include "resources/dialog_103.h"

ActivatedControl::ActivatedControl(const Options& options) : harness_(options) {
  EXPECT_EQ(harness_.Result(), S_OK) << "the control could not be hosted: " << harness_.FailedStep() << " failed";
  ComPtr<IUnknown> grid;
  GetHostedControl(GridWindow(), grid.put());
  grid_ = GridControl::FromUnknown(grid.get());
}

HWND ActivatedControl::GridWindow() const { return GetDlgItem(Window(), IDC_GRID); }

HWND ActivatedControl::PrinterWindow() const { return GetDlgItem(Window(), IDC_PRINTER); }
