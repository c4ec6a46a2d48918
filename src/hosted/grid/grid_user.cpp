/*
 * Plays a person's typing, clicking and selecting by calling the grid control's own internals and
 * raising its events. Selecting a cell goes through SelectRange, on which typing into a cell,
 * opening the editor and toggling a check box are built, while a double-click starts with Click.
 * Event sinks may change the grid at any moment, so state is read again after events, and a
 * refused commit ends a selection or click before the current cell moves.
 */
#include "hosted/grid/grid_user.h"

#include "hosted/grid/row_outline.h"
#include "platform/com/com_error.h"
#include "platform/gdi/device_context.h"

namespace {

// A device context for the length of one drawing.
class RasterDC final {
 public:
  // The handle belongs to this object alone, hence no copying: a second owner would delete the
  // same context twice. The raster is passed by address, so it has to outlive this object.
  explicit RasterDC(Raster& raster) : dc_(CreateRasterDC(&raster)) {}
  ~RasterDC() { DeleteDC(dc_); }
  RasterDC(const RasterDC&) = delete;
  RasterDC& operator=(const RasterDC&) = delete;
  LONG Handle() const { return HandleToLong(dc_); }

 private:
  HDC dc_;
};

}  // namespace

GridUser::GridUser(IUnknown* grid) : grid_(GridControl::FromUnknown(grid)) {
  // A null result means the object is no grid. Raising here keeps the other methods free of null
  // checks.
  if (!grid_) IssueError(E_NOINTERFACE, bstr_t(u"Not a grid"));
}

void GridUser::TypeChar(char16_t ch) { grid_->TypeCharacter(ch); }

void GridUser::TypeText(std::u16string_view text) {
  // One character at a time, so that text typed in bulk takes the same path as single keystrokes.
  for (char16_t ch : text) TypeChar(ch);
}

void GridUser::PressKey(WPARAM key, SHORT shift) { grid_->PressKey(key, shift); }

void GridUser::SelectRange(LONG row1, LONG col1, LONG row2, LONG col2) {
  GridControl& grid = *grid_.get();
  const GridCellStore& store = grid.store_;
  // Both corners are checked before anything happens, so a position outside the grid leaves an
  // open edit uncommitted and the selection as it was.
  if (!grid.options_.enabled || !store.IsCell(row1, col1) || !store.IsCell(row2, col2)) return;
  // When the open edit cannot be committed, selection and current cell stay where they are.
  if (!grid.CommitEdit()) return;
  grid.SetSelection({row1, col1}, {row2, col2});
  grid.SetCurrentCell({row1, col1});
}

bool GridUser::TypeIntoCell(LONG row, LONG col, std::u16string_view text, WPARAM commitKey) {
  GridControl& grid = *grid_.get();
  SelectCell(row, col);
  if (text.empty())
    grid.BeginEdit(grid.current_, u"");
  else
    TypeText(text);
  // Read before the key is pressed, since a commit key such as Enter closes the editor and the
  // answer would then be lost.
  bool editing = grid.editor_.open;
  PressKey(commitKey);
  return editing;
}

bool GridUser::OpenEditor(LONG row, LONG col) {
  GridControl& grid = *grid_.get();
  SelectCell(row, col);
  const GridControl::CellPosition cell{row, col};
  // SelectCell reports nothing, so a refusal (disabled grid, position outside it, edit not
  // committed) shows only in the current cell being another one.
  if (grid.current_ != cell) return false;
  grid.BeginEdit(cell, u"");
  // BeginEdit may be cancelled by a sink, so the answer comes from the editor's state afterwards.
  return grid.editor_.open && grid.editor_.cell == cell;
}

void GridUser::PasteIntoEditor(std::u16string_view text) {
  GridControl& grid = *grid_.get();
  if (grid.editor_.open) grid.editor_.text += text;
}

// Cells are laid out from (0, 0) in row and column order; hidden rows and columns take no room.
RECT GridUser::CellRect(LONG row, LONG col) const {
  const GridCellStore& store = grid_->store_;
  RECT rect;
  // Sums the shown rows above. With heights 20, 20 (hidden) and 30, row 3 starts at 50.
  for (LONG each = 0; each < row; ++each)
    if (!store.Row(each).hidden) rect.top += store.Row(each).height;
  for (LONG each = 0; each < col; ++each)
    if (!store.Column(each).hidden) rect.left += store.Column(each).width;
  // A hidden row or column gives an empty rectangle at the place where it would start.
  rect.bottom = rect.top + (store.Row(row).hidden ? 0 : store.Row(row).height);
  rect.right = rect.left + (store.Column(col).hidden ? 0 : store.Column(col).width);
  return rect;
}

void GridUser::Click(LONG row, LONG col, SHORT button, SHORT shift) {
  GridControl& grid = *grid_.get();
  const GridCellStore& store = grid.store_;
  if (!grid.options_.enabled) return;
  // Set before mouse down is raised, so that a sink asking for the mouse cell gets this click's.
  grid.SetMouseCell(row, col);
  float x = -1, y = -1;
  if (store.IsCell(row, col)) {
    RECT rect = CellRect(row, col);
    // The middle of the cell, divided as a float so that halves survive: edges 15 and 20 give
    // 17.5. Outside the cells both coordinates stay -1.
    x = static_cast<float>(rect.left + rect.right) / 2;
    y = static_cast<float>(rect.top + rect.bottom) / 2;
  }
  grid.events_.MouseDown(button, shift, x, y);

  const GridControl::CellPosition cell{row, col};
  // Asked after the event rather than before it, because a mouse-down sink may have removed the
  // cell. Other buttons and header cells end here, with the event raised but nothing selected.
  if (button != kLeftButton || !store.IsCell(row, col) || row < GridCellStore::kFixedRows ||
      col < GridCellStore::kFixedColumns)
    return;
  // A click into the cell being edited leaves its editor open and the typed text uncommitted.
  if (grid.editor_.open && grid.editor_.cell == cell) return;
  if (!grid.CommitEdit()) return;
  if (shift & kShiftMask) {
    // Only the selection changes. The current cell stays as the anchor, so a second shift-click
    // stretches from the same cell.
    grid.SetSelection(grid.current_, cell);
    return;
  }
  grid.SetSelection(cell, cell);
  grid.SetCurrentCell(cell);
}

void GridUser::DoubleClick(LONG row, LONG col) {
  GridControl& grid = *grid_.get();
  if (!grid.options_.enabled) return;
  Click(row, col);
  grid.events_.DblClick();
  const GridControl::CellPosition cell{row, col};
  // Click may have left another cell current, for a header cell or a refused commit, and the sinks
  // may have removed this one. Both are checked before the editor opens with the cell's present
  // text.
  if (grid.current_ == cell && grid.store_.IsCell(row, col)) grid.BeginEdit(cell, grid.store_.TextView(row, col));
}

bool GridUser::ToggleCheckBox(LONG row, LONG col) {
  GridControl& grid = *grid_.get();
  GridCellStore& store = grid.store_;
  const GridControl::CellPosition cell{row, col};
  // A check rather than a stored answer, because it is repeated after each event that may cancel:
  // a sink could have made the cell read-only or taken its check box away.
  auto isCheckBox = [&] { return grid.UserMayEdit(cell) && store.Setting(GridSettingCheckState, row, col).lVal != 0; };
  if (!isCheckBox()) return false;
  SelectCell(row, col);
  if (grid.current_ != cell) return false;
  const GridControl::EditCycle cycle(grid, cell);
  // True from either event means a sink cancelled, and the state is left unflipped.
  if (grid.events_.BeforeEdit(row, col) || !isCheckBox()) return false;
  if (grid.events_.ValidateEdit(row, col) || !isCheckBox()) return false;
  // 1 becomes 2 and any other state becomes 1. State 0 does not get this far, as isCheckBox has
  // just ruled it out.
  LONG state = store.Setting(GridSettingCheckState, row, col).lVal == 1 ? 2 : 1;
  store.SetSetting(GridSettingCheckState, {row, col, row, col}, variant_t(state));
  grid.CountWrite(row, col);
  grid.events_.AfterEdit(row, col);
  return true;
}

bool GridUser::ClickOutlineNode(LONG row) {
  GridControl& grid = *grid_.get();
  GridCellStore& store = grid.store_;
  if (!grid.options_.enabled || !store.IsRow(row)) return false;
  RowOutline outline(store);
  if (!outline.IsNode(row)) return false;
  // Anything but collapsed counts as expanded here, so the first click on such a node collapses
  // it.
  LONG state = store.Row(row).outlineState == RowOutline::kCollapsed ? RowOutline::kExpanded : RowOutline::kCollapsed;
  // The rows are hidden or shown before the event, so a sink of after-collapse already sees the
  // result.
  outline.SetState(row, state);
  grid.events_.AfterCollapse(row, static_cast<SHORT>(state));
  return true;
}

int GridUser::DrawVisibleCells(Raster& raster) {
  GridControl& grid = *grid_.get();
  const GridCellStore& store = grid.store_;
  if (!grid.options_.redraw) return 0;
  RasterDC dc(raster);
  int drawn = 0;
  LONG top = 0;
  // A sink may change the grid while it draws: the counts are read afresh at every step.
  for (LONG row = 0; row < store.RowCount() && top < raster.Height(); ++row) {
    if (store.Row(row).hidden) continue;
    // Taken once for the whole row, so its cells share one bottom edge even if a sink changes the
    // height midway.
    const LONG bottom = top + store.Row(row).height;
    LONG left = 0;
    for (LONG col = 0; col < store.ColumnCount() && left < raster.Width(); ++col) {
      if (store.Column(col).hidden) continue;
      const LONG right = left + store.Column(col).width;
      if (right > left && bottom > top) {
        grid.events_.DrawCell(dc.Handle(), row, col, RECT{left, top, right, bottom});
        ++drawn;
      }
      left = right;
    }
    top = bottom;
  }
  return drawn;
}

void GridUser::RaiseEvent6() { grid_->events_.Event6(); }

void GridUser::RaiseEvent43() { grid_->events_.Event43(); }
