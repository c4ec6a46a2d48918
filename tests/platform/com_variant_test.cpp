// The VARIANT life cycle and the owning wrapper.
#include <gtest/gtest.h>

#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "support/com_testing.h"

namespace {

// Checks that a VARIANT owns the text or object it holds: clearing lets go of it, copying
// duplicates the text or adds a reference, and moving leaves the source empty. Object ownership is
// measured with RefCount, which adds a reference and returns what is left after releasing it, so
// its own isn't counted. Text ownership shows in pointers that differ after a copy, and in the
// leak check.
ULONG RefCount(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST(Variant, ClearReleasesWhatItHolds) {
  ComPtr<RecordingDispatch> object(new RecordingDispatch);
  VARIANT v;
  VariantInit(&v);
  EXPECT_EQ(v.vt, VT_EMPTY);
  v.vt = VT_DISPATCH;
  v.pdispVal = object.get();
  // A variant filled by hand needs a reference of its own, because the clear releases one. The
  // count of 2 is object's and v's.
  object->AddRef();
  EXPECT_EQ(RefCount(object.get()), 2u);
  EXPECT_EQ(Hr(VariantClear(&v)), Hr(S_OK));
  EXPECT_EQ(v.vt, VT_EMPTY);
  EXPECT_EQ(RefCount(object.get()), 1u);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(u"freed by the clear");
  EXPECT_EQ(Hr(VariantClear(&v)), Hr(S_OK));  // the leak check sees it freed
}

TEST(Variant, CopyIsDeep) {
  variant_t text(u"text");
  VARIANT copy;
  VariantInit(&copy);
  ASSERT_EQ(Hr(VariantCopy(&copy, &text)), Hr(S_OK));
  EXPECT_NE(copy.bstrVal, text.bstrVal);
  EXPECT_EQ(BstrView(copy.bstrVal), u"text");
  ComPtr<RecordingDispatch> object(new RecordingDispatch);
  variant_t holder(static_cast<IDispatch*>(object.get()));
  ASSERT_EQ(Hr(VariantCopy(&copy, &holder)), Hr(S_OK));  // frees the copied text first
  // Held by object, holder and copy. Clearing the copy brings the count to 2.
  EXPECT_EQ(RefCount(object.get()), 3u);
  VariantClear(&copy);
  // Copying onto itself must neither lose the reference nor add one, so the count stays at 2.
  EXPECT_EQ(Hr(VariantCopy(&holder, &holder)), Hr(S_OK));
  EXPECT_EQ(RefCount(object.get()), 2u);
}

TEST(Variant, CopyKeepsANullText) {
  variant_t null(static_cast<const OLECHAR*>(nullptr));
  variant_t copy(null);
  EXPECT_EQ(copy.vt, VT_BSTR);
  EXPECT_EQ(copy.bstrVal, nullptr);
}

TEST(Variant, BoolIsMinusOne) {
  EXPECT_EQ(variant_t(true).vt, VT_BOOL);
  EXPECT_EQ(variant_t(true).boolVal, -1);
  EXPECT_EQ(variant_t(false).boolVal, 0);
  EXPECT_EQ(variant_t::Bool(VARIANT_TRUE).boolVal, VARIANT_TRUE);
  EXPECT_TRUE(variant_t(u"TRUE").ToBool());
  EXPECT_TRUE(variant_t(-1).ToBool());
  EXPECT_FALSE(variant_t(u"0").ToBool());
}

TEST(Variant, MissingArgumentIsNeitherEmptyNorEmptyText) {
  const variant_t missing = variant_t::Missing();
  EXPECT_EQ(missing.vt, VT_ERROR);
  EXPECT_EQ(Hr(missing.scode), Hr(DISP_E_PARAMNOTFOUND));
  EXPECT_TRUE(missing.IsMissing());
  EXPECT_TRUE(vtMissing.IsMissing());
  EXPECT_FALSE(variant_t().IsMissing());
  EXPECT_FALSE(variant_t(u"").IsMissing());
  // The type is VT_ERROR here as well, so IsMissing must look at the code too.
  variant_t otherError(variant_t::ErrorValue{E_FAIL});
  EXPECT_FALSE(otherError.IsMissing());
}

TEST(Variant, ConvertingCopiesRaiseTheConversionCode) {
  const variant_t word(u"abc");
  try {
    word.ToLong();
    FAIL() << "no error raised";
  } catch (const ComError& error) {
    EXPECT_EQ(Hr(error.Error()), Hr(DISP_E_TYPEMISMATCH));
  }
  // 1e10 is beyond the largest LONG, 2147483647.
  EXPECT_THROW(variant_t(1e10).ToLong(), ComError);
  EXPECT_THROW(variant_t::Null().ToBstr(), ComError);
  EXPECT_EQ(variant_t(u" 2.5 ").ToDouble(), 2.5);
  EXPECT_EQ(variant_t(u"2.5").ToFloat(), 2.5f);
  EXPECT_EQ(variant_t(12.5).ToBstr(), u"12.5");
  EXPECT_EQ(word.vt, VT_BSTR);  // the source stays as it was
}

TEST(Variant, ChangeTypeConvertsInPlace) {
  variant_t value(u"41");
  value.ChangeType(VT_I4);
  EXPECT_EQ(value.vt, VT_I4);
  EXPECT_EQ(value.lVal, 41);
  // The failed change throws and leaves the number 41 in place.
  EXPECT_THROW(value.ChangeType(VT_DISPATCH), ComError);
  EXPECT_EQ(value.lVal, 41);
}

TEST(Variant, MoveAndDetachHandTheValueOn) {
  variant_t first(u"moving");
  variant_t second(std::move(first));
  EXPECT_EQ(first.vt, VT_EMPTY);
  EXPECT_EQ(BstrView(second.bstrVal), u"moving");
  first = std::move(second);
  EXPECT_EQ(second.vt, VT_EMPTY);
  // Detach hands the text to a plain VARIANT without a destructor, so it must be cleared by hand
  // below.
  VARIANT raw = first.Detach();
  EXPECT_EQ(first.vt, VT_EMPTY);
  EXPECT_EQ(BstrView(raw.bstrVal), u"moving");
  VariantClear(&raw);
  variant_t out(u"replaced");
  // put() empties the variant before giving out its address, so a callee can write there without
  // leaking the old text.
  VARIANT* slot = out.put();
  EXPECT_EQ(slot->vt, VT_EMPTY);
}

TEST(Variant, AssignmentCopiesTheValue) {
  variant_t a(u"a"), b(3);
  b = a;
  EXPECT_EQ(b.vt, VT_BSTR);
  EXPECT_NE(a.bstrVal, b.bstrVal);
  // Freeing the old text before copying would destroy the source here.
  b = b;
  EXPECT_EQ(BstrView(b.bstrVal), u"a");
}

TEST(Variant, ObjectsConvertThroughQueryInterface) {
  ComPtr<RecordingDispatch> object(new RecordingDispatch);
  variant_t unknown(static_cast<IUnknown*>(static_cast<IDispatch*>(object.get())));
  variant_t dispatch;
  ASSERT_EQ(Hr(VariantChangeType(&dispatch, &unknown, 0, VT_DISPATCH)), Hr(S_OK));
  // The source held a plain IUnknown, and the result must be the object's IDispatch pointer.
  EXPECT_EQ(dispatch.pdispVal, static_cast<IDispatch*>(object.get()));
  EXPECT_EQ(Hr(VariantChangeType(&dispatch, &unknown, 0, VT_I4)), Hr(DISP_E_TYPEMISMATCH));
}

}  // namespace
