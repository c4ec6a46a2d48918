// GridUser: a user at the grid, the way tests and the host act on it as a person would. Each
// action raises the grid's events in the order the grid raises them for a real user.
//
// Editing (only while GridEditMode is not 0, on a cell outside the fixed rows and columns):
// - Opening the editor raises before-edit (a sink may cancel) and then start-edit (likewise).
//   Typing a character opens it with an empty text and types the character; F2 and a
//   double-click open it with the cell's text.
// - Every character typed into the editor raises key press; a sink that answers 0 swallows it.
//   Enter commits and moves down, Tab commits and moves right, Escape closes the editor without
//   validate-edit and after-edit, Backspace removes the last character.
// - Committing (Enter, Tab, the Up and Down keys, a click on another cell, a selection by the user
//   or by GridSelect) raises validate-edit while GridCellText still shows the old text and
//   GridEditText the new one; unless a sink cancels, the text goes into the cell, the editor
//   closes and after-edit follows.
// - Toggling a check box (a cell whose check state is not 0) raises before-edit and
//   validate-edit, flips the state between 1 and 2, and raises after-edit.
// Keys outside the editor raise key down; a key code set to 0 by a sink takes the key.
// The mouse: mouse down comes first, with GridMouseRow and GridMouseColumn already set (-1 outside
// the cells); a left click on a cell outside the fixed rows and columns makes it the current
// cell (with shift held, the selection stretches from the current cell to it instead); a
// double-click is a click followed by double-click and the opening of the editor.
// A disabled grid ignores every action.
#pragma once
#include <string_view>

#include "hosted/grid/grid_control.h"
#include "platform/gdi/raster.h"

class GridUser final {
 public:
  static constexpr SHORT kLeftButton = 1;
  static constexpr SHORT kRightButton = 2;
  static constexpr SHORT kShiftMask = 1;

  explicit GridUser(GridControl& grid) : grid_(&grid) {}
  // The grid behind any of its interfaces (TheGrid's IDispatch, for one); raises ComError
  // (E_NOINTERFACE) for anything else.
  explicit GridUser(IUnknown* grid);

  void TypeChar(char16_t ch);
  void TypeText(std::u16string_view text);
  void PressKey(WPARAM key, SHORT shift = 0);
  // Moves to a cell as with the keyboard (an open edit is committed first); a position outside
  // the grid does nothing.
  void SelectCell(LONG row, LONG col) { SelectRange(row, col, row, col); }
  // The current cell becomes (row1, col1), the selection the whole rectangle, as by a drag.
  void SelectRange(LONG row1, LONG col1, LONG row2, LONG col2);
  // Selects the cell, types the text (an empty text opens the editor empty), then presses
  // commitKey. Answers whether the editor was open when the key was pressed.
  bool TypeIntoCell(LONG row, LONG col, std::u16string_view text, WPARAM commitKey = VK_RETURN);
  // Selects the cell and opens the editor on it with an empty text, as the first character
  // typed does; answers whether the editor is open on that cell.
  bool OpenEditor(LONG row, LONG col);
  // Inserts the text into the open editor as it stands, tabs and line ends included, as a paste
  // into the editor does: no key press is raised. Nothing when no editor is open.
  void PasteIntoEditor(std::u16string_view text);

  void Click(LONG row, LONG col, SHORT button = kLeftButton, SHORT shift = 0);
  void DoubleClick(LONG row, LONG col);
  // Answers whether the state flipped.
  bool ToggleCheckBox(LONG row, LONG col);
  // A click on the outline button of a node: toggles it between expanded and collapsed and
  // raises after-collapse. Answers false (and does nothing) for a row that is no node.
  bool ClickOutlineNode(LONG row);

  // Lays the cells that are not hidden out from the row heights and column widths, from (0, 0),
  // and raises draw-cell with a device context on the raster for each cell that has a size and
  // starts inside it. Draws nothing while redraw is off. Answers the number of cells drawn.
  int DrawVisibleCells(Raster& raster);

  void RaiseEvent6();
  void RaiseEvent43();

 private:
  RECT CellRect(LONG row, LONG col) const;

  ComPtr<GridControl> grid_;
};
