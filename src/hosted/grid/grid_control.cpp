/*
 * Carries out the grid's operations on counts, current cell, selection, cells, rows, columns and
 * sizing, mostly by passing them to the cell store and keeping the positions held beside it in
 * step. A typical put announces itself through Enter, changes the store, then reports the write
 * with CountWrite, so the owner can tell whether cells it wrote have changed since. Moves of the
 * current cell raise an event, and a sink may call back in or release the grid, so state is
 * settled before the event and the callers hold a reference meanwhile. Scripts reach a few
 * operations by name through Invoke, the host's window feeds keys in through a handler that must
 * be removed before the grid goes, and the printer reads a snapshot.
 */
#include "hosted/grid/grid_control.h"

#include <algorithm>
#include <new>

#include "hosted/grid/auto_size.h"
#include "hosted/grid/row_outline.h"
#include "platform/com/class_table.h"
#include "platform/com/com_error.h"
#include "platform/ole/picture.h"

namespace {

// GetIDsOfNames hands these numbers out and Invoke switches on them, so a new name needs a
// constant here and a branch in both.
constexpr DISPID kDispRowCount = 1;
constexpr DISPID kDispColumnCount = 2;
constexpr DISPID kDispCellText = 3;

// Only A to Z are folded, so the match does not depend on the locale. The sizes are compared first
// because std::equal is given no end for b and would read past a shorter one.
bool SameName(std::u16string_view a, std::u16string_view b) {
  auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char16_t x, char16_t y) { return lower(x) == lower(y); });
}

}  // namespace

void RegisterGridClass() { RegisterComClass(CLSID_GridControl, u"", &GridControl::CreateInstance); }

HRESULT GridControl::CreateInstance(IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  try {
    return CreateComObject<GridControl>(riid, object);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// The class's own iid is answered with its IGridControl pointer, so the result must be received as
// IGridControl and cast down from there; receiving it straight as a GridControl pointer would skip
// the base offset. Attach takes over the reference that QueryInterface added instead of adding a
// second.
ComPtr<GridControl> GridControl::FromUnknown(IUnknown* unknown) {
  IGridControl* grid = nullptr;
  if (!unknown || FAILED(unknown->QueryInterface(GridControl::iid, reinterpret_cast<void**>(&grid)))) return nullptr;
  return ComPtr<GridControl>::Attach(static_cast<GridControl*>(grid));
}

GridControl::GridControl() = default;

GridControl::~GridControl() {
  // The handler captures a bare this, so it must not outlive the grid. The window may have been
  // destroyed earlier, hence the IsWindow test.
  if (window_ && IsWindow(window_)) SetWindowHandler(window_, nullptr);
}

// Each interface lives in a different base with its own address, so each answer needs its own cast
// before it becomes a void pointer. IDispatch is answered through IGridControl.
HRESULT GridControl::QueryOwnInterface(REFIID riid, void** object) {
  if (riid == IID_IDispatch || riid == IGridControl::iid || riid == GridControl::iid)
    *object = static_cast<IGridControl*>(this);
  else if (riid == IConnectionPointContainer::iid)
    *object = static_cast<IConnectionPointContainer*>(this);
  else if (riid == IHostedControl::iid)
    *object = static_cast<IHostedControl*>(this);
  else if (riid == IGridSnapshotSource::iid)
    *object = static_cast<IGridSnapshotSource*>(this);
  else
    return E_NOINTERFACE;
  return S_OK;
}

// ---- IDispatch ----

HRESULT GridControl::GetTypeInfoCount(UINT* count) {
  // A count of 0 tells clients that there is no type information, which agrees with GetTypeInfo
  // refusing every request.
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

HRESULT GridControl::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return E_NOTIMPL;
}

// Only the first name is looked up. Further names would be argument names, which the grid does not
// know: asking for GridCellText with one argument name fills ids[0] with 3, leaves ids[1] at
// DISPID_UNKNOWN and returns DISP_E_UNKNOWNNAME.
HRESULT GridControl::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids) return E_POINTER;
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  if (count == 0 || !names[0]) return DISP_E_UNKNOWNNAME;
  std::u16string_view name(names[0]);
  if (SameName(name, u"GridRowCount"))
    ids[0] = kDispRowCount;
  else if (SameName(name, u"GridColumnCount"))
    ids[0] = kDispColumnCount;
  else if (SameName(name, u"GridCellText"))
    ids[0] = kDispCellText;
  return ids[0] != DISPID_UNKNOWN && count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

HRESULT GridControl::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO*,
                            UINT*) {
  // Missing params count as a call without arguments, which is enough for reading the counts.
  const UINT count = params ? params->cArgs : 0;
  if (count && !params->rgvarg) return E_INVALIDARG;
  // rgvarg holds the last argument first.
  auto argument = [&](UINT natural) -> const VARIANT& { return params->rgvarg[count - 1 - natural]; };
  // The caller may not want a result. Otherwise the old content is cleared first, so the variant
  // passed in must be initialised, and Detach hands the new value over without a copy that would
  // need freeing here.
  auto answer = [&](variant_t value) {
    if (!result) return;
    VariantClear(result);
    *result = value.Detach();
  };
  // Automation clients may read a property as a method call, so either flag counts as a read. When
  // read and put flags come together, the number of arguments decides.
  const bool get = (flags & (DISPATCH_PROPERTYGET | DISPATCH_METHOD)) != 0;
  const bool put = (flags & DISPATCH_PROPERTYPUT) != 0;
  try {
    switch (id) {
      case kDispRowCount:
      case kDispColumnCount:
        if (put && count == 1) {
          LONG value = LongArgument(argument(0));
          id == kDispRowCount ? PutGridRowCount(value) : PutGridColumnCount(value);
          return S_OK;
        }
        if (get && count == 0) {
          answer(variant_t(id == kDispRowCount ? GetGridRowCount() : GetGridColumnCount()));
          return S_OK;
        }
        return DISP_E_BADPARAMCOUNT;
      case kDispCellText:
        if (get && count == 2) {
          // For row 2 and column 5 the client sends rgvarg[0] = 5 and rgvarg[1] = 2; argument(0)
          // reads rgvarg[2 - 1 - 0] and so gets the row.
          answer(variant_t(GetGridCellText(LongArgument(argument(0)), LongArgument(argument(1)))));
          return S_OK;
        }
        return DISP_E_BADPARAMCOUNT;
      default:
        return DISP_E_MEMBERNOTFOUND;
    }
  } catch (const ComError& error) {
    // The operations called above report errors by throwing, but an IDispatch caller expects an
    // HRESULT, so the error is translated here.
    return error.Error();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

// ---- Writes that change what cells show ----

namespace {

// The settings that a cell's display writes, and the clearing of all: back colours and fonts
// only ever come from formats and read-only ranges.
bool ChangesWhatCellsShow(LONG setting) {
  switch (setting) {
    case GridSettingText:
    case GridSettingAlignment:
    case GridSettingCleared:
    case GridSettingAlignmentB:
    case GridSettingCheckState:
    case GridSettingForeColor:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Everywhere() has row1 0 and row2 -1, so it is never taken for one cell, and a range that merely
// includes the edited cell counts as an outside write too. Only a repeat of the last remembered
// cell is dropped: writes into A, A, B, A are remembered as A, B, A.
void GridControl::CountOutsideWrite(const CellRange& range) {
  const bool oneCell = range.row1 == range.row2 && range.col1 == range.col2;
  if (!oneCell || !InEditCycle(range.row1, range.col1)) {
    ++outsideWrites_;
    return;
  }
  const std::pair<LONG, LONG> cell{range.row1, range.col1};
  if (editedCells_.empty() || editedCells_.back() != cell) editedCells_.push_back(cell);
}

// ---- Counts ----

LONG GridControl::GetGridRowCount() {
  // Enter stands first in each operation so that an armed fault is raised before anything has
  // changed. __func__ gives the bare member name, which is the name faults are armed under, so
  // renaming a member renames its fault.
  Enter(__func__);
  return store_.RowCount();
}

void GridControl::PutGridRowCount(LONG count) {
  Enter(__func__);
  store_.SetRowCount(count);
  // Counted after the store has taken the change, and before AfterCountChange, whose cell-changed
  // event may lead a sink to ask for OutsideWrites.
  CountWrite(Everywhere());
  AfterCountChange();
}

LONG GridControl::GetGridColumnCount() {
  Enter(__func__);
  return store_.ColumnCount();
}

void GridControl::PutGridColumnCount(LONG count) {
  Enter(__func__);
  store_.SetColumnCount(count);
  CountWrite(Everywhere());
  AfterCountChange();
}

LONG GridControl::GetGridFixedRowCount() {
  Enter(__func__);
  return GridCellStore::kFixedRows;
}

LONG GridControl::GetGridFixedColumnCount() {
  Enter(__func__);
  return GridCellStore::kFixedColumns;
}

// Positions that fell outside come back in: an editor on a dropped cell closes without events,
// the selection and the current cell move to the last row or column left.
void GridControl::AfterCountChange() {
  // The cell-changed event at the end may make a sink release the last outside reference; this one
  // keeps the members valid until the method returns.
  auto keep = KeepAlive();
  if (editor_.open && !store_.IsCell(editor_.cell.row, editor_.cell.col)) editor_ = Editor();
  if (!store_.IsCell(mouse_.row, mouse_.col)) mouse_ = {-1, -1};
  // With 5 rows left, row 8 becomes row 4. With none left lastRow is -1 and so is the row; when
  // rows return, that negative row goes to the first one after the fixed rows, or to the last row
  // if there is no such row.
  auto inside = [this](CellPosition cell) {
    LONG lastRow = store_.RowCount() - 1;
    LONG lastCol = store_.ColumnCount() - 1;
    if (cell.row < 0) cell.row = std::min(GridCellStore::kFixedRows, lastRow);
    if (cell.col < 0) cell.col = std::min(GridCellStore::kFixedColumns, lastCol);
    return CellPosition{std::min(cell.row, lastRow), std::min(cell.col, lastCol)};
  };
  CellPosition current = inside(current_);
  // While the current cell survives, the selection is only trimmed corner by corner and no event
  // is raised. Otherwise it collapses onto the cell that becomes current.
  if (current == current_) {
    selectionFirst_ = inside(selectionFirst_);
    selectionSecond_ = inside(selectionSecond_);
    return;
  }
  // The selection goes first because SetCurrentCell raises the event: the sink then sees both in
  // place, and a selection it makes itself is not overwritten afterwards.
  SetSelection(current, current);
  SetCurrentCell(current);
}

// ---- Current cell and selection ----

LONG GridControl::GetGridCurrentRow() {
  Enter(__func__);
  return current_.row;
}

void GridControl::PutGridCurrentRow(LONG row) {
  Enter(__func__);
  // Checked before anything moves, so a refused row leaves the selection as it was. Putting the
  // row that is already current still reduces the selection to one cell, but raises no event.
  store_.CheckRow(row);
  auto keep = KeepAlive();
  SetSelection({row, current_.col}, {row, current_.col});
  SetCurrentCell({row, current_.col});
}

LONG GridControl::GetGridCurrentColumn() {
  Enter(__func__);
  return current_.col;
}

void GridControl::PutGridCurrentColumn(LONG col) {
  Enter(__func__);
  store_.CheckColumn(col);
  auto keep = KeepAlive();
  SetSelection({current_.row, col}, {current_.row, col});
  SetCurrentCell({current_.row, col});
}

bstr_t GridControl::GetGridCurrentCellText() {
  Enter(__func__);
  // The current position can be -1 when the counts have left no cell to stand on, so even the
  // grid's own position is checked.
  store_.CheckCell(current_.row, current_.col);
  return store_.Text(current_.row, current_.col);
}

void GridControl::PutGridCurrentCellText(const bstr_t& text) {
  Enter(__func__);
  store_.CheckCell(current_.row, current_.col);
  store_.SetText(current_.row, current_.col, text);
  CountWrite(current_.row, current_.col);
}

void GridControl::GridSelect(LONG row1, LONG col1, const VARIANT& row2, const VARIANT& col2) {
  Enter(__func__);
  LONG lastRow = IsMissing(row2) ? row1 : LongArgument(row2);
  LONG lastCol = IsMissing(col2) ? col1 : LongArgument(col2);
  // Arguments are converted and both corners checked before CommitEdit, so a bad call cannot end
  // the user's edit. The commit precedes the move because its events and its text belong to the
  // old cell.
  store_.CheckCell(row1, col1);
  store_.CheckCell(lastRow, lastCol);
  auto keep = KeepAlive();
  if (!CommitEdit()) return;
  SetSelection({row1, col1}, {lastRow, lastCol});
  SetCurrentCell({row1, col1});
}

// The corners are stored in the order given and sorted only on reading: a selection from (5, 1) to
// (2, 3) is answered as rows 2 to 5 and columns 1 to 3. All pointers are checked before the first
// is written.
void GridControl::GridGetSelection(LONG* row1, LONG* col1, LONG* row2, LONG* col2) {
  Enter(__func__);
  if (!row1 || !col1 || !row2 || !col2) IssueError(E_POINTER);
  *row1 = std::min(selectionFirst_.row, selectionSecond_.row);
  *row2 = std::max(selectionFirst_.row, selectionSecond_.row);
  *col1 = std::min(selectionFirst_.col, selectionSecond_.col);
  *col2 = std::max(selectionFirst_.col, selectionSecond_.col);
}

LONG GridControl::GetGridMouseRow() {
  Enter(__func__);
  return mouse_.row;
}

LONG GridControl::GetGridMouseColumn() {
  Enter(__func__);
  return mouse_.col;
}

void GridControl::SetCurrentCell(CellPosition cell) {
  // Without this test, selecting the same cell again would raise cell-changed although nothing
  // moved. current_ is set before the event so that a sink asking for the position gets the new
  // one.
  if (cell == current_) return;
  current_ = cell;
  events_.CellChanged();
}

void GridControl::SetSelection(CellPosition first, CellPosition second) {
  selectionFirst_ = first;
  selectionSecond_ = second;
}

void GridControl::SetMouseCell(LONG row, LONG col) {
  // A position outside the grid makes both parts -1, so a valid row is never paired with an
  // invalid column.
  mouse_ = store_.IsCell(row, col) ? CellPosition{row, col} : CellPosition{-1, -1};
}

// ---- Cells ----

bstr_t GridControl::GetGridCellText(LONG row, LONG col) {
  Enter(__func__);
  store_.CheckCell(row, col);
  return store_.Text(row, col);
}

void GridControl::PutGridCellText(LONG row, LONG col, const bstr_t& text) {
  Enter(__func__);
  store_.CheckCell(row, col);
  store_.SetText(row, col, text);
  CountWrite(row, col);
}

double GridControl::GetGridCellValue(LONG row, LONG col) {
  Enter(__func__);
  store_.CheckCell(row, col);
  double value = 0;
  // A text that is not a number, such as "abc", reads as 0 and not as an error, so callers cannot
  // tell it from a cell that holds 0.
  if (FAILED(VarR8FromStr(store_.TextView(row, col), &value))) value = 0;
  return value;
}

// Missing second corners stand for the first; the corners are not normalised.
CellRange GridControl::RangeArgument(const VARIANT& row1, const VARIANT& col1, const VARIANT& row2,
                                     const VARIANT& col2) const {
  CellRange range;
  range.row1 = LongArgument(row1);
  range.col1 = LongArgument(col1);
  range.row2 = IsMissing(row2) ? range.row1 : LongArgument(row2);
  range.col2 = IsMissing(col2) ? range.col1 : LongArgument(col2);
  return range;
}

variant_t GridControl::GetGridCellProperty(LONG setting, const VARIANT& row1, const VARIANT& col1, const VARIANT& row2,
                                           const VARIANT& col2) {
  Enter(__func__);
  CellRange range = RangeArgument(row1, col1, row2, col2);
  store_.CheckCell(range.row1, range.col1);
  store_.CheckCell(range.row2, range.col2);
  // A range has one answer, that of its top left cell: for corners (4, 3) and (2, 5) it is cell
  // (2, 3).
  return store_.Setting(setting, std::min(range.row1, range.row2), std::min(range.col1, range.col2));
}

void GridControl::PutGridCellProperty(LONG setting, const VARIANT& row1, const VARIANT& col1, const VARIANT& row2,
                                      const VARIANT& col2, const VARIANT& value) {
  Enter(__func__);
  const CellRange range = RangeArgument(row1, col1, row2, col2);
  // The corners go to the store as given, unsorted and not checked here. The write is counted only
  // once the store has accepted it.
  store_.SetSetting(setting, range, value);
  if (ChangesWhatCellsShow(setting)) CountWrite(range);
}

// Both arguments are accepted and not read: the call applies to the whole grid whatever is passed.
void GridControl::GridClear(const VARIANT&, const VARIANT&) {
  Enter(__func__);
  store_.ClearCells();
  CountWrite(Everywhere());
}

// ---- Rows ----

LONG GridControl::GetGridRowHeight(LONG row) {
  Enter(__func__);
  return store_.Row(row).height;
}

void GridControl::PutGridRowHeight(LONG row, LONG height) {
  Enter(__func__);
  // The row is looked up before the height is judged, so a wrong row is reported ahead of a wrong
  // height. A height of 0 is allowed.
  GridRow& record = store_.Row(row);
  if (height < 0) IssueError(E_INVALIDARG, bstr_t(u"Invalid row height"));
  record.height = height;
}

VARIANT_BOOL GridControl::GetGridRowHidden(LONG row) {
  Enter(__func__);
  return Flag(store_.Row(row).hidden);
}

void GridControl::PutGridRowHidden(LONG row, VARIANT_BOOL hidden) {
  Enter(__func__);
  // Any value but 0 hides the row, and Flag normalises the answer: a put of 1 reads back as
  // VARIANT_TRUE, which is -1.
  store_.Row(row).hidden = hidden != VARIANT_FALSE;
}

SHORT GridControl::GetGridRowOutlineLevel(LONG row) {
  Enter(__func__);
  return store_.Row(row).outlineLevel;
}

void GridControl::PutGridRowOutlineLevel(LONG row, SHORT level) {
  Enter(__func__);
  store_.SetOutlineLevel(row, level);
  // Counted as a write to the whole grid, so it is an outside write even when made from an event
  // of an edit cycle.
  CountWrite(Everywhere());
}

LONG GridControl::GetGridRowOutlineState(LONG row) {
  Enter(__func__);
  return store_.Row(row).outlineState;
}

void GridControl::PutGridRowOutlineState(LONG row, LONG state) {
  Enter(__func__);
  // The RowOutline is built for this one call; the levels and states it works with stay in the
  // store's rows.
  RowOutline(store_).SetState(row, state);
  CountWrite(Everywhere());
}

VARIANT_BOOL GridControl::GetGridRowOption(LONG row) {
  Enter(__func__);
  return Flag(store_.Row(row).option);
}

void GridControl::PutGridRowOption(LONG row, VARIANT_BOOL value) {
  Enter(__func__);
  store_.Row(row).option = value != VARIANT_FALSE;
}

// ---- Columns ----

// Column -1 stands for every column.
template <class Apply>
void GridControl::ForColumns(LONG col, Apply apply) {
  // With 4 columns, -1 applies the change to columns 0 to 3, the fixed one included; with no
  // columns it does nothing and raises no error. The hidden, edit mask and combo list puts do not
  // go through here and take a single column.
  if (col != -1) {
    apply(store_.Column(col));
    return;
  }
  for (LONG each = 0; each < store_.ColumnCount(); ++each) apply(store_.Column(each));
}

VARIANT_BOOL GridControl::GetGridColumnHidden(LONG col) {
  Enter(__func__);
  return Flag(store_.Column(col).hidden);
}

void GridControl::PutGridColumnHidden(LONG col, VARIANT_BOOL hidden) {
  Enter(__func__);
  store_.Column(col).hidden = hidden != VARIANT_FALSE;
}

LONG GridControl::GetGridColumnWidth(LONG col) {
  Enter(__func__);
  return store_.Column(col).width;
}

LONG GridControl::GetGridColumnAlignment(LONG col) {
  Enter(__func__);
  return store_.Column(col).alignment;
}

void GridControl::PutGridColumnAlignment(LONG col, LONG alignment) {
  Enter(__func__);
  ForColumns(col, [&](GridColumn& column) { column.alignment = alignment; });
}

LONG GridControl::GetGridColumnFixedAlignment(LONG col) {
  Enter(__func__);
  return store_.Column(col).fixedAlignment;
}

void GridControl::PutGridColumnFixedAlignment(LONG col, LONG alignment) {
  Enter(__func__);
  ForColumns(col, [&](GridColumn& column) { column.fixedAlignment = alignment; });
}

LONG GridControl::GetGridColumnStartupValue(LONG col) {
  Enter(__func__);
  return store_.Column(col).startupValue;
}

void GridControl::PutGridColumnStartupValue(LONG col, LONG value) {
  Enter(__func__);
  ForColumns(col, [&](GridColumn& column) { column.startupValue = value; });
}

bstr_t GridControl::GetGridColumnEditMask(LONG col) {
  Enter(__func__);
  return TextOrEmpty(store_.Column(col).editMask);
}

void GridControl::PutGridColumnEditMask(LONG col, const bstr_t& mask) {
  Enter(__func__);
  store_.Column(col).editMask = mask;
}

bstr_t GridControl::GetGridColumnComboList(LONG col) {
  Enter(__func__);
  return TextOrEmpty(store_.Column(col).comboList);
}

void GridControl::PutGridColumnComboList(LONG col, const bstr_t& list) {
  Enter(__func__);
  store_.Column(col).comboList = list;
}

// ---- Outline and sizing ----

void GridControl::GridOutline(SHORT level) {
  Enter(__func__);
  RowOutline(store_).ShowLevel(level);
  CountWrite(Everywhere());
}

LONG GridControl::GetGridOutlineSetting() {
  Enter(__func__);
  return options_.outlineSetting;
}

void GridControl::PutGridOutlineSetting(LONG value) {
  Enter(__func__);
  options_.outlineSetting = value;
}

LONG GridControl::GetGridAutoSizeMode() {
  Enter(__func__);
  return options_.autoSizeMode;
}

void GridControl::PutGridAutoSizeMode(LONG mode) {
  Enter(__func__);
  // Mode 0 makes GridAutoSize fit column widths and mode 1 row heights. Other values are refused
  // here because GridAutoSize treats whatever is not 0 as row heights.
  if (mode != 0 && mode != 1) IssueError(E_INVALIDARG, bstr_t(u"Invalid auto-size mode"));
  options_.autoSizeMode = mode;
}

// The third argument (sizing all columns alike) is accepted and not read.
void GridControl::GridAutoSize(LONG col1, const VARIANT& col2, const VARIANT&, const VARIANT& extra) {
  Enter(__func__);
  LONG last = IsMissing(col2) ? col1 : LongArgument(col2);
  LONG more = IsMissing(extra) ? 0 : LongArgument(extra);
  // A reversed range is nothing to do, and it is tested before the column checks: columns 9 to 3
  // return quietly even in a grid of 5 columns.
  if (col1 > last) return;
  store_.CheckColumn(col1);
  store_.CheckColumn(last);
  // Row heights are fitted for the whole grid, so in that mode the columns are checked but do not
  // limit the work.
  if (options_.autoSizeMode == 0)
    AutoSizeColumnWidths(store_, col1, last, more);
  else
    AutoSizeRowHeights(store_, more);
}

// ---- Connection point, window, snapshot ----

LONG GridControl::GetGridWindowHandle() {
  Enter(__func__);
  // Window handles carry only 32 significant bits, even in a 64-bit process, so the LONG loses
  // nothing. It is 0 while no window is attached.
  return HandleToLong(window_);
}

HRESULT GridControl::EnumConnectionPoints(IEnumConnectionPoints** points) {
  if (points) *points = nullptr;
  return E_NOTIMPL;
}

HRESULT GridControl::FindConnectionPoint(REFIID riid, IConnectionPoint** point) {
  if (!point) return E_POINTER;
  *point = nullptr;
  // The events interface is the only one offered, and since enumeration is not implemented a
  // client must ask for it by its id. The reference added below belongs to the caller.
  if (riid != DIID_GridEvents) return CONNECT_E_NOCONNECTION;
  *point = &events_.Point();
  (*point)->AddRef();
  return S_OK;
}

HRESULT GridControl::AttachWindow(HWND window, const BYTE*, UINT) {
  if (!IsWindow(window)) return E_INVALIDARG;
  // A second window is refused until DetachWindow has run; otherwise the first would keep a
  // handler that nobody removes.
  if (window_) return E_UNEXPECTED;
  window_ = window;
  SetWindowHandler(window, [this](HWND, UINT message, WPARAM wParam, LPARAM, bool& handled) -> LRESULT {
    // Every key-down is claimed, including keys the grid does nothing with; all other messages are
    // left unhandled.
    handled = message == WM_KEYDOWN;
    return OnWindowMessage(message, wParam);
  });
  return S_OK;
}

HRESULT GridControl::DetachWindow() {
  // S_FALSE is still a success code, so detaching twice is no error for the host.
  if (!window_) return S_FALSE;
  // A window that is already destroyed has no handler to remove, but the handle is dropped all the
  // same so that a new window can be attached.
  if (IsWindow(window_)) SetWindowHandler(window_, nullptr);
  window_ = nullptr;
  return S_OK;
}

// No exception leaves a window handler: a key that fails half-way is simply over.
LRESULT GridControl::OnWindowMessage(UINT message, WPARAM wParam) {
  if (message != WM_KEYDOWN) return 0;
  try {
    // The state of the modifier keys is not read: a key from the window is passed on with shift 0.
    PressKey(wParam, 0);
  } catch (...) {
  }
  return 0;
}

GridSnapshot GridControl::TakeSnapshot() {
  // The store supplies its own part; the options, the picture and the selection are kept outside
  // it and must be added here. A new setting that should appear in print needs a line below as
  // well. The call does not pass through Enter, so it is neither counted nor subject to faults.
  GridSnapshot shot = SnapshotOf(store_);
  shot.colorOption = options_.colorOption;
  shot.displayOptionA = options_.displayA;
  shot.displayOptionB = options_.displayB;
  shot.outlineSetting = options_.outlineSetting;
  shot.picture = PictureImageOf(picture_.get());
  shot.pictureAlignment = options_.pictureAlignment;
  shot.selectionRow1 = std::min(selectionFirst_.row, selectionSecond_.row);
  shot.selectionRow2 = std::max(selectionFirst_.row, selectionSecond_.row);
  shot.selectionCol1 = std::min(selectionFirst_.col, selectionSecond_.col);
  shot.selectionCol2 = std::max(selectionFirst_.col, selectionSecond_.col);
  return shot;
}

// The grid paints nothing here: it raises its draw-cell event with the caller's device context,
// and what appears is up to the sink. Row and column are passed on unchecked.
void GridControl::DrawCellOnto(LONG dc, LONG row, LONG col, const RECT& rect) { events_.DrawCell(dc, row, col, rect); }
