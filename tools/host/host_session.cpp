/*
 * Brings the control up step by step and takes it down again. Set-up goes from the class factory
 * through InitNew and in-place activation to the grid interface, and a failed step leaves as an
 * exception through ThrowIfFailed. Load instead hands its HRESULT back, so a content error can be
 * reported while the session stays usable.
 */
#include "host_session.h"

#include "control/module.h"
#include "control/ole_activation.h"
#include "event_printer.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/com/persist.h"

namespace {

constexpr LONG kWidth = 800;
constexpr LONG kHeight = 600;

ComPtr<ITabvine> CreateControl() {
  ModuleStart();
  ComPtr<IClassFactory> factory;
  ThrowIfFailed(CoGetClassObject(CLSID_Tabvine, IID_IClassFactory, factory.put_void()));
  ComPtr<ITabvine> control;
  ThrowIfFailed(factory->CreateInstance(nullptr, ITabvine::iid, control.put_void()));
  return control;
}

}  // namespace

HostSession::HostSession(bool printEvents) : control_(CreateControl()) {
  ThrowIfFailed(control_.As<IPersistStreamInit>()->InitNew());
  const RECT rect{0, 0, kWidth, kHeight};
  frame_ = CreateStandInWindow(nullptr, rect, nullptr);
  ThrowIfFailed(control_.As<IOleObject>()->InPlaceActivate(frame_, rect));
  ComPtr<IDispatch> grid;
  ThrowIfFailed(control_->get_TheGrid(grid.put()));
  ThrowIfFailed(grid.As(&grid_));
  if (printEvents) ConnectEvents();
}

HostSession::~HostSession() {
  // A null eventsPoint_ means that no events were connected, and the cookie then has no meaning.
  if (eventsPoint_) eventsPoint_->Unadvise(eventsCookie_);
  eventsPoint_.Release();
  grid_.Release();
  control_.As<IOleInPlaceObject>()->InPlaceDeactivate();
  control_.Release();
  // The frame goes last because the control was activated inside it.
  DestroyWindow(frame_);
}

void HostSession::ConnectEvents() {
  ComPtr<IConnectionPoint> point;
  ThrowIfFailed(control_.As<IConnectionPointContainer>()->FindConnectionPoint(DIID_ITabvineEvents, point.put()));
  ComPtr<IDispatch> printer;
  ThrowIfFailed(CreateComObject<EventPrinter>(IID_IDispatch, printer.put_void()));
  ThrowIfFailed(point->Advise(printer.get(), &eventsCookie_));
  // Stored after Advise has succeeded, so a non-null eventsPoint_ implies a valid eventsCookie_.
  eventsPoint_ = std::move(point);
}

HRESULT HostSession::Load(std::u16string_view fileName) {
  BSTR text = SysAllocString(fileName);
  const HRESULT hr = control_->SetContent(&text);
  SysFreeString(text);
  return hr;
}
