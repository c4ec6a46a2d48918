// The interface through which a dialog gives a hosted control its item window.
#pragma once
#include "platform/com/unknown.h"
#include "platform/win/window.h"

struct IHostedControl : IUnknown {
  static constexpr IID iid = MakeGuid("6E3C1A10-2B7D-4F0E-9A51-3D2F6B7C8E01");
  // Called once by the dialog after creation: the control takes the item window as its own and
  // reads its initial property data (may be empty).
  virtual HRESULT AttachWindow(HWND window, const BYTE* initialData, UINT size) = 0;
  virtual HRESULT DetachWindow() = 0;  // before the window is destroyed
 protected:
  ~IHostedControl() = default;
};
