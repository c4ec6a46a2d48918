// The six persisted properties through stream, storage and property bag: round trips, the
// clamping of loaded counts, and loading that only stores.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <ostream>
#include <string>

#include "support/activated_control.h"
#include "support/com_testing.h"
#include "support/persisted_values.h"

namespace {

// What a control saves into a fresh property bag.
PersistedValues SavedValues(ITabvine* control) {
  ComPtr<IPropertyBag> bag;
  // A failure here is recorded without stopping, because the ASSERT macros can't be used in a
  // function that returns a value.
  EXPECT_EQ(CreateMemoryPropertyBag(bag.put()), S_OK);
  // The last TRUE asks for all properties, including those still at their defaults, so that the
  // comparison covers all six values.
  EXPECT_EQ(ComPtr<ITabvine>(control).As<IPersistPropertyBag>()->Save(bag.get(), TRUE, TRUE), S_OK);
  return ReadPropertyBag(bag.get());
}

// The control is created and loaded but not activated, and InitNew is not called on it. What a
// test reads back therefore comes from the load or from the state after creation.
ComPtr<ITabvine> ControlLoadedFrom(const PersistedValues& values) {
  ComPtr<ITabvine> control = CreateControl();
  EXPECT_TRUE(control);
  ComPtr<IPropertyBag> bag = MakePropertyBag(values);
  EXPECT_EQ(control.As<IPersistPropertyBag>()->Load(bag.get(), nullptr), S_OK);
  return control;
}

// One persistence form: saves a control and loads what it saved into another.
struct PersistenceForm {
  // Also becomes the suffix of the test names, so it must be unique among the forms and hold only
  // letters, digits and underscores.
  std::string name;
  // Returns the first failing HRESULT of making the medium, saving or loading, so S_OK means the
  // whole trip went through.
  std::function<HRESULT(ITabvine* from, ITabvine* to)> carry;
};

// GoogleTest finds this by argument-dependent lookup and prints the form's name in failure
// messages instead of the bytes of the struct.
void PrintTo(const PersistenceForm& form, std::ostream* out) { *out << form.name; }

HRESULT CarryByStream(ITabvine* from, ITabvine* to) {
  ComPtr<IStream> stream;
  if (HRESULT hr = CreateMemoryStream(stream.put()); FAILED(hr)) return hr;
  if (HRESULT hr = ComPtr<ITabvine>(from).As<IPersistStreamInit>()->Save(stream.get(), TRUE); FAILED(hr)) return hr;
  // Saving leaves the position behind the last byte written and Load reads from the current
  // position, so without this step Load would find nothing to read.
  stream->Seek(0, 0, nullptr);
  return ComPtr<ITabvine>(to).As<IPersistStreamInit>()->Load(stream.get());
}

HRESULT CarryByStorage(ITabvine* from, ITabvine* to) {
  ComPtr<IStorage> storage;
  if (HRESULT hr = CreateMemoryStorage(storage.put()); FAILED(hr)) return hr;
  // FALSE says that this is not the storage the control was loaded from. No rewinding follows,
  // since the control looks for its own stream inside the storage when it loads.
  if (HRESULT hr = ComPtr<ITabvine>(from).As<IPersistStorage>()->Save(storage.get(), FALSE); FAILED(hr)) return hr;
  return ComPtr<ITabvine>(to).As<IPersistStorage>()->Load(storage.get());
}

HRESULT CarryByPropertyBag(ITabvine* from, ITabvine* to) {
  ComPtr<IPropertyBag> bag;
  if (HRESULT hr = CreateMemoryPropertyBag(bag.put()); FAILED(hr)) return hr;
  if (HRESULT hr = ComPtr<ITabvine>(from).As<IPersistPropertyBag>()->Save(bag.get(), TRUE, TRUE); FAILED(hr)) return hr;
  return ComPtr<ITabvine>(to).As<IPersistPropertyBag>()->Load(bag.get(), nullptr);
}

class ControlPersistence : public testing::TestWithParam<PersistenceForm> {};

TEST_P(ControlPersistence, CarriesEveryProperty) {
  // The four numbers all differ, so a swapped pair would show. Both flags are the opposite of the
  // defaults after InitNew, so a flag that is not carried would show too.
  const PersistedValues values{1234, 5678, 12, 34, VARIANT_FALSE, VARIANT_TRUE};
  ComPtr<ITabvine> first = ControlLoadedFrom(values);
  ComPtr<ITabvine> second = CreateControl();
  ASSERT_TRUE(first && second);
  ASSERT_EQ(GetParam().carry(first.get(), second.get()), S_OK);
  EXPECT_EQ(SavedValues(second.get()), values);
  // Saving again could succeed with values that are merely stored, so the extent and the counts
  // are also read where the rest of the control reads them.
  SIZE extent;
  ASSERT_EQ(second.As<IOleObject>()->GetExtent(&extent), S_OK);
  EXPECT_EQ(extent.cx, 1234);
  EXPECT_EQ(extent.cy, 5678);
  EXPECT_EQ(ControlObject(second.get()).GetNumRows(), 12);
  EXPECT_EQ(ControlObject(second.get()).GetNumColumns(), 34);
}

TEST_P(ControlPersistence, CarriesANewControlsDefaults) {
  ComPtr<ITabvine> first = CreateControl();
  // The receiving control starts with values that differ from the defaults in all six places. A
  // default that a form failed to write would leave the old value standing, for example 3 rows
  // instead of 0.
  ComPtr<ITabvine> second = ControlLoadedFrom({1, 2, 3, 4, VARIANT_FALSE, VARIANT_TRUE});
  ASSERT_TRUE(first && second);
  // InitNew sets the defaults expected below. A control that is merely created has not been
  // through this step.
  ASSERT_EQ(first.As<IPersistStreamInit>()->InitNew(), S_OK);
  ASSERT_EQ(GetParam().carry(first.get(), second.get()), S_OK);
  EXPECT_EQ(SavedValues(second.get()), (PersistedValues{15875, 12912, 0, 0, VARIANT_TRUE, VARIANT_FALSE}));
}

INSTANTIATE_TEST_SUITE_P(Forms, ControlPersistence,
                         testing::Values(PersistenceForm{"Stream", &CarryByStream},
                                         PersistenceForm{"Storage", &CarryByStorage},
                                         PersistenceForm{"PropertyBag", &CarryByPropertyBag}),
                         [](const testing::TestParamInfo<PersistenceForm>& test) { return test.param.name; });

TEST(ControlPersistenceLoad, ClampsCountsAboveTheLargestSignedValue) {
  // The values are extent width, extent height, rows and columns. 0xFFFFFFFF and 0x80000000 would
  // turn negative as signed numbers and are cut to 0x7FFFFFFF, while the column count is exactly
  // that limit and passes unchanged.
  ComPtr<ITabvine> control =
      ControlLoadedFrom({0xFFFFFFFF, 0x80000000, 0x80000000, 0x7FFFFFFF, VARIANT_TRUE, VARIANT_FALSE});
  ASSERT_TRUE(control);
  EXPECT_EQ(ControlObject(control.get()).GetNumRows(), INT_MAX);
  EXPECT_EQ(ControlObject(control.get()).GetNumColumns(), INT_MAX);
  SIZE extent;
  ASSERT_EQ(control.As<IOleObject>()->GetExtent(&extent), S_OK);
  EXPECT_EQ(extent.cx, INT_MAX);
  EXPECT_EQ(extent.cy, INT_MAX);
}

// The numbers are little-endian: the third group, 0 0 0 0x80, is 0x80000000 and loads as
// 0x7FFFFFFF, while 1 and 5 stay as they are. The flag bytes 0xFF 0xFF are -1, which is
// VARIANT_TRUE.
TEST(ControlPersistenceLoad, ClampsCountsReadFromAStream) {
  // _cx, _cy, NumRows, NumColumns as four bytes each, then the two flags as two bytes each.
  const BYTE raw[] = {0xFF, 0xFF, 0xFF, 0xFF, 1, 0, 0, 0, 0, 0, 0, 0x80, 5, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.put()), S_OK);
  ASSERT_EQ(stream->Write(raw, sizeof raw, nullptr), S_OK);
  stream->Seek(0, 0, nullptr);
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  ASSERT_EQ(control.As<IPersistStreamInit>()->Load(stream.get()), S_OK);
  EXPECT_EQ(SavedValues(control.get()), (PersistedValues{0x7FFFFFFF, 1, 0x7FFFFFFF, 5, VARIANT_FALSE, VARIANT_TRUE}));
}

TEST(ControlPersistenceLoad, ShortStreamChangesNothing) {
  // Six bytes hold one complete number, 7, and half of the next. The 7 must not be kept either, so
  // a load may store its values only after all of them have been read.
  const BYTE raw[] = {7, 0, 0, 0, 8, 0};
  ComPtr<IStream> stream;
  ASSERT_EQ(CreateMemoryStream(stream.put()), S_OK);
  ASSERT_EQ(stream->Write(raw, sizeof raw, nullptr), S_OK);
  stream->Seek(0, 0, nullptr);
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  EXPECT_TRUE(FAILED(control.As<IPersistStreamInit>()->Load(stream.get())));
  EXPECT_EQ(SavedValues(control.get()), (PersistedValues{}));
}

TEST(ControlPersistenceLoad, StorageWithoutTheControlsStreamFails) {
  ComPtr<IStorage> storage;
  ASSERT_EQ(CreateMemoryStorage(storage.put()), S_OK);
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  EXPECT_TRUE(FAILED(control.As<IPersistStorage>()->Load(storage.get())));
  EXPECT_EQ(SavedValues(control.get()), (PersistedValues{}));
}

TEST(ControlPersistenceLoad, NeedsSomethingToLoadFrom) {
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  EXPECT_EQ(Hr{control.As<IPersistStreamInit>()->Load(static_cast<IStream*>(nullptr))}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control.As<IPersistStorage>()->Load(static_cast<IStorage*>(nullptr))}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control.As<IPersistStorage>()->InitNew(static_cast<IStorage*>(nullptr))}, Hr{E_POINTER});
  // The second null is the error log, which may be missing: the loads that succeed in these tests
  // pass null there as well. E_POINTER is therefore about the bag.
  EXPECT_EQ(Hr{control.As<IPersistPropertyBag>()->Load(nullptr, nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control.As<IPersistStreamInit>()->Save(static_cast<IStream*>(nullptr), TRUE)}, Hr{E_POINTER});
}

// The loaded flag is stored and saved again, but activation does not hand it on to the grid, so
// the two values differ on purpose here.
TEST(ControlPersistenceLoad, LoadedEnabledOfFalseLeavesTheGridEnabled) {
  PersistedValues values;
  values.enabled = VARIANT_FALSE;
  ComPtr<IPropertyBag> bag = MakePropertyBag(values);
  ActivatedControl control({.load = bag.get()});
  ASSERT_NE(control.Grid(), nullptr);
  EXPECT_EQ(control.Grid()->GetGridEnabled(), VARIANT_TRUE);
  EXPECT_EQ(SavedValues(control.Interface()).enabled, VARIANT_FALSE);
}

// The loaded 50 rows and 20 columns don't survive activation, which sets both counts to 1 in the
// grid and in the control.
TEST(ControlPersistenceLoad, ActivationSetsLoadedCountsAnew) {
  PersistedValues values;
  values.numRows = 50;
  values.numColumns = 20;
  ComPtr<IPropertyBag> bag = MakePropertyBag(values);
  ActivatedControl control({.load = bag.get()});
  ASSERT_NE(control.Grid(), nullptr);
  EXPECT_EQ(control.Grid()->GetGridRowCount(), 1);
  EXPECT_EQ(control.Object().GetNumRows(), 1);
  EXPECT_EQ(control.Object().GetNumColumns(), 1);
}

TEST(ControlPersistenceLoad, PropertiesTheBagLacksKeepTheirValues) {
  ComPtr<IPropertyBag> bag;
  ASSERT_EQ(CreateMemoryPropertyBag(bag.put()), S_OK);
  variant_t rows(7U);
  ASSERT_EQ(bag->Write(u"NumRows", &rows), S_OK);
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  ASSERT_EQ(control.As<IPersistPropertyBag>()->Load(bag.get(), nullptr), S_OK);
  // A default PersistedValues equals what a newly created control saves, so the row count is the
  // one difference the load may make.
  PersistedValues expected;
  expected.numRows = 7;
  EXPECT_EQ(SavedValues(control.get()), expected);
}

}  // namespace
