/*
 * Builds the test host's control in a fixed order: creation, initialisation, activation in a host
 * window, then a lookup of the grid inside the dialog. The destructor undoes this in reverse, and
 * the window getters ask the live control each time.
 */
#include "support/activated_control.h"

#include <gtest/gtest.h>

#include "control/module.h"
#include "platform/com/class_table.h"
#include "resources/dialog_103.h"
#include "support/set_content_text.h"

// The first failing step decides the code: without a class object, CreateInstance is skipped and
// its error stays in result.
ComPtr<ITabvine> CreateControl(HRESULT* hr) {
  ModuleStart();
  ComPtr<IClassFactory> factory;
  HRESULT result = CoGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void());
  ComPtr<ITabvine> control;
  if (SUCCEEDED(result)) result = factory->CreateInstance(nullptr, ITabvine::iid, control.put_void());
  if (hr) *hr = result;
  return control;
}

ActivatedControl::ActivatedControl(const Options& options) {
  control_ = CreateControl();
  if (!control_) {
    ADD_FAILURE() << "the control could not be created";
    return;
  }
  // Persisted state goes in before activation, through exactly one of the two interfaces.
  if (options.load)
    EXPECT_EQ(control_.As<IPersistPropertyBag>()->Load(options.load, nullptr), S_OK);
  else
    EXPECT_EQ(control_.As<IPersistStreamInit>()->InitNew(), S_OK);
  const RECT rect{0, 0, options.width, options.height};
  host_ = CreateStandInWindow(nullptr, rect, nullptr);
  EXPECT_EQ(control_.As<IOleObject>()->InPlaceActivate(host_, rect), S_OK);
  ComPtr<IUnknown> grid;
  GetHostedControl(GridWindow(), grid.put());
  grid_ = GridControl::FromUnknown(grid.get());
}

// The guard covers a failed creation, where control_ is null.
ActivatedControl::~ActivatedControl() {
  if (control_) Deactivate();
  grid_.Release();
  control_.Release();
  DestroyWindow(host_);
}

// The HRESULT is returned unchecked, so tests can load content that is refused.
HRESULT ActivatedControl::Load(std::u16string_view content) const {
  return SetContentText([this](BSTR* sXML) { return control_->SetContent(sXML); }, content);
}

HRESULT ActivatedControl::Deactivate() { return control_.As<IOleInPlaceObject>()->InPlaceDeactivate(); }

HWND ActivatedControl::Window() const {
  HWND window = nullptr;
  control_.As<IOleWindow>()->GetWindow(&window);
  return window;
}

HWND ActivatedControl::GridWindow() const { return GetDlgItem(Window(), IDC_GRID); }

HWND ActivatedControl::PrinterWindow() const { return GetDlgItem(Window(), IDC_PRINTER); }
