// The control's IProvideClassInfo2, answered from the coclass of its type library.
#include "control/tabvine_ctl.h"
#include "control/type_information.h"
#include "control/type_library.h"

HRESULT CTabvineCtl::GetClassInfo(ITypeInfo** info) {
  if (!info) return E_POINTER;
  return GetTabvineTypeInfo(CLSID_Tabvine, info);
}

HRESULT CTabvineCtl::GetGUID(DWORD guidKind, GUID* guid) {
  if (!guid) return E_POINTER;
  if (guidKind != GUIDKIND_DEFAULT_SOURCE_DISP_IID) {
    *guid = GUID_NULL;
    return E_INVALIDARG;
  }
  *guid = kTabvineTypeLibrary.coclass.defaultSource->iid;
  return S_OK;
}
