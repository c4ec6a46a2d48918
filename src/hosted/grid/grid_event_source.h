// The grid's events, raised through its connection point: each is one IDispatch::Invoke on every
// advised sink, in advise order, with the arguments of grid_interface.h. Out-arguments are passed
// by reference, so each sink sees what the sinks before it left there, and the raising call
// answers the final value.
#pragma once
#include "hosted/grid/grid_interface.h"
#include "platform/com/connection_point.h"
#include "platform/win/geometry.h"

class GridEventSource final {
 public:
  explicit GridEventSource(IConnectionPointContainer* container) : point_(container, DIID_GridEvents) {}

  DispatchConnectionPoint& Point() { return point_; }

  void MouseDown(SHORT button, SHORT shift, float x, float y);
  // Answers the key code as the sinks left it (0: the key is taken).
  SHORT KeyDown(SHORT keyCode, SHORT shift);
  void DblClick() { Fire(GridEventDblClick); }
  void CellChanged() { Fire(GridEventCellChanged); }
  void Event6() { Fire(GridEvent6); }
  void Event43() { Fire(GridEvent43); }
  void AfterCollapse(LONG row, SHORT state);
  // The three answer whether a sink set cancel.
  bool BeforeEdit(LONG row, LONG col) { return Cancelled(GridEventBeforeEdit, row, col); }
  bool StartEdit(LONG row, LONG col) { return Cancelled(GridEventStartEdit, row, col); }
  bool ValidateEdit(LONG row, LONG col) { return Cancelled(GridEventValidateEdit, row, col); }
  void AfterEdit(LONG row, LONG col);
  // Answers the character as the sinks left it (0: swallowed).
  SHORT EditKeyPress(LONG row, LONG col, SHORT keyAscii);
  // Answers whether a sink set done.
  bool DrawCell(LONG dc, LONG row, LONG col, const RECT& rect);

 private:
  void Fire(DISPID id) { point_.Fire(id, nullptr, 0); }
  bool Cancelled(DISPID id, LONG row, LONG col);

  DispatchConnectionPoint point_;
};
