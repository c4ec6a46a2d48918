// VARIANT: the platform's tagged value, its life cycle and its conversions.
#pragma once
#include <string_view>

#include "platform/base/types.h"
#include "platform/com/bstr.h"
#include "platform/com/hresult.h"
#include "platform/com/number_text.h"

struct IUnknown;
struct IDispatch;

enum VARENUM : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_UI1 = 17,
  VT_UI4 = 19,
  VT_INT = 22,
  // Types that only type descriptions use, never a VARIANT.
  VT_VOID = 24,
  VT_HRESULT = 25,
  VT_PTR = 26,
  VT_BYREF = 0x4000,
  VT_TYPEMASK = 0x0FFF,
};

struct VARIANT {
  VARTYPE vt;
  WORD wReserved1, wReserved2, wReserved3;
  union {
    LONG lVal;
    ULONG ulVal;
    INT intVal;
    BYTE bVal;
    SHORT iVal;
    FLOAT fltVal;
    DOUBLE dblVal;
    VARIANT_BOOL boolVal;
    SCODE scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    LONG* plVal;
    ULONG* pulVal;
    INT* pintVal;
    BYTE* pbVal;
    SHORT* piVal;
    FLOAT* pfltVal;
    DOUBLE* pdblVal;
    VARIANT_BOOL* pboolVal;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    IDispatch** ppdispVal;
    VARIANT* pvarVal;
    void* byref;
  };
};
using VARIANTARG = VARIANT;

// VariantChangeType flags.
inline constexpr USHORT VARIANT_NOVALUEPROP = 0x01;
inline constexpr USHORT VARIANT_ALPHABOOL = 0x02;  // VT_BOOL to text as "True"/"False", not "-1"/"0"

// Inline: every VARIANT on the hot paths starts here.
inline void VariantInit(VARIANT* v) {
  v->vt = VT_EMPTY;
  v->wReserved1 = v->wReserved2 = v->wReserved3 = 0;
  v->byref = nullptr;
}
// Releases what v holds (a BSTR, an interface; nothing for a reference) and leaves VT_EMPTY.
// DISP_E_BADVARTYPE, v untouched, for a type this layer does not know.
HRESULT VariantClear(VARIANT* v);
// A deep copy (a BSTR copied, an interface AddRef'd; a VT_BYREF copies the reference).
HRESULT VariantCopy(VARIANT* dest, const VARIANT* src);
// Converts src to vt into dest (dest may be src); a VT_BYREF src is read through. Rules:
// - VT_EMPTY gives 0, false, the empty text or VT_NULL; VT_NULL converts only to VT_NULL; VT_ERROR
//   (a missing argument among them) only to VT_ERROR.
// - Text to number and number to text: number_text.h; text to VT_BOOL takes "True"/"False"
//   or a number. VT_BOOL is -1 or 0 as a number, "-1" or "0" as text (VARIANT_ALPHABOOL:
//   "True"/"False"); a number is true when non-zero.
// - A fraction to an integer rounds half to even; a value beyond the target's range is
//   DISP_E_OVERFLOW.
// - VT_DISPATCH and VT_UNKNOWN convert to each other through QueryInterface and to nothing
//   else (there is no value property).
// Failure leaves dest unchanged (DISP_E_TYPEMISMATCH, DISP_E_OVERFLOW, DISP_E_BADVARTYPE).
HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt);

// An owned VARIANT, in the manner of the platform's wrapper; copying copies the value.
class variant_t final : public VARIANT {
 public:
  struct ErrorValue {
    SCODE code;
  };

  variant_t() { VariantInit(this); }
  // VT_ERROR holding code; a constant expression, so vtMissing is ready before any code runs.
  constexpr explicit variant_t(ErrorValue error) : VARIANT{VT_ERROR, 0, 0, 0, {.scode = error.code}} {}
  variant_t(const VARIANT& v);
  variant_t(const variant_t& v) : variant_t(static_cast<const VARIANT&>(v)) {}
  variant_t(variant_t&& v) noexcept;
  // VT_I4; inline, as the grid's position arguments are built at every call.
  variant_t(int value) {
    VariantInit(this);
    vt = VT_I4;
    lVal = value;
  }
  variant_t(short value);  // VT_I2
  variant_t(unsigned int value);  // VT_UI4
  variant_t(double value);  // VT_R8
  variant_t(float value);  // VT_R4
  variant_t(bool value);  // VT_BOOL, true is -1
  variant_t(const OLECHAR* text);  // VT_BSTR (a copy; nullptr gives a null BSTR)
  variant_t(std::u16string_view text);  // VT_BSTR, never null
  variant_t(const bstr_t& text);  // VT_BSTR, null for a null text
  variant_t(IDispatch* dispatch);  // VT_DISPATCH, AddRef'd
  variant_t(IUnknown* unknown);  // VT_UNKNOWN, AddRef'd
  // Only a text or an interface owns anything: clearing any other value that is going away
  // would only reset it. Every variant_t destruction passes here, so the call is left out.
  ~variant_t() {
    if (vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN) VariantClear(this);
  }
  variant_t& operator=(const variant_t& v);
  variant_t& operator=(variant_t&& v) noexcept;

  // A missing optional argument: VT_ERROR holding DISP_E_PARAMNOTFOUND.
  static variant_t Missing() { return variant_t(ErrorValue{DISP_E_PARAMNOTFOUND}); }
  static variant_t Null();
  static variant_t Bool(VARIANT_BOOL value);
  bool IsMissing() const { return vt == VT_ERROR && scode == DISP_E_PARAMNOTFOUND; }

  // Converts in place; raises ComError on failure.
  void ChangeType(VARTYPE type);
  // Converted copies; raise ComError on failure.
  LONG ToLong() const;
  double ToDouble() const;
  float ToFloat() const;
  bstr_t ToBstr() const;
  bool ToBool() const;

  // Hands the value to the caller and leaves this empty.
  VARIANT Detach();
  // Clears the value and returns the VARIANT for an out-parameter.
  VARIANT* put() {
    VariantClear(this);
    return this;
  }
};

// The shared missing-argument value.
extern const variant_t vtMissing;
