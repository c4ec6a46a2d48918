// GridControl: the hosted grid, a COM object with the Grid... operations (grid_interface.h), a
// connection point for its events, the window it is given by the dialog that hosts it, and a
// snapshot of what it shows for the printer.
//
// What the grid does by itself, which the control relies on:
// - It starts with 2 rows and 2 columns, one of each fixed, the current cell at (1, 1), editing
//   off (GridEditMode 0), redraw on, enabled, and every option 0.
// - A change of the current cell, by the program or the user, raises cell-changed. Puts of the
//   current row or column select that one cell; so does a change of the counts that leaves the
//   current cell outside, which then moves to the last row or column.
// - GridSelect while the editor is open first ends the edit with a commit (validate-edit, the
//   text goes into the cell, after-edit). When a sink cancels validate-edit the editor stays
//   open and the selection stays as it was.
// - The user edits only cells outside the fixed rows and columns, only while GridEditMode is not
//   0 and the grid is enabled; a disabled grid ignores the user altogether.
// - Its window takes WM_KEYDOWN as a key the user pressed: VK_DOWN ends an open edit with a
//   commit and moves the current cell to the next row that is not hidden, when there is one.
// - It keeps no persisted properties: the initial property data of its dialog item is accepted
//   and not read.
//
// - It counts the writes that can change what a cell shows (texts, the alignments, check states,
//   fore colours, clearing, the counts, outline levels and states) made while no display by its
//   owner is under way (DisplayScope), so that an owner that redisplays only some cells can tell
//   whether the rest still show what it wrote. A write into the one cell of an edit cycle (from
//   before-edit until after-edit has returned, or the editor closes) is not counted: that cell
//   is remembered instead, among the edited cells, which the owner takes with TakeEditedCells.
//   The user's own outline clicks are not counted either: the owner hears of them.
//
// The user's side (typing, keys, the mouse, outline clicks, drawing) is GridUser (grid_user.h).
// The members are defined by topic: grid_settings.cpp the grid-wide settings, grid_editor.cpp the
// editor and the keys, grid_control.cpp the rest.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hosted/grid/grid_call_faults.h"
#include "hosted/grid/grid_cell_store.h"
#include "hosted/grid/grid_event_source.h"
#include "hosted/grid/grid_interface.h"
#include "hosted/grid/grid_snapshot.h"
#include "platform/com/com_object.h"
#include "platform/com/connection_point.h"
#include "platform/win/hosted_control.h"

class GridControl final : public ComObjectBase,
                          public IGridControl,
                          public IConnectionPointContainer,
                          public IHostedControl,
                          public IGridSnapshotSource {
 public:
  // Answers the grid object itself (as its IGridControl), so FromUnknown can find it.
  static constexpr IID iid = MakeGuid("2A9C5E17-6B3D-4F08-8C4E-1D7B3A5F9E26");

  // The class table's creation function; the grid cannot be aggregated.
  static HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object);
  // The grid behind any of its interfaces; null for anything else.
  static ComPtr<GridControl> FromUnknown(IUnknown* unknown);

  GridControl();

  TABVINE_IUNKNOWN_IMPL

  // IDispatch: by name only GridRowCount and GridColumnCount (get and put) and GridCellText
  // (get, two arguments); everything else is DISP_E_UNKNOWNNAME.
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

  // IGridControl
  LONG GetGridRowCount() override;
  void PutGridRowCount(LONG count) override;
  LONG GetGridColumnCount() override;
  void PutGridColumnCount(LONG count) override;
  LONG GetGridFixedRowCount() override;
  LONG GetGridFixedColumnCount() override;
  LONG GetGridCurrentRow() override;
  void PutGridCurrentRow(LONG row) override;
  LONG GetGridCurrentColumn() override;
  void PutGridCurrentColumn(LONG col) override;
  bstr_t GetGridCurrentCellText() override;
  void PutGridCurrentCellText(const bstr_t& text) override;
  void GridSelect(LONG row1, LONG col1, const VARIANT& row2 = vtMissing, const VARIANT& col2 = vtMissing) override;
  void GridGetSelection(LONG* row1, LONG* col1, LONG* row2, LONG* col2) override;
  LONG GetGridMouseRow() override;
  LONG GetGridMouseColumn() override;
  bstr_t GetGridCellText(LONG row, LONG col) override;
  void PutGridCellText(LONG row, LONG col, const bstr_t& text) override;
  double GetGridCellValue(LONG row, LONG col) override;
  variant_t GetGridCellProperty(LONG setting, const VARIANT& row1, const VARIANT& col1, const VARIANT& row2 = vtMissing,
                                const VARIANT& col2 = vtMissing) override;
  void PutGridCellProperty(LONG setting, const VARIANT& row1, const VARIANT& col1, const VARIANT& row2,
                           const VARIANT& col2, const VARIANT& value) override;
  void GridClear(const VARIANT& where = vtMissing, const VARIANT& what = vtMissing) override;
  LONG GetGridRowHeight(LONG row) override;
  void PutGridRowHeight(LONG row, LONG height) override;
  VARIANT_BOOL GetGridRowHidden(LONG row) override;
  void PutGridRowHidden(LONG row, VARIANT_BOOL hidden) override;
  SHORT GetGridRowOutlineLevel(LONG row) override;
  void PutGridRowOutlineLevel(LONG row, SHORT level) override;
  LONG GetGridRowOutlineState(LONG row) override;
  void PutGridRowOutlineState(LONG row, LONG state) override;
  VARIANT_BOOL GetGridRowOption(LONG row) override;
  void PutGridRowOption(LONG row, VARIANT_BOOL value) override;
  VARIANT_BOOL GetGridColumnHidden(LONG col) override;
  void PutGridColumnHidden(LONG col, VARIANT_BOOL hidden) override;
  LONG GetGridColumnWidth(LONG col) override;
  LONG GetGridColumnAlignment(LONG col) override;
  void PutGridColumnAlignment(LONG col, LONG alignment) override;
  LONG GetGridColumnFixedAlignment(LONG col) override;
  void PutGridColumnFixedAlignment(LONG col, LONG alignment) override;
  LONG GetGridColumnStartupValue(LONG col) override;
  void PutGridColumnStartupValue(LONG col, LONG value) override;
  bstr_t GetGridColumnEditMask(LONG col) override;
  void PutGridColumnEditMask(LONG col, const bstr_t& mask) override;
  bstr_t GetGridColumnComboList(LONG col) override;
  void PutGridColumnComboList(LONG col, const bstr_t& list) override;
  void GridOutline(SHORT level) override;
  LONG GetGridOutlineSetting() override;
  void PutGridOutlineSetting(LONG value) override;
  LONG GetGridAutoSizeMode() override;
  void PutGridAutoSizeMode(LONG mode) override;
  void GridAutoSize(LONG col1, const VARIANT& col2 = vtMissing, const VARIANT& equal = vtMissing,
                    const VARIANT& extra = vtMissing) override;
  LONG GetGridEditMode() override;
  void PutGridEditMode(LONG mode) override;
  LONG GetGridEditingState() override;
  void GridCancelEdit() override;
  bstr_t GetGridEditText() override;
  bstr_t GetGridEditComboList() override;
  void PutGridEditComboList(const bstr_t& list) override;
  bstr_t GetGridEditMask() override;
  void PutGridEditMask(const bstr_t& mask) override;
  void GridCurrentCellMarking(LONG color, SHORT a, SHORT b, SHORT c, SHORT d, SHORT e, SHORT f) override;
  GridCellMarking GetGridCurrentCellMarking() override;
  LONG GetGridRedraw() override;
  void PutGridRedraw(LONG redraw) override;
  VARIANT_BOOL GetGridEnabled() override;
  void PutGridEnabled(VARIANT_BOOL enabled) override;
  LONG GetGridFCOption() override;
  void PutGridFCOption(LONG value) override;
  LONG GetGridBackColor() override;
  void PutGridBackColor(LONG color) override;
  LONG GetGridForeColor() override;
  void PutGridForeColor(LONG color) override;
  bstr_t GetGridFontName() override;
  void PutGridFontName(const bstr_t& name) override;
  float GetGridFontSize() override;
  void PutGridFontSize(float size) override;
  SHORT GetGridFontBold() override;
  void PutGridFontBold(SHORT value) override;
  SHORT GetGridFontItalic() override;
  void PutGridFontItalic(SHORT value) override;
  SHORT GetGridFontUnderline() override;
  void PutGridFontUnderline(SHORT value) override;
  LONG GetGridStartupOptionA() override;
  void PutGridStartupOptionA(LONG value) override;
  LONG GetGridStartupOptionB() override;
  void PutGridStartupOptionB(LONG value) override;
  LONG GetGridStartupOptionC() override;
  void PutGridStartupOptionC(LONG value) override;
  LONG GetGridStartupOptionD() override;
  void PutGridStartupOptionD(LONG value) override;
  VARIANT_BOOL GetGridStartupOptionE() override;
  void PutGridStartupOptionE(VARIANT_BOOL value) override;
  LONG GetGridDisplayOptionA() override;
  void PutGridDisplayOptionA(LONG value) override;
  LONG GetGridDisplayOptionB() override;
  void PutGridDisplayOptionB(LONG value) override;
  LONG GetGridColorOption() override;
  void PutGridColorOption(LONG value) override;
  ComPtr<IDispatch> GetGridPicture() override;
  void PutGridPicture(IDispatch* picture) override;
  LONG GetGridPictureAlignment() override;
  void PutGridPictureAlignment(LONG alignment) override;
  LONG GetGridWindowHandle() override;

  // IConnectionPointContainer: one point, for DIID_GridEvents.
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

  // IHostedControl: the grid takes the window as its own and handles its key messages.
  HRESULT AttachWindow(HWND window, const BYTE* initialData, UINT size) override;
  HRESULT DetachWindow() override;

  // IGridSnapshotSource
  GridSnapshot TakeSnapshot() override;
  void DrawCellOnto(LONG dc, LONG row, LONG col, const RECT& rect) override;

  // Fault injection (grid_call_faults.h): operation names are the IGridControl member names.
  void FailCall(std::string_view operation, HRESULT code, int nth = 0) { faults_.Fail(operation, code, nth); }
  void ClearFaults() { faults_.Clear(); }
  long CallCount(std::string_view operation = {}) const { return faults_.Count(operation); }

  HWND Window() const { return window_; }

  // Writes by the grid's owner's display, which OutsideWrites does not count, while one lives.
  class DisplayScope final {
   public:
    explicit DisplayScope(GridControl* grid) : grid_(grid) {
      if (grid_) ++grid_->displayDepth_;
    }
    ~DisplayScope() {
      if (grid_) --grid_->displayDepth_;
    }
    DisplayScope(const DisplayScope&) = delete;
    DisplayScope& operator=(const DisplayScope&) = delete;

   private:
    GridControl* grid_;
  };
  // Writes counted so far that may have changed what a cell shows (see above).
  uint64_t OutsideWrites() const { return outsideWrites_; }
  // The cells of edit cycles written since the last call, each once per run of writes into it.
  std::vector<std::pair<LONG, LONG>> TakeEditedCells() { return std::exchange(editedCells_, {}); }

 private:
  friend class GridUser;

  struct CellPosition {
    LONG row;
    LONG col;
    friend bool operator==(const CellPosition&, const CellPosition&) = default;
  };
  struct Editor {
    bool open = false;
    bool ending = false;  // validate-edit is running
    CellPosition cell{-1, -1};
    std::u16string text;
  };
  struct Options {
    LONG editMode = 0;
    LONG autoSizeMode = 0;
    LONG redraw = 1;
    VARIANT_BOOL enabled = VARIANT_TRUE;
    LONG fcOption = 0;
    LONG startupA = 0, startupB = 0, startupC = 0, startupD = 0;
    VARIANT_BOOL startupE = VARIANT_FALSE;
    LONG displayA = 0, displayB = 0, colorOption = 0;
    LONG outlineSetting = 0;
    LONG pictureAlignment = 0;
    bstr_t editComboList = bstr_t(u"");
    bstr_t editMask = bstr_t(u"");
    GridCellMarking marking;
  };

  ~GridControl() override;
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;

  static bool IsMissing(const VARIANT& v) { return v.vt == VT_ERROR && v.scode == DISP_E_PARAMNOTFOUND; }
  // Positions nearly always come as VT_I4, which the conversion would only copy.
  static LONG LongArgument(const VARIANT& v) { return v.vt == VT_I4 ? v.lVal : variant_t(v).ToLong(); }
  static VARIANT_BOOL Flag(bool on) { return on ? VARIANT_TRUE : VARIANT_FALSE; }
  // The grid's texts are never null: a null string given or stored reads as the empty text.
  static bstr_t TextOrEmpty(const bstr_t& text) { return text.is_null() ? bstr_t(u"") : text; }

  // Counts the call and raises an armed fault.
  void Enter(std::string_view operation) { faults_.Enter(operation); }
  // Counts a write that may change what the cells of the range show, unless the owner's display
  // made it or it went into the cell of the edit cycle under way.
  void CountWrite(const CellRange& range) {
    if (displayDepth_ == 0) CountOutsideWrite(range);
  }
  void CountWrite(LONG row, LONG col) { CountWrite(CellRange{row, col, row, col}); }
  void CountOutsideWrite(const CellRange& range);
  // Every cell of the grid: for counts, outlines and clearing.
  static CellRange Everywhere() { return CellRange{0, 0, -1, -1}; }
  // Marks the cell of an edit cycle while it lives: its events and the writes between them.
  class EditCycle final {
   public:
    EditCycle(GridControl& grid, CellPosition cell) : grid_(grid), outer_(grid.cycleCell_) { grid.cycleCell_ = cell; }
    ~EditCycle() { grid_.cycleCell_ = outer_; }
    EditCycle(const EditCycle&) = delete;
    EditCycle& operator=(const EditCycle&) = delete;

   private:
    GridControl& grid_;
    CellPosition outer_;
  };
  bool InEditCycle(LONG row, LONG col) const {
    const CellPosition cell{row, col};
    return cell == cycleCell_ || (editor_.open && cell == editor_.cell);
  }
  ComPtr<GridControl> KeepAlive() { return ComPtr<GridControl>(this); }
  LRESULT OnWindowMessage(UINT message, WPARAM wParam);

  CellRange RangeArgument(const VARIANT& row1, const VARIANT& col1, const VARIANT& row2, const VARIANT& col2) const;
  template <class Apply>
  void ForColumns(LONG col, Apply apply);
  void AfterCountChange();

  // The user's side, shared by GridUser and the window.
  bool UserMayEdit(CellPosition cell) const;
  bool BeginEdit(CellPosition cell, std::u16string_view text);
  bool CommitEdit();
  void TypeCharacter(char16_t ch);
  void TypeIntoEditor(char16_t ch);
  void PressKey(WPARAM key, SHORT shift);
  void MoveBy(LONG rows, LONG cols);
  void SetCurrentCell(CellPosition cell);
  void SetSelection(CellPosition first, CellPosition second);
  void SetMouseCell(LONG row, LONG col);

  GridCellStore store_;
  GridEventSource events_{this};
  GridCallFaults faults_;
  Options options_;
  Editor editor_;
  CellPosition current_{1, 1};
  CellPosition selectionFirst_{1, 1};
  CellPosition selectionSecond_{1, 1};
  CellPosition mouse_{-1, -1};
  ComPtr<IDispatch> picture_;
  HWND window_ = nullptr;
  int displayDepth_ = 0;
  uint64_t outsideWrites_ = 0;
  CellPosition cycleCell_{-1, -1};
  std::vector<std::pair<LONG, LONG>> editedCells_;
};
