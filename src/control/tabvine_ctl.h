// CTabvineCtl: the server's one class, a composite control whose window is dialog 103 hosting
// the grid (item 201) and the printer (item 202). It owns the workpaper model (its Workpaper
// base), the interaction state and the print settings, answers ITabvine, persists six
// properties, and is the source of ITabvineEvents.
//
// Life cycle: the class factory creates it (plain or aggregated); the host initialises it new
// or loads its persisted properties, which are only stored; in-place activation creates the
// dialog, whose WM_INITDIALOG finds the hosted controls and sets the grid up, and then the
// grid's events are connected; WM_SIZE lays the two hosted windows out; deactivation
// disconnects the grid's events and destroys the dialog. The control is always windowed.
#pragma once
#include <array>
#include <map>
#include <vector>

#include "control/itabvine.h"
#include "control/tabvine_events.h"
#include "exchange/performance_tracker.h"
#include "exchange/print_arrangement.h"
#include "hosted/printer/printer_control.h"
#include "model/workpaper.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/connection_point.h"
#include "platform/com/persist.h"
#include "platform/ole/class_info.h"
#include "platform/ole/ole_activation.h"
#include "platform/xml/xml_dom.h"

class GridEventSink;

class CTabvineCtl final : public ComObjectBase,
                          public Workpaper,
                          public CProxyITabvineEvents,
                          public ITabvine,
                          public IOleInPlaceObject,
                          public IOleObject,
                          public IPersistStreamInit,
                          public IPersistStorage,
                          public IProvideClassInfo2,
                          public IPersistPropertyBag,
                          public IConnectionPointContainer,
                          public IObjectSafety {
 public:
  // The class table's creation function. Fails with the failure code, creating nothing, when
  // the content document cannot be created.
  static HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** object);

  TABVINE_IUNKNOWN_IMPL

  // Every event of the hosted grid arrives here through the grid event sink.
  HRESULT OnGridEvent(DISPID id, DISPPARAMS* params);

  // The host's custom context-menu items by id, in ascending id.
  const std::map<LONG, bstr_t>& CustomMenuItems() const { return customMenuItems_; }

  // The context menu's "&AutoFill Row" (tabvine_clipboard.cpp): the value of the cell at (row,
  // col) into every data column of its row. Not a member of ITabvine.
  HRESULT AutoFillRow(LONG row, LONG col);

  // --- IDispatch (names and Invoke come with the type library) ---
  HRESULT GetTypeInfoCount(UINT* count) override;
  HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info) override;
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids) override;
  HRESULT Invoke(DISPID id, REFIID riid, LCID lcid, WORD flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, UINT* argError) override;

  // --- ITabvine ---
  HRESULT get_NumRows(LONG* value) override;
  HRESULT put_NumRows(LONG value) override;
  HRESULT get_NumColumns(LONG* value) override;
  HRESULT put_NumColumns(LONG value) override;
  HRESULT SetContent(BSTR* sXML) override;
  HRESULT get_Enabled(VARIANT_BOOL* value) override;
  HRESULT put_Enabled(VARIANT_BOOL value) override;
  HRESULT get_PrintPreviewMode(VARIANT_BOOL* value) override;
  HRESULT put_PrintPreviewMode(VARIANT_BOOL value) override;
  HRESULT get_ChangedContent(LONG vartype, VARIANT* value) override;
  HRESULT ClearOverride(LONG brow, LONG bcol, LONG erow, LONG ecol) override;
  HRESULT PrintWorkpaper(VARIANT_BOOL showDialog) override;
  HRESULT get_NumLinks(LONG row, LONG col, LONG* value) override;
  HRESULT get_HasOverride(LONG row, LONG col, LONG* value) override;
  HRESULT get_linkText(LONG row, LONG col, LONG linknum, BSTR* value) override;
  HRESULT get_linktarget(LONG row, LONG col, LONG linknum, BSTR* value) override;
  HRESULT get_Dirty(LONG* value) override;
  HRESULT CutCell(LONG row1, LONG col1, LONG row2, LONG col2) override;
  HRESULT CopyCell(LONG row1, LONG col1, LONG row2, LONG col2) override;
  HRESULT PasteCell(LONG row1, LONG col1) override;
  HRESULT get_TheGrid(IDispatch** value) override;
  HRESULT get_ThePrinter(IDispatch** value) override;
  HRESULT get_IsDirty(VARIANT_BOOL* value) override;
  HRESULT InitPrint() override;
  HRESULT EndPrint() override;
  HRESULT ImportFromCSV(BSTR filename, VARIANT_BOOL over, VARIANT_BOOL inchidden, LONG startrow,
                        LONG startcol) override;
  HRESULT ExportToCSV(BSTR filename, VARIANT_BOOL exdata, VARIANT_BOOL excalcs, VARIANT_BOOL inchidden, LONG startrow,
                      LONG startcol, VARIANT_BOOL flipdimension) override;
  HRESULT get_ReadOnly(LONG* value) override;
  HRESULT put_ReadOnly(LONG value) override;
  HRESULT get_NumRowHeaders(LONG* value) override;
  HRESULT get_NumColHeaders(LONG* value) override;
  HRESULT get_EnableAutoSize(LONG* value) override;
  HRESULT put_EnableAutoSize(LONG value) override;
  HRESULT get_ExportCalcs(LONG* value) override;
  HRESULT put_ExportCalcs(LONG value) override;
  HRESULT HideEmptyRowsAndCols(LONG state) override;
  HRESULT get_HideEmpty(LONG* value) override;
  HRESULT put_HideEmpty(LONG value) override;
  HRESULT get_PrintGreyCells(LONG* value) override;
  HRESULT put_PrintGreyCells(LONG value) override;
  HRESULT get_GetGXRow(LONG gridrow, LONG* value) override;
  HRESULT get_GetGXCol(LONG gridcol, LONG* value) override;
  HRESULT RunTests() override;
  HRESULT SetInvisibleRowsState(LONG state) override;
  HRESULT GenerateExportFileAndCompareToTestFile(BSTR exportfilename, BSTR testfilename) override;
  HRESULT get_ExecutionTime(LONG* value) override;
  HRESULT get_EnabledTracker(LONG* value) override;
  HRESULT put_EnabledTracker(LONG value) override;
  HRESULT WriteTrackingInfo(BSTR filename) override;
  HRESULT HideRowsWithoutValues(LONG state, LONG startcol, LONG EndCol) override;
  HRESULT AddCustomContextMenuItem(BSTR menuName, LONG uniqueMenuID) override;
  HRESULT get_PrintHeaderFontBold(LONG* value) override;
  HRESULT put_PrintHeaderFontBold(LONG value) override;
  HRESULT get_PrintHeaderFontSize(FLOAT* value) override;
  HRESULT put_PrintHeaderFontSize(FLOAT value) override;
  HRESULT get_PrintHeaderFontName(BSTR* value) override;
  HRESULT put_PrintHeaderFontName(BSTR value) override;
  HRESULT get_PrintDocName(BSTR* value) override;
  HRESULT put_PrintDocName(BSTR value) override;
  HRESULT get_PrintHeader(BSTR* value) override;
  HRESULT put_PrintHeader(BSTR value) override;
  HRESULT get_PrintFooter(BSTR* value) override;
  HRESULT put_PrintFooter(BSTR value) override;
  HRESULT PrintGrid() override;
  HRESULT SetWallpaper(BSTR* filepath, LONG alignment) override;
  HRESULT SetReadOnly(LONG state, LONG r1, LONG c1, LONG r2, LONG c2) override;
  HRESULT get_ColumnMemberValue(LONG col, BSTR memberName, BSTR* value) override;
  HRESULT get_RowMemberValue(LONG row, BSTR memberName, BSTR* value) override;
  HRESULT get_CellMemberValue(LONG row, LONG col, BSTR memberName, BSTR* value) override;
  HRESULT get_PrintOrientation(LONG* value) override;
  HRESULT put_PrintOrientation(LONG value) override;
  HRESULT SetCompressedContent(BSTR* sXML) override;
  HRESULT HideRowsWithoutValues2(LONG state, LONG startcol, LONG EndCol) override;
  HRESULT HideRowsWithoutValues3(LONG state, LONG startcol, LONG EndCol) override;
  HRESULT GetFitnesseExport(BSTR bsFilename, BSTR bsFitnesseText) override;

  // --- IOleWindow, IOleInPlaceObject, IOleObject ---
  HRESULT GetWindow(HWND* window) override;
  HRESULT InPlaceDeactivate() override;
  HRESULT InPlaceActivate(HWND parent, const RECT& rect) override;
  HRESULT GetExtent(SIZE* size) override;

  // --- IPersist, IPersistStreamInit, IPersistStorage, IPersistPropertyBag ---
  HRESULT GetClassID(CLSID* clsid) override;
  HRESULT IsDirty() override;
  HRESULT InitNew() override;
  HRESULT Load(IStream* stream) override;
  HRESULT Save(IStream* stream, BOOL clearDirty) override;
  HRESULT InitNew(IStorage* storage) override;
  HRESULT Load(IStorage* storage) override;
  HRESULT Save(IStorage* storage, BOOL sameAsLoad) override;
  HRESULT Load(IPropertyBag* bag, IErrorLog* log) override;
  HRESULT Save(IPropertyBag* bag, BOOL clearDirty, BOOL saveAll) override;

  // --- IProvideClassInfo, IProvideClassInfo2 ---
  HRESULT GetClassInfo(ITypeInfo** info) override;
  HRESULT GetGUID(DWORD guidKind, GUID* guid) override;

  // --- IConnectionPointContainer ---
  HRESULT EnumConnectionPoints(IEnumConnectionPoints** points) override;
  HRESULT FindConnectionPoint(REFIID riid, IConnectionPoint** point) override;

  // --- IObjectSafety: safe for initialisation from persisted data, never for scripting ---
  HRESULT GetInterfaceSafetyOptions(REFIID riid, DWORD* supported, DWORD* enabled) override;
  HRESULT SetInterfaceSafetyOptions(REFIID riid, DWORD optionSetMask, DWORD enabledOptions) override;

 private:
  // Raises ComError when the content document cannot be created.
  explicit CTabvineCtl(IUnknown* outer);
  ~CTabvineCtl() override;

  HRESULT QueryOwnInterface(REFIID riid, void** object) override;

  // The property map shared by the three persistence forms, in its fixed order.
  std::array<PersistedProperty, 6> PersistedProperties();

  // The dialog's message handlers; none lets an exception out.
  LRESULT HandleDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  void OnInitDialog(HWND dialog);
  void SetUpHostedControls(HWND dialog);
  void ApplyGridStartupSettings();
  void OnSize(WPARAM sizeType, LONG width, LONG height);
  void OnKillFocus();
  // Moves the control's window to rect and lays the hosted windows out for its size.
  void PlaceWindow(const RECT& rect);

  void ConnectGridEvents();
  void DisconnectGridEvents();

  // --- The grid's events (tabvine_grid_events.cpp) ---
  // The sink map: one entry per grid event that the control handles, then an end entry.
  struct GridSinkEntry;
  static const GridSinkEntry* GetSinkMap();
  void OnGridEvent43();
  void OnGridMouseDown(SHORT button, SHORT shift, float x, float y);
  void OnGridAfterEdit(LONG row, LONG col);
  void OnGridDrawCell(LONG hdc, LONG row, LONG col, LONG left, LONG top, LONG right, LONG bottom, VARIANT_BOOL* done);
  void OnGridEditKeyPress(LONG row, LONG col, SHORT* keyAscii);
  void OnGridCellChanged();
  void OnGridValidateEdit(LONG row, LONG col, VARIANT_BOOL* cancel);
  void OnGridBeforeEdit(LONG row, LONG col, VARIANT_BOOL* cancel);
  void OnGridAfterCollapse(LONG row, SHORT state);
  void OnGridKeyDown(SHORT* keyCode, SHORT shift);
  void OnGridStartEdit(LONG row, LONG col);
  void OnGridEvent6();
  void OnGridDblClick();
  void DeleteSelection();

  // --- The context menu (tabvine_context_menu.cpp) ---
  // Opens the menu for the cell under the mouse at the screen position (x, y), runs the chosen
  // command and tells the host; raises what the grid raises.
  void ShowContextMenu(float x, float y);

  // --- Cut, copy, paste (tabvine_clipboard.cpp) ---
  // A negative first row or column of a range stands for the grid's current one.
  LONG ResolvedRow(LONG row);
  LONG ResolvedColumn(LONG col);

  // Hides the grid rows whose Row is not visible (tabvine_row_hiding.cpp); raises what the grid raises.
  void HideInvisibleRows();
  // The outline pass of HideRowsWithoutValues and HideRowsWithoutValues3: state 0 shows every
  // row again, any other state sets the visible flags by the displayed values; then the
  // outline is collapsed to level 0.
  void MarkRowsAlongTheOutline(LONG state, LONG startcol, LONG endcol, bool keepSubtotals);

  static HRESULT HandOutDispatch(IUnknown* control, IDispatch** value);

  // Own members in declaration order (the rest of the control's state is its Workpaper base).
  PerformanceTracker tracker_;
  BYTE printHeaderFontBold_ = 0;
  float printHeaderFontSize_ = 8.0F;
  bstr_t printHeaderFontName_{u"Arial "};
  bstr_t printDocName_;
  bstr_t printHeader_;
  bstr_t printFooter_;
  LONG hideEmpty_ = 0;
  // The grid settings that printing changes, kept until it restores them.
  PrintState printState_;
  bstr_t preEditText_;
  BYTE revertEdit_ = 0;
  ComPtr<IPrinterControl> printer_;
  std::map<LONG, bstr_t> customMenuItems_;
  HWND gridWindow_ = nullptr;
  HWND printerWindow_ = nullptr;
  ComPtr<IUnknown> gridObject_;
  ComPtr<IUnknown> printerObject_;
  BYTE exportAllRows_ = 1;
  LONG printGreyCells_ = 1;
  LONG exportCalcs_ = 0;
  VARIANT_BOOL enabled_ = VARIANT_TRUE;
  VARIANT_BOOL printPreviewMode_ = VARIANT_FALSE;

  // The composite-control machinery: extent, window, grid event connection, event source and
  // object safety.
  SIZE extent_;
  HWND dialog_ = nullptr;
  ComPtr<GridEventSink> gridEvents_;
  ComPtr<IConnectionPoint> gridEventPoint_;
  DWORD gridEventCookie_ = 0;
  DispatchConnectionPoint eventsPoint_{this, DIID_ITabvineEvents};
  DWORD safety_ = 0;
};
