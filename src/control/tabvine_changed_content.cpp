// The host's ChangedContent: exchange builds the document, this hands it out and then clears
// the dirty flags.
#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
#include "exchange/changed_content.h"
#include "model/cell.h"
#include "platform/com/com_error.h"
#include "platform/crt/elapsed_clock.h"

namespace {

// Puts the document into the host's VARIANT, releasing what it held, as the vartype asks;
// any other vartype leaves the VARIANT alone.
void HandOut(const ComPtr<IXMLDOMDocument>& document, LONG vartype, VARIANT* value) {
  if (vartype == VT_DISPATCH || vartype == VT_UNKNOWN) {
    ThrowIfFailed(VariantClear(value));
    value->vt = VT_DISPATCH;
    value->pdispVal = ComPtr<IXMLDOMDocument>(document).Detach();
  } else if (vartype == VT_BSTR || vartype == VT_EMPTY) {
    BSTR xml = nullptr;
    ThrowIfFailed(document->get_xml(&xml));
    if (HRESULT hr = VariantClear(value); FAILED(hr)) {
      SysFreeString(xml);
      IssueError(hr);
    }
    value->vt = VT_BSTR;
    value->bstrVal = xml;
  }
}

void ClearDirtyFlags(CellStore& cells) {
  for (Cell& cell : cells)
    if (cell.IsDirty()) cell.SetDirty(false);
}

}  // namespace

HRESULT CTabvineCtl::get_ChangedContent(LONG vartype, VARIANT* value) {
  if (!value) return E_POINTER;
  const int64_t start = CrtClock();
  if (HRESULT hr = AtMethodBoundary([&] { HandOut(BuildChangedContent(*this), vartype, value); }); FAILED(hr))
    return hr;
  // Nothing can fail from here on, so the flags go only with a result handed out.
  ClearDirtyFlags(cells_);
  executionTime_ = ClockTicksToMilliseconds(CrtClock() - start);
  return S_OK;
}
