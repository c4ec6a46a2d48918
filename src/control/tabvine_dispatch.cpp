/*
 * Turns late-bound automation calls into direct calls on ITabvine's virtual members. Templates
 * read each bound member's C++ signature and derive from it the parameter types and a function
 * that unpacks a VARIANT array; kBindings collects these in the order of the type description, and
 * a compile-time check holds the two together. At run time a call is matched to a description by
 * identifier and kind, its arguments are coerced into storage owned by the call, and the binding
 * at the same place runs the member. The control's own IDispatch methods pass names and calls on
 * to this path.
 */
#include "control/tabvine_dispatch.h"

#include <algorithm>
#include <array>
#include <functional>
#include <new>
#include <span>
#include <utility>

#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
#include "control/type_information.h"
#include "control/type_library.h"
#include "platform/com/com_error.h"

namespace {

// How one C++ parameter type of ITabvine meets a VARIANT: its type as the type library records
// it, and what the member receives from a coerced argument (In) or from the result (Out).
template <class T>
struct Parameter;

template <>
struct Parameter<LONG> {
  static constexpr VARTYPE type = VT_I4;
  // Reads the union field without looking at vt, as the other In functions do, so Coerce must have
  // converted the argument to this type first.
  static LONG In(VARIANT& argument) { return argument.lVal; }
};

template <>
struct Parameter<VARIANT_BOOL> {
  static constexpr VARTYPE type = VT_BOOL;
  static VARIANT_BOOL In(VARIANT& argument) { return argument.boolVal; }
};

template <>
struct Parameter<FLOAT> {
  static constexpr VARTYPE type = VT_R4;
  static FLOAT In(VARIANT& argument) { return argument.fltVal; }
};

template <>
struct Parameter<BSTR> {
  static constexpr VARTYPE type = VT_BSTR;
  static BSTR In(VARIANT& argument) { return argument.bstrVal; }
};

// A get's result, written by the member straight into the result's field of type vt.
template <class T, VARTYPE vt, T VARIANT::*field>
struct ResultParameter {
  // The by-reference bit is included because the description records a result as a pointer: LONG*
  // gives VT_I4 | VT_BYREF, and Matches compares that whole value.
  static constexpr VARTYPE type = vt | VT_BYREF;
  static T* Out(VARIANT& result) {
    // The type and a zero value are set before the member runs, so the variant is valid, with a
    // null text or object, even if the member fails without writing.
    result.vt = vt;
    result.*field = T{};
    return &(result.*field);
  }
};

template <>
struct Parameter<LONG*> : ResultParameter<LONG, VT_I4, &VARIANT::lVal> {};
template <>
struct Parameter<VARIANT_BOOL*> : ResultParameter<VARIANT_BOOL, VT_BOOL, &VARIANT::boolVal> {};
template <>
struct Parameter<FLOAT*> : ResultParameter<FLOAT, VT_R4, &VARIANT::fltVal> {};
template <>
struct Parameter<IDispatch**> : ResultParameter<IDispatch*, VT_DISPATCH, &VARIANT::pdispVal> {};

// A text taken by reference (SetContent, SetWallpaper) gets the coerced argument's address.
template <>
struct Parameter<BSTR*> : ResultParameter<BSTR, VT_BSTR, &VARIANT::bstrVal> {
  // The text stays owned by the call's Arguments, which clears this very field afterwards, so a
  // member that replaces it must leave a BSTR or null behind.
  static BSTR* In(VARIANT& argument) { return &argument.bstrVal; }
};

template <>
struct Parameter<VARIANT*> {
  static constexpr VARTYPE type = VT_VARIANT | VT_BYREF;
  static VARIANT* Out(VARIANT& result) { return &result; }
};

template <class T, bool IsResult>
T Pass(VARIANT& argument, VARIANT& result) {
  // This must be a compile-time choice: the Parameter for LONG has no Out and the one for LONG*
  // has no In, so the branch not taken would not compile.
  if constexpr (IsResult)
    return Parameter<T>::Out(result);
  else
    return Parameter<T>::In(argument);
}

// Calls one member with the coerced arguments in declared order; a get's value goes to result.
using MemberCall = HRESULT (*)(ITabvine& target, VARIANT* arguments, VARIANT& result);

struct MemberBinding {
  INVOKEKIND kind;
  MemberCall call;
  std::span<const VARTYPE> types;  // the parameter types of the member's C++ signature
};

template <auto Member>
struct Bound;

template <class... Args, HRESULT (ITabvine::*Member)(Args...)>
struct Bound<Member> {
  // Static, because MemberBinding keeps only a span over it.
  static constexpr std::array<VARTYPE, sizeof...(Args)> types{Parameter<Args>::type...};

  template <bool ResultLast>
  static HRESULT Call(ITabvine& target, VARIANT* arguments, VARIANT& result) {
    return CallWith<ResultLast>(target, arguments, result, std::index_sequence_for<Args...>{});
  }

  template <bool ResultLast, size_t... I>
  static HRESULT CallWith(ITabvine& target, [[maybe_unused]] VARIANT* arguments, [[maybe_unused]] VARIANT& result,
                          std::index_sequence<I...>) {
    // For get_linkText(row, col, linknum, value), Args has four types: places 0 to 2 read
    // arguments[0] to arguments[2], and place 3, where I + 1 is 4, takes the address inside
    // result. With ResultLast false every place reads its argument.
    return (target.*Member)(Pass < Args, ResultLast && I + 1 == sizeof...(Args) > (arguments[I], result)...);
  }
};

template <auto Member>
constexpr MemberBinding Get() {
  return {INVOKE_PROPERTYGET, &Bound<Member>::template Call<true>, Bound<Member>::types};
}
template <auto Member>
constexpr MemberBinding Put() {
  return {INVOKE_PROPERTYPUT, &Bound<Member>::template Call<false>, Bound<Member>::types};
}
template <auto Member>
constexpr MemberBinding Method() {
  return {INVOKE_FUNC, &Bound<Member>::template Call<false>, Bound<Member>::types};
}

// One binding per member of ITabvine's description, at the same place.
constexpr MemberBinding kBindings[] = {
    Get<&ITabvine::get_NumRows>(),
    Put<&ITabvine::put_NumRows>(),
    Get<&ITabvine::get_NumColumns>(),
    Put<&ITabvine::put_NumColumns>(),
    Method<&ITabvine::SetContent>(),
    Get<&ITabvine::get_Enabled>(),
    Put<&ITabvine::put_Enabled>(),
    Get<&ITabvine::get_PrintPreviewMode>(),
    Put<&ITabvine::put_PrintPreviewMode>(),
    Get<&ITabvine::get_ChangedContent>(),
    Method<&ITabvine::ClearOverride>(),
    Method<&ITabvine::PrintWorkpaper>(),
    Get<&ITabvine::get_NumLinks>(),
    Get<&ITabvine::get_HasOverride>(),
    Get<&ITabvine::get_linkText>(),
    Get<&ITabvine::get_linktarget>(),
    Get<&ITabvine::get_Dirty>(),
    Method<&ITabvine::CutCell>(),
    Method<&ITabvine::CopyCell>(),
    Method<&ITabvine::PasteCell>(),
    Get<&ITabvine::get_TheGrid>(),
    Get<&ITabvine::get_ThePrinter>(),
    Get<&ITabvine::get_IsDirty>(),
    Method<&ITabvine::InitPrint>(),
    Method<&ITabvine::EndPrint>(),
    Method<&ITabvine::ImportFromCSV>(),
    Method<&ITabvine::ExportToCSV>(),
    Get<&ITabvine::get_ReadOnly>(),
    Put<&ITabvine::put_ReadOnly>(),
    Get<&ITabvine::get_NumRowHeaders>(),
    Get<&ITabvine::get_NumColHeaders>(),
    Get<&ITabvine::get_EnableAutoSize>(),
    Put<&ITabvine::put_EnableAutoSize>(),
    Get<&ITabvine::get_ExportCalcs>(),
    Put<&ITabvine::put_ExportCalcs>(),
    Method<&ITabvine::HideEmptyRowsAndCols>(),
    Get<&ITabvine::get_HideEmpty>(),
    Put<&ITabvine::put_HideEmpty>(),
    Get<&ITabvine::get_PrintGreyCells>(),
    Put<&ITabvine::put_PrintGreyCells>(),
    Get<&ITabvine::get_GetGXRow>(),
    Get<&ITabvine::get_GetGXCol>(),
    Method<&ITabvine::RunTests>(),
    Method<&ITabvine::SetInvisibleRowsState>(),
    Method<&ITabvine::GenerateExportFileAndCompareToTestFile>(),
    Get<&ITabvine::get_ExecutionTime>(),
    Get<&ITabvine::get_EnabledTracker>(),
    Put<&ITabvine::put_EnabledTracker>(),
    Method<&ITabvine::WriteTrackingInfo>(),
    Method<&ITabvine::HideRowsWithoutValues>(),
    Method<&ITabvine::AddCustomContextMenuItem>(),
    Get<&ITabvine::get_PrintHeaderFontBold>(),
    Put<&ITabvine::put_PrintHeaderFontBold>(),
    Get<&ITabvine::get_PrintHeaderFontSize>(),
    Put<&ITabvine::put_PrintHeaderFontSize>(),
    Get<&ITabvine::get_PrintHeaderFontName>(),
    Put<&ITabvine::put_PrintHeaderFontName>(),
    Get<&ITabvine::get_PrintDocName>(),
    Put<&ITabvine::put_PrintDocName>(),
    Get<&ITabvine::get_PrintHeader>(),
    Put<&ITabvine::put_PrintHeader>(),
    Get<&ITabvine::get_PrintFooter>(),
    Put<&ITabvine::put_PrintFooter>(),
    Method<&ITabvine::PrintGrid>(),
    Method<&ITabvine::SetWallpaper>(),
    Method<&ITabvine::SetReadOnly>(),
    Get<&ITabvine::get_ColumnMemberValue>(),
    Get<&ITabvine::get_RowMemberValue>(),
    Get<&ITabvine::get_CellMemberValue>(),
    Get<&ITabvine::get_PrintOrientation>(),
    Put<&ITabvine::put_PrintOrientation>(),
    Method<&ITabvine::SetCompressedContent>(),
    Method<&ITabvine::HideRowsWithoutValues2>(),
    Method<&ITabvine::HideRowsWithoutValues3>(),
    Method<&ITabvine::GetFitnesseExport>(),
};

constexpr bool Matches(const MemberBinding& binding, const MemberDescription& member) {
  return binding.kind == member.kind && std::ranges::equal(binding.types, member.parameters, std::ranges::equal_to{},
                                                           std::identity{}, &ParameterDescription::type);
}

constexpr bool BindingsMatchDescription() {
  const std::span<const MemberDescription> members = kITabvineDescription.members;
  // The size test comes first, so the loop never indexes past kBindings. Names are not compared:
  // get_NumRows and get_NumColumns have the same kind and types, so the order of such entries has
  // to be kept by hand.
  if (std::size(kBindings) != members.size()) return false;
  for (size_t i = 0; i < members.size(); ++i)
    if (!Matches(kBindings[i], members[i])) return false;
  return true;
}
static_assert(BindingsMatchDescription(), "every binding has its description's kind and parameter types");

const MemberBinding& BindingOf(const MemberDescription& member) {
  // The index is the distance from the start of the description's array, so member must refer to
  // an element of that array; a copy would give a meaningless index.
  return kBindings[&member - kITabvineDescription.members.data()];
}

// The member kinds a call's flags ask for: a put for DISPATCH_PROPERTYPUT; else a method or a
// get as asked. DISPATCH_PROPERTYPUTREF alone finds nothing: no member takes an object by
// reference.
WORD KindsCalled(WORD flags) {
  // A put flag wins over the others: DISPATCH_PROPERTYPUT with DISPATCH_METHOD gives only the put.
  // The result can be matched with a member's kind because the INVOKEKIND values equal these flags
  // (1 method, 2 get, 4 put), so flags of 3 ask for a method or a get.
  if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) return flags & DISPATCH_PROPERTYPUT;
  return flags & (DISPATCH_METHOD | DISPATCH_PROPERTYGET);
}

bool IsWellFormed(const DISPPARAMS* params) {
  // An array pointer may be null only when its count is 0. Named arguments are counted in cArgs as
  // well, so there cannot be more of them than arguments.
  return params && (params->cArgs == 0 || params->rgvarg) && (params->cNamedArgs == 0 || params->rgdispidNamedArgs) &&
         params->cNamedArgs <= params->cArgs;
}

// Only a put's value may be named, and only as DISPID_PROPERTYPUT.
bool NamedArgumentsAllowed(const MemberDescription& member, const DISPPARAMS& params) {
  if (params.cNamedArgs == 0) return true;
  // A named value sits in rgvarg[0], which is also the place of the last declared parameter, so
  // named and unnamed puts are coerced alike.
  return member.kind == INVOKE_PROPERTYPUT && params.cNamedArgs == 1 &&
         params.rgdispidNamedArgs[0] == DISPID_PROPERTYPUT;
}

bool IsMissing(const VARIANT& argument) { return argument.vt == VT_ERROR && argument.scode == DISP_E_PARAMNOTFOUND; }

// The coerced arguments of one call in declared order, released when the call is over.
class Arguments final {
 public:
  // Every element is initialised, since the destructor clears the whole array, including places
  // that Coerce never reached.
  Arguments() {
    for (VARIANT& value : values_) VariantInit(&value);
  }
  ~Arguments() {
    for (VARIANT& value : values_) VariantClear(&value);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  VARIANT* data() { return values_.data(); }

  // Takes each argument as its parameter's type; the first failing one, counted as its place
  // in rgvarg, goes to *argError. A value out of the parameter's range fails with
  // DISP_E_OVERFLOW, every other failed conversion with DISP_E_TYPEMISMATCH.
  HRESULT Coerce(const MemberDescription& member, const DISPPARAMS& params, UINT* argError) {
    const size_t count = member.ArgumentCount();
    for (size_t i = 0; i < count; ++i) {
      // With three arguments, declared place 0 is rgvarg[2] and declared place 2 is rgvarg[0]. The
      // index is in range only because Invoke has already required cArgs to equal ArgumentCount.
      const UINT position = static_cast<UINT>(count - 1 - i);
      const VARIANT& given = params.rgvarg[position];
      // Tested before the conversion, so that an absent argument gets its own code and not that of
      // a failed conversion.
      if (IsMissing(given)) return DISP_E_PARAMNOTOPTIONAL;
      // A BSTR* parameter is described as VT_BSTR | VT_BYREF but is converted to a plain VT_BSTR;
      // the binding then passes the address of that field.
      const auto type = static_cast<VARTYPE>(member.parameters[i].type & ~VT_BYREF);
      // Converts into the call's own variant, leaving the caller's argument as it was. No locale
      // is passed: the LCID given to the control's Invoke is dropped before this point.
      const HRESULT hr = VariantChangeType(&values_[i], &given, 0, type);
      if (hr == E_OUTOFMEMORY) return hr;
      if (FAILED(hr)) {
        if (argError) *argError = position;
        // A double of 3000000000 for a LONG parameter exceeds 2147483647 and gives
        // DISP_E_OVERFLOW; the text abc gives DISP_E_TYPEMISMATCH.
        return hr == DISP_E_OVERFLOW ? DISP_E_OVERFLOW : DISP_E_TYPEMISMATCH;
      }
    }
    return S_OK;
  }

 private:
  std::array<VARIANT, ParameterList::kCapacity> values_;
};

// The error information a failed member left becomes the caller's exception; without a place
// for it the information stays for the caller to take.
HRESULT ReportFailure(HRESULT hr, EXCEPINFO* exception) {
  ErrorInfoRecord record;
  if (!exception || !TakeErrorInfoRecord(&record)) return hr;
  *exception = EXCEPINFO{};
  exception->bstrSource = SysAllocString(record.source.view());
  exception->bstrDescription = SysAllocString(record.description.view());
  // wCode stays 0 from the reset above, which tells the caller that scode holds the error.
  exception->scode = hr;
  return DISP_E_EXCEPTION;
}

HRESULT CallMember(ITabvine& target, const MemberBinding& binding, Arguments& arguments, VARIANT* result,
                   EXCEPINFO* exception) {
  // Only what this member leaves behind may become its exception.
  ClearErrorInfoRecord();
  variant_t value;
  const HRESULT hr = binding.call(target, arguments.data(), value);
  if (FAILED(hr)) return ReportFailure(hr, exception);
  // Ownership of the value moves to the caller. The old content of *result is overwritten without
  // being cleared, so the caller must pass a variant that owns nothing.
  if (result) *result = value.Detach();
  return hr;
}

}  // namespace

HRESULT TabvineDispatch::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, DISPID* ids) {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (count == 0) return S_OK;
  if (!names || !ids) return E_INVALIDARG;
  const MemberDescription* member = names[0] ? FindMemberByName(kITabvineDescription, names[0]) : nullptr;
  ids[0] = member ? member->dispid : DISPID_UNKNOWN;
  for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // Asking for CutCell and row1 together yields CutCell's identifier, then DISPID_UNKNOWN, and the
  // answer DISP_E_UNKNOWNNAME.
  return member && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT TabvineDispatch::Invoke(DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result,
                                EXCEPINFO* exception, UINT* argError) const {
  if (riid != IID_NULL) return DISP_E_UNKNOWNINTERFACE;
  if (!IsWellFormed(params)) return E_INVALIDARG;
  const MemberDescription* member = FindMember(kITabvineDescription, id, KindsCalled(flags));
  if (!member) return DISP_E_MEMBERNOTFOUND;
  if (!NamedArgumentsAllowed(*member, *params)) return DISP_E_NONAMEDARGS;
  // Must hold before Coerce, which indexes rgvarg by the member's argument count and not by cArgs.
  if (params->cArgs != member->ArgumentCount()) return DISP_E_BADPARAMCOUNT;
  return AtMethodBoundary([&] {
    // Lives inside the boundary, so the coerced values are released whether the member returns or
    // throws.
    Arguments arguments;
    if (HRESULT hr = arguments.Coerce(*member, *params, argError); FAILED(hr)) return hr;
    return CallMember(target_, BindingOf(*member), arguments, result, exception);
  });
}

// ---------------------------------------------------------------------------------------------
// The control's IDispatch; its one type information is ITabvine's.

HRESULT CTabvineCtl::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 1;
  return S_OK;
}

HRESULT CTabvineCtl::GetTypeInfo(UINT index, LCID, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  if (index != 0) return DISP_E_BADINDEX;
  return GetTabvineTypeInfo(IID_ITabvine, info);
}

HRESULT CTabvineCtl::GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  return TabvineDispatch::GetIDsOfNames(riid, names, count, ids);
}

HRESULT CTabvineCtl::Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                            EXCEPINFO* exception, UINT* argError) {
  // The dispatcher holds nothing but a reference to this control, so a temporary one per call is
  // enough and no state is kept between calls.
  return TabvineDispatch(*this).Invoke(id, riid, flags, params, result, exception, argError);
}
