#include "host_session.h"

#include "event_printer.h"
#include "platform/com/com_error.h"

namespace {

ComPtr<IDispatch> NewEventPrinter() {
  ComPtr<IDispatch> printer;
  ThrowIfFailed(CreateComObject<EventPrinter>(IID_IDispatch, printer.put_void()));
  return printer;
}

}  // namespace

HostSession::HostSession(bool printEvents, std::u16string_view progId)
    : printer_(printEvents ? NewEventPrinter() : ComPtr<IDispatch>()),
      harness_(ControlHarness::Options{.eventSink = printer_.get(), .progId = progId}) {
  ThrowIfFailed(harness_.Result());
  ComPtr<IDispatch> grid;
  ThrowIfFailed(harness_.Control()->get_TheGrid(grid.put()));
  ThrowIfFailed(grid.As(&grid_));
}
