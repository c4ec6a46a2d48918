// LoadedControl: an activated control with a workpaper loaded through SetContent, as a host
// holds it when the user starts working, and readings of its cells by grid position.
//
// The standard workpaper (grid positions: model row r at grid row r + 1, column c at c + 1):
//
//   grid col:    1 Numeric  2 Calc     3 Text   4 Enum   5 Date        6 CheckBox
//   row 1        10         calc 5     hello    Open     01/31/2027    ticked
//   row 2        20         (none)     world
//   row 3 (E=0)  30         calc 8     locked
//   row 4                   calc 2.5   (empty)                         unticked
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "model/cell.h"
#include "platform/com/number_text.h"
#include "support/activated_control.h"
#include "support/com_testing.h"
#include "support/grid_readers.h"

inline constexpr std::u16string_view kEditWorkpaper =
    uR"(<G NC="6" NR="4" SZ="0">
  <O/>
  <Cols>
    <C N="0" D="Numeric" DE="2"><L>Amount</L></C>
    <C N="1" D="Calc" DE="2"><L>Balance</L></C>
    <C N="2" D="Text"><L>Note</L></C>
    <C N="3" D="Enum"><L>Status</L><CI V="1">Open</CI><CI V="2">Closed</CI></C>
    <C N="4" D="Date" EM="99/99/9999"><L>Due</L></C>
    <C N="5" D="CheckBox"><L>Done</L></C>
  </Cols>
  <Rows>
    <R N="0"><L>First</L></R>
    <R N="1"><L>Second</L></R>
    <R N="2" E="0"><L>Locked</L></R>
    <R N="3"><L>Fourth</L></R>
  </Rows>
  <Cells>
    <CL R="0" C="0" V="10"/>
    <CL R="0" C="1" V="5"/>
    <CL R="0" C="2" V="hello"/>
    <CL R="0" C="3" V="1"><CI V="1">Open</CI><CI V="2">Closed</CI></CL>
    <CL R="0" C="4" V="01/31/2027"/>
    <CL R="0" C="5" V="1"/>
    <CL R="1" C="0" V="20"/>
    <CL R="1" C="2" V="world"/>
    <CL R="2" C="0" V="30"/>
    <CL R="2" C="1" V="8"/>
    <CL R="2" C="2" V="locked"/>
    <CL R="3" C="1" V="2.5"/>
    <CL R="3" C="2" V=""/>
    <CL R="3" C="5" V="0"/>
  </Cells>
</G>)";

class LoadedControl : public ActivatedControl {
 public:
  explicit LoadedControl(std::u16string_view content = kEditWorkpaper) { EXPECT_EQ(Hr(Load(content)), Hr(S_OK)); }

  // The stored cell at a grid position, or null.
  const Cell* CellAt(LONG row, LONG col) const {
    CellStore::iterator it = Object().FindCellByFlexLoc(row, col);
    return Object().IsValidCell(it) ? &*it : nullptr;
  }
  std::string Text(LONG row, LONG col) const { return Narrow(CellText(*Grid(), row, col)); }
  LONG CheckState(LONG row, LONG col) const { return CellLong(*Grid(), GridSettingCheckState, row, col); }

  // What a cell holds, e.g. "number 12.35 dirty"; "no cell" when none is stored.
  std::string Stored(LONG row, LONG col) const {
    const Cell* cell = CellAt(row, col);
    if (!cell) return "no cell";
    std::string held;
    auto add = [&](bool has, const std::string& what) {
      if (has) held += (held.empty() ? "" : " ") + what;
    };
    add(cell->HasNumber(), "number " + Narrow(VarStrFromR8(cell->GetNumber())));
    add(cell->HasCalcValue(), "calc " + Narrow(VarStrFromR8(cell->GetCalcValue())));
    add(cell->HasText(), "text \"" + Narrow(cell->GetText().view()) + "\"");
    add(cell->HasEnumValue(), "enum \"" + Narrow(cell->GetEnumValue().view()) + "\"");
    add(cell->HasDate(), "date \"" + Narrow(cell->GetDate().view()) + "\"");
    add(cell->HasCheckValue(), "check \"" + Narrow(cell->GetCheckValue().view()) + "\"");
    add(cell->IsDirty(), "dirty");
    return held.empty() ? "nothing" : held;
  }
};
