/*
 * Passes the hosted grid's events to the control for as long as the back pointer is set. The grid
 * calls Invoke only; no type information is offered.
 */
#include "control/grid_event_sink.h"

#include "control/tabvine_ctl.h"
#include "hosted/grid/grid_interface.h"

HRESULT GridEventSink::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT GridEventSink::GetTypeInfo(UINT, LCID, ITypeInfo**) { return E_NOTIMPL; }

HRESULT GridEventSink::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT GridEventSink::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  if (!owner_) return S_OK;
  return owner_->OnGridEvent(id, params);
}

HRESULT GridEventSink::QueryOwnInterface(REFIID riid, void** object) {
  // Both identifiers get the same pointer, as an event dispinterface is called through
  // IDispatch::Invoke.
  if (riid != IID_IDispatch && riid != DIID_GridEvents) return E_NOINTERFACE;
  *object = static_cast<IDispatch*>(this);
  return S_OK;
}
