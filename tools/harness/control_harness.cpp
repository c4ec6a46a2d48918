#include "harness/control_harness.h"

#include "control/module.h"
#include "platform/com/class_table.h"
#include "platform/ole/ole_activation.h"

ComPtr<ITabvine> CreateControl(HRESULT* hr) {
  ModuleStart();
  ComPtr<IClassFactory> factory;
  HRESULT result = CoGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void());
  ComPtr<ITabvine> control;
  if (SUCCEEDED(result)) result = factory->CreateInstance(nullptr, ITabvine::iid, control.put_void());
  if (hr) *hr = result;
  return control;
}

ComPtr<ITabvine> CreateControlByProgId(std::u16string_view progId, HRESULT* hr) {
  CLSID clsid{};
  HRESULT result = CLSIDFromProgID(progId, &clsid);
  ComPtr<ITabvine> control;
  if (SUCCEEDED(result)) result = CoCreateInstance(clsid, nullptr, ITabvine::iid, control.put_void());
  if (hr) *hr = result;
  return control;
}

ControlHarness::ControlHarness(const Options& options) {
  HRESULT created = S_OK;
  control_ = options.progId.empty() ? CreateControl(&created) : CreateControlByProgId(options.progId, &created);
  if (!Step("create", created) || !Step("initialise", Initialise(options.load))) return;
  const RECT rect{0, 0, options.width, options.height};
  host_ = CreateStandInWindow(nullptr, rect, nullptr);
  activated_ = Step("activate", control_.As<IOleObject>()->InPlaceActivate(host_, rect));
  if (activated_ && options.eventSink) Step("connect events", ConnectEvents(options.eventSink));
}

ControlHarness::~ControlHarness() {
  if (eventsPoint_) eventsPoint_->Unadvise(eventsCookie_);
  eventsPoint_.Release();
  if (activated_) Deactivate();
  control_.Release();
  if (host_) DestroyWindow(host_);
}

bool ControlHarness::Step(std::string_view name, HRESULT hr) {
  if (SUCCEEDED(hr)) return true;
  result_ = hr;
  failedStep_ = name;
  return false;
}

HRESULT ControlHarness::Initialise(IPropertyBag* load) const {
  if (load) return control_.As<IPersistPropertyBag>()->Load(load, nullptr);
  return control_.As<IPersistStreamInit>()->InitNew();
}

HRESULT ControlHarness::ConnectEvents(IUnknown* sink) {
  ComPtr<IConnectionPoint> point;
  if (HRESULT hr = control_.As<IConnectionPointContainer>()->FindConnectionPoint(DIID_ITabvineEvents, point.put());
      FAILED(hr))
    return hr;
  if (HRESULT hr = point->Advise(sink, &eventsCookie_); FAILED(hr)) return hr;
  eventsPoint_ = std::move(point);
  return S_OK;
}

HWND ControlHarness::Window() const {
  HWND window = nullptr;
  if (control_) control_.As<IOleWindow>()->GetWindow(&window);
  return window;
}

HRESULT ControlHarness::SetContent(std::u16string_view text) const {
  bstr_t content(text);
  BSTR raw = content.raw();
  return control_->SetContent(&raw);
}

HRESULT ControlHarness::Deactivate() const { return control_.As<IOleInPlaceObject>()->InPlaceDeactivate(); }
