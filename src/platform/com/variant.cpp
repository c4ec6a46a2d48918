/*
 * Implements the VARIANT life cycle and conversions as functions that return an HRESULT, with
 * variant_t on top turning failures into raised errors. VariantChangeType drives a conversion:
 * ReadThrough resolves a reference into a borrowed value, Convert picks a path by the source's
 * type, and the outcome is built in a separate VARIANT that replaces dest only after success. A
 * number passes through double on its way to another number type, and so does text on its way to a
 * number. The helpers set vt only after the last step that can fail, so a failed result owns
 * nothing.
 */
#include "platform/com/variant.h"

#include <cmath>
#include <limits>

#include "platform/com/com_error.h"
#include "platform/com/unknown.h"

// constinit makes the build fail if this ever needed code at startup, so other static initialisers
// can rely on it.
constinit const variant_t vtMissing{variant_t::ErrorValue{DISP_E_PARAMNOTFOUND}};

namespace {

// The types that may stand both by value and behind VT_BYREF. A type added here also needs a case
// in ReadThrough, whose default branch takes whatever is left for VT_VARIANT.
bool IsValueType(VARTYPE vt) {
  switch (vt) {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_BSTR:
    case VT_DISPATCH:
    case VT_BOOL:
    case VT_UNKNOWN:
    case VT_UI1:
    case VT_UI4:
    case VT_INT:
      return true;
    default:
      return false;
  }
}

// VT_VARIANT is known only as a reference, while VT_EMPTY, VT_NULL and VT_ERROR are known only by
// value.
bool IsKnownType(VARTYPE vt) {
  if (vt & VT_BYREF) return IsValueType(vt & ~VT_BYREF) || (vt & ~VT_BYREF) == VT_VARIANT;
  return IsValueType(vt) || vt == VT_EMPTY || vt == VT_NULL || vt == VT_ERROR;
}

// VT_BOOL counts as a number here.
bool IsNumberType(VARTYPE vt) { return IsValueType(vt) && vt != VT_BSTR && vt != VT_DISPATCH && vt != VT_UNKNOWN; }

// The value a VT_BYREF refers to, as a VARIANT that borrows it (nothing to release).
HRESULT ReadThrough(const VARIANT& src, VARIANT* out) {
  if (!IsKnownType(src.vt)) return DISP_E_BADVARTYPE;
  if (!(src.vt & VT_BYREF)) {
    *out = src;
    return S_OK;
  }
  // Checked before the switch, since each case below dereferences the pointer.
  if (!src.byref) return E_INVALIDARG;
  VariantInit(out);
  out->vt = src.vt & ~VT_BYREF;
  switch (out->vt) {
    case VT_I2:
      out->iVal = *src.piVal;
      break;
    case VT_I4:
      out->lVal = *src.plVal;
      break;
    case VT_INT:
      out->intVal = *src.pintVal;
      break;
    case VT_UI1:
      out->bVal = *src.pbVal;
      break;
    case VT_UI4:
      out->ulVal = *src.pulVal;
      break;
    case VT_R4:
      out->fltVal = *src.pfltVal;
      break;
    case VT_R8:
      out->dblVal = *src.pdblVal;
      break;
    case VT_BOOL:
      out->boolVal = *src.pboolVal;
      break;
    case VT_BSTR:
      out->bstrVal = *src.pbstrVal;
      break;
    case VT_DISPATCH:
      out->pdispVal = *src.ppdispVal;
      break;
    case VT_UNKNOWN:
      out->punkVal = *src.ppunkVal;
      break;
    default:  // VT_VARIANT: one level only, as on the platform
      if (src.pvarVal->vt == (VT_VARIANT | VT_BYREF)) return DISP_E_BADVARTYPE;
      // The inner VARIANT may itself refer to a plain value, such as VT_BYREF | VT_I4; this second
      // call reads that too and repeats the type and null checks.
      return ReadThrough(*src.pvarVal, out);
  }
  return S_OK;
}

// A double holds every 32-bit integer exactly, so no integer type loses digits here. Types without
// a number give 0, so callers must sort those out first.
double NumberOf(const VARIANT& v) {
  switch (v.vt) {
    case VT_I2:
      return v.iVal;
    case VT_I4:
      return v.lVal;
    case VT_INT:
      return v.intVal;
    case VT_UI1:
      return v.bVal;
    case VT_UI4:
      return v.ulVal;
    case VT_R4:
      return v.fltVal;
    case VT_R8:
      return v.dblVal;
    case VT_BOOL:
      return v.boolVal;
    default:
      return 0;  // VT_EMPTY
  }
}

// A whole number within [low, high] after rounding half to even.
HRESULT Rounded(double value, double low, double high, double* out) {
  // Rounding comes before the range check, so the limits apply to the rounded value: for VT_UI1,
  // 255.4 becomes 255 and fits, while 255.5 goes to the even 256 and overflows.
  const double rounded = RoundHalfToEven(value);
  if (!(rounded >= low && rounded <= high)) return DISP_E_OVERFLOW;  // NaN overflows too
  *out = rounded;
  return S_OK;
}

// Writes the value member first and vt last; on failure out keeps the type it came with.
HRESULT NumberToType(double value, VARTYPE vt, VARIANT* out) {
  double whole = 0;
  HRESULT hr = S_OK;
  switch (vt) {
    case VT_R8:
      out->dblVal = value;
      break;
    case VT_R4:
      // Only finite values can overflow a float; infinities and NaN carry over as they are.
      if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return DISP_E_OVERFLOW;
      out->fltVal = static_cast<float>(value);
      break;
    case VT_BOOL:
      out->boolVal = value != 0 ? VARIANT_TRUE : VARIANT_FALSE;
      break;
    case VT_I2:
      if (FAILED(hr = Rounded(value, INT16_MIN, INT16_MAX, &whole))) return hr;
      out->iVal = static_cast<SHORT>(whole);
      break;
    case VT_I4:
    case VT_INT:
      if (FAILED(hr = Rounded(value, INT32_MIN, INT32_MAX, &whole))) return hr;
      // VT_INT is written through lVal too, as intVal shares its storage in the union.
      out->lVal = static_cast<LONG>(whole);
      break;
    case VT_UI1:
      if (FAILED(hr = Rounded(value, 0, UINT8_MAX, &whole))) return hr;
      out->bVal = static_cast<BYTE>(whole);
      break;
    case VT_UI4:
      if (FAILED(hr = Rounded(value, 0, UINT32_MAX, &whole))) return hr;
      out->ulVal = static_cast<ULONG>(whole);
      break;
    default:
      return DISP_E_TYPEMISMATCH;
  }
  out->vt = vt;
  return S_OK;
}

HRESULT TextResult(const char16_t* text, size_t length, VARIANT* out) {
  BSTR result = SysAllocStringLen(text, static_cast<UINT>(length));
  if (!result) return E_OUTOFMEMORY;
  out->vt = VT_BSTR;
  out->bstrVal = result;
  return S_OK;
}

HRESULT NumberToText(const VARIANT& v, USHORT flags, VARIANT* out) {
  char16_t text[kNumberTextCapacity];
  size_t length;
  switch (v.vt) {
    case VT_R8:
      length = WriteR8Text(v.dblVal, text);
      break;
    case VT_R4:
      length = WriteR4Text(v.fltVal, text);
      break;
    case VT_BOOL: {
      // Any non-zero flag reads as true; the lengths 2 and 1 are those of "-1" and "0".
      if (!(flags & VARIANT_ALPHABOOL)) return TextResult(v.boolVal ? u"-1" : u"0", v.boolVal ? 2 : 1, out);
      const std::u16string_view word = v.boolVal ? u"True" : u"False";
      return TextResult(word.data(), word.size(), out);
    }
    default:
      // The integer types come here; the trip through double is exact for them.
      length = WriteIntegerText(static_cast<int64_t>(NumberOf(v)), text);
      break;
  }
  return TextResult(text, length, out);
}

HRESULT TextToType(std::u16string_view text, VARTYPE vt, VARIANT* out) {
  if (vt == VT_BOOL) {
    VARIANT_BOOL flag;
    if (HRESULT hr = VarBoolFromStr(text, &flag); FAILED(hr)) return hr;
    out->vt = VT_BOOL;
    out->boolVal = flag;
    return S_OK;
  }
  // Refuses targets such as VT_DISPATCH before parsing, so they give a type mismatch whatever the
  // text says.
  if (!IsNumberType(vt)) return DISP_E_TYPEMISMATCH;
  double value;
  if (HRESULT hr = VarR8FromStr(text, &value); FAILED(hr)) return hr;
  // The parsed number follows the same rounding and range rules as any other: 2.5 read from text
  // becomes 2 as VT_I4.
  return NumberToType(value, vt, out);
}

// A null object converts to a null pointer of the new type. Otherwise QueryInterface supplies a
// reference that out then owns, and v keeps its own.
HRESULT ObjectToType(const VARIANT& v, VARTYPE vt, VARIANT* out) {
  if (vt != VT_DISPATCH && vt != VT_UNKNOWN) return DISP_E_TYPEMISMATCH;
  IUnknown* object = v.punkVal;  // both members share the pointer
  void* converted = nullptr;
  if (object && FAILED(object->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown, &converted)))
    return DISP_E_TYPEMISMATCH;
  out->vt = vt;
  out->byref = converted;
  return S_OK;
}

// Converts a value that is no reference into out (empty) as type vt, which differs from its own.
HRESULT Convert(const VARIANT& v, USHORT flags, VARTYPE vt, VARIANT* out) {
  switch (v.vt) {
    case VT_EMPTY:
      if (vt == VT_NULL) {
        out->vt = VT_NULL;
        return S_OK;
      }
      if (vt == VT_BSTR) return TextResult(u"", 0, out);
      // VT_EMPTY counts as 0; targets that are not numbers, such as VT_DISPATCH or VT_ERROR, end
      // as a type mismatch there.
      return NumberToType(0, vt, out);
    case VT_NULL:
    case VT_ERROR:
      return DISP_E_TYPEMISMATCH;
    case VT_BSTR:
      return TextToType(BstrView(v.bstrVal), vt, out);
    case VT_DISPATCH:
    case VT_UNKNOWN:
      return ObjectToType(v, vt, out);
    default:
      if (vt == VT_BSTR) return NumberToText(v, flags, out);
      return NumberToType(NumberOf(v), vt, out);
  }
}

void RaiseIfFailed(HRESULT hr) {
  if (FAILED(hr)) IssueError(hr);
}

}  // namespace

HRESULT VariantClear(VARIANT* v) {
  if (!v) return E_INVALIDARG;
  if (!IsKnownType(v->vt)) return DISP_E_BADVARTYPE;
  // The comparison is with the exact type, so VT_BSTR | VT_BYREF frees nothing: a reference does
  // not own its target.
  if (v->vt == VT_BSTR) SysFreeString(v->bstrVal);
  if ((v->vt == VT_DISPATCH || v->vt == VT_UNKNOWN) && v->punkVal) v->punkVal->Release();
  VariantInit(v);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* dest, const VARIANT* src) {
  if (!dest || !src) return E_INVALIDARG;
  if (dest == src) return S_OK;
  if (!IsKnownType(src->vt)) return DISP_E_BADVARTYPE;
  // The copy is completed before dest is cleared, so a failed allocation leaves dest as it was.
  VARIANT copy = *src;
  if (src->vt == VT_BSTR && src->bstrVal) {
    copy.bstrVal = SysAllocStringLen(src->bstrVal, SysStringLen(src->bstrVal));
    if (!copy.bstrVal) return E_OUTOFMEMORY;
  }
  // AddRef must precede the clearing of dest, which may hold the last reference to this same
  // object.
  if ((src->vt == VT_DISPATCH || src->vt == VT_UNKNOWN) && src->punkVal) src->punkVal->AddRef();
  if (HRESULT hr = VariantClear(dest); FAILED(hr)) {
    // dest has a type that VariantClear refuses, so the new string or reference is given back
    // here.
    VariantClear(&copy);
    return hr;
  }
  *dest = copy;
  return S_OK;
}

HRESULT VariantChangeType(VARIANT* dest, const VARIANT* src, USHORT flags, VARTYPE vt) {
  if (!dest || !src) return E_INVALIDARG;
  // IsKnownType accepts references, but a conversion cannot produce one.
  if (!IsKnownType(vt) || (vt & VT_BYREF)) return DISP_E_BADVARTYPE;
  VARIANT value;
  if (HRESULT hr = ReadThrough(*src, &value); FAILED(hr)) return hr;
  VARIANT result;
  VariantInit(&result);
  // value only borrows from src, so even when the type already matches it needs a real copy before
  // result can own it.
  HRESULT hr = value.vt == vt ? VariantCopy(&result, &value) : Convert(value, flags, vt, &result);
  // Nothing to clear: a failed copy or conversion leaves result empty.
  if (FAILED(hr)) return hr;
  // dest may be src: its value has been copied or converted into result by now.
  if (FAILED(hr = VariantClear(dest))) {
    VariantClear(&result);
    return hr;
  }
  *dest = result;
  return S_OK;
}

// --- variant_t ---

variant_t::variant_t(const VARIANT& v) {
  // VariantCopy clears its destination first, so the members must hold a valid empty value before
  // the call.
  VariantInit(this);
  RaiseIfFailed(VariantCopy(this, &v));
}

// Takes the bits as they are and empties the source, so that only one of the two releases the
// value.
variant_t::variant_t(variant_t&& v) noexcept : VARIANT(v) { VariantInit(&v); }

variant_t::variant_t(short value) {
  VariantInit(this);
  vt = VT_I2;
  iVal = value;
}

variant_t::variant_t(unsigned int value) {
  VariantInit(this);
  vt = VT_UI4;
  ulVal = value;
}

variant_t::variant_t(double value) {
  VariantInit(this);
  vt = VT_R8;
  dblVal = value;
}

variant_t::variant_t(float value) {
  VariantInit(this);
  vt = VT_R4;
  fltVal = value;
}

variant_t::variant_t(bool value) {
  VariantInit(this);
  vt = VT_BOOL;
  boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
}

variant_t::variant_t(const OLECHAR* text) {
  VariantInit(this);
  // A null text skips the allocation, so it is not mistaken for running out of memory.
  if (text) {
    bstrVal = SysAllocString(text);
    if (!bstrVal) IssueError(E_OUTOFMEMORY);
  }
  vt = VT_BSTR;
}

variant_t::variant_t(std::u16string_view text) {
  VariantInit(this);
  bstrVal = SysAllocString(text);
  if (!bstrVal) IssueError(E_OUTOFMEMORY);
  vt = VT_BSTR;
}

variant_t::variant_t(const bstr_t& text) {
  VariantInit(this);
  bstrVal = text.copy();
  vt = VT_BSTR;
}

variant_t::variant_t(IDispatch* dispatch) {
  VariantInit(this);
  vt = VT_DISPATCH;
  pdispVal = dispatch;
  // The added reference balances the Release made when this value is cleared.
  if (dispatch) dispatch->AddRef();
}

variant_t::variant_t(IUnknown* unknown) {
  VariantInit(this);
  vt = VT_UNKNOWN;
  punkVal = unknown;
  if (unknown) unknown->AddRef();
}

variant_t& variant_t::operator=(const variant_t& v) {
  RaiseIfFailed(VariantCopy(this, &v));
  return *this;
}

variant_t& variant_t::operator=(variant_t&& v) noexcept {
  // Without this test, moving a value onto itself would release it and then leave it empty.
  if (this != &v) {
    VariantClear(this);
    static_cast<VARIANT&>(*this) = v;
    VariantInit(&v);
  }
  return *this;
}

variant_t variant_t::Null() {
  variant_t v;
  v.vt = VT_NULL;
  return v;
}

variant_t variant_t::Bool(VARIANT_BOOL value) {
  variant_t v;
  v.vt = VT_BOOL;
  v.boolVal = value;
  return v;
}

// The same object is source and destination, which works because the result is complete before the
// old value is cleared.
void variant_t::ChangeType(VARTYPE type) { RaiseIfFailed(VariantChangeType(this, this, 0, type)); }

LONG variant_t::ToLong() const {
  variant_t converted;
  RaiseIfFailed(VariantChangeType(&converted, this, 0, VT_I4));
  return converted.lVal;
}

double variant_t::ToDouble() const {
  variant_t converted;
  RaiseIfFailed(VariantChangeType(&converted, this, 0, VT_R8));
  return converted.dblVal;
}

float variant_t::ToFloat() const {
  variant_t converted;
  RaiseIfFailed(VariantChangeType(&converted, this, 0, VT_R4));
  return converted.fltVal;
}

bstr_t variant_t::ToBstr() const {
  variant_t converted;
  RaiseIfFailed(VariantChangeType(&converted, this, 0, VT_BSTR));
  // Detach empties converted, so its destructor does not free the text that the returned bstr_t
  // now holds.
  return bstr_t::Attach(converted.Detach().bstrVal);
}

bool variant_t::ToBool() const {
  variant_t converted;
  RaiseIfFailed(VariantChangeType(&converted, this, 0, VT_BOOL));
  return converted.boolVal != 0;
}

// The caller takes over the release; emptying this keeps the destructor from doing it a second
// time.
VARIANT variant_t::Detach() {
  VARIANT value = *this;
  VariantInit(this);
  return value;
}
