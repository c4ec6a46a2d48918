// ActivatedControl: the harness's activated control with the test's expectations, a failed step
// failing the test, and the readings tests make of it: the CTabvineCtl behind it, the windows of
// its dialog and the hosted grid.
#pragma once
#include <string_view>

#include "control/itabvine.h"
#include "control/tabvine_ctl.h"
#include "harness/control_harness.h"
#include "hosted/grid/grid_control.h"
#include "hosted/grid/grid_user.h"
#include "platform/com/com_ptr.h"
#include "platform/win/window.h"

// The CTabvineCtl behind a control's ITabvine.
inline CTabvineCtl& ControlObject(ITabvine* control) { return *static_cast<CTabvineCtl*>(control); }

class ActivatedControl {
 public:
  using Options = ControlHarness::Options;

  ActivatedControl() : ActivatedControl(Options{}) {}
  explicit ActivatedControl(const Options& options);
  ActivatedControl(const ActivatedControl&) = delete;
  ActivatedControl& operator=(const ActivatedControl&) = delete;

  ITabvine* operator->() const { return harness_.Control(); }
  ITabvine* Interface() const { return harness_.Control(); }
  CTabvineCtl& Object() const { return ControlObject(harness_.Control()); }
  template <class T>
  ComPtr<T> As() const {
    return ComPtr<ITabvine>(harness_.Control()).As<T>();
  }

  HWND HostWindow() const { return harness_.HostWindow(); }
  HWND Window() const { return harness_.Window(); }  // the control's window, the dialog
  HWND GridWindow() const;
  HWND PrinterWindow() const;
  // The hosted grid; null when the dialog has no grid item or the item hosts none.
  GridControl* Grid() const { return grid_.get(); }
  GridUser User() const { return GridUser(*grid_.get()); }

  // SetContent with the text (content or the name of a content file).
  HRESULT Load(std::u16string_view content) const { return harness_.SetContent(content); }
  HRESULT Deactivate() const { return harness_.Deactivate(); }

 private:
  ControlHarness harness_;
  ComPtr<GridControl> grid_;  // let go before the harness tears the control down
};
