// The control object: creation through the class factory (plain, aggregated, failing), the
// interfaces it answers, its extent, object safety, and the members that reach the hosted
// controls (the counts, TheGrid and ThePrinter).
#include <gtest/gtest.h>

#include <climits>
#include <ostream>

#include "control/module.h"
#include "platform/com/class_table.h"
#include "platform/com/connection_point.h"
#include "platform/win/dialog.h"
#include "resources/dialog_103.h"
#include "support/activated_control.h"
#include "support/capture.h"
#include "support/com_testing.h"
#include "support/omitted_dialog_items.h"

namespace {

constexpr IID kISupportErrorInfo = MakeGuid("DF0B3D60-548F-101B-8E65-08002B2BD119");

// Reads the reference count without changing it: Release returns the count left after undoing the
// AddRef.
ULONG References(IUnknown* object) {
  object->AddRef();
  return object->Release();
}

TEST(ControlObject, AnswersItsInterfacesAsOneObject) {
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  ComPtr<IUnknown> identity;
  ASSERT_EQ(control->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
  const IID answered[] = {ITabvine::iid,
                          IID_IDispatch,
                          IOleInPlaceObject::iid,
                          IOleWindow::iid,
                          IOleObject::iid,
                          IPersistStreamInit::iid,
                          IPersist::iid,
                          IPersistStorage::iid,
                          IPersistPropertyBag::iid,
                          IConnectionPointContainer::iid,
                          IObjectSafety::iid};
  for (const IID& iid : answered) {
    ComPtr<IUnknown> part;
    ASSERT_EQ(control->QueryInterface(iid, part.put_void()), S_OK) << GuidToString(iid);
    ComPtr<IUnknown> back;
    ASSERT_EQ(part->QueryInterface(IID_IUnknown, back.put_void()), S_OK);
    EXPECT_EQ(back.get(), identity.get()) << GuidToString(iid);
  }
  ComPtr<IUnknown> none;
  EXPECT_EQ(Hr{control->QueryInterface(kISupportErrorInfo, none.put_void())}, Hr{E_NOINTERFACE});
  EXPECT_EQ(none.get(), nullptr);
}

TEST(ControlObject, ReportsTheDialogSizeAsItsExtentAndItsClass) {
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  SIZE extent;
  ASSERT_EQ(control.As<IOleObject>()->GetExtent(&extent), S_OK);
  const SIZE expected = DialogExtentHimetric(TabvineDialogTemplate());
  EXPECT_EQ(extent.cx, expected.cx);
  EXPECT_EQ(extent.cy, expected.cy);
  // The literals pin the extent independently of DialogExtentHimetric, so a mistake shared by the
  // helper and the control would still show. They are also the defaults of PersistedValues, which
  // the persistence tests rely on.
  EXPECT_EQ(extent.cx, 15875);
  EXPECT_EQ(extent.cy, 12912);
  CLSID clsid;
  ASSERT_EQ(control.As<IPersistStreamInit>()->GetClassID(&clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Tabvine);
}

TEST(ControlObject, IsCreatedByItsProgId) {
  // This test does not go through CreateControl, which would otherwise run the module start, so it
  // has to do so itself before the ProgID can be looked up.
  ModuleStart();
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"Tabvine.TabvineQx.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Tabvine);
  ComPtr<ITabvine> control;
  EXPECT_EQ(CoCreateInstance(clsid, nullptr, ITabvine::iid, control.put_void()), S_OK);
  EXPECT_TRUE(control);
}

// Both spellings, with and without the version suffix, must lead to one class identifier.
TEST(ControlObject, VersionIndependentProgIdNamesTheSameClass) {
  ModuleStart();
  CLSID clsid;
  ASSERT_EQ(CLSIDFromProgID(u"Tabvine.TabvineQx", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Tabvine);
  ASSERT_EQ(CLSIDFromProgID(u"Tabvine.TabvineQx.1", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_Tabvine);
}

// The control is created but not activated, so these are the values from construction. Activation
// later changes the row and column counts from 0 to 1.
TEST(ControlObject, StartsBusyWithItsDefaults) {
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  CTabvineCtl& object = ControlObject(control.get());
  EXPECT_EQ(object.GetNumRows(), 0);
  EXPECT_EQ(object.GetNumColumns(), 0);
  EXPECT_EQ(object.GetNumRowHeaders(), 1);
  EXPECT_EQ(object.GetNumColHeaders(), 1);
  EXPECT_EQ(object.GetDefaultAlignment(), 9);
}

TEST(ControlObject, FailsToBeCreatedWithoutItsContentDocument) {
  // Runs before the baseline count is taken, so that objects created by the module start itself
  // could not distort the comparison.
  ModuleStart();
  SetCreationFailure(u"MSXML2.DOMDocument", E_OUTOFMEMORY);
  const long objectsBefore = ComLiveObjectCount();
  HRESULT hr = S_OK;
  ComPtr<ITabvine> control = CreateControl(&hr);
  // The injected failure is shared state, so it is cleared right after the attempt and before any
  // check, leaving later creations unaffected.
  ClearCreationFailures();
  EXPECT_EQ(Hr{hr}, Hr{E_OUTOFMEMORY});
  EXPECT_FALSE(control);
  // An unchanged count shows that the half-built control was freed when its creation failed.
  EXPECT_EQ(ComLiveObjectCount(), objectsBefore);
}

// An outer object that aggregates the control and hands out its ITabvine as its own.
class Outer final : public ComObjectBase, public IDispatch {
 public:
  Outer() = default;
  TABVINE_IUNKNOWN_IMPL
  HRESULT Aggregate() {
    ComPtr<IClassFactory> factory;
    HRESULT hr = CoGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void());
    // An aggregating creation must ask for IUnknown. The pointer received is the inner object's
    // own unknown, which controls its lifetime and does not delegate to the outer object; every
    // other interface is obtained through it.
    if (SUCCEEDED(hr)) hr = factory->CreateInstance(static_cast<IDispatch*>(this), IID_IUnknown, inner_.put_void());
    return hr;
  }
  // Lets a test release the inner object at a chosen moment, while the outer object is still
  // alive.
  void Drop() { inner_.Release(); }
  HRESULT GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override { return E_NOTIMPL; }

 private:
  // IDispatch is answered first by the outer object itself, because the control supports it too
  // and would otherwise supply its own. Everything else is passed to the inner object, and any
  // failure there, or a missing inner object, becomes E_NOINTERFACE.
  HRESULT QueryOwnInterface(REFIID riid, void** object) override {
    if (riid == IID_IDispatch) {
      *object = static_cast<IDispatch*>(this);
      return S_OK;
    }
    // The inner object's answer carries its own reference; the base adds one more.
    if (!inner_ || FAILED(inner_->QueryInterface(riid, object))) return E_NOINTERFACE;
    static_cast<IUnknown*>(*object)->Release();
    return S_OK;
  }
  ComPtr<IUnknown> inner_;
};

TEST(ControlObject, CanBeAggregated) {
  ModuleStart();
  ComPtr<Outer> outer(new Outer);
  ASSERT_EQ(outer->Aggregate(), S_OK);
  ComPtr<ITabvine> control;
  ASSERT_EQ(outer->QueryInterface(ITabvine::iid, control.put_void()), S_OK);
  // The control's interfaces speak for the outer object.
  ComPtr<IUnknown> identity;
  ASSERT_EQ(control->QueryInterface(IID_IUnknown, identity.put_void()), S_OK);
  // The control's interface must report the outer object's identity, not the inner unknown held in
  // Outer.
  EXPECT_EQ(identity.get(), outer->NonDelegatingUnknown());
  ComPtr<IDispatch> outerDispatch;
  ASSERT_EQ(control->QueryInterface(IID_IDispatch, outerDispatch.put_void()), S_OK);
  // Asking the control for IDispatch has to reach the outer object's implementation, which shows
  // that queries are delegated and not answered by the control.
  EXPECT_EQ(outerDispatch.get(), static_cast<IDispatch*>(outer.get()));
  // An AddRef through the control's interface must raise the outer object's count by exactly one,
  // since both share a single lifetime.
  const ULONG before = References(outer.get());
  control->AddRef();
  EXPECT_EQ(References(outer.get()), before + 1);
  control->Release();
  // These pointers are given back before Drop, because the control's interface points into the
  // inner object and would dangle once that object is gone.
  control.Release();
  identity.Release();
  outerDispatch.Release();
  outer->Drop();
}

TEST(ControlObject, RefusesAggregationForAnyInterfaceButIUnknown) {
  ModuleStart();
  ComPtr<Outer> outer(new Outer);
  // Starts as a non-null value, its own address, so that the later check can tell a pointer set to
  // null from one left untouched.
  void* object = &object;
  // Calls the class's creation function directly with an outer object and ITabvine. An aggregated
  // object may hand out only its own IUnknown at creation, so the request is refused.
  EXPECT_EQ(Hr{CTabvineCtl::CreateInstance(static_cast<IDispatch*>(outer.get()), ITabvine::iid, &object)},
            Hr{CLASS_E_NOAGGREGATION});
  EXPECT_EQ(object, nullptr);
}

TEST(ControlObject, SafeForPersistedDataOnlyThroughPersistence) {
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  ComPtr<IObjectSafety> safety = control.As<IObjectSafety>();
  DWORD supported = 99, enabled = 99;
  for (const IID& iid : {IPersistPropertyBag::iid, IPersistStreamInit::iid, IPersistStorage::iid}) {
    ASSERT_EQ(safety->GetInterfaceSafetyOptions(iid, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, INTERFACESAFE_FOR_UNTRUSTED_DATA);
    EXPECT_EQ(enabled, 0U);
  }
  EXPECT_EQ(safety->SetInterfaceSafetyOptions(IPersistPropertyBag::iid, INTERFACESAFE_FOR_UNTRUSTED_DATA,
                                              INTERFACESAFE_FOR_UNTRUSTED_DATA),
            S_OK);
  ASSERT_EQ(safety->GetInterfaceSafetyOptions(IPersistPropertyBag::iid, &supported, &enabled), S_OK);
  EXPECT_EQ(enabled, INTERFACESAFE_FOR_UNTRUSTED_DATA);

  // Never safe for scripting by an untrusted caller.
  for (const IID& iid : {ITabvine::iid, IID_IDispatch}) {
    ASSERT_EQ(safety->GetInterfaceSafetyOptions(iid, &supported, &enabled), S_OK);
    EXPECT_EQ(supported, 0U);
    EXPECT_EQ(enabled, 0U);
    EXPECT_EQ(Hr{safety->SetInterfaceSafetyOptions(iid, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                                   INTERFACESAFE_FOR_UNTRUSTED_CALLER)},
              Hr{E_FAIL});
  }
  EXPECT_EQ(Hr{safety->SetInterfaceSafetyOptions(IPersistPropertyBag::iid, INTERFACESAFE_FOR_UNTRUSTED_CALLER,
                                                 INTERFACESAFE_FOR_UNTRUSTED_CALLER)},
            Hr{E_FAIL});
  EXPECT_EQ(Hr{safety->GetInterfaceSafetyOptions(kISupportErrorInfo, &supported, &enabled)}, Hr{E_NOINTERFACE});
  EXPECT_EQ(Hr{safety->GetInterfaceSafetyOptions(IPersistPropertyBag::iid, nullptr, &enabled)}, Hr{E_POINTER});
}

TEST(ControlObject, IsTheSourceOfItsEventsOnly) {
  ComPtr<ITabvine> control = CreateControl();
  ASSERT_TRUE(control);
  ComPtr<IConnectionPointContainer> container = control.As<IConnectionPointContainer>();
  ComPtr<IConnectionPoint> point;
  ASSERT_EQ(container->FindConnectionPoint(DIID_ITabvineEvents, point.put()), S_OK);
  IID iid;
  ASSERT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, DIID_ITabvineEvents);
  // A host's sink is let go with the control.
  ComPtr<RecordingDispatch> sink(new RecordingDispatch(DIID_ITabvineEvents));
  DWORD cookie = 0;
  EXPECT_EQ(point->Advise(static_cast<IDispatch*>(sink.get()), &cookie), S_OK);
  ComPtr<IConnectionPoint> other;
  // The grid's event interface is not offered to hosts as a connection point, and the refusal must
  // leave the out pointer null.
  EXPECT_EQ(Hr{container->FindConnectionPoint(DIID_GridEvents, other.put())}, Hr{CONNECT_E_NOCONNECTION});
  EXPECT_EQ(other.get(), nullptr);
}

// --- the counts and the hosted controls ---

struct CountCase {
  // The value handed to both put methods, followed by the count expected from every way of reading
  // it back.
  LONG put;
  LONG expected;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << "put " << c.put; }

class ControlCounts : public testing::TestWithParam<CountCase> {};

// Each case is checked in three places that must agree: the grid, the control's own members and
// the get methods. For a put of -5 all of them must show 1, so the control has to store the grid's
// adjusted count and not the number it was given.
TEST_P(ControlCounts, GridKeepsAtLeastOneRowAndColumn) {
  ActivatedControl control;
  ASSERT_EQ(control->put_NumRows(GetParam().put), S_OK);
  ASSERT_EQ(control->put_NumColumns(GetParam().put), S_OK);
  EXPECT_EQ(control.Grid()->GetGridRowCount(), GetParam().expected);
  EXPECT_EQ(control.Grid()->GetGridColumnCount(), GetParam().expected);
  EXPECT_EQ(control.Object().GetNumRows(), GetParam().expected);
  EXPECT_EQ(control.Object().GetNumColumns(), GetParam().expected);
  LONG rows = 0, columns = 0;
  EXPECT_EQ(control->get_NumRows(&rows), S_OK);
  EXPECT_EQ(control->get_NumColumns(&columns), S_OK);
  EXPECT_EQ(rows, GetParam().expected);
  EXPECT_EQ(columns, GetParam().expected);
}

// Zero, a negative number and the smallest int all end up as 1, while 1 and 7 pass through
// unchanged.
INSTANTIATE_TEST_SUITE_P(Puts, ControlCounts,
                         testing::Values(CountCase{0, 1}, CountCase{-5, 1}, CountCase{INT_MIN, 1}, CountCase{1, 1},
                                         CountCase{7, 7}));

TEST(ControlCountsRead, AnswerTheGridNotTheMember) {
  ActivatedControl control;
  // Changes the grid without going through the control, so its member keeps the 1 from activation
  // while the get methods report 5 and 4.
  control.Grid()->PutGridRowCount(5);
  control.Grid()->PutGridColumnCount(4);
  LONG rows = 0, columns = 0;
  EXPECT_EQ(control->get_NumRows(&rows), S_OK);
  EXPECT_EQ(control->get_NumColumns(&columns), S_OK);
  EXPECT_EQ(rows, 5);
  EXPECT_EQ(columns, 4);
  EXPECT_EQ(control.Object().GetNumRows(), 1);
}

TEST(ControlCountsRead, FailedGridPutLeavesTheMember) {
  ActivatedControl control;
  // Makes the grid refuse the put. The member may change only after the grid has accepted the
  // count, so it stays at 1 instead of becoming 9, and the caller receives the grid's own error
  // code.
  control.Grid()->FailCall("PutGridRowCount", DISP_E_OVERFLOW);
  EXPECT_EQ(Hr{control->put_NumRows(9)}, Hr{DISP_E_OVERFLOW});
  EXPECT_EQ(control.Object().GetNumRows(), 1);
}

TEST(ControlCountsRead, NeedAGridAndAnOutPointer) {
  // A control that was never activated has no hosted grid, so the counts can be neither read nor
  // set.
  ComPtr<ITabvine> inactive = CreateControl();
  ASSERT_TRUE(inactive);
  LONG value = 42;
  EXPECT_EQ(Hr{inactive->get_NumRows(&value)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{inactive->get_NumColumns(&value)}, Hr{E_POINTER});
  // The failed reads must leave the caller's variable alone.
  EXPECT_EQ(value, 42);
  EXPECT_EQ(Hr{inactive->put_NumRows(3)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{inactive->put_NumColumns(3)}, Hr{E_POINTER});
  // The refused put must not be remembered for a later activation either.
  EXPECT_EQ(ControlObject(inactive.get()).GetNumRows(), 0);

  // With a grid present, the remaining cause of E_POINTER is the null out pointer.
  ActivatedControl control;
  EXPECT_EQ(Hr{control->get_NumRows(nullptr)}, Hr{E_POINTER});
  EXPECT_EQ(Hr{control->get_NumColumns(nullptr)}, Hr{E_POINTER});
}

TEST(ControlHostedControls, TheGridTwiceHandsOutTwoReferences) {
  ActivatedControl control;
  // Counts are compared with this baseline, because the dialog, the control and the fixture may
  // hold references of their own.
  const ULONG before = References(static_cast<IGridControl*>(control.Grid()));
  ComPtr<IDispatch> first, second;
  ASSERT_EQ(control->get_TheGrid(first.put()), S_OK);
  ASSERT_EQ(control->get_TheGrid(second.put()), S_OK);
  EXPECT_EQ(References(static_cast<IGridControl*>(control.Grid())), before + 2);
  // It is the grid itself, which a host can drive directly.
  ComPtr<IGridControl> grid = first.As<IGridControl>();
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->GetGridRowCount(), 1);
  first.Release();
  // The total is still two above the baseline: two references were handed out, the query for
  // IGridControl added a third, and releasing the first took one away.
  EXPECT_EQ(References(static_cast<IGridControl*>(control.Grid())), before + 2);
  grid.Release();
  second.Release();
  EXPECT_EQ(References(static_cast<IGridControl*>(control.Grid())), before);
}

TEST(ControlHostedControls, ThePrinterIsThePrinterControl) {
  ActivatedControl control;
  ComPtr<IDispatch> printer;
  ASSERT_EQ(control->get_ThePrinter(printer.put()), S_OK);
  EXPECT_TRUE(printer.As<IPrinterControl>());
  ComPtr<IUnknown> hosted;
  GetHostedControl(control.PrinterWindow(), hosted.put());
  ComPtr<IUnknown> identity;
  // COM guarantees equal pointers for one object only when both come from a query for IUnknown, so
  // the dispatch pointer is converted before it is compared.
  printer->QueryInterface(IID_IUnknown, identity.put_void());
  EXPECT_EQ(identity.get(), hosted.get());
}

TEST(ControlHostedControls, MissingControlsAnswerEPointerAndNull) {
  OmittedDialogItems omitted({IDC_GRID, IDC_PRINTER});
  MessageBoxCapture boxes;
  DebugOutputCapture debug;
  ActivatedControl control;
  // A non-null marker that is not a real interface pointer. It must never be called; it only shows
  // that the failing method writes null over it.
  IDispatch* dispatch = reinterpret_cast<IDispatch*>(&control);
  EXPECT_EQ(Hr{control->get_TheGrid(&dispatch)}, Hr{E_POINTER});
  EXPECT_EQ(dispatch, nullptr);
  dispatch = reinterpret_cast<IDispatch*>(&control);
  EXPECT_EQ(Hr{control->get_ThePrinter(&dispatch)}, Hr{E_POINTER});
  EXPECT_EQ(dispatch, nullptr);
  EXPECT_EQ(Hr{control->get_TheGrid(nullptr)}, Hr{E_POINTER});
}

}  // namespace
