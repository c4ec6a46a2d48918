/*
 * Changes a grid for printing and undoes it afterwards through a PrintState that both steps must
 * share. Arranging saves the grid options before overwriting them and, when the row outline is
 * shown, replaces it with indented labels in column 0. Restoring brings back the outline and
 * labels first, then the options. Outline levels are saved by grid row number, so rows must keep
 * their positions between the two calls.
 */
#include "exchange/print_arrangement.h"

#include <string>

namespace {

constexpr LONG kWhite = 16777215;
constexpr LONG kOutlineShown = 5;
constexpr std::u16string_view kIndent = u"     ";

variant_t Position(LONG value) { return variant_t(value); }

// One cell is addressed as a range whose first and last corners are the same.
void PutOnCell(IGridControl& grid, LONG setting, LONG row, LONG col, LONG value) {
  grid.PutGridCellProperty(setting, Position(row), Position(col), Position(row), Position(col), variant_t(value));
}

std::u16string Indented(SHORT level, std::u16string_view label) {
  std::u16string text;
  // The test keeps a negative level from being cast to a huge size; such a level adds no blanks.
  if (level > 0) text.reserve(static_cast<size_t>(level) * kIndent.size() + label.size());
  for (SHORT i = 0; i < level; ++i) text += kIndent;
  text += label;
  return text;
}

// The label without its leading blanks; the strip works on the wide text, so characters that
// the narrow code page lacks stay as they were.
void StripLabel(IGridControl& grid, LONG row) {
  const bstr_t label = grid.GetGridCellText(row, 0);
  const std::u16string_view text = label.view();
  if (text.empty()) return;
  const size_t first = text.find_first_not_of(u' ');
  if (first == std::u16string_view::npos) return;
  grid.PutGridCellText(row, 0, bstr_t(text.substr(first)));

  const bstr_t stripped = grid.GetGridCellText(row, 0);
  // A "Total" label that had five blanks at level 2 was printed with fifteen; all were stripped
  // above and five come back here. The level is the grid's current one, as the saved level is put
  // back only afterwards.
  if (stripped.view().starts_with(u"Total") && grid.GetGridRowOutlineLevel(row) != 0)
    grid.PutGridCellText(row, 0, bstr_t(std::u16string(kIndent) + std::u16string(stripped.view())));
}

}  // namespace

void ArrangeGridForPrinting(IGridControl& grid, PrintState& state, bool printGreyCells) {
  state.outlineLevels.clear();
  state.colorOption = grid.GetGridColorOption();
  state.saved = true;
  grid.PutGridColorOption(kWhite);
  state.displayOptionA = grid.GetGridDisplayOptionA();
  state.displayOptionB = grid.GetGridDisplayOptionB();
  grid.PutGridDisplayOptionA(1);
  grid.PutGridDisplayOptionB(0);
  grid.PutGridCellProperty(GridSettingCleared, Position(0), Position(0), Position(grid.GetGridRowCount() - 1),
                           Position(grid.GetGridColumnCount() - 1), variant_t());
  state.outlineSetting = grid.GetGridOutlineSetting();
  const LONG rows = grid.GetGridRowCount();
  const LONG columns = grid.GetGridColumnCount();
  // The restore tests the same saved value, so both steps agree on whether labels were indented.
  if (state.outlineSetting != kOutlineShown) return;

  state.outlineLevels.reserve(static_cast<size_t>(rows));
  for (LONG row = 0; row < rows; ++row) {
    const SHORT level = grid.GetGridRowOutlineLevel(row);
    state.outlineLevels.push_back(level);
    grid.PutGridCellText(row, 0, bstr_t(Indented(level, grid.GetGridCellText(row, 0).view())));
    if (printGreyCells) continue;
    for (LONG col = 0; col < columns; ++col) {
      PutOnCell(grid, GridSetting8, row, col, 100);
      PutOnCell(grid, GridSetting9, row, col, kWhite);
    }
  }
  // Switched off only after every row's level has been read and saved.
  grid.PutGridOutlineSetting(0);
}

void RestoreGridAfterPrinting(IGridControl& grid, PrintState& state) {
  if (!state.saved) return;
  if (state.outlineSetting == kOutlineShown) {
    grid.PutGridOutlineSetting(kOutlineShown);
    const LONG rows = grid.GetGridRowCount();
    const LONG columns = grid.GetGridColumnCount();
    for (LONG row = 0; row < rows; ++row) {
      StripLabel(grid, row);
      for (LONG col = 0; col < columns; ++col) PutOnCell(grid, GridSetting8, row, col, 0);
      // Rows added past the saved levels keep the level they have.
      if (static_cast<size_t>(row) < state.outlineLevels.size())
        grid.PutGridRowOutlineLevel(row, static_cast<SHORT>(state.outlineLevels[static_cast<size_t>(row)]));
    }
  }
  grid.PutGridColorOption(state.colorOption);
  grid.PutGridDisplayOptionB(state.displayOptionB);
  grid.PutGridDisplayOptionA(state.displayOptionA);
  // Cleared last, so a restore that a failing grid call cut short can be run again.
  state.saved = false;
}
