// GridEventName: a grid event's name as the grid's constants spell it ("CellChanged" for
// GridEventCellChanged), so that a test's expected events read and print as names; an event
// without a named constant is "Event" and its dispid.
#pragma once
#include <string>
#include <utility>

#include "hosted/grid/grid_interface.h"

inline std::string GridEventName(DISPID id) {
  static constexpr std::pair<DISPID, const char*> kNames[] = {
      {GridEventMouseDown, "MouseDown"},         {GridEventKeyDown, "KeyDown"},
      {GridEventDblClick, "DblClick"},           {GridEventCellChanged, "CellChanged"},
      {GridEventAfterCollapse, "AfterCollapse"}, {GridEventStartEdit, "StartEdit"},
      {GridEventBeforeEdit, "BeforeEdit"},       {GridEventValidateEdit, "ValidateEdit"},
      {GridEventAfterEdit, "AfterEdit"},         {GridEventEditKeyPress, "EditKeyPress"},
      {GridEventDrawCell, "DrawCell"},
  };
  for (const auto& [named, name] : kNames)
    if (named == id) return name;
  return "Event" + std::to_string(id);
}
