#include "support/com_testing.h"

#include <cstdio>

std::ostream& operator<<(std::ostream& out, Hr hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(hr.code));
  return out << text;
}

std::string Narrow(std::u16string_view text) {
  std::string narrow;
  for (char16_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

HRESULT RecordingDispatch::QueryOwnInterface(REFIID riid, void** object) {
  // GUID_NULL stands for no event interface, so a request for it is refused although it equals the
  // default.
  if ((riid == IID_IDispatch && answersDispatch_) || (riid == eventInterface_ && riid != GUID_NULL)) {
    *object = static_cast<IDispatch*>(this);
    return S_OK;
  }
  return E_NOINTERFACE;
}

HRESULT RecordingDispatch::GetTypeInfoCount(UINT* count) {
  if (count) *count = 0;
  return S_OK;
}

HRESULT RecordingDispatch::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT RecordingDispatch::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return DISP_E_UNKNOWNNAME; }

HRESULT RecordingDispatch::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                                  UINT*) {
  Call call{id, flags, {}, {}};
  if (params) {
    for (UINT i = params->cArgs; i-- > 0;) call.args.emplace_back(params->rgvarg[i]);
    call.namedArgs.assign(params->rgdispidNamedArgs, params->rgdispidNamedArgs + params->cNamedArgs);
  }
  calls.push_back(call);
  if (onInvoke) onInvoke(call);  // call, not calls.back(): a nested Invoke may move the list
  if (result) VariantClear(result);
  return invokeResult;
}
