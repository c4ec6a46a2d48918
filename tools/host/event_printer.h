// EventPrinter: the host's sink for ITabvineEvents. Every event prints one line as it is
// fired, named from the type library: event OnAfterEdit(4, 2, "old", "").
#pragma once
#include "platform/com/com_object.h"
#include "platform/com/unknown.h"

class EventPrinter final : public ComObjectBase, public IDispatch {
 public:
  EventPrinter() = default;
  TABVINE_IUNKNOWN_IMPL

  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

 private:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;
};
