// CProxyITabvineEvents: the control's side of ITabvineEvents, a base of CTabvineCtl. Each
// Fire_ operation hands one event to every sink connected to the control's ITabvineEvents
// connection point, synchronously and in list order, so every sink has returned before the
// operation that reports the user's action goes on.
//
// Per sink the arguments go out as the dispatch interface wants them, last declared first: INT
// as VT_I4, a text as a VT_BSTR copy of its own (never null; a null text goes out empty). The
// sink's result and answer are not looked at: a failing sink does not keep the next one from its
// event. A sink that connects during an event is first called for the next one; a sink that
// disconnects during an event is not called afterwards.
#pragma once
#include "platform/com/bstr.h"
#include "platform/com/connection_point.h"

// ITabvineEvents' members by dispatch identifier.
enum TabvineEventId : DISPID {
  TabvineEventOnInvokeLink = 1,
  TabvineEventOnMenuItem = 2,
  TabvineEventOnActivateCell = 3,
  TabvineEventOnAfterEdit = 4,
  TabvineEventOnDoubleClick = 5,
  TabvineEventOnAfterCollapse = 6,
};

class CProxyITabvineEvents {
 public:
  CProxyITabvineEvents(const CProxyITabvineEvents&) = delete;
  CProxyITabvineEvents& operator=(const CProxyITabvineEvents&) = delete;

  // Each raises ComError (E_OUTOFMEMORY) when a text cannot be copied; no sink is called then.
  void Fire_OnInvokeLink(const bstr_t& linkText, const bstr_t& linktarget, INT row, INT col);
  void Fire_OnMenuItem(INT itemID, INT row, INT col);
  void Fire_OnActivateCell(INT row, INT col, const bstr_t& calcVal, const bstr_t& dataVal);
  void Fire_OnAfterEdit(INT row, INT col, const bstr_t& preEditText, const bstr_t& newText);
  void Fire_OnDoubleClick(INT row, INT col);
  void Fire_OnAfterCollapse(INT row, INT state);

 protected:
  // The point is only kept here, so it may be a member of the deriving class that is not yet
  // constructed.
  explicit CProxyITabvineEvents(DispatchConnectionPoint& point) : point_(point) {}
  ~CProxyITabvineEvents() = default;

 private:
  DispatchConnectionPoint& point_;
};
