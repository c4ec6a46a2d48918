// RecordingTabvine: an ITabvine whose members record their name and arguments, fill their
// result with a fixed value when they succeed, and answer `answer`. Its IDispatch is the
// control's dispatch, so a test sees which member a call reaches and with what.
#pragma once
#include <string>
#include <vector>

#include "control/itabvine.h"
#include "control/tabvine_dispatch.h"
#include "platform/com/com_error.h"
#include "platform/com/variant.h"

// Stands in for the control in dispatch tests. A call enters through Invoke, TabvineDispatch
// converts its arguments and calls a typed member of this same object, and that member notes its
// name and arguments in calls. The test then compares the record with what it sent. Getters go
// through Get and the other interface members through Record, so a new member needs one line plus
// Arg and Fill overloads for any new type.
class RecordingTabvine final : public ITabvine {
 public:
  struct Call {
    std::string member;
    // Holds inputs only. The result pointer of a getter is left out, so get_NumLinks records two
    // arguments, the row and the column.
    std::vector<variant_t> args;  // declared order; a BSTR* as the text it points to
  };

  // The fixed results.
  static constexpr LONG kLong = 42;
  // 2.5 has an exact binary form, so a test can compare it for equality even after a conversion to
  // double.
  static constexpr FLOAT kFloat = 2.5F;
  static constexpr const char16_t* kText = u"out";

  // Grows in call order and is not cleared by the class, so a test that makes several calls finds
  // the latest one at the back.
  std::vector<Call> calls;
  // Returned by every member that goes through Record or Get. With a failure code the call is
  // still recorded, but the getter's result stays untouched.
  HRESULT answer = S_OK;
  // Has an effect only when answer is a failure. This lets a test compare a failing member that
  // describes its error with one that returns just the code.
  bool leavesErrorInfo = false;  // a failing member sets error information

  // Lives on the stack: references are not counted.
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    // Refuses every interface, IUnknown and ITabvine included, so a test has to hand over the
    // object's address directly and not obtain it by a query.
    return E_NOINTERFACE;
  }
  // The constant 1 keeps a balanced or unbalanced reference count from ending the object's life.
  // Its scope does that, so no pointer to it may be kept beyond the test.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }

  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    // Zero tells a caller that no type information is offered, which agrees with GetTypeInfo
    // answering E_NOTIMPL.
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID riid, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
    // Name lookup needs no object, so it is a static call. The locale is dropped, which means that
    // names resolve the same way for every LCID.
    return TabvineDispatch::GetIDsOfNames(riid, names, count, ids);
  }
  HRESULT Invoke(DISPID id, REFIID riid, LCID, WORD flags, DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                 UINT* argError) override {
    // The dispatcher is a temporary bound to this object for a single call. It reaches the members
    // below through the ITabvine interface, so the recorded arguments are those left after its
    // conversion from variants.
    return TabvineDispatch(*this).Invoke(id, riid, flags, params, result, exception, argError);
  }

  HRESULT get_NumRows(LONG* value) override { return Get(value, "get_NumRows"); }
  HRESULT put_NumRows(LONG value) override { return Record("put_NumRows", value); }
  HRESULT get_NumColumns(LONG* value) override { return Get(value, "get_NumColumns"); }
  HRESULT put_NumColumns(LONG value) override { return Record("put_NumColumns", value); }
  // The text is an input although it is passed as BSTR*. Recording reads through the pointer, so
  // the caller must not pass null here, nor in SetWallpaper or SetCompressedContent.
  HRESULT SetContent(BSTR* sXML) override { return Record("SetContent", sXML); }
  HRESULT get_Enabled(VARIANT_BOOL* value) override { return Get(value, "get_Enabled"); }
  HRESULT put_Enabled(VARIANT_BOOL value) override { return Record("put_Enabled", value); }
  HRESULT get_PrintPreviewMode(VARIANT_BOOL* value) override { return Get(value, "get_PrintPreviewMode"); }
  HRESULT put_PrintPreviewMode(VARIANT_BOOL value) override { return Record("put_PrintPreviewMode", value); }
  // The requested type is only recorded. The result is the same LONG variant whatever vartype asks
  // for, so a test must not expect a conversion.
  HRESULT get_ChangedContent(LONG vartype, VARIANT* value) override {
    return Get(value, "get_ChangedContent", vartype);
  }
  HRESULT ClearOverride(LONG a, LONG b, LONG c, LONG d) override { return Record("ClearOverride", a, b, c, d); }
  HRESULT PrintWorkpaper(VARIANT_BOOL showDialog) override { return Record("PrintWorkpaper", showDialog); }
  HRESULT get_NumLinks(LONG row, LONG col, LONG* value) override { return Get(value, "get_NumLinks", row, col); }
  HRESULT get_HasOverride(LONG row, LONG col, LONG* value) override { return Get(value, "get_HasOverride", row, col); }
  HRESULT get_linkText(LONG row, LONG col, LONG linknum, BSTR* value) override {
    return Get(value, "get_linkText", row, col, linknum);
  }
  HRESULT get_linktarget(LONG row, LONG col, LONG linknum, BSTR* value) override {
    return Get(value, "get_linktarget", row, col, linknum);
  }
  HRESULT get_Dirty(LONG* value) override { return Get(value, "get_Dirty"); }
  HRESULT CutCell(LONG a, LONG b, LONG c, LONG d) override { return Record("CutCell", a, b, c, d); }
  HRESULT CopyCell(LONG a, LONG b, LONG c, LONG d) override { return Record("CopyCell", a, b, c, d); }
  HRESULT PasteCell(LONG a, LONG b) override { return Record("PasteCell", a, b); }
  // On success the result is a null interface pointer, so a caller has to cope with S_OK and no
  // object.
  HRESULT get_TheGrid(IDispatch** value) override { return Get(value, "get_TheGrid"); }
  HRESULT get_ThePrinter(IDispatch** value) override { return Get(value, "get_ThePrinter"); }
  HRESULT get_IsDirty(VARIANT_BOOL* value) override { return Get(value, "get_IsDirty"); }
  HRESULT InitPrint() override { return Record("InitPrint"); }
  HRESULT EndPrint() override { return Record("EndPrint"); }
  HRESULT ImportFromCSV(BSTR filename, VARIANT_BOOL over, VARIANT_BOOL inchidden, LONG startrow,
                        LONG startcol) override {
    return Record("ImportFromCSV", filename, over, inchidden, startrow, startcol);
  }
  HRESULT ExportToCSV(BSTR filename, VARIANT_BOOL exdata, VARIANT_BOOL excalcs, VARIANT_BOOL inchidden, LONG startrow,
                      LONG startcol, VARIANT_BOOL flipdimension) override {
    return Record("ExportToCSV", filename, exdata, excalcs, inchidden, startrow, startcol, flipdimension);
  }
  HRESULT get_ReadOnly(LONG* value) override { return Get(value, "get_ReadOnly"); }
  HRESULT put_ReadOnly(LONG value) override { return Record("put_ReadOnly", value); }
  HRESULT get_NumRowHeaders(LONG* value) override { return Get(value, "get_NumRowHeaders"); }
  HRESULT get_NumColHeaders(LONG* value) override { return Get(value, "get_NumColHeaders"); }
  HRESULT get_EnableAutoSize(LONG* value) override { return Get(value, "get_EnableAutoSize"); }
  HRESULT put_EnableAutoSize(LONG value) override { return Record("put_EnableAutoSize", value); }
  HRESULT get_ExportCalcs(LONG* value) override { return Get(value, "get_ExportCalcs"); }
  HRESULT put_ExportCalcs(LONG value) override { return Record("put_ExportCalcs", value); }
  HRESULT HideEmptyRowsAndCols(LONG state) override { return Record("HideEmptyRowsAndCols", state); }
  HRESULT get_HideEmpty(LONG* value) override { return Get(value, "get_HideEmpty"); }
  HRESULT put_HideEmpty(LONG value) override { return Record("put_HideEmpty", value); }
  HRESULT get_PrintGreyCells(LONG* value) override { return Get(value, "get_PrintGreyCells"); }
  HRESULT put_PrintGreyCells(LONG value) override { return Record("put_PrintGreyCells", value); }
  HRESULT get_GetGXRow(LONG gridrow, LONG* value) override { return Get(value, "get_GetGXRow", gridrow); }
  HRESULT get_GetGXCol(LONG gridcol, LONG* value) override { return Get(value, "get_GetGXCol", gridcol); }
  HRESULT RunTests() override { return Record("RunTests"); }
  HRESULT SetInvisibleRowsState(LONG state) override { return Record("SetInvisibleRowsState", state); }
  HRESULT GenerateExportFileAndCompareToTestFile(BSTR exportfilename, BSTR testfilename) override {
    return Record("GenerateExportFileAndCompareToTestFile", exportfilename, testfilename);
  }
  HRESULT get_ExecutionTime(LONG* value) override { return Get(value, "get_ExecutionTime"); }
  HRESULT get_EnabledTracker(LONG* value) override { return Get(value, "get_EnabledTracker"); }
  HRESULT put_EnabledTracker(LONG value) override { return Record("put_EnabledTracker", value); }
  HRESULT WriteTrackingInfo(BSTR filename) override { return Record("WriteTrackingInfo", filename); }
  HRESULT HideRowsWithoutValues(LONG state, LONG startcol, LONG endCol) override {
    return Record("HideRowsWithoutValues", state, startcol, endCol);
  }
  HRESULT AddCustomContextMenuItem(BSTR menuName, LONG uniqueMenuID) override {
    return Record("AddCustomContextMenuItem", menuName, uniqueMenuID);
  }
  HRESULT get_PrintHeaderFontBold(LONG* value) override { return Get(value, "get_PrintHeaderFontBold"); }
  HRESULT put_PrintHeaderFontBold(LONG value) override { return Record("put_PrintHeaderFontBold", value); }
  HRESULT get_PrintHeaderFontSize(FLOAT* value) override { return Get(value, "get_PrintHeaderFontSize"); }
  HRESULT put_PrintHeaderFontSize(FLOAT value) override { return Record("put_PrintHeaderFontSize", value); }
  HRESULT get_PrintHeaderFontName(BSTR* value) override { return Get(value, "get_PrintHeaderFontName"); }
  HRESULT put_PrintHeaderFontName(BSTR value) override { return Record("put_PrintHeaderFontName", value); }
  HRESULT get_PrintDocName(BSTR* value) override { return Get(value, "get_PrintDocName"); }
  HRESULT put_PrintDocName(BSTR value) override { return Record("put_PrintDocName", value); }
  HRESULT get_PrintHeader(BSTR* value) override { return Get(value, "get_PrintHeader"); }
  HRESULT put_PrintHeader(BSTR value) override { return Record("put_PrintHeader", value); }
  HRESULT get_PrintFooter(BSTR* value) override { return Get(value, "get_PrintFooter"); }
  HRESULT put_PrintFooter(BSTR value) override { return Record("put_PrintFooter", value); }
  HRESULT PrintGrid() override { return Record("PrintGrid"); }
  HRESULT SetWallpaper(BSTR* filepath, LONG alignment) override { return Record("SetWallpaper", filepath, alignment); }
  HRESULT SetReadOnly(LONG state, LONG r1, LONG c1, LONG r2, LONG c2) override {
    return Record("SetReadOnly", state, r1, c1, r2, c2);
  }
  // The result pointer comes last in the interface but first in the call to Get. The record
  // therefore holds the column and then the member name, in declared order.
  HRESULT get_ColumnMemberValue(LONG col, BSTR memberName, BSTR* value) override {
    return Get(value, "get_ColumnMemberValue", col, memberName);
  }
  HRESULT get_RowMemberValue(LONG row, BSTR memberName, BSTR* value) override {
    return Get(value, "get_RowMemberValue", row, memberName);
  }
  HRESULT get_CellMemberValue(LONG row, LONG col, BSTR memberName, BSTR* value) override {
    return Get(value, "get_CellMemberValue", row, col, memberName);
  }
  HRESULT get_PrintOrientation(LONG* value) override { return Get(value, "get_PrintOrientation"); }
  HRESULT put_PrintOrientation(LONG value) override { return Record("put_PrintOrientation", value); }
  HRESULT SetCompressedContent(BSTR* sXML) override { return Record("SetCompressedContent", sXML); }
  HRESULT HideRowsWithoutValues2(LONG state, LONG startcol, LONG endCol) override {
    return Record("HideRowsWithoutValues2", state, startcol, endCol);
  }
  HRESULT HideRowsWithoutValues3(LONG state, LONG startcol, LONG endCol) override {
    return Record("HideRowsWithoutValues3", state, startcol, endCol);
  }
  HRESULT GetFitnesseExport(BSTR bsFilename, BSTR bsFitnesseText) override {
    return Record("GetFitnesseExport", bsFilename, bsFitnesseText);
  }

 private:
  // The overload is chosen by the static type of the parameter, which fixes the type of the
  // recorded variant. The braces refuse a narrowing conversion, so this compiles only where an int
  // can hold every LONG.
  static variant_t Arg(LONG value) { return variant_t(int{value}); }
  // VARIANT_BOOL is a plain short, so it goes through Bool to be recorded as a boolean and not as
  // a number.
  static variant_t Arg(VARIANT_BOOL value) { return variant_t::Bool(value); }
  static variant_t Arg(FLOAT value) { return variant_t(value); }
  // Builds a string of its own from the view, so the record stays readable after the caller has
  // freed the argument.
  static variant_t Arg(BSTR value) { return variant_t(bstr_t(BstrView(value))); }
  static variant_t Arg(BSTR* value) { return Arg(*value); }

  // The Fill overloads are picked by the type of the result pointer, so each getter gets its fixed
  // value without naming it. None of them checks for null.
  static void Fill(LONG* value) { *value = kLong; }
  static void Fill(VARIANT_BOOL* value) { *value = VARIANT_TRUE; }
  static void Fill(FLOAT* value) { *value = kFloat; }
  // A new string for each call, which the receiver owns and must free. The previous content of the
  // pointer is overwritten, not released.
  static void Fill(BSTR* value) { *value = SysAllocString(kText); }
  static void Fill(IDispatch** value) { *value = nullptr; }
  // Detach hands the contents over to the caller's VARIANT; otherwise the temporary would clear
  // them when it is destroyed. The old contents are not cleared first, as is usual for an out
  // parameter.
  static void Fill(VARIANT* value) { *value = variant_t(int{kLong}).Detach(); }

  // The pack takes any number of arguments. InitPrint passes none and leaves an empty list, and
  // SetReadOnly passes five.
  template <class... In>
  HRESULT Record(const char* member, In... args) {
    // Elements of a braced list are evaluated from left to right, so the arguments keep their
    // declared order. The call is stored before the answer is looked at, so failing calls are
    // recorded too.
    calls.push_back({member, {Arg(args)...}});
    if (FAILED(answer) && leavesErrorInfo)
      SetErrorInfoRecord(bstr_t(u"Tabvine.TabvineQx.1"), IID_ITabvine, bstr_t(u"what went wrong"));
    return answer;
  }

  // The result pointer comes first because the argument pack has to be last to be deduced. It is
  // not given to Record, which keeps it out of the recorded arguments.
  template <class Out, class... In>
  HRESULT Get(Out* value, const char* member, In... args) {
    const HRESULT hr = Record(member, args...);
    // SUCCEEDED accepts any non-negative code, so S_FALSE fills the result as well. With E_FAIL
    // the caller's variable keeps its old value, which a test can use to see that nothing was
    // written.
    if (SUCCEEDED(hr)) Fill(value);
    return hr;
  }
};
