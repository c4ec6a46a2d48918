// TabvineDispatch: automation on ITabvine, driven by TABVINELib's description. Names resolve
// to dispatch identifiers without regard to case; a call finds its member by identifier and
// kind, checks the argument count, coerces every argument to its parameter's type and calls the
// member through its virtual table. The control's IDispatch answers through it.
//
// The rules a caller meets:
// - Arguments come in reverse order (the last parameter in rgvarg[0]); a VT_BYREF argument is
//   read through. A parameter taken as BSTR* receives the address of the coerced text.
// - No named arguments, except DISPID_PROPERTYPUT naming the value of a put (which may also
//   come unnamed). No member takes optional arguments, so a missing one (VT_ERROR holding
//   DISP_E_PARAMNOTFOUND) is refused.
// - A property is read with DISPATCH_PROPERTYGET, alone or with DISPATCH_METHOD; its value
//   goes to *result (texts and objects owned by the caller). *result is only written.
// - A member that fails and leaves error information behind fills *exception and answers
//   DISP_E_EXCEPTION when the caller gave one; otherwise Invoke answers the member's code and
//   the error information stays for the caller to take.
#pragma once
#include "control/itabvine.h"

class TabvineDispatch final {
 public:
  explicit TabvineDispatch(ITabvine& target) : target_(target) {}

  // The member's identifier for names[0]. Parameter names are not given out: the further names
  // get DISPID_UNKNOWN and the answer is DISP_E_UNKNOWNNAME, as for a name that is not known.
  static HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids);

  // Never lets an exception out.
  HRESULT Invoke(DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError) const;

 private:
  ITabvine& target_;
};
