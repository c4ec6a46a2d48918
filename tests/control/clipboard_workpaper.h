// The workpaper that the clipboard and context-menu tests work on, and the clipboard as another
// program sees it.
//
//   grid col:   1 Numeric   2 Calc     3 Text              4 CheckBox   5 Date
//   row 1       10          calc 5     hello               ticked       01/31/2027
//   row 2       20          (none)     locked (read-only)  (none)       (none)
//   row 3       (none)      calc 8     there (two links)   unticked     (none)
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "control/clipboard.h"
#include "platform/win/clipboard.h"
#include "support/event_recorder.h"
#include "support/loaded_control.h"

inline constexpr std::u16string_view kClipboardWorkpaper =
    uR"(<G NC="5" NR="3" SZ="0">
  <O/>
  <Cols>
    <C N="0" D="Numeric" DE="2"><L>Amount</L></C>
    <C N="1" D="Calc" DE="2"><L>Balance</L></C>
    <C N="2" D="Text"><L>Note</L></C>
    <C N="3" D="CheckBox"><L>Done</L></C>
    <C N="4" D="Date"><L>Due</L></C>
  </Cols>
  <Rows><R N="0"><L>First</L></R><R N="1"><L>Second</L></R><R N="2"><L>Third</L></R></Rows>
  <Cells>
    <CL R="0" C="0" V="10"/>
    <CL R="0" C="1" V="5"/>
    <CL R="0" C="2" V="hello"/>
    <CL R="0" C="3" V="1"/>
    <CL R="0" C="4" V="01/31/2027"/>
    <CL R="1" C="0" V="20"/>
    <CL R="1" C="2" V="locked" E="0"/>
    <CL R="2" C="1" V="8"/>
    <CL R="2" C="2" V="there"><HL T="http://a.example/" L="Ledger"/><HL T="file:///b.txt" L="Notes"/></CL>
    <CL R="2" C="3" V="0"/>
  </Cells>
</G>)";

inline constexpr LONG kNumericCol = 1, kCalcCol = 2, kTextCol = 3, kCheckCol = 4, kDateCol = 5;
inline constexpr LONG kLockedRow = 2;

inline std::string ClipboardText() { return Clipboard().GetText(); }
inline void PutClipboardText(const std::string& text) { Clipboard().SetText(text); }

// Leaves a block on the clipboard as another program might: bytes as they are, in any format.
inline void PutForeignData(UINT format, const void* bytes, size_t size) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(memory), bytes, size);
  GlobalUnlock(memory);
  SetClipboardData(format, memory);
  CloseClipboard();
}

// One cell after an operation: what it holds (LoadedControl::Stored) and what the grid shows,
// with " [check N]" for a check state.
struct CellAfter {
  LONG row;
  LONG col;
  const char* stored;
  const char* shown;
};

class ClipboardTest : public testing::Test {
 protected:
  ClipboardTest() { ResetClipboard(); }
  ~ClipboardTest() override { ResetClipboard(); }

  std::string Shown(LONG row, LONG col) const {
    std::string shown = control_.Text(row, col);
    if (const LONG state = control_.CheckState(row, col)) shown += " [check " + std::to_string(state) + "]";
    return shown;
  }
  void ExpectCells(const std::vector<CellAfter>& cells) const {
    for (const CellAfter& cell : cells) {
      EXPECT_EQ(control_.Stored(cell.row, cell.col), cell.stored) << "at " << cell.row << ", " << cell.col;
      EXPECT_EQ(Shown(cell.row, cell.col), cell.shown) << "at " << cell.row << ", " << cell.col;
    }
  }
  void HideColumn(LONG col) const { control_.Grid()->PutGridColumnHidden(col, VARIANT_TRUE); }

  LoadedControl control_{kClipboardWorkpaper};
  EventRecorder recorder_{control_.Interface()};
};
