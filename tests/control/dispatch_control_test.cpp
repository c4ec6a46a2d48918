// Automation on a real activated control: a script host's round trips through IDispatch, and
// the class information that tells a host where the events come from.
#include <gtest/gtest.h>

#include <vector>

#include "platform/ole/class_info.h"
#include "platform/ole/type_info.h"
#include "support/activated_control.h"
#include "support/com_testing.h"

namespace {

// Calls the control by name as a script host does: names first, then Invoke.
class ScriptHost {
 public:
  explicit ScriptHost(const ActivatedControl& control) : dispatch_(control.As<IDispatch>()) {}

  // The identifier starts as DISPID_UNKNOWN, so after a failed lookup the Invoke that follows
  // doesn't reach a member by accident.
  DISPID IdOf(const char16_t* name) const {
    // GetIDsOfNames takes pointers to writable text although it only reads the names, hence the
    // cast.
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = DISPID_UNKNOWN;
    EXPECT_EQ(Hr{dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id)}, Hr{S_OK}) << Narrow(name);
    return id;
  }

  // Arguments in declared order.
  HRESULT Call(const char16_t* name, WORD flags, std::vector<variant_t> args, VARIANT* result = nullptr,
               EXCEPINFO* exception = nullptr) const {
    // DISPPARAMS holds the arguments last first: a call with 1, 1, 0 is stored as 0, 1, 1.
    std::vector<variant_t> reversed(args.rbegin(), args.rend());
    // By the Automation convention the new value of a property put is a named argument with this
    // identifier. Other calls here pass no names.
    DISPID named = DISPID_PROPERTYPUT;
    const bool put = flags == DISPATCH_PROPERTYPUT;
    // The structure only points at the local vector and the local identifier, so both must live
    // until Invoke returns.
    DISPPARAMS params{reversed.data(), put ? &named : nullptr, static_cast<UINT>(reversed.size()), put ? 1u : 0u};
    return dispatch_->Invoke(IdOf(name), IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, exception, nullptr);
  }
  // Both flags are passed together, as script hosts do when the syntax doesn't tell a method call
  // from reading a property with arguments.
  variant_t Get(const char16_t* name, std::vector<variant_t> args = {}) const {
    variant_t result;
    EXPECT_EQ(Hr{Call(name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args), &result)}, Hr{S_OK})
        << Narrow(name);
    return result;
  }
  HRESULT Put(const char16_t* name, variant_t value) const { return Call(name, DISPATCH_PROPERTYPUT, {value}); }

 private:
  ComPtr<IDispatch> dispatch_;
};

TEST(DispatchControl, PutsAndGetsTheRowCount) {
  ActivatedControl control;
  ScriptHost host(control);
  // The lower-case spelling must find the same member as NumRows below, since script languages may
  // ignore case.
  EXPECT_EQ(Hr{host.Put(u"numrows", variant_t(5))}, Hr{S_OK});
  EXPECT_EQ(control.Grid()->GetGridRowCount(), 5);
  const variant_t rows = host.Get(u"NumRows");
  EXPECT_EQ(rows.vt, VT_I4);
  EXPECT_EQ(rows.lVal, 5);
  // A number given as text, as loosely typed hosts pass it.
  EXPECT_EQ(Hr{host.Put(u"NumRows", variant_t(u"3"))}, Hr{S_OK});
  EXPECT_EQ(control.Grid()->GetGridRowCount(), 3);
}

TEST(DispatchControl, HandsOutTextsAndObjectsToTheCaller) {
  ActivatedControl control;
  ScriptHost host(control);
  const variant_t font = host.Get(u"PrintHeaderFontName");
  ASSERT_EQ(font.vt, VT_BSTR);
  // The trailing space belongs to the default font name, so it must not be trimmed.
  EXPECT_EQ(Narrow(BstrView(font.bstrVal)), "Arial ");
  EXPECT_EQ(Hr{host.Put(u"PrintHeaderFontName", variant_t(u"Courier New"))}, Hr{S_OK});
  EXPECT_EQ(Narrow(BstrView(host.Get(u"PrintHeaderFontName").bstrVal)), "Courier New");

  const variant_t grid = host.Get(u"TheGrid");
  ASSERT_EQ(grid.vt, VT_DISPATCH);
  EXPECT_NE(grid.pdispVal, nullptr);

  const variant_t link = host.Get(u"linkText", {1, 1, 0});
  EXPECT_EQ(link.vt, VT_BSTR);
  // A null BSTR is the usual form of an empty text, so the type is still VT_BSTR.
  EXPECT_EQ(link.bstrVal, nullptr) << "no cell is stored there";

  const variant_t dirty = host.Get(u"IsDirty");
  EXPECT_EQ(dirty.vt, VT_BOOL);
  EXPECT_EQ(dirty.boolVal, VARIANT_FALSE);
}

TEST(DispatchControl, ConvertsTheFontSizeToItsType) {
  ActivatedControl control;
  ScriptHost host(control);
  // The value goes in as a double and comes back as a float. 10.5 is exact in both, so it can be
  // compared without a tolerance.
  EXPECT_EQ(Hr{host.Put(u"PrintHeaderFontSize", variant_t(10.5))}, Hr{S_OK});
  const variant_t size = host.Get(u"PrintHeaderFontSize");
  EXPECT_EQ(size.vt, VT_R4);
  EXPECT_EQ(size.fltVal, 10.5F);
}

TEST(DispatchControl, AnswersTheMembersOwnFailure) {
  ActivatedControl control;
  ScriptHost host(control);
  // Reached with the text by value and by reference, and answered by the member itself.
  BSTR held = SysAllocString(u"<G/>");
  variant_t byReference;
  // With VT_BYREF the variant only refers to the text and doesn't own it, so the test frees it
  // itself at the end.
  byReference.vt = VT_BSTR | VT_BYREF;
  byReference.pbstrVal = &held;
  // E_FAIL is the member's own answer. A call refused because of its arguments would give a DISP_E
  // code instead.
  EXPECT_EQ(Hr{host.Call(u"SetCompressedContent", DISPATCH_METHOD, {variant_t(u"<G/>")})}, Hr{E_FAIL});
  EXPECT_EQ(Hr{host.Call(u"SetCompressedContent", DISPATCH_METHOD, {byReference})}, Hr{E_FAIL});
  SysFreeString(held);

  control.Grid()->FailCall("GetGridRowCount", E_UNEXPECTED);
  // The 7 is a marker: a get that fails must leave the caller's result as it was.
  variant_t result(int{7});
  EXCEPINFO exception{};
  EXPECT_EQ(Hr{host.Call(u"NumRows", DISPATCH_PROPERTYGET, {}, &result, &exception)}, Hr{E_UNEXPECTED});
  EXPECT_EQ(result.lVal, 7);
  control.Grid()->ClearFaults();
}

TEST(DispatchControl, GivesITabvinesTypeInformationAndNoOther) {
  ActivatedControl control;
  ComPtr<IDispatch> dispatch = control.As<IDispatch>();
  // Starts at a value other than 1, so the check proves that the count was written.
  UINT count = 9;
  EXPECT_EQ(Hr{dispatch->GetTypeInfoCount(&count)}, Hr{S_OK});
  EXPECT_EQ(count, 1u);
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(Hr{dispatch->GetTypeInfo(0, LOCALE_USER_DEFAULT, info.put())}, Hr{S_OK});
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(Hr{info->GetTypeAttr(&attributes)}, Hr{S_OK});
  EXPECT_EQ(attributes->guid, IID_ITabvine);
  // The attributes belong to the type information and must be given back to it before the last
  // reference to it goes.
  info->ReleaseTypeAttr(attributes);
  // Any non-null value will do here, as it is never dereferenced. It shows that a refused call
  // sets the out pointer to null, so that a caller doesn't release garbage.
  ITypeInfo* other = reinterpret_cast<ITypeInfo*>(&count);
  EXPECT_EQ(Hr{dispatch->GetTypeInfo(1, LOCALE_USER_DEFAULT, &other)}, Hr{DISP_E_BADINDEX});
  EXPECT_EQ(other, nullptr);
}

TEST(DispatchControl, NamesTheEventInterfaceAsItsDefaultSource) {
  ActivatedControl control;
  ComPtr<IProvideClassInfo2> classInfo = control.As<IProvideClassInfo2>();
  ASSERT_TRUE(classInfo);
  // IProvideClassInfo2 derives from this interface, but a host may ask for the older one by its
  // own identifier, and that query needs its own answer.
  EXPECT_TRUE(control.As<IProvideClassInfo>());
  GUID guid{};
  EXPECT_EQ(Hr{classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, &guid)}, Hr{S_OK});
  EXPECT_EQ(guid, DIID_ITabvineEvents);
  EXPECT_EQ(Hr{classInfo->GetGUID(0, &guid)}, Hr{E_INVALIDARG});
  EXPECT_EQ(Hr{classInfo->GetGUID(GUIDKIND_DEFAULT_SOURCE_DISP_IID, nullptr)}, Hr{E_POINTER});
  ComPtr<ITypeInfo> info;
  ASSERT_EQ(Hr{classInfo->GetClassInfo(info.put())}, Hr{S_OK});
  TYPEATTR* attributes = nullptr;
  ASSERT_EQ(Hr{info->GetTypeAttr(&attributes)}, Hr{S_OK});
  // This describes the class with its event source, whereas the type information from IDispatch
  // describes the interface ITabvine.
  EXPECT_EQ(attributes->guid, CLSID_Tabvine);
  EXPECT_EQ(attributes->typekind, TKIND_COCLASS);
  info->ReleaseTypeAttr(attributes);
}

}  // namespace
