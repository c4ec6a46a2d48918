// ITabvine: the control's dual automation interface, its 75 members in their fixed order.
// The comment after each member is its dispatch identifier (a property's get and put share one).
#pragma once
#include "control/tabvine_ids.h"
#include "platform/com/unknown.h"

// Compiled hosts call these members by vtable slot, others through IDispatch by the number behind
// each, so both the order and the numbers are part of the contract. A member inserted between
// others would move every later slot, and a compiled host would then call the wrong one. Results
// come back through the last pointer parameter; the HRESULT tells whether the call succeeded.
struct ITabvine : IDispatch {
  static constexpr IID iid = IID_ITabvine;

  // Get and put take two slots but share identifier 1; the flags of an Invoke call tell which is
  // meant.
  virtual HRESULT get_NumRows(LONG* value) = 0;  // 1
  virtual HRESULT put_NumRows(LONG value) = 0;  // 1
  virtual HRESULT get_NumColumns(LONG* value) = 0;  // 2
  virtual HRESULT put_NumColumns(LONG value) = 0;  // 2
  virtual HRESULT SetContent(BSTR* sXML) = 0;  // 3
  virtual HRESULT get_Enabled(VARIANT_BOOL* value) = 0;  // 4
  virtual HRESULT put_Enabled(VARIANT_BOOL value) = 0;  // 4
  virtual HRESULT get_PrintPreviewMode(VARIANT_BOOL* value) = 0;  // 5
  virtual HRESULT put_PrintPreviewMode(VARIANT_BOOL value) = 0;  // 5
  // Identifier 6 has no member, nor has 35 further down. Closing the gaps by renumbering would
  // break callers that bound by number.
  virtual HRESULT get_ChangedContent(LONG vartype, VARIANT* value) = 0;  // 7
  virtual HRESULT ClearOverride(LONG brow, LONG bcol, LONG erow, LONG ecol) = 0;  // 8
  virtual HRESULT PrintWorkpaper(VARIANT_BOOL showDialog) = 0;  // 9
  // The parameters before value are the property's indexes; in the DISPPARAMS of an Invoke call
  // they stand last first, col before row.
  virtual HRESULT get_NumLinks(LONG row, LONG col, LONG* value) = 0;  // 10
  virtual HRESULT get_HasOverride(LONG row, LONG col, LONG* value) = 0;  // 11
  // By the COM rule for out strings the caller owns the BSTR it receives and frees it with
  // SysFreeString; this goes for each BSTR* value below.
  virtual HRESULT get_linkText(LONG row, LONG col, LONG linknum, BSTR* value) = 0;  // 12
  virtual HRESULT get_linktarget(LONG row, LONG col, LONG linknum, BSTR* value) = 0;  // 13
  virtual HRESULT get_Dirty(LONG* value) = 0;  // 14
  virtual HRESULT CutCell(LONG row1, LONG col1, LONG row2, LONG col2) = 0;  // 15
  virtual HRESULT CopyCell(LONG row1, LONG col1, LONG row2, LONG col2) = 0;  // 16
  virtual HRESULT PasteCell(LONG row1, LONG col1) = 0;  // 17
  // By the COM rule for out interfaces the pointer comes with a reference that the caller must
  // release.
  virtual HRESULT get_TheGrid(IDispatch** value) = 0;  // 18
  virtual HRESULT get_ThePrinter(IDispatch** value) = 0;  // 19
  // Not interchangeable with get_Dirty: this one writes a 16-bit VARIANT_BOOL, in which true is
  // -1, that one a 32-bit LONG.
  virtual HRESULT get_IsDirty(VARIANT_BOOL* value) = 0;  // 20
  virtual HRESULT InitPrint() = 0;  // 21
  virtual HRESULT EndPrint() = 0;  // 22
  virtual HRESULT ImportFromCSV(BSTR filename, VARIANT_BOOL over, VARIANT_BOOL inchidden, LONG startrow,
                                LONG startcol) = 0;  // 23
  virtual HRESULT ExportToCSV(BSTR filename, VARIANT_BOOL exdata, VARIANT_BOOL excalcs, VARIANT_BOOL inchidden,
                              LONG startrow, LONG startcol, VARIANT_BOOL flipdimension) = 0;  // 24
  virtual HRESULT get_ReadOnly(LONG* value) = 0;  // 25
  virtual HRESULT put_ReadOnly(LONG value) = 0;  // 25
  virtual HRESULT get_NumRowHeaders(LONG* value) = 0;  // 26
  virtual HRESULT get_NumColHeaders(LONG* value) = 0;  // 27
  virtual HRESULT get_EnableAutoSize(LONG* value) = 0;  // 28
  virtual HRESULT put_EnableAutoSize(LONG value) = 0;  // 28
  virtual HRESULT get_ExportCalcs(LONG* value) = 0;  // 29
  virtual HRESULT put_ExportCalcs(LONG value) = 0;  // 29
  virtual HRESULT HideEmptyRowsAndCols(LONG state) = 0;  // 30
  virtual HRESULT get_HideEmpty(LONG* value) = 0;  // 31
  virtual HRESULT put_HideEmpty(LONG value) = 0;  // 31
  virtual HRESULT get_PrintGreyCells(LONG* value) = 0;  // 32
  virtual HRESULT put_PrintGreyCells(LONG value) = 0;  // 32
  virtual HRESULT get_GetGXRow(LONG gridrow, LONG* value) = 0;  // 33
  virtual HRESULT get_GetGXCol(LONG gridcol, LONG* value) = 0;  // 34
  virtual HRESULT RunTests() = 0;  // 36
  // Works in one direction only: whatever the state, 0 included, it hides the rows whose Row is
  // not visible and shows none again.
  virtual HRESULT SetInvisibleRowsState(LONG state) = 0;  // 37
  virtual HRESULT GenerateExportFileAndCompareToTestFile(BSTR exportfilename, BSTR testfilename) = 0;  // 38
  virtual HRESULT get_ExecutionTime(LONG* value) = 0;  // 39
  virtual HRESULT get_EnabledTracker(LONG* value) = 0;  // 40
  virtual HRESULT put_EnabledTracker(LONG value) = 0;  // 40
  virtual HRESULT WriteTrackingInfo(BSTR filename) = 0;  // 41
  virtual HRESULT HideRowsWithoutValues(LONG state, LONG startcol, LONG EndCol) = 0;  // 42
  virtual HRESULT AddCustomContextMenuItem(BSTR menuName, LONG uniqueMenuID) = 0;  // 43
  virtual HRESULT get_PrintHeaderFontBold(LONG* value) = 0;  // 44
  virtual HRESULT put_PrintHeaderFontBold(LONG value) = 0;  // 44
  virtual HRESULT get_PrintHeaderFontSize(FLOAT* value) = 0;  // 45
  virtual HRESULT put_PrintHeaderFontSize(FLOAT value) = 0;  // 45
  virtual HRESULT get_PrintHeaderFontName(BSTR* value) = 0;  // 46
  virtual HRESULT put_PrintHeaderFontName(BSTR value) = 0;  // 46
  virtual HRESULT get_PrintDocName(BSTR* value) = 0;  // 47
  virtual HRESULT put_PrintDocName(BSTR value) = 0;  // 47
  virtual HRESULT get_PrintHeader(BSTR* value) = 0;  // 48
  virtual HRESULT put_PrintHeader(BSTR value) = 0;  // 48
  virtual HRESULT get_PrintFooter(BSTR* value) = 0;  // 49
  virtual HRESULT put_PrintFooter(BSTR value) = 0;  // 49
  virtual HRESULT PrintGrid() = 0;  // 50
  virtual HRESULT SetWallpaper(BSTR* filepath, LONG alignment) = 0;  // 51
  virtual HRESULT SetReadOnly(LONG state, LONG r1, LONG c1, LONG r2, LONG c2) = 0;  // 52
  virtual HRESULT get_ColumnMemberValue(LONG col, BSTR memberName, BSTR* value) = 0;  // 53
  virtual HRESULT get_RowMemberValue(LONG row, BSTR memberName, BSTR* value) = 0;  // 54
  virtual HRESULT get_CellMemberValue(LONG row, LONG col, BSTR memberName, BSTR* value) = 0;  // 55
  virtual HRESULT get_PrintOrientation(LONG* value) = 0;  // 56
  virtual HRESULT put_PrintOrientation(LONG value) = 0;  // 56
  virtual HRESULT SetCompressedContent(BSTR* sXML) = 0;  // 57
  // Same parameters as HideRowsWithoutValues under a slot and identifier of its own, so callers
  // bound to 42 are not affected by it.
  virtual HRESULT HideRowsWithoutValues2(LONG state, LONG startcol, LONG EndCol) = 0;  // 58
  virtual HRESULT HideRowsWithoutValues3(LONG state, LONG startcol, LONG EndCol) = 0;  // 59
  virtual HRESULT GetFitnesseExport(BSTR bsFilename, BSTR bsFitnesseText) = 0;  // 60

 protected:
  // Protected, so that deleting through an ITabvine pointer does not compile; an object's life
  // ends through Release. Making it virtual would add entries to the vtable.
  ~ITabvine() = default;
};
