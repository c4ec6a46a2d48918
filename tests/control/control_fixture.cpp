/*
 * Builds and tears down live controls for the tests, and turns persisted values into property bags
 * and back. An ActivatedControl is created through the class factory, then loaded or initialised,
 * then activated in a new host window, and only after that asked for its hosted grid. The two
 * property bag functions share one name table, so writing and reading agree on names, types and
 * order.
 */
#include "control_fixture.h"

#include <ostream>

#include "control/module.h"
#include "support/com_testing.h"
#include "platform/com/class_table.h"
#include "platform/win/dialog.h"
#include "resources/dialog_103.h"

ComPtr<ITabvine> CreateControl(HRESULT* hr) {
  ModuleStart();
  ComPtr<IClassFactory> factory;
  HRESULT result = CoGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void());
  ComPtr<ITabvine> control;
  // Skipped when the factory could not be obtained, so the result keeps the code of the first step
  // that failed.
  if (SUCCEEDED(result)) result = factory->CreateInstance(nullptr, ITabvine::iid, control.put_void());
  if (hr) *hr = result;
  return control;
}

namespace {

struct NamedValue {
  const char16_t* name;
  VARTYPE type;
};
// Both bag functions index this table by position: entries 0 to 3 pair with the ULONG array,
// entries 4 and 5 with the flag array at i - 4. PrintPreviewMode at index 5 is therefore flags[1],
// and reordering the table would mix up the values.
constexpr NamedValue kNames[] = {{u"_cx", VT_UI4},        {u"_cy", VT_UI4},     {u"NumRows", VT_UI4},
                                 {u"NumColumns", VT_UI4}, {u"Enabled", VT_BOOL}, {u"PrintPreviewMode", VT_BOOL}};

}  // namespace

ComPtr<IPropertyBag> MakePropertyBag(const PersistedValues& values) {
  ComPtr<IPropertyBag> bag;
  EXPECT_EQ(CreateMemoryPropertyBag(bag.put()), S_OK);
  const ULONG counts[] = {values.cx, values.cy, values.numRows, values.numColumns};
  const VARIANT_BOOL flags[] = {values.enabled, values.printPreviewMode};
  for (int i = 0; i < 6; ++i) {
    variant_t value;
    value.vt = kNames[i].type;
    if (i < 4)
      value.ulVal = counts[i];
    else
      value.boolVal = flags[i - 4];
    EXPECT_EQ(bag->Write(kNames[i].name, &value), S_OK);
  }
  return bag;
}

PersistedValues ReadPropertyBag(IPropertyBag* bag) {
  ULONG counts[4] = {};
  VARIANT_BOOL flags[2] = {};
  for (int i = 0; i < 6; ++i) {
    variant_t value;
    // A failed read also skips the type check and leaves the slot at its initial zero.
    if (FAILED(bag->Read(kNames[i].name, &value, nullptr))) continue;
    EXPECT_EQ(value.vt, kNames[i].type) << Narrow(kNames[i].name);
    if (i < 4)
      counts[i] = value.ulVal;
    else
      flags[i - 4] = value.boolVal;
  }
  return {counts[0], counts[1], counts[2], counts[3], flags[0], flags[1]};
}

std::ostream& operator<<(std::ostream& out, const PersistedValues& v) {
  return out << "{_cx " << v.cx << ", _cy " << v.cy << ", NumRows " << v.numRows << ", NumColumns " << v.numColumns
             << ", Enabled " << v.enabled << ", PrintPreviewMode " << v.printPreviewMode << "}";
}

ActivatedControl::ActivatedControl(const Options& options) {
  control_ = CreateControl();
  // The failure is recorded without an exception, so the object goes on existing with null members
  // and a null host window, which the destructor must accept.
  if (!control_) {
    ADD_FAILURE() << "the control could not be created";
    return;
  }
  if (options.load)
    EXPECT_EQ(control_.As<IPersistPropertyBag>()->Load(options.load, nullptr), S_OK);
  else
    EXPECT_EQ(control_.As<IPersistStreamInit>()->InitNew(), S_OK);
  const RECT rect{0, 0, options.width, options.height};
  host_ = CreateStandInWindow(nullptr, rect, nullptr);
  EXPECT_EQ(control_.As<IOleObject>()->InPlaceActivate(host_, rect), S_OK);
  // The lookup has to follow activation, because the dialog and its items exist only from then on.
  ComPtr<IUnknown> grid;
  GetHostedControl(GridWindow(), grid.put());
  grid_ = GridControl::FromUnknown(grid.get());
}

ActivatedControl::~ActivatedControl() {
  // Deactivation needs the control and its host window alive, so it precedes the releases and
  // DestroyWindow.
  if (control_) Deactivate();
  grid_.Release();
  control_.Release();
  DestroyWindow(host_);
}

HRESULT ActivatedControl::Deactivate() { return control_.As<IOleInPlaceObject>()->InPlaceDeactivate(); }

HWND ActivatedControl::Window() const {
  HWND window = nullptr;
  control_.As<IOleWindow>()->GetWindow(&window);
  return window;
}

HWND ActivatedControl::GridWindow() const { return GetDlgItem(Window(), IDC_GRID); }

HWND ActivatedControl::PrinterWindow() const { return GetDlgItem(Window(), IDC_PRINTER); }

OmittedDialogItems::OmittedDialogItems(const std::vector<int>& ids) {
  for (int id : ids) SetDialogItemOmitted(id, true);
}

OmittedDialogItems::~OmittedDialogItems() { ResetDialogItemOmissions(); }

RECT WindowRect(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

bool operator==(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::ostream& operator<<(std::ostream& out, const RECT& rect) {
  return out << "(" << rect.left << ", " << rect.top << ")-(" << rect.right << ", " << rect.bottom << ")";
}
