/*
 * Sends the control's typed notifications to its event sinks as dispatch calls. Each Fire_ method
 * puts its values, by declared place, into an EventArguments array that stores them in reverse,
 * and then fires the event's identifier through the shared connection point. The array owns its
 * copied texts until the method returns, so they stay valid for the whole firing.
 */
#include "control/tabvine_events.h"

#include <array>
#include <cstddef>

#include "platform/com/com_error.h"
#include "platform/com/variant.h"

namespace {

// The arguments of one event in the order Invoke takes them: the last declared in element 0.
// The connection point gives each sink a copy of its own; these are released at the end.
template <size_t Count>
class EventArguments final {
 public:
  // Makes every element valid to clear, so the destructor also works when an event is abandoned
  // half filled.
  EventArguments() {
    for (VARIANT& arg : args_) VariantInit(&arg);
  }
  ~EventArguments() {
    for (VARIANT& arg : args_) VariantClear(&arg);
  }
  EventArguments(const EventArguments&) = delete;
  EventArguments& operator=(const EventArguments&) = delete;

  // declared is the parameter's place in the event's declaration, from 0.
  void SetInt(size_t declared, INT value) {
    VARIANT& arg = At(declared);
    arg.vt = VT_I4;
    arg.lVal = value;
  }
  void SetText(size_t declared, const bstr_t& text) {
    BSTR copy = SysAllocString(text.view());
    // Raised before the slot is touched; texts already set are released as the stack unwinds, and
    // no event is fired.
    if (!copy) IssueError(E_OUTOFMEMORY);
    // The old content is not cleared, so a place may be set only once.
    VARIANT& arg = At(declared);
    arg.vt = VT_BSTR;
    arg.bstrVal = copy;
  }

  void FireTo(DispatchConnectionPoint& point, DISPID id) { point.Fire(id, args_.data(), Count); }

 private:
  // With four arguments, declared place 0 is element 3 and declared place 3 is element 0.
  VARIANT& At(size_t declared) { return args_[Count - 1 - declared]; }

  std::array<VARIANT, Count> args_;
};

}  // namespace

void CProxyITabvineEvents::Fire_OnInvokeLink(const bstr_t& linkText, const bstr_t& linktarget, INT row, INT col) {
  EventArguments<4> args;
  args.SetText(0, linkText);
  args.SetText(1, linktarget);
  // The row is declared place 2 of four, so it lands in args_[1].
  args.SetInt(2, row);
  args.SetInt(3, col);
  args.FireTo(point_, TabvineEventOnInvokeLink);
}

void CProxyITabvineEvents::Fire_OnMenuItem(INT itemID, INT row, INT col) {
  EventArguments<3> args;
  args.SetInt(0, itemID);
  args.SetInt(1, row);
  args.SetInt(2, col);
  args.FireTo(point_, TabvineEventOnMenuItem);
}

void CProxyITabvineEvents::Fire_OnActivateCell(INT row, INT col, const bstr_t& calcVal, const bstr_t& dataVal) {
  EventArguments<4> args;
  args.SetInt(0, row);
  args.SetInt(1, col);
  args.SetText(2, calcVal);
  args.SetText(3, dataVal);
  args.FireTo(point_, TabvineEventOnActivateCell);
}

void CProxyITabvineEvents::Fire_OnAfterEdit(INT row, INT col, const bstr_t& preEditText, const bstr_t& newText) {
  EventArguments<4> args;
  args.SetInt(0, row);
  args.SetInt(1, col);
  args.SetText(2, preEditText);
  args.SetText(3, newText);
  args.FireTo(point_, TabvineEventOnAfterEdit);
}

void CProxyITabvineEvents::Fire_OnDoubleClick(INT row, INT col) {
  EventArguments<2> args;
  args.SetInt(0, row);
  args.SetInt(1, col);
  args.FireTo(point_, TabvineEventOnDoubleClick);
}

void CProxyITabvineEvents::Fire_OnAfterCollapse(INT row, INT state) {
  EventArguments<2> args;
  args.SetInt(0, row);
  args.SetInt(1, state);
  args.FireTo(point_, TabvineEventOnAfterCollapse);
}
