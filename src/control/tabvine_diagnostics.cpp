// The tracker switch with its report, and the formula self-test.
#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
#include "model/cell.h"
#include "platform/crt/ansi_code_page.h"

HRESULT CTabvineCtl::get_EnabledTracker(LONG* value) {
  if (!value) return E_POINTER;
  *value = tracker_.IsEnabled();
  return S_OK;
}

HRESULT CTabvineCtl::put_EnabledTracker(LONG value) {
  tracker_.SetEnabled(value != 0);
  return S_OK;
}

// Reports no failure: a file that cannot be written is simply not written.
HRESULT CTabvineCtl::WriteTrackingInfo(BSTR filename) {
  AtMethodBoundary([&] { tracker_.WriteTrackingInfo(ToAnsi(BstrView(filename))); });
  return S_OK;
}

// One fixed formula, evaluated right to left through its groups, on a cell that belongs to no
// control: it reads no content and answers the same before and after any load.
HRESULT CTabvineCtl::RunTests() {
  return AtMethodBoundary([&] {
    Cell scratch(0, 0, nullptr);
    scratch.SetDecimals(0);
    return scratch.EvaluateFormula(bstr_t(u"((((6*7)+3)/9)-4)")) == u"1" ? S_OK : E_FAIL;
  });
}
