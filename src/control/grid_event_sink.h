// The control's sink on the hosted grid's event connection point: every event the grid raises
// is handed to CTabvineCtl::OnGridEvent with its dispatch identifier and arguments.
//
// The grid holds the sink, not the control, so the control cuts the back pointer (Disconnect)
// when it stops listening; an event that still arrives after that is dropped.
#pragma once
#include "platform/com/com_object.h"
#include "platform/com/unknown.h"

class CTabvineCtl;

class GridEventSink final : public ComObjectBase, public IDispatch {
 public:
  explicit GridEventSink(CTabvineCtl* owner) : owner_(owner) {}
  TABVINE_IUNKNOWN_IMPL

  void Disconnect() { owner_ = nullptr; }

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

 private:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;

  CTabvineCtl* owner_;
};
