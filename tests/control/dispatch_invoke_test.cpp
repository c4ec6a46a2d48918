// Automation on ITabvine against a recording ITabvine: every member is reached by its
// identifier and kind with its arguments coerced, and every refused call is refused before any
// member runs.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "control/type_library.h"
#include "recording_tabvine.h"
#include "support/com_testing.h"
#include "support/test_name.h"

namespace {

// The DISPPARAMS of a call with arguments in declared order (stored in reverse, as callers do).
class CallArguments {
 public:
  // The arguments are turned round on entry, so 1, "x", 3, 4 is stored as 4, 3, "x", 1. Error
  // positions count in this stored order. The names are kept as given.
  CallArguments(std::vector<variant_t> args, std::vector<DISPID> named = {})
      : reversed_(args.rbegin(), args.rend()), named_(std::move(named)) {}
  // The structure is filled anew on each call and points into this object's vectors, so it is
  // valid only while the object lives and is not changed.
  DISPPARAMS* get() {
    params_ = {reversed_.data(), named_.data(), static_cast<UINT>(reversed_.size()), static_cast<UINT>(named_.size())};
    return &params_;
  }

 private:
  std::vector<variant_t> reversed_;
  std::vector<DISPID> named_;
  DISPPARAMS params_{};
};

// Turns values of different types into a common form for comparison. The source is left as it is,
// and a value without a text form gives a marker instead of an error.
std::u16string TextOf(const VARIANT& value) {
  variant_t text;
  if (FAILED(VariantChangeType(&text, &value, 0, VT_BSTR))) return u"<no text>";
  return std::u16string(BstrView(text.bstrVal));
}

// Builds the name under which the recorder notes a call: property 1 gives get_NumRows or
// put_NumRows, while a method keeps its plain name.
std::string ExpectedMember(const MemberDescription& member) {
  const std::string name = Narrow(member.name);
  if (member.kind == INVOKE_PROPERTYGET) return "get_" + name;
  if (member.kind == INVOKE_PROPERTYPUT) return "put_" + name;
  return name;
}

WORD FlagsFor(INVOKEKIND kind) {
  // A get is sent with both flags, as script hosts send it. For the other kinds the INVOKEKIND
  // value is the same number as the matching DISPATCH flag, so a cast is enough.
  return kind == INVOKE_PROPERTYGET ? DISPATCH_METHOD | DISPATCH_PROPERTYGET : static_cast<WORD>(kind);
}

// An argument of the parameter's own type, different for each place.
variant_t SampleArgument(VARTYPE type, size_t place) {
  // Without the by-reference bit, a parameter taken as BSTR* gets a plain text, which the
  // dispatcher must accept as well.
  switch (type & ~VT_BYREF) {
    case VT_I4:
      // The place is part of the value, giving 100, 101, 102 and so on, so arguments handed over
      // in the wrong order are noticed.
      return variant_t(static_cast<int>(100 + place));
    case VT_BOOL:
      // Only two values exist, so they alternate: neighbouring flags differ, but flags two places
      // apart are equal.
      return variant_t::Bool(place % 2 ? VARIANT_FALSE : VARIANT_TRUE);
    case VT_R4:
      return variant_t(1.5F + static_cast<float>(place));
    default: {
      // The place is written as a single character, which is a digit for places 0 to 9.
      const std::u16string text = u"arg" + std::u16string(1, static_cast<char16_t>(u'0' + place));
      return variant_t(std::u16string_view(text));
    }
  }
}

TEST(DispatchInvoke, ReachesEveryMemberWithItsArguments) {
  // The loop runs over the description table itself, so a member added there is tested without a
  // change here.
  for (const MemberDescription& member : kITabvineDescription.members) {
    SCOPED_TRACE(ExpectedMember(member));
    // A new recorder for each member keeps the count of calls below at exactly one.
    RecordingTabvine target;
    std::vector<variant_t> args;
    // For a get, the last parameter is the place for the result. It is not an argument of the
    // caller, which is why the count comes from ArgumentCount and not from the size of the
    // parameter list.
    for (size_t i = 0; i < member.ArgumentCount(); ++i) args.push_back(SampleArgument(member.parameters[i].type, i));
    CallArguments call(
        args, member.kind == INVOKE_PROPERTYPUT ? std::vector<DISPID>{DISPID_PROPERTYPUT} : std::vector<DISPID>{});
    variant_t result;
    ASSERT_EQ(
        Hr{target.Invoke(member.dispid, IID_NULL, 0, FlagsFor(member.kind), call.get(), &result, nullptr, nullptr)},
        Hr{S_OK});
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].member, ExpectedMember(member));
    ASSERT_EQ(target.calls[0].args.size(), args.size());
    for (size_t i = 0; i < args.size(); ++i) {
      EXPECT_EQ(target.calls[0].args[i].vt, member.parameters[i].type & ~VT_BYREF) << "argument " << i;
      // The types were compared just above, so comparing the texts is enough to show that the
      // values match.
      EXPECT_EQ(Narrow(TextOf(target.calls[0].args[i])), Narrow(TextOf(args[i]))) << "argument " << i;
    }
    // Methods and puts have no result to hand back, so the caller's variant must stay empty.
    if (member.kind != INVOKE_PROPERTYGET) {
      EXPECT_EQ(result.vt, VT_EMPTY);
      continue;
    }
    // The last parameter of a get is a pointer to its result. Removing the by-reference bit gives
    // the type the caller should find in the variant.
    const VARTYPE resultType = member.parameters[member.parameters.size() - 1].type & ~VT_BYREF;
    // The VARIANT result of ChangedContent is handed on as the member filled it.
    EXPECT_EQ(result.vt, resultType == VT_VARIANT ? VARTYPE{VT_I4} : resultType);
    if (result.vt == VT_BSTR) {
      EXPECT_EQ(Narrow(BstrView(result.bstrVal)), "out");
    }
    if (result.vt == VT_I4) {
      EXPECT_EQ(result.lVal, RecordingTabvine::kLong);
    }
  }
}

// What a call is given and what it must answer; no member may run for a refused call.
struct RefusedCall {
  const char* what;
  DISPID id;
  WORD flags;
  std::vector<variant_t> args;
  std::vector<DISPID> named;
  HRESULT expected;
  // The position of the offending argument in the stored, reversed order. Empty means that the
  // call must leave the caller's variable alone.
  std::optional<UINT> argError;
};

void PrintTo(const RefusedCall& c, std::ostream* out) { *out << c.what; }

class DispatchRefusal : public testing::TestWithParam<RefusedCall> {};

TEST_P(DispatchRefusal, AnswersCodeOnly) {
  const RefusedCall& c = GetParam();
  RecordingTabvine target;
  CallArguments call(c.args, c.named);
  // The 99 here and the 1234 below are markers that show whether a refused call wrote to the
  // caller's variables.
  variant_t result(int{99});
  UINT argError = 1234;
  EXPECT_EQ(Hr{target.Invoke(c.id, IID_NULL, 0, c.flags, call.get(), &result, nullptr, &argError)}, Hr{c.expected});
  // Arguments must all be checked and converted before the member is called, otherwise a bad last
  // argument would be found after the member had taken effect.
  EXPECT_TRUE(target.calls.empty());
  EXPECT_EQ(argError, c.argError.value_or(1234));
  EXPECT_EQ(result.vt, VT_I4) << "the result is not touched";
}

// Either flag alone is matched strictly: the table refuses a lone property get for a method and a
// lone method call for a property. Both together let the kind of the member decide.
constexpr WORD kGet = DISPATCH_METHOD | DISPATCH_PROPERTYGET;
const std::vector<DISPID> kValueNamed{DISPID_PROPERTYPUT};

// Positions count from the last argument: "x" in 1, "x", 3, 4 is at 2, 1e20 before 1 is at 1, and
// the single value of a put is at 0. Missing arguments, wrong counts and wrong names report no
// position. The overflow rows lie beyond the type's limit: 2147483648 is one more than the largest
// long, and 1e39 is more than a float can hold, about 3.4e38.
INSTANTIATE_TEST_SUITE_P(
    Calls, DispatchRefusal,
    testing::Values(
        RefusedCall{"unknown dispid", 999, DISPATCH_METHOD, {}, {}, DISP_E_MEMBERNOTFOUND, {}},
        RefusedCall{"unassigned 6", 6, kGet, {}, {}, DISP_E_MEMBERNOTFOUND, {}},
        RefusedCall{"unassigned 35", 35, kGet, {}, {}, DISP_E_MEMBERNOTFOUND, {}},
        RefusedCall{
            "put of a get-only property", 26, DISPATCH_PROPERTYPUT, {5}, kValueNamed, DISP_E_MEMBERNOTFOUND, {}},
        RefusedCall{"property get of a method", 15, DISPATCH_PROPERTYGET, {1, 1, 1, 1}, {}, DISP_E_MEMBERNOTFOUND, {}},
        RefusedCall{"method call of a property", 1, DISPATCH_METHOD, {}, {}, DISP_E_MEMBERNOTFOUND, {}},
        RefusedCall{"put by reference", 1, DISPATCH_PROPERTYPUTREF, {5}, kValueNamed, DISP_E_MEMBERNOTFOUND, {}},
        RefusedCall{"too few arguments", 15, DISPATCH_METHOD, {1, 2, 3}, {}, DISP_E_BADPARAMCOUNT, {}},
        RefusedCall{"too many arguments", 1, kGet, {1}, {}, DISP_E_BADPARAMCOUNT, {}},
        RefusedCall{"put without its value", 1, DISPATCH_PROPERTYPUT, {}, {}, DISP_E_BADPARAMCOUNT, {}},
        RefusedCall{"text that is no number", 15, DISPATCH_METHOD, {1, u"x", 3, 4}, {}, DISP_E_TYPEMISMATCH, 2},
        RefusedCall{"text as the first index", 12, kGet, {u"abc", 1, 2}, {}, DISP_E_TYPEMISMATCH, 2},
        RefusedCall{"number out of range", 17, DISPATCH_METHOD, {1e20, 1}, {}, DISP_E_OVERFLOW, 1},
        RefusedCall{"float beyond its range", 45, DISPATCH_PROPERTYPUT, {1e39}, kValueNamed, DISP_E_OVERFLOW, 0},
        RefusedCall{"long beyond its range", 1, DISPATCH_PROPERTYPUT, {3e9}, kValueNamed, DISP_E_OVERFLOW, 0},
        RefusedCall{"text of a long beyond its range",
                    1,
                    DISPATCH_PROPERTYPUT,
                    {u"2147483648"},
                    kValueNamed,
                    DISP_E_OVERFLOW,
                    0},
        RefusedCall{"null value", 1, DISPATCH_PROPERTYPUT, {variant_t::Null()}, kValueNamed, DISP_E_TYPEMISMATCH, 0},
        RefusedCall{"empty text to a number", 25, DISPATCH_PROPERTYPUT, {u""}, kValueNamed, DISP_E_TYPEMISMATCH, 0},
        RefusedCall{
            "missing argument", 15, DISPATCH_METHOD, {1, variant_t::Missing(), 3, 4}, {}, DISP_E_PARAMNOTOPTIONAL, {}},
        RefusedCall{"missing value of a put",
                    1,
                    DISPATCH_PROPERTYPUT,
                    {variant_t::Missing()},
                    kValueNamed,
                    DISP_E_PARAMNOTOPTIONAL,
                    {}},
        RefusedCall{"named argument of a method", 17, DISPATCH_METHOD, {1, 2}, {0}, DISP_E_NONAMEDARGS, {}},
        RefusedCall{"put value named otherwise", 1, DISPATCH_PROPERTYPUT, {5}, {0}, DISP_E_NONAMEDARGS, {}},
        RefusedCall{"named argument of a get", 10, kGet, {1, 1}, {DISPID_PROPERTYPUT}, DISP_E_NONAMEDARGS, {}}),
    [](const testing::TestParamInfo<RefusedCall>& test) { return TestName(test.param.what); });

TEST(DispatchInvoke, RefusesAnObjectWhereANumberIsTaken) {
  RecordingTabvine target;
  // Declared before the call's arguments, so it is destroyed after them and the pointer they hold
  // stays valid.
  RecordingTabvine other;
  // The cast makes this an object variant. Automation could try to read an object's default value
  // to get a number, but here the object must be refused as a wrong type.
  CallArguments call({variant_t(static_cast<IDispatch*>(&other))}, kValueNamed);
  UINT argError = 99;
  EXPECT_EQ(Hr{target.Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, call.get(), nullptr, nullptr, &argError)},
            Hr{DISP_E_TYPEMISMATCH});
  EXPECT_EQ(argError, 0u);
  EXPECT_TRUE(target.calls.empty());
}

TEST(DispatchInvoke, RefusesMalformedCalls) {
  RecordingTabvine target;
  CallArguments none({});
  // The interface argument of Invoke is reserved and must be IID_NULL, so any other identifier
  // will do for this check.
  const IID other = IID_ITabvine;
  EXPECT_EQ(Hr{target.Invoke(1, other, 0, kGet, none.get(), nullptr, nullptr, nullptr)}, Hr{DISP_E_UNKNOWNINTERFACE});
  EXPECT_EQ(Hr{target.Invoke(1, IID_NULL, 0, kGet, nullptr, nullptr, nullptr, nullptr)}, Hr{E_INVALIDARG});
  // Claims one argument but gives no array. This must be noticed before the array is read.
  DISPPARAMS noArray{nullptr, nullptr, 1, 0};
  EXPECT_EQ(Hr{target.Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &noArray, nullptr, nullptr, nullptr)},
            Hr{E_INVALIDARG});
  // Detach gives a plain VARIANT that nobody clears. That is fine for a number, which owns no
  // memory.
  VARIANT value = variant_t(5).Detach();
  // The argument is there, but the one name that is counted has no array behind it.
  DISPPARAMS noNames{&value, nullptr, 1, 1};
  EXPECT_EQ(Hr{target.Invoke(1, IID_NULL, 0, DISPATCH_PROPERTYPUT, &noNames, nullptr, nullptr, nullptr)},
            Hr{E_INVALIDARG});
  EXPECT_TRUE(target.calls.empty());
}

// Callers pass what they hold: numbers as text, other number types, references, and a put's
// value also unnamed.
struct Coercion {
  const char* what;
  variant_t given;
  LONG expected;
};

void PrintTo(const Coercion& c, std::ostream* out) { *out << c.what; }

class DispatchCoercion : public testing::TestWithParam<Coercion> {};

TEST_P(DispatchCoercion, GivesTheMemberItsType) {
  RecordingTabvine target;
  // No names are passed, so this also shows that a put is accepted when its value is unnamed. A
  // value with a name other than DISPID_PROPERTYPUT is refused.
  CallArguments call({GetParam().given});
  ASSERT_EQ(Hr{target.Invoke(25, IID_NULL, 0, DISPATCH_PROPERTYPUT, call.get(), nullptr, nullptr, nullptr)}, Hr{S_OK});
  ASSERT_EQ(target.calls.size(), 1u);
  EXPECT_EQ(target.calls[0].args[0].vt, VT_I4);
  EXPECT_EQ(target.calls[0].args[0].lVal, GetParam().expected);
}

// Lives at namespace scope because the test parameter keeps only its address and is used long
// after Reference has returned.
LONG gReferenced = 17;
variant_t Reference() {
  variant_t v;
  v.vt = VT_I4 | VT_BYREF;
  v.plVal = &gReferenced;
  return v;
}
// Must outlive the parameter that points to it, just like the number above.
variant_t gInner(int{23});
// Adds a level: the dispatcher has to follow the reference to another variant and take the 23 from
// there.
variant_t VariantReference() {
  variant_t v;
  v.vt = VT_VARIANT | VT_BYREF;
  v.pvarVal = &gInner;
  return v;
}

// 2.5 becomes 2 because Automation rounds halves to the even number, and true becomes -1, the
// value of VARIANT_TRUE. An empty variant counts as 0, unlike a null variant or an empty text,
// which the refusal table lists as type mismatches.
INSTANTIATE_TEST_SUITE_P(Values, DispatchCoercion,
                         testing::Values(Coercion{"text", variant_t(u" 7 "), 7}, Coercion{"double", variant_t(2.5), 2},
                                         Coercion{"short", variant_t(short{-3}), -3},
                                         Coercion{"bool", variant_t(true), -1}, Coercion{"empty", variant_t(), 0},
                                         Coercion{"reference", Reference(), 17},
                                         Coercion{"variant reference", VariantReference(), 23}),
                         [](const testing::TestParamInfo<Coercion>& test) { return TestName(test.param.what); });

// A text taken as BSTR* accepts the text by value and by reference.
TEST(DispatchInvoke, TakesATextByValueOrByReference) {
  BSTR held = SysAllocString(u"<G/>");
  variant_t byReference;
  // The variant only points at the text, so the test still owns it and frees it after the loop.
  byReference.vt = VT_BSTR | VT_BYREF;
  byReference.pbstrVal = &held;
  for (const variant_t& given : {variant_t(u"<G/>"), byReference}) {
    RecordingTabvine target;
    CallArguments call({given, variant_t(3)});
    ASSERT_EQ(Hr{target.Invoke(51, IID_NULL, 0, DISPATCH_METHOD, call.get(), nullptr, nullptr, nullptr)}, Hr{S_OK});
    ASSERT_EQ(target.calls.size(), 1u);
    EXPECT_EQ(target.calls[0].member, "SetWallpaper");
    EXPECT_EQ(Narrow(TextOf(target.calls[0].args[0])), "<G/>");
  }
  SysFreeString(held);
}

TEST(DispatchInvoke, DropsAResultNobodyAsksFor) {
  RecordingTabvine target;
  // The member still needs a place to put its text when the caller passes no result, so the
  // dispatcher has to supply one and free what arrives there.
  CallArguments call({});
  // The leak check fails the test when the text handed out is not freed.
  EXPECT_EQ(Hr{target.Invoke(46, IID_NULL, 0, DISPATCH_PROPERTYGET, call.get(), nullptr, nullptr, nullptr)}, Hr{S_OK});
  EXPECT_EQ(target.calls.size(), 1u);
}

class DispatchFailure : public testing::Test {
 protected:
  // Error information outlives the call that set it, so a record left by one test could otherwise
  // be taken for the next one's.
  void TearDown() override { ClearErrorInfoRecord(); }

  HRESULT InvokeFailingGet(EXCEPINFO* exception) {
    // Makes the recorder's member fail with this code. The result starts as 99, so a test can see
    // whether the failed get touched it.
    target.answer = HRESULT_ALL_ONES;
    CallArguments call({});
    return target.Invoke(46, IID_NULL, 0, DISPATCH_PROPERTYGET, call.get(), &result, exception, nullptr);
  }

  RecordingTabvine target;
  variant_t result{int{99}};
};

// Without error information the member's code is returned directly. DISP_E_EXCEPTION would send
// the caller to an exception structure that says nothing.
TEST_F(DispatchFailure, AnswersTheMembersCodeAndLeavesTheResult) {
  EXCEPINFO exception{};
  EXPECT_EQ(Hr{InvokeFailingGet(&exception)}, Hr{HRESULT_ALL_ONES});
  EXPECT_EQ(result.vt, VT_I4);
  EXPECT_EQ(exception.bstrDescription, nullptr);
}

TEST_F(DispatchFailure, TurnsTheMembersErrorInformationIntoAnException) {
  target.leavesErrorInfo = true;
  EXCEPINFO exception{};
  ASSERT_EQ(Hr{InvokeFailingGet(&exception)}, Hr{DISP_E_EXCEPTION});
  EXPECT_EQ(Narrow(BstrView(exception.bstrSource)), "Tabvine.TabvineQx.1");
  EXPECT_EQ(Narrow(BstrView(exception.bstrDescription)), "what went wrong");
  // The return value is now DISP_E_EXCEPTION, so the member's own code travels in scode. The field
  // wCode stays 0, because only one of the two may carry the error.
  EXPECT_EQ(Hr{exception.scode}, Hr{HRESULT_ALL_ONES});
  EXPECT_EQ(exception.wCode, 0);
  // Had the record stayed behind, a later call could report the same error again.
  EXPECT_FALSE(TakeErrorInfoRecord(nullptr)) << "the information went into the exception";
  // The strings in the exception belong to the caller, who has to free them.
  SysFreeString(exception.bstrSource);
  SysFreeString(exception.bstrDescription);
}

// With nowhere to put the details, the caller gets the member's own code, and the record stays
// available to be fetched separately.
TEST_F(DispatchFailure, LeavesErrorInformationWhenNoExceptionPlaceIsGiven) {
  target.leavesErrorInfo = true;
  EXPECT_EQ(Hr{InvokeFailingGet(nullptr)}, Hr{HRESULT_ALL_ONES});
  ErrorInfoRecord record;
  ASSERT_TRUE(TakeErrorInfoRecord(&record));
  EXPECT_EQ(Narrow(record.description.view()), "what went wrong");
}

// Error information from before the call is not the member's.
TEST_F(DispatchFailure, IgnoresErrorInformationFromBefore) {
  // The record is set before the call and the member adds none. If the dispatcher took whatever it
  // found afterwards, it would answer DISP_E_EXCEPTION with the text "stale".
  SetErrorInfoRecord(bstr_t(u"earlier"), IID_ITabvine, bstr_t(u"stale"));
  EXCEPINFO exception{};
  EXPECT_EQ(Hr{InvokeFailingGet(&exception)}, Hr{HRESULT_ALL_ONES});
  EXPECT_EQ(exception.bstrDescription, nullptr);
}

struct NameCase {
  const char16_t* name;
  DISPID expected;
};

TEST(DispatchNames, FindsMembersWithoutRegardToCase) {
  const NameCase cases[] = {{u"NumRows", 1},
                            {u"numrows", 1},
                            {u"LINKTEXT", 12},
                            {u"LinkTarget", 13},
                            {u"getgxcol", 34},
                            {u"GetFitnesseExport", 60},
                            {u"printheaderfontname", 46},
                            {u"SETCONTENT", 3}};
  for (const NameCase& c : cases) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(c.name)};
    // Starts at 0, which is none of the expected identifiers, so the check proves that the lookup
    // wrote its answer.
    DISPID id = 0;
    EXPECT_EQ(Hr{TabvineDispatch::GetIDsOfNames(IID_NULL, names, 1, &id)}, Hr{S_OK}) << Narrow(c.name);
    EXPECT_EQ(id, c.expected) << Narrow(c.name);
  }
}

TEST(DispatchNames, RefusesNamesItDoesNotKnow) {
  // NumRow and NumRowsX are one character shorter and longer than a real name, so a lookup that
  // compared only a common beginning would fail here.
  for (const char16_t* name : {u"NoSuchMember", u"NumRow", u"NumRowsX", u"", u"OnAfterEdit", u"AutoFillRow"}) {
    LPOLESTR names[] = {const_cast<LPOLESTR>(name)};
    DISPID id = 0;
    EXPECT_EQ(Hr{TabvineDispatch::GetIDsOfNames(IID_NULL, names, 1, &id)}, Hr{DISP_E_UNKNOWNNAME}) << Narrow(name);
    // The identifier must be overwritten on failure too, so that a caller who ignores the return
    // code doesn't go on with an old one.
    EXPECT_EQ(id, DISPID_UNKNOWN) << Narrow(name);
  }
}

// Parameter names are not given out, so named arguments cannot be formed.
TEST(DispatchNames, AnswersTheMemberButNoParameterNames) {
  // The first name is the member and those after it are its parameters, as GetIDsOfNames
  // prescribes. The member still gets its identifier, 12, although the call as a whole fails.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"linkText"), const_cast<LPOLESTR>(u"row")};
  DISPID ids[2] = {0, 0};
  EXPECT_EQ(Hr{TabvineDispatch::GetIDsOfNames(IID_NULL, names, 2, ids)}, Hr{DISP_E_UNKNOWNNAME});
  EXPECT_EQ(ids[0], 12);
  EXPECT_EQ(ids[1], DISPID_UNKNOWN);
}

TEST(DispatchNames, RefusesMalformedQuestions) {
  // The array exists but its single name is null. That counts as an unknown name, whereas a
  // missing array is an invalid argument.
  LPOLESTR names[] = {nullptr};
  DISPID id = 0;
  // The name is null here as well, yet the answer is about the interface, so the interface is
  // checked before the names are looked up.
  EXPECT_EQ(Hr{TabvineDispatch::GetIDsOfNames(IID_ITabvine, names, 1, &id)}, Hr{DISP_E_UNKNOWNINTERFACE});
  EXPECT_EQ(Hr{TabvineDispatch::GetIDsOfNames(IID_NULL, nullptr, 1, &id)}, Hr{E_INVALIDARG});
  EXPECT_EQ(Hr{TabvineDispatch::GetIDsOfNames(IID_NULL, names, 1, nullptr)}, Hr{E_INVALIDARG});
  EXPECT_EQ(Hr{TabvineDispatch::GetIDsOfNames(IID_NULL, names, 1, &id)}, Hr{DISP_E_UNKNOWNNAME});
  // With a count of zero there is nothing to read or write, so null arrays are accepted.
  EXPECT_EQ(Hr{TabvineDispatch::GetIDsOfNames(IID_NULL, nullptr, 0, nullptr)}, Hr{S_OK});
}

}  // namespace
