// How a type description and a member's kind read in a listing of type information: the
// interface-definition spelling ("long", "BSTR*", "VARIANT_BOOL"), "vtN" for a type no member
// of ours uses, and "get", "put" or "method".
#pragma once
#include <string>

#include "platform/ole/type_info.h"

inline std::string TypeDescName(const TYPEDESC& type) {
  switch (type.vt) {
    case VT_PTR:
      return TypeDescName(*type.lptdesc) + "*";
    case VT_I4:
      return "long";
    case VT_INT:
      return "INT";
    case VT_R4:
      return "float";
    case VT_BOOL:
      return "VARIANT_BOOL";
    case VT_BSTR:
      return "BSTR";
    case VT_VARIANT:
      return "VARIANT";
    case VT_DISPATCH:
      return "IDispatch*";
    case VT_VOID:
      return "void";
    case VT_HRESULT:
      return "HRESULT";
    default:
      return "vt" + std::to_string(type.vt);
  }
}

inline const char* InvokeKindName(INVOKEKIND kind) {
  if (kind == INVOKE_PROPERTYGET) return "get";
  if (kind == INVOKE_PROPERTYPUT) return "put";
  return "method";
}
