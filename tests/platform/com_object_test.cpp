// Reference counting, module locks, aggregation, class factories and creation through the
// class table.
#include "platform/com/com_object.h"

#include <gtest/gtest.h>

#include "platform/com/class_table.h"
#include "platform/com/com_ptr.h"
#include "support/com_testing.h"

namespace {

// Exercises the COM object base, class factories and class table with a small interface and two
// classes, one of which aggregates the other. Thing::Create is the one creation function: tests
// call it directly, register it in the class table, or wrap it in a factory, so each path ends in
// the same code. Lifetime checks read the live-object and module-lock counts first and compare
// later readings with them, so they hold whatever was alive before.
struct IThing : IUnknown {
  static constexpr IID iid = MakeGuid("6E1D3A50-1C2B-4F3A-9B7E-0A1B2C3D4E01");
  virtual LONG Value() = 0;

 protected:
  // Protected, so nobody can delete an object through an IThing pointer; a lifetime ends through
  // Release.
  ~IThing() = default;
};

constexpr CLSID kThingClass = MakeGuid("6E1D3A50-1C2B-4F3A-9B7E-0A1B2C3D4E02");
constexpr CLSID kOtherClass = MakeGuid("6E1D3A50-1C2B-4F3A-9B7E-0A1B2C3D4E03");

// A class that can be aggregated.
class Thing final : public ComObjectBase, public IThing {
 public:
  explicit Thing(IUnknown* outer = nullptr) : ComObjectBase(outer) {}
  // IThing brings its own pure IUnknown methods, which need definitions here before Thing can be
  // instantiated. Holder inherits no interface and goes without the macro.
  TABVINE_IUNKNOWN_IMPL
  LONG Value() override { return 42; }

  static HRESULT Create(IUnknown* outer, REFIID riid, void** object) {
    return CreateComObject<Thing>(riid, object, outer);
  }

 private:
  // Adds no reference, since the base does that after success. The cast matters: Thing has two
  // bases, and the void pointer must hold the address of the IThing part.
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != IThing::iid) return E_NOINTERFACE;
    *object = static_cast<IThing*>(this);
    return S_OK;
  }
};

// An object that aggregates a Thing and hands out its IThing as its own.
class Holder final : public ComObjectBase {
 public:
  // An aggregated object must be asked for IUnknown first. That pointer is the inner object's own
  // and does not delegate, so holding it puts no reference on the Holder and makes no cycle.
  Holder() { EXPECT_EQ(Hr(Thing::Create(ControllingUnknown(), IID_IUnknown, inner_.put_void())), Hr(S_OK)); }

 private:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid != IThing::iid) return E_NOINTERFACE;
    // The inner IThing counts on the outer object, so this query raises the Holder's own count.
    // With one reference held it goes to 2, the Release below returns it to 1, and the base makes
    // it 2 for the caller. Without that Release the Holder would never be destroyed.
    HRESULT hr = inner_->QueryInterface(riid, object);
    // The base adds the caller's reference itself.
    if (SUCCEEDED(hr)) static_cast<IUnknown*>(*object)->Release();
    return hr;
  }

  ComPtr<IUnknown> inner_;
};

// Reads the count without changing it: from 1, AddRef makes 2 and Release returns 1.
ULONG RefCount(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST(ComObject, LivesWhileReferencedAndHoldsAModuleLock) {
  const long objects = ComLiveObjectCount();
  const long locks = ModuleLockCount();
  ComPtr<IThing> thing;
  ASSERT_EQ(Hr(Thing::Create(nullptr, IThing::iid, thing.put_void())), Hr(S_OK));
  EXPECT_EQ(ComLiveObjectCount(), objects + 1);
  EXPECT_EQ(ModuleLockCount(), locks + 1);
  EXPECT_EQ(RefCount(thing.get()), 1u);
  ComPtr<IThing> second = thing;
  EXPECT_EQ(RefCount(thing.get()), 2u);
  thing.Release();
  EXPECT_EQ(second->Value(), 42);
  second.Release();
  EXPECT_EQ(ComLiveObjectCount(), objects);
  EXPECT_EQ(ModuleLockCount(), locks);
}

TEST(ComObject, AnswersOneIdentityAndRefusesOtherInterfaces) {
  ComPtr<IThing> thing;
  ASSERT_EQ(Hr(Thing::Create(nullptr, IThing::iid, thing.put_void())), Hr(S_OK));
  ComPtr<IUnknown> a = thing.As<IUnknown>();
  ComPtr<IUnknown> b = thing.As<IThing>().As<IUnknown>();
  EXPECT_EQ(a.get(), b.get());
  // Starts non-null so that the check below proves a refused query writes null.
  void* none = reinterpret_cast<void*>(1);
  EXPECT_EQ(Hr(thing->QueryInterface(IID_IDispatch, &none)), Hr(E_NOINTERFACE));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(Hr(thing->QueryInterface(IID_IUnknown, nullptr)), Hr(E_POINTER));
}

TEST(ComObject, CreationOfAnUnansweredInterfaceLeavesNothingAlive) {
  const long objects = ComLiveObjectCount();
  void* object = nullptr;
  EXPECT_EQ(Hr(Thing::Create(nullptr, IID_IDispatch, &object)), Hr(E_NOINTERFACE));
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(ComLiveObjectCount(), objects);
}

TEST(ComObject, AggregatedObjectDelegatesToItsOuter) {
  const long objects = ComLiveObjectCount();
  ComPtr<IUnknown> holder;
  ASSERT_EQ(Hr(CreateComObject<Holder>(IID_IUnknown, holder.put_void())), Hr(S_OK));
  // Holder and its inner Thing count as one live object each.
  EXPECT_EQ(ComLiveObjectCount(), objects + 2);
  ComPtr<IThing> thing = holder.As<IThing>();
  ASSERT_TRUE(thing);
  EXPECT_EQ(thing->Value(), 42);
  // The inner object's interfaces count on the outer object and answer its identity.
  EXPECT_EQ(RefCount(holder.get()), 2u);
  EXPECT_EQ(thing.As<IUnknown>().get(), holder.get());
  // Both references count on the Holder, so it goes from 2 to 1 here and is destroyed by the next
  // release, together with the inner object.
  thing.Release();
  holder.Release();
  EXPECT_EQ(ComLiveObjectCount(), objects);
}

// The class table and the failure switches outlive a test, so TearDown undoes whatever any test
// here may have set, including kOtherClass, which SetUp does not register.
class ClassTableTest : public testing::Test {
 protected:
  void SetUp() override { RegisterComClass(kThingClass, u"Tabvine.TestThing.1", Thing::Create); }
  void TearDown() override {
    UnregisterComClass(kThingClass);
    UnregisterComClass(kOtherClass);
    ClearCreationFailures();
  }
};

TEST_F(ClassTableTest, CreatesByClsidAndByProgId) {
  ComPtr<IThing> thing;
  ASSERT_EQ(Hr(CoCreateInstance(kThingClass, nullptr, IThing::iid, thing.put_void())), Hr(S_OK));
  EXPECT_EQ(thing->Value(), 42);
  CLSID clsid;
  // The case differs from the registered text on purpose: the lookup ignores it.
  ASSERT_EQ(Hr(CLSIDFromProgID(u"tabvine.testthing.1", &clsid)), Hr(S_OK));
  EXPECT_EQ(clsid, kThingClass);
}

TEST_F(ClassTableTest, RefusesUnknownClasses) {
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(Hr(CoGetClassObject(kOtherClass, IID_IClassFactory, &object)), Hr(REGDB_E_CLASSNOTREG));
  EXPECT_EQ(object, nullptr);
  EXPECT_EQ(Hr(CoCreateInstance(kOtherClass, nullptr, IThing::iid, &object)), Hr(REGDB_E_CLASSNOTREG));
  CLSID clsid;
  EXPECT_EQ(Hr(CLSIDFromProgID(u"Tabvine.Nothing", &clsid)), Hr(CO_E_CLASSSTRING));
}

TEST_F(ClassTableTest, FactoryRefusesAggregationForAnyInterfaceButIUnknown) {
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(Hr(CoGetClassObject(kThingClass, IID_IClassFactory, factory.put_void())), Hr(S_OK));
  ComPtr<IUnknown> outer(new RecordingDispatch);
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(Hr(factory->CreateInstance(outer.get(), IThing::iid, &object)), Hr(CLASS_E_NOAGGREGATION));
  EXPECT_EQ(object, nullptr);
  // Declared after outer, so it is released first, while its outer object still exists.
  ComPtr<IUnknown> inner;
  EXPECT_EQ(Hr(factory->CreateInstance(outer.get(), IID_IUnknown, inner.put_void())), Hr(S_OK));
}

TEST_F(ClassTableTest, LockServerHoldsTheModuleAndTheFactoryDoesNot) {
  const long locks = ModuleLockCount();
  ComPtr<IClassFactory> factory;
  ASSERT_EQ(Hr(CoGetClassObject(kThingClass, IID_IClassFactory, factory.put_void())), Hr(S_OK));
  EXPECT_EQ(ModuleLockCount(), locks);
  factory->LockServer(TRUE);
  factory->LockServer(TRUE);
  EXPECT_EQ(ModuleLockCount(), locks + 2);
  factory->LockServer(FALSE);
  factory->LockServer(FALSE);
  EXPECT_EQ(ModuleLockCount(), locks);
}

TEST_F(ClassTableTest, CreationFailureSwitchByProgId) {
  ComPtr<IClassFactory> factory;
  // The factory is fetched before the switch is set, which shows that a failure also reaches
  // factories already handed out, and that clearing it revives the same factory.
  ASSERT_EQ(Hr(CoGetClassObject(kThingClass, IID_IClassFactory, factory.put_void())), Hr(S_OK));
  SetCreationFailure(u"Tabvine.TestThing.1", E_OUTOFMEMORY);
  void* object = nullptr;
  EXPECT_EQ(Hr(CoCreateInstance(kThingClass, nullptr, IThing::iid, &object)), Hr(E_OUTOFMEMORY));
  EXPECT_EQ(Hr(factory->CreateInstance(nullptr, IThing::iid, &object)), Hr(E_OUTOFMEMORY));
  EXPECT_EQ(object, nullptr);
  ClearCreationFailures();
  ComPtr<IThing> thing;
  EXPECT_EQ(Hr(factory->CreateInstance(nullptr, IThing::iid, thing.put_void())), Hr(S_OK));
}

TEST_F(ClassTableTest, LaterEntryReplacesTheEarlierOne) {
  // Reusing the ProgID under another CLSID drops the whole earlier entry, so kThingClass is no
  // longer found by its CLSID either.
  RegisterComClass(kOtherClass, u"Tabvine.TestThing.1", Thing::Create);
  CLSID clsid;
  ASSERT_EQ(Hr(CLSIDFromProgID(u"Tabvine.TestThing.1", &clsid)), Hr(S_OK));
  EXPECT_EQ(clsid, kOtherClass);
  void* object = nullptr;
  EXPECT_EQ(Hr(CoCreateInstance(kThingClass, nullptr, IThing::iid, &object)), Hr(REGDB_E_CLASSNOTREG));
}

TEST(ClassFactory, MadeForAFunctionCreatesThroughIt) {
  ComPtr<IClassFactory> factory;
  // Needs no class table entry, hence no fixture.
  ASSERT_EQ(Hr(CreateClassFactory(Thing::Create, IID_IClassFactory, factory.put_void())), Hr(S_OK));
  ComPtr<IThing> thing;
  ASSERT_EQ(Hr(factory->CreateInstance(nullptr, IThing::iid, thing.put_void())), Hr(S_OK));
  EXPECT_EQ(thing->Value(), 42);
  void* object = nullptr;
  EXPECT_EQ(Hr(CreateClassFactory(nullptr, IID_IClassFactory, &object)), Hr(E_INVALIDARG));
}

}  // namespace
