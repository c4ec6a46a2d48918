// The control's handlers of the hosted grid's events: the edit cycle (start, before, validate,
// after), the Enter and Delete keys, owner-drawn cells, the change of the current cell, outline
// collapse, double-click and grid events 6 and 43.
//
// Every handler runs inside the grid's own event call. The busy flag is the only guard against
// re-entry: while the control changes the grid itself (a load, an edit being stored) the
// handlers that would react to those changes do nothing. A handler that sets the flag clears it
// on every way out, also when a grid call fails half-way.
//
// The edit cycle relies on the grid's order of events: before-edit (may cancel), start-edit,
// the keys in the editor, validate-edit (the cell still shows the old text, the editor the new
// one), the commit of the editor's text into the cell, after-edit. A text that does not fit the
// cell's type is marked at validate-edit and put back at after-edit; the grid is never told to
// cancel, so the user sees the old text come back rather than an editor that will not close.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <new>

#include "calc/round_to_decimals.h"
#include "control/cell_input_validation.h"
#include "control/cell_lookup.h"
#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
#include "model/cell.h"
#include "platform/com/com_error.h"
#include "platform/win/cursor.h"
#include "platform/win/window.h"

namespace {

constexpr SHORT kEnterKey = 13;
constexpr SHORT kDeleteKey = 46;
constexpr SHORT kRightButton = 2;
constexpr LONG kAutoSizeColumnExtra = 80;
constexpr LONG kAutoSizeRowExtra = 6;

// The arguments of one grid event by their declared place (DISPPARAMS holds the last one
// first). A missing argument, one that does not convert to the handler's type, or an
// out-argument that is not passed by reference ends the event before its handler runs.
class GridEventArguments final {
 public:
  explicit GridEventArguments(const DISPPARAMS* params) : params_(params) {}

  LONG Long(UINT declared) const { return Converted(declared, VT_I4).lVal; }
  SHORT Short(UINT declared) const { return Converted(declared, VT_I2).iVal; }
  float Float(UINT declared) const { return Converted(declared, VT_R4).fltVal; }
  // Out-arguments: the handler writes straight into the grid's variable.
  SHORT* ShortOut(UINT declared) const { return Reference(declared, VT_I2).piVal; }
  VARIANT_BOOL* BoolOut(UINT declared) const { return Reference(declared, VT_BOOL).pboolVal; }

 private:
  const VARIANT& At(UINT declared) const {
    if (!params_ || !params_->rgvarg || declared >= params_->cArgs) IssueError(DISP_E_BADPARAMCOUNT);
    return params_->rgvarg[params_->cArgs - 1 - declared];
  }
  variant_t Converted(UINT declared, VARTYPE type) const {
    variant_t value;
    ThrowIfFailed(VariantChangeType(&value, &At(declared), 0, type));
    return value;
  }
  const VARIANT& Reference(UINT declared, VARTYPE type) const {
    const VARIANT& arg = At(declared);
    if (arg.vt != (type | VT_BYREF) || !arg.byref) IssueError(DISP_E_TYPEMISMATCH);
    return arg;
  }

  const DISPPARAMS* params_;
};

// Sets the busy flag for its lifetime and clears it on every way out.
class BusyScope final {
 public:
  explicit BusyScope(BYTE& busy) : busy_(busy) { busy_ = 1; }
  ~BusyScope() { busy_ = 0; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  BYTE& busy_;
};

variant_t CellSetting(IGridControl& grid, LONG setting, LONG row, LONG col) {
  return grid.GetGridCellProperty(setting, variant_t(row), variant_t(col), variant_t(row), variant_t(col));
}

bool HasNoValue(const Cell& cell) {
  return !cell.HasNumber() && !cell.HasCalcValue() && !cell.HasText() && !cell.HasEnumValue() && !cell.HasDate() &&
         !cell.HasCheckValue();
}

// The grid's check state as the cell's check value: unticked (2) is "0", ticked (1) is "1",
// no state (0) is ""; any other text stores nothing.
void StoreCheckState(Cell& cell, const bstr_t& state) {
  if (state == u"2")
    cell.SetCheckValue(bstr_t(u"0"), true);
  else if (state == u"1")
    cell.SetCheckValue(bstr_t(u"1"), true);
  else if (state == u"0")
    cell.SetCheckValue(bstr_t(u""), true);
}

// Stores the committed text into the cell by the first kind that applies and shows that kind;
// false when no kind applies (a Formula cell, a Calc cell without a value). Typing makes no
// override: a calculated value is kept only when the typed value is exactly it, and otherwise
// nothing applies, so the redisplay shows the calculated value again.
bool StoreEditByKind(IGridControl& grid, Cell& cell, LONG row, LONG col, const bstr_t& newText, double value) {
  const bool noValue = HasNoValue(cell);
  const LONG type = cell.GetType();
  if (cell.HasCalcValue() && !cell.HasNumber() && cell.GetCalcValue() == value) {
    cell.ShowCalcValue(grid);
  } else if (cell.HasNumber() || (noValue && type == kTypeNumeric)) {
    if (newText.empty())
      cell.Clear();
    else
      cell.SetNumber(value, true);
    cell.ShowNumber(grid);
  } else if (cell.HasText() || (noValue && type == kTypeText)) {
    cell.SetText(newText, true);
    cell.ShowText(grid);
  } else if (cell.HasEnumValue() || (noValue && type == kTypeEnum)) {
    cell.SetEnumValue(CellSetting(grid, GridSettingText, row, col).ToBstr(), true);
    cell.ShowEnum(grid);
  } else if (cell.HasDate() || (noValue && type == kTypeDate)) {
    cell.SetDate(CellSetting(grid, GridSettingText, row, col).ToBstr(), true);
    cell.ShowDate(grid);
  } else if (cell.HasCheckValue() || (noValue && type == kTypeCheckBox)) {
    StoreCheckState(cell, CellSetting(grid, GridSettingCheckState, row, col).ToBstr());
    cell.ShowCheckBox(grid);
  } else {
    return false;
  }
  return true;
}

// Widens the edited column to its texts and makes the header row as many lines high as the
// longest label has lines.
void AutoSizeEditedColumn(IGridControl& grid, LONG col, LONG headerLineCount) {
  grid.PutGridAutoSizeMode(0);
  grid.GridAutoSize(col, vtMissing, vtMissing, variant_t(kAutoSizeColumnExtra));
  grid.PutGridAutoSizeMode(1);
  grid.GridAutoSize(col, vtMissing, vtMissing, variant_t(kAutoSizeRowExtra));
  const int64_t height = grid.GetGridRowHeight(0);
  const int64_t wanted = height + height * headerLineCount;
  grid.PutGridRowHeight(0, static_cast<LONG>(std::clamp<int64_t>(wanted, std::numeric_limits<LONG>::min(),
                                                                 std::numeric_limits<LONG>::max())));
}

// A Down-arrow key press for the grid to handle as if the user had pressed it.
void SendDownKey(IGridControl& grid) {
  HWND window = LongToHwnd(grid.GetGridWindowHandle());
  if (IsWindow(window)) SendMessage(window, WM_KEYDOWN, VK_DOWN, 0);
}

bstr_t NumberText(double value) { return variant_t(value).ToBstr(); }

}  // namespace

struct CTabvineCtl::GridSinkEntry {
  DISPID id;
  void (*handler)(CTabvineCtl& control, const GridEventArguments& args);  // null in the end entry
};

// The table is built at its first use and lives as long as the module.
const CTabvineCtl::GridSinkEntry* CTabvineCtl::GetSinkMap() {
  using Args = const GridEventArguments&;
  static const GridSinkEntry map[] = {
      {GridEvent43, [](CTabvineCtl& c, Args) { c.OnGridEvent43(); }},
      {GridEventMouseDown,
       [](CTabvineCtl& c, Args a) { c.OnGridMouseDown(a.Short(0), a.Short(1), a.Float(2), a.Float(3)); }},
      {GridEventAfterEdit, [](CTabvineCtl& c, Args a) { c.OnGridAfterEdit(a.Long(0), a.Long(1)); }},
      {GridEventDrawCell,
       [](CTabvineCtl& c, Args a) {
         c.OnGridDrawCell(a.Long(0), a.Long(1), a.Long(2), a.Long(3), a.Long(4), a.Long(5), a.Long(6), a.BoolOut(7));
       }},
      {GridEventEditKeyPress,
       [](CTabvineCtl& c, Args a) { c.OnGridEditKeyPress(a.Long(0), a.Long(1), a.ShortOut(2)); }},
      {GridEventCellChanged, [](CTabvineCtl& c, Args) { c.OnGridCellChanged(); }},
      {GridEventValidateEdit, [](CTabvineCtl& c, Args a) { c.OnGridValidateEdit(a.Long(0), a.Long(1), a.BoolOut(2)); }},
      {GridEventBeforeEdit, [](CTabvineCtl& c, Args a) { c.OnGridBeforeEdit(a.Long(0), a.Long(1), a.BoolOut(2)); }},
      {GridEventAfterCollapse, [](CTabvineCtl& c, Args a) { c.OnGridAfterCollapse(a.Long(0), a.Short(1)); }},
      {GridEventKeyDown, [](CTabvineCtl& c, Args a) { c.OnGridKeyDown(a.ShortOut(0), a.Short(1)); }},
      {GridEventStartEdit, [](CTabvineCtl& c, Args a) { c.OnGridStartEdit(a.Long(0), a.Long(1)); }},
      {GridEvent6, [](CTabvineCtl& c, Args) { c.OnGridEvent6(); }},
      {GridEventDblClick, [](CTabvineCtl& c, Args) { c.OnGridDblClick(); }},
      {0, nullptr},
  };
  return map;
}

// A failure ends the handler where it happened and goes no further than here: the model
// changes made before it stay, and the events that would have followed are not fired.
HRESULT CTabvineCtl::OnGridEvent(DISPID id, DISPPARAMS* params) {
  const GridSinkEntry* entry = GetSinkMap();
  while (entry->handler && entry->id != id) ++entry;
  if (!entry->handler) return DISP_E_MEMBERNOTFOUND;
  // A host may let the control go from inside an event that a handler fires.
  ComPtr<ITabvine> keepAlive(this);
  return AtMethodBoundary([&] { entry->handler(*this, GridEventArguments(params)); });
}

void CTabvineCtl::OnGridEvent43() {}

// The right button opens the context menu at the cursor; the event's own X and Y are not
// screen positions.
void CTabvineCtl::OnGridMouseDown(SHORT button, SHORT, float, float) {
  if (button != kRightButton) return;
  POINT cursor{};
  GetCursorPos(&cursor);
  ShowContextMenu(static_cast<float>(cursor.x), static_cast<float>(cursor.y));
}

// ---------------------------------------------------------------------------------------------
// The edit cycle

void CTabvineCtl::OnGridStartEdit(LONG row, LONG col) {
  if (busy_) {
    busy_ = 0;
    return;
  }
  BusyScope busy(busy_);
  IGridControl& grid = Grid();
  const Cell& cell = FoundOrInserted(*this, row, col);
  // An empty list or mask leaves the editor's previous one in place; grid event 6 empties both.
  const bstr_t comboList = cell.GetComboList();
  if (!comboList.empty()) grid.PutGridEditComboList(comboList);
  const bstr_t editMask = cell.GetEditMask();
  if (!editMask.empty()) grid.PutGridEditMask(editMask);
}

// Calculated values are shown in another fore colour (cells without a format); the cell being
// edited is written in black.
void CTabvineCtl::OnGridBeforeEdit(LONG row, LONG col, VARIANT_BOOL* cancel) {
  if (busy_) return;
  *cancel = VARIANT_FALSE;
  if (const Cell* cell = FoundOnly(*this, row, col); cell && cell->IsReadOnly()) {
    *cancel = VARIANT_TRUE;
    return;
  }
  Grid().PutGridCellProperty(GridSettingForeColor, variant_t(row), variant_t(col), variant_t(row), variant_t(col),
                             variant_t(0));
}

void CTabvineCtl::OnGridValidateEdit(LONG row, LONG col, VARIANT_BOOL* cancel) {
  if (busy_) return;
  IGridControl& grid = Grid();
  const bstr_t editText = grid.GetGridEditText();
  const Cell& cell = FoundOrInserted(*this, row, col);
  preEditText_ = grid.GetGridCellText(row, col);
  if (!IsValidCellInput(editText, cell.GetType())) revertEdit_ = 1;
  *cancel = VARIANT_FALSE;
}

// OnAfterEdit is fired on every path: after a revert or while busy with an empty new text.
// The revert is looked at before the busy flag, so a rejected text is always put back. A busy
// flag found set belongs to whoever set it (a load under way) and stays set. A typed text that
// nothing stores or shows is put back as a rejected one is, so the grid never shows a value
// the model does not hold.
void CTabvineCtl::OnGridAfterEdit(LONG row, LONG col) {
  IGridControl& grid = Grid();
  bstr_t newText(u"");
  if (revertEdit_) {
    revertEdit_ = 0;
    grid.PutGridCellText(row, col, preEditText_);
  } else if (!busy_) {
    BusyScope busy(busy_);
    Cell& cell = FoundOrInserted(*this, row, col);
    newText = grid.GetGridCellText(row, col);
    const double value = RoundToDecimals(grid.GetGridCellValue(row, col), cell.GetDecimals());
    if (!StoreEditByKind(grid, cell, row, col, newText, value)) grid.PutGridCellText(row, col, preEditText_);
    Recalculate(-1);
  }
  if (enableAutoSize_ != 0) AutoSizeEditedColumn(grid, col, headerLineCount_);
  Fire_OnAfterEdit(row - numColHeaders_, col - numRowHeaders_, preEditText_, newText);
}

// ---------------------------------------------------------------------------------------------
// Keys

// Enter in the editor ends the edit on the edited cell and moves down, as Enter outside it
// does; the grid's own Enter is swallowed.
void CTabvineCtl::OnGridEditKeyPress(LONG row, LONG col, SHORT* keyAscii) {
  if (*keyAscii != kEnterKey) return;
  IGridControl& grid = Grid();
  grid.GridSelect(row, col, vtMissing, vtMissing);
  *keyAscii = 0;
  SendDownKey(grid);
}

void CTabvineCtl::OnGridKeyDown(SHORT* keyCode, SHORT) {
  if (*keyCode == kEnterKey) {
    *keyCode = 0;
    SendDownKey(Grid());
  } else if (*keyCode == kDeleteKey) {
    DeleteSelection();
  }
}

// Clears every writable stored cell of the selection in a column that is shown. The host
// hears of it once, for the last cell of the selection in the numbering of an edit of that
// cell, and only when some cleared cell showed a text or changed its check value.
void CTabvineCtl::DeleteSelection() {
  if (readOnly_ != 0) return;
  IGridControl& grid = Grid();
  LONG row1 = 0, col1 = 0, row2 = 0, col2 = 0;
  grid.GridGetSelection(&row1, &col1, &row2, &col2);
  bool changed = false;
  bstr_t lastClearedText;
  for (LONG row = row1; row <= row2; ++row) {
    for (LONG col = col1; col <= col2; ++col) {
      Cell* cell = FoundOnly(*this, row, col);
      if (!cell || cell->IsReadOnly() || grid.GetGridColumnHidden(col) != 0) continue;
      const bstr_t shownText = grid.GetGridCellText(row, col);
      const bstr_t checkValue = cell->GetCheckValue();
      cell->Clear();
      lastClearedText = shownText;
      if (!shownText.empty() || (!checkValue.empty() && checkValue != cell->GetCheckValue())) changed = true;
    }
  }
  if (!changed) return;
  Recalculate(-1);
  Fire_OnAfterEdit(row2 - numColHeaders_, col2 - numRowHeaders_, lastClearedText, bstr_t(u""));
}

// ---------------------------------------------------------------------------------------------
// Drawing, the current cell, the outline, double-click, event 6

void CTabvineCtl::OnGridDrawCell(LONG hdc, LONG row, LONG col, LONG left, LONG top, LONG right, LONG bottom,
                                 VARIANT_BOOL* done) {
  *done = VARIANT_TRUE;
  if (const Cell* cell = FoundOnly(*this, row, col))
    cell->Paint(static_cast<HDC>(LongToHandle(hdc)), left, top, right, bottom);
}

void CTabvineCtl::OnGridCellChanged() {
  if (busy_) return;
  IGridControl& grid = Grid();
  const LONG col = grid.GetGridCurrentColumn();
  const LONG row = grid.GetGridCurrentRow();
  bstr_t calcText(u"");
  bstr_t numberText(u"");
  if (const Cell* cell = FoundOnly(*this, row, col)) {
    if (cell->HasCalcValue()) calcText = NumberText(cell->GetCalcValue());
    if (cell->HasNumber()) numberText = NumberText(cell->GetNumber());
  }
  Fire_OnActivateCell(row - numColHeaders_, col - numRowHeaders_, calcText, numberText);
}

// While busy the row is not redisplayed: the next redisplay then shows every cell.
void CTabvineCtl::OnGridAfterCollapse(LONG row, SHORT state) {
  if (!busy_) {
    Recalculate(row);
    HideInvisibleRows();
  } else {
    NoteFullRedisplay();
  }
  Fire_OnAfterCollapse(row, state);
}

// Only read-only cells are reported, with the grid's own numbers.
void CTabvineCtl::OnGridDblClick() {
  if (busy_) return;
  IGridControl& grid = Grid();
  const LONG row = grid.GetGridCurrentRow();
  const LONG col = grid.GetGridCurrentColumn();
  if (const Cell* cell = FoundOnly(*this, row, col); cell && cell->IsReadOnly()) Fire_OnDoubleClick(row, col);
}

void CTabvineCtl::OnGridEvent6() {
  IGridControl& grid = Grid();
  grid.PutGridEditComboList(bstr_t(u""));
  grid.PutGridEditMask(bstr_t(u""));
}
