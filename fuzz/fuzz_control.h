// FuzzControl: the control as a host holds it, created through its class factory, initialised
// new and activated in a host window once for the whole fuzzing run. Debugger output and
// message boxes go nowhere, so a run prints only what the fuzzer itself reports.
#pragma once
#include <cstdlib>

#include "control/itabvine.h"
#include "control/module.h"
#include "control/ole_activation.h"
#include "control/tabvine_ctl.h"
#include "platform/com/class_table.h"
#include "platform/com/com_ptr.h"
#include "platform/com/persist.h"
#include "platform/win/output_sinks.h"
#include "platform/win/window.h"

class FuzzControl {
 public:
  FuzzControl() {
    SetDebugOutputSink([](std::u16string_view) {});
    SetMessageBoxSink([](HWND, std::u16string_view, std::u16string_view, UINT) { return IDOK; });
    ModuleStart();
    ComPtr<IClassFactory> factory;
    const RECT rect{0, 0, 800, 600};
    host_ = CreateStandInWindow(nullptr, rect, nullptr);
    if (FAILED(CoGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void())) ||
        FAILED(factory->CreateInstance(nullptr, ITabvine::iid, control_.put_void())) ||
        FAILED(control_.As<IPersistStreamInit>()->InitNew()) ||
        FAILED(control_.As<IOleObject>()->InPlaceActivate(host_, rect))) {
      std::abort();  // nothing can be fuzzed without an activated control
    }
  }
  FuzzControl(const FuzzControl&) = delete;
  FuzzControl& operator=(const FuzzControl&) = delete;

  ITabvine* operator->() const { return control_.get(); }
  CTabvineCtl& Object() const { return *static_cast<CTabvineCtl*>(control_.get()); }

  HRESULT SetContent(std::u16string_view text) const {
    bstr_t content(text);
    BSTR raw = content.raw();
    return control_->SetContent(&raw);
  }

 private:
  ComPtr<ITabvine> control_;
  HWND host_ = nullptr;
};
