#include "event_printer.h"

#include <string>

#include "control/itabvine.h"
#include "control/type_library.h"
#include "output_text.h"
#include "platform/crt/utf8.h"

namespace {

// An event's argument: a text quoted (a null text reads as the empty one, as a sink's script
// would see it), anything else as a value.
std::string ArgumentText(const VARIANT& argument) {
  if (argument.vt == VT_BSTR) return Quote(BstrView(argument.bstrVal));
  return ValueText(argument);
}

std::string EventName(DISPID id) {
  if (const MemberDescription* member = FindMember(kITabvineEventsDescription, id, INVOKE_FUNC))
    return Utf16ToUtf8(member->name);
  return "event" + std::to_string(id);
}

}  // namespace

HRESULT EventPrinter::QueryOwnInterface(REFIID riid, void** object) {
  if (riid != IID_IDispatch && riid != DIID_ITabvineEvents) return E_NOINTERFACE;
  *object = static_cast<IDispatch*>(this);
  return S_OK;
}

HRESULT EventPrinter::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT EventPrinter::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

HRESULT EventPrinter::GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) { return E_NOTIMPL; }

HRESULT EventPrinter::Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) {
  std::string line = "event " + EventName(id) + "(";
  const UINT count = params && params->rgvarg ? params->cArgs : 0;
  // The arguments come last first.
  for (UINT i = 0; i < count; ++i) {
    if (i > 0) line += ", ";
    line += ArgumentText(params->rgvarg[count - 1 - i]);
  }
  PrintLine(line + ")");
  return S_OK;
}
