// IGridControl: the hosted grid's operations as the control calls them, in the manner of the
// platform's generated wrappers: property gets and puts are GetGrid...() and PutGrid...(value),
// operations on a position take the position first, optional arguments are VARIANTs that may be
// vtMissing, and every member raises ComError when it fails.
//
// Positions count from 0, the fixed header row and column included. Every operation on a row or
// column fails (DISP_E_BADINDEX) for a negative position or one at or beyond the count; a cell
// rectangle whose first corner lies below or right of its second does nothing and succeeds.
//
// Besides the operations the control uses, the grid answers a get for every put-only setting,
// so that what the control set can be read back.
#pragma once
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

inline constexpr CLSID CLSID_GridControl = MakeGuid("C0A63B86-4B21-11D3-BD95-D426EF2C7949");
// The grid's outgoing dispatch interface; its members are the events below.
inline constexpr IID DIID_GridEvents = MakeGuid("5B7E2D41-8C3A-4F6B-9E21-7A4C3D2B1F60");

// The grid's events by dispatch identifier. Arguments, in order (VT_BYREF ones are out-arguments
// whose value the grid reads back after every sink has been called), then what the control does
// with the event:
// Mouse down: Button I2, Shift I2, X R4, Y R4. The right button opens the context menu at the
// cursor; X and Y are not read.
inline constexpr DISPID GridEventMouseDown = DISPID_MOUSEDOWN;
// Key down: KeyCode I2|BYREF, Shift I2. Enter moves down and is taken (code 0); Delete clears the
// selection's cells.
inline constexpr DISPID GridEventKeyDown = DISPID_KEYDOWN;
// Double-click: none. On a read-only current cell the host hears of it.
inline constexpr DISPID GridEventDblClick = DISPID_DBLCLICK;
// Cell changed: none. The host is told the new current cell and its values.
inline constexpr DISPID GridEventCellChanged = 3;
// Event 6: none. The control empties the editor's choice list and edit mask, which start-edit
// fills only for cells that have one.
inline constexpr DISPID GridEvent6 = 6;
// After collapse: Row I4, State I2. The row's cells are shown afresh, the rows of hidden model
// rows hidden again, and the host is told.
inline constexpr DISPID GridEventAfterCollapse = 20;
// Start edit: Row I4, Col I4, Cancel BOOL|BYREF. The editor gets the cell's choice list and
// edit mask; cancel is not set.
inline constexpr DISPID GridEventStartEdit = 21;
// Before edit: Row I4, Col I4, Cancel BOOL|BYREF. Cancelled for a read-only cell; any other cell
// gets a black fore colour (setting 7) for the edit.
inline constexpr DISPID GridEventBeforeEdit = 22;
// Validate edit: Row I4, Col I4, Cancel BOOL|BYREF. The editor's text is checked against the
// cell's type; the control never cancels, it puts a rejected text back at after-edit.
inline constexpr DISPID GridEventValidateEdit = 23;
// After edit: Row I4, Col I4. The cell's text is stored into the model (or put back), the cells
// shown again and the host told.
inline constexpr DISPID GridEventAfterEdit = 24;
// Edit key press: Row I4, Col I4, KeyAscii I2|BYREF. Enter (13) commits, moves down and is
// swallowed (0).
inline constexpr DISPID GridEventEditKeyPress = 25;
// Draw cell: hDC I4, Row, Col, Left, Top, Right, Bottom I4, Done BOOL|BYREF. The cell's markers
// and lines are painted into the rectangle; done is always set.
inline constexpr DISPID GridEventDrawCell = 32;
// Event 43: none. The control ignores it.
inline constexpr DISPID GridEvent43 = 43;

// GridCellProperty settings. Each has one type; a put converts its value to that type
// (VariantChangeType; a value that does not convert fails) and a get answers it in that type.
// How a cell keeps them: grid_cell_settings.h.
enum GridCellSetting : LONG {
  GridSettingText = 0,  // VT_BSTR, the same storage as GridCellText
  GridSettingAlignment = 2,  // VT_I4 alignment index 0 to 9: a cell's or a column's alignment
  // Accepts any value and always reads VT_EMPTY; printing puts it over the whole grid.
  GridSettingCleared = 3,
  // VT_I4, the same kind of index, kept apart from 2: the display puts both with one value.
  GridSettingAlignmentB = 4,
  // VT_I4: 0 no check box, 1 ticked, 2 unticked. A check-box cell shows it; an edit and the
  // hiding of rows without values read it back.
  GridSettingCheckState = 5,
  GridSettingBackColor = 6,  // VT_I4 COLORREF, from formats
  GridSettingForeColor = 7,  // VT_I4 COLORREF, from formats; put black before an edit
  // VT_I4. Printing without grey cells puts 100 on every cell, and the end of printing 0.
  GridSetting8 = 8,
  // VT_I4 COLORREF. Printing without grey cells puts white (16777215) beside setting 8.
  GridSetting9 = 9,
  GridSettingFontName = 11,  // VT_BSTR, from formats and the header row's font
  GridSettingFontSize = 12,  // VT_R4, from formats
  GridSettingBold = 13,  // VT_BOOL, from formats
  GridSettingItalic = 14,  // VT_BOOL, from formats
  GridSettingUnderline = 15,  // VT_BOOL, from formats
};

// What GridCurrentCellMarking was last given.
struct GridCellMarking {
  LONG color = 0;
  SHORT values[6] = {};
};

struct IGridControl : IDispatch {
  static constexpr IID iid = MakeGuid("C0A63B83-4B21-11D3-BD95-D426EF2C7949");

  // Counts. A smaller count drops the rows or columns beyond it.
  virtual LONG GetGridRowCount() = 0;
  virtual void PutGridRowCount(LONG count) = 0;
  virtual LONG GetGridColumnCount() = 0;
  virtual void PutGridColumnCount(LONG count) = 0;
  virtual LONG GetGridFixedRowCount() = 0;
  virtual LONG GetGridFixedColumnCount() = 0;

  // The current cell and the selection. A change of the current cell raises cell-changed.
  virtual LONG GetGridCurrentRow() = 0;
  virtual void PutGridCurrentRow(LONG row) = 0;
  virtual LONG GetGridCurrentColumn() = 0;
  virtual void PutGridCurrentColumn(LONG col) = 0;
  virtual bstr_t GetGridCurrentCellText() = 0;
  virtual void PutGridCurrentCellText(const bstr_t& text) = 0;
  // The current cell becomes (row1, col1); a missing second corner selects that one cell.
  virtual void GridSelect(LONG row1, LONG col1, const VARIANT& row2 = vtMissing, const VARIANT& col2 = vtMissing) = 0;
  // The selection with row1 <= row2 and col1 <= col2.
  virtual void GridGetSelection(LONG* row1, LONG* col1, LONG* row2, LONG* col2) = 0;
  virtual LONG GetGridMouseRow() = 0;  // -1 outside the cells
  virtual LONG GetGridMouseColumn() = 0;

  // Cells.
  virtual bstr_t GetGridCellText(LONG row, LONG col) = 0;
  virtual void PutGridCellText(LONG row, LONG col, const bstr_t& text) = 0;
  // The text read as a number (VarR8FromStr); 0 for a text that is no number.
  virtual double GetGridCellValue(LONG row, LONG col) = 0;
  // Reading a rectangle answers its top-left cell.
  virtual variant_t GetGridCellProperty(LONG setting, const VARIANT& row1, const VARIANT& col1,
                                        const VARIANT& row2 = vtMissing, const VARIANT& col2 = vtMissing) = 0;
  virtual void PutGridCellProperty(LONG setting, const VARIANT& row1, const VARIANT& col1, const VARIANT& row2,
                                   const VARIANT& col2, const VARIANT& value) = 0;
  // Resets every cell's text and settings; counts, hidden flags, outline levels and sizes stay.
  virtual void GridClear(const VARIANT& where = vtMissing, const VARIANT& what = vtMissing) = 0;

  // Rows.
  virtual LONG GetGridRowHeight(LONG row) = 0;
  virtual void PutGridRowHeight(LONG row, LONG height) = 0;
  virtual VARIANT_BOOL GetGridRowHidden(LONG row) = 0;
  virtual void PutGridRowHidden(LONG row, VARIANT_BOOL hidden) = 0;
  virtual SHORT GetGridRowOutlineLevel(LONG row) = 0;
  virtual void PutGridRowOutlineLevel(LONG row, SHORT level) = 0;
  virtual LONG GetGridRowOutlineState(LONG row) = 0;  // 0 expanded, 2 collapsed
  virtual void PutGridRowOutlineState(LONG row, LONG state) = 0;
  virtual VARIANT_BOOL GetGridRowOption(LONG row) = 0;
  virtual void PutGridRowOption(LONG row, VARIANT_BOOL value) = 0;

  // Columns. The puts of alignments and the start-up value take a column or -1 for all.
  virtual VARIANT_BOOL GetGridColumnHidden(LONG col) = 0;
  virtual void PutGridColumnHidden(LONG col, VARIANT_BOOL hidden) = 0;
  virtual LONG GetGridColumnWidth(LONG col) = 0;
  virtual LONG GetGridColumnAlignment(LONG col) = 0;
  virtual void PutGridColumnAlignment(LONG col, LONG alignment) = 0;
  virtual LONG GetGridColumnFixedAlignment(LONG col) = 0;
  virtual void PutGridColumnFixedAlignment(LONG col, LONG alignment) = 0;
  virtual LONG GetGridColumnStartupValue(LONG col) = 0;
  virtual void PutGridColumnStartupValue(LONG col, LONG value) = 0;
  virtual bstr_t GetGridColumnEditMask(LONG col) = 0;
  virtual void PutGridColumnEditMask(LONG col, const bstr_t& mask) = 0;
  virtual bstr_t GetGridColumnComboList(LONG col) = 0;
  virtual void PutGridColumnComboList(LONG col, const bstr_t& list) = 0;

  // Outline: GridOutline(level) collapses every row of that level or deeper and expands the rest.
  virtual void GridOutline(SHORT level) = 0;
  virtual LONG GetGridOutlineSetting() = 0;
  virtual void PutGridOutlineSetting(LONG value) = 0;

  // Sizing: mode 0 sizes column widths, mode 1 row heights (see auto_size.h for the rule).
  virtual LONG GetGridAutoSizeMode() = 0;
  virtual void PutGridAutoSizeMode(LONG mode) = 0;
  virtual void GridAutoSize(LONG col1, const VARIANT& col2 = vtMissing, const VARIANT& equal = vtMissing,
                            const VARIANT& extra = vtMissing) = 0;

  // Editing. Edit mode 0: the user cannot edit and no edit events are raised.
  virtual LONG GetGridEditMode() = 0;
  virtual void PutGridEditMode(LONG mode) = 0;
  virtual LONG GetGridEditingState() = 0;  // non-zero while the editor is open
  // Closes an open editor without committing its text and without raising an event, as Escape
  // in the editor does; nothing when no editor is open.
  virtual void GridCancelEdit() = 0;
  virtual bstr_t GetGridEditText() = 0;  // the editor's text; the current cell's when not editing
  virtual bstr_t GetGridEditComboList() = 0;
  virtual void PutGridEditComboList(const bstr_t& list) = 0;
  virtual bstr_t GetGridEditMask() = 0;
  virtual void PutGridEditMask(const bstr_t& mask) = 0;
  virtual void GridCurrentCellMarking(LONG color, SHORT a, SHORT b, SHORT c, SHORT d, SHORT e, SHORT f) = 0;
  virtual GridCellMarking GetGridCurrentCellMarking() = 0;

  // Grid-wide settings.
  virtual LONG GetGridRedraw() = 0;
  virtual void PutGridRedraw(LONG redraw) = 0;
  virtual VARIANT_BOOL GetGridEnabled() = 0;
  virtual void PutGridEnabled(VARIANT_BOOL enabled) = 0;
  virtual LONG GetGridFCOption() = 0;
  virtual void PutGridFCOption(LONG value) = 0;
  virtual LONG GetGridBackColor() = 0;
  virtual void PutGridBackColor(LONG color) = 0;
  virtual LONG GetGridForeColor() = 0;
  virtual void PutGridForeColor(LONG color) = 0;
  virtual bstr_t GetGridFontName() = 0;
  virtual void PutGridFontName(const bstr_t& name) = 0;
  virtual float GetGridFontSize() = 0;
  virtual void PutGridFontSize(float size) = 0;
  virtual SHORT GetGridFontBold() = 0;
  virtual void PutGridFontBold(SHORT value) = 0;
  virtual SHORT GetGridFontItalic() = 0;
  virtual void PutGridFontItalic(SHORT value) = 0;
  virtual SHORT GetGridFontUnderline() = 0;
  virtual void PutGridFontUnderline(SHORT value) = 0;
  virtual LONG GetGridStartupOptionA() = 0;
  virtual void PutGridStartupOptionA(LONG value) = 0;
  virtual LONG GetGridStartupOptionB() = 0;
  virtual void PutGridStartupOptionB(LONG value) = 0;
  virtual LONG GetGridStartupOptionC() = 0;
  virtual void PutGridStartupOptionC(LONG value) = 0;
  virtual LONG GetGridStartupOptionD() = 0;
  virtual void PutGridStartupOptionD(LONG value) = 0;
  virtual VARIANT_BOOL GetGridStartupOptionE() = 0;
  virtual void PutGridStartupOptionE(VARIANT_BOOL value) = 0;
  virtual LONG GetGridDisplayOptionA() = 0;
  virtual void PutGridDisplayOptionA(LONG value) = 0;
  virtual LONG GetGridDisplayOptionB() = 0;
  virtual void PutGridDisplayOptionB(LONG value) = 0;
  virtual LONG GetGridColorOption() = 0;
  virtual void PutGridColorOption(LONG value) = 0;
  // The background picture: the grid holds a reference; null clears it.
  virtual ComPtr<IDispatch> GetGridPicture() = 0;
  virtual void PutGridPicture(IDispatch* picture) = 0;
  virtual LONG GetGridPictureAlignment() = 0;
  virtual void PutGridPictureAlignment(LONG alignment) = 0;
  // The grid's window as a long (0 before it has one); it takes WM_KEYDOWN like a key press.
  virtual LONG GetGridWindowHandle() = 0;

 protected:
  ~IGridControl() = default;
};

// Enters the grid class in the class table under CLSID_GridControl; calling it again is harmless.
void RegisterGridClass();
