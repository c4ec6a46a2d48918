// The ITabvine members that only store, forward or look up a value: the flags and settings,
// the print settings, the cell queries, the member values and the custom menu items.
//
// Every get answers E_POINTER for a null out pointer and changes nothing; a text handed out is
// a new string owned by the caller, and a text taken is copied, a null one read as empty.
#include <cstdint>
#include <limits>
#include <new>

#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
#include "model/cell.h"
#include "model/column.h"
#include "model/row.h"
#include "platform/com/com_error.h"

namespace {

template <class T>
HRESULT Answer(T* out, T value) {
  if (!out) return E_POINTER;
  *out = value;
  return S_OK;
}

// Never null: an empty text is handed out as an empty string.
HRESULT AnswerText(BSTR* out, std::u16string_view text) {
  if (!out) return E_POINTER;
  BSTR copy = SysAllocString(text);
  if (!copy) return E_OUTOFMEMORY;
  *out = copy;
  return S_OK;
}

HRESULT StoreText(bstr_t& member, BSTR value) {
  return AtMethodBoundary([&] { member = bstr_t(BstrView(value)); });
}

constexpr LONG kTrue = -1;

LONG Flag(bool value) { return value ? kTrue : 0; }

bool HasDirtyCell(const CellStore& cells) {
  for (const Cell& cell : cells)
    if (cell.IsDirty()) return true;
  return false;
}

// The holder's value of the named member: the value at the place where its object type's
// definition lists the name (compared exactly), else null. A holder without an object type, a
// type that the definitions do not hold and a holder with fewer values all give null.
bstr_t MemberValueOf(const std::map<bstr_t, std::vector<bstr_t>>& definitions, const bstr_t& objectName,
                     const std::vector<bstr_t>* values, std::u16string_view memberName) {
  if (objectName.empty()) return {};
  const auto definition = definitions.find(objectName);
  if (definition == definitions.end()) return {};
  const std::vector<bstr_t>& names = definition->second;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == memberName) return values && i < values->size() ? (*values)[i] : bstr_t();
  return {};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Flags and settings

HRESULT CTabvineCtl::get_Enabled(VARIANT_BOOL* value) {
  if (!value) return E_POINTER;
  return AtMethodBoundary([&] { *value = Grid().GetGridEnabled(); });
}

// The member keeps the value for persistence; the grid's own value is what get answers.
HRESULT CTabvineCtl::put_Enabled(VARIANT_BOOL value) {
  return AtMethodBoundary([&] {
    Grid().PutGridEnabled(value);
    enabled_ = value;
  });
}

HRESULT CTabvineCtl::get_ReadOnly(LONG* value) { return Answer(value, readOnly_); }

HRESULT CTabvineCtl::put_ReadOnly(LONG value) {
  readOnly_ = value;
  return S_OK;
}

HRESULT CTabvineCtl::get_NumRowHeaders(LONG* value) { return Answer(value, numRowHeaders_); }

HRESULT CTabvineCtl::get_NumColHeaders(LONG* value) { return Answer(value, numColHeaders_); }

HRESULT CTabvineCtl::get_EnableAutoSize(LONG* value) { return Answer(value, enableAutoSize_); }

HRESULT CTabvineCtl::put_EnableAutoSize(LONG value) {
  enableAutoSize_ = value;
  return S_OK;
}

HRESULT CTabvineCtl::get_ExportCalcs(LONG* value) { return Answer(value, exportCalcs_); }

HRESULT CTabvineCtl::put_ExportCalcs(LONG value) {
  exportCalcs_ = value;
  return S_OK;
}

HRESULT CTabvineCtl::get_HideEmpty(LONG* value) { return Answer(value, hideEmpty_); }

HRESULT CTabvineCtl::put_HideEmpty(LONG value) {
  hideEmpty_ = value;
  return S_OK;
}

HRESULT CTabvineCtl::get_PrintGreyCells(LONG* value) { return Answer(value, printGreyCells_); }

HRESULT CTabvineCtl::put_PrintGreyCells(LONG value) {
  printGreyCells_ = value;
  return S_OK;
}

HRESULT CTabvineCtl::get_ExecutionTime(LONG* value) { return Answer(value, executionTime_); }

// ---------------------------------------------------------------------------------------------
// Print settings

HRESULT CTabvineCtl::get_PrintHeaderFontBold(LONG* value) { return Answer(value, LONG{printHeaderFontBold_}); }

HRESULT CTabvineCtl::put_PrintHeaderFontBold(LONG value) {
  printHeaderFontBold_ = value != 0 ? 1 : 0;
  return S_OK;
}

HRESULT CTabvineCtl::get_PrintHeaderFontSize(FLOAT* value) { return Answer(value, printHeaderFontSize_); }

HRESULT CTabvineCtl::put_PrintHeaderFontSize(FLOAT value) {
  printHeaderFontSize_ = value;
  return S_OK;
}

HRESULT CTabvineCtl::get_PrintHeaderFontName(BSTR* value) { return AnswerText(value, printHeaderFontName_.view()); }

HRESULT CTabvineCtl::put_PrintHeaderFontName(BSTR value) { return StoreText(printHeaderFontName_, value); }

HRESULT CTabvineCtl::get_PrintDocName(BSTR* value) { return AnswerText(value, printDocName_.view()); }

HRESULT CTabvineCtl::put_PrintDocName(BSTR value) { return StoreText(printDocName_, value); }

HRESULT CTabvineCtl::get_PrintHeader(BSTR* value) { return AnswerText(value, printHeader_.view()); }

HRESULT CTabvineCtl::put_PrintHeader(BSTR value) { return StoreText(printHeader_, value); }

HRESULT CTabvineCtl::get_PrintFooter(BSTR* value) { return AnswerText(value, printFooter_.view()); }

HRESULT CTabvineCtl::put_PrintFooter(BSTR value) { return StoreText(printFooter_, value); }

HRESULT CTabvineCtl::get_PrintOrientation(LONG* value) { return Answer(value, printOrientation_); }

HRESULT CTabvineCtl::put_PrintOrientation(LONG value) {
  printOrientation_ = value;
  return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Cell queries: grid positions, header row and column counted; nothing is inserted.

HRESULT CTabvineCtl::get_NumLinks(LONG row, LONG col, LONG* value) {
  if (!value) return E_POINTER;
  const auto cell = FindCellByFlexLoc(row, col);
  *value = IsValidCell(cell) ? cell->GetNumLinks() : 0;
  return S_OK;
}

HRESULT CTabvineCtl::get_HasOverride(LONG row, LONG col, LONG* value) {
  if (!value) return E_POINTER;
  const auto cell = FindCellByFlexLoc(row, col);
  *value = Flag(IsValidCell(cell) && cell->HasOverride());
  return S_OK;
}

// No stored cell gives a null text; a link number outside the cell's links an empty one.
HRESULT CTabvineCtl::get_linkText(LONG row, LONG col, LONG linknum, BSTR* value) {
  if (!value) return E_POINTER;
  const auto cell = FindCellByFlexLoc(row, col);
  if (!IsValidCell(cell)) {
    *value = nullptr;
    return S_OK;
  }
  return AnswerText(value, cell->GetLinkText(linknum).view());
}

HRESULT CTabvineCtl::get_linktarget(LONG row, LONG col, LONG linknum, BSTR* value) {
  if (!value) return E_POINTER;
  const auto cell = FindCellByFlexLoc(row, col);
  if (!IsValidCell(cell)) {
    *value = nullptr;
    return S_OK;
  }
  return AnswerText(value, cell->GetLinkTarget(linknum).view());
}

HRESULT CTabvineCtl::get_Dirty(LONG* value) { return Answer(value, Flag(HasDirtyCell(cells_))); }

HRESULT CTabvineCtl::get_IsDirty(VARIANT_BOOL* value) {
  return Answer(value, HasDirtyCell(cells_) ? VARIANT_TRUE : VARIANT_FALSE);
}

// GetGXRow and GetGXCol count positions from the first data row and column; one beyond the
// grid's range finds no cell.
HRESULT CTabvineCtl::get_GetGXRow(LONG gridrow, LONG* value) {
  if (!value) return E_POINTER;
  const int64_t row = int64_t{gridrow} + numColHeaders_;
  const auto cell =
      row > std::numeric_limits<LONG>::max() ? cells_.end() : FindCellByFlexLoc(static_cast<LONG>(row), numRowHeaders_);
  *value = IsValidCell(cell) ? cell->GetGXRow() : -1;
  return S_OK;
}

HRESULT CTabvineCtl::get_GetGXCol(LONG gridcol, LONG* value) {
  if (!value) return E_POINTER;
  const int64_t col = int64_t{gridcol} + numRowHeaders_;
  const auto cell =
      col > std::numeric_limits<LONG>::max() ? cells_.end() : FindCellByFlexLoc(numColHeaders_, static_cast<LONG>(col));
  *value = IsValidCell(cell) ? cell->GetGXCol() : -1;
  return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Member values: model numbers; always a text owned by the caller.

HRESULT CTabvineCtl::get_ColumnMemberValue(LONG col, BSTR memberName, BSTR* value) {
  if (!value) return E_POINTER;
  const Column* column = ColumnByNumber(col);
  if (!column) return AnswerText(value, u"");
  return AnswerText(value, MemberValueOf(objectDefinitions_, column->GetObjectName(), &column->GetMemberValues(),
                                         BstrView(memberName))
                               .view());
}

HRESULT CTabvineCtl::get_RowMemberValue(LONG row, BSTR memberName, BSTR* value) {
  if (!value) return E_POINTER;
  const Row* holder = RowByNumber(row);
  if (!holder) return AnswerText(value, u"");
  return AnswerText(value, MemberValueOf(objectDefinitions_, holder->GetObjectName(), &holder->GetMemberValues(),
                                         BstrView(memberName))
                               .view());
}

HRESULT CTabvineCtl::get_CellMemberValue(LONG row, LONG col, BSTR memberName, BSTR* value) {
  if (!value) return E_POINTER;
  const auto cell = FindCellByGXLoc(row, col);
  if (!IsValidCell(cell)) return AnswerText(value, u"");
  return AnswerText(
      value,
      MemberValueOf(objectDefinitions_, cell->GetObjectName(), cell->GetMemberValues(), BstrView(memberName)).view());
}

// ---------------------------------------------------------------------------------------------
// Other members

// One item per id: a second call with the same id replaces the text.
HRESULT CTabvineCtl::AddCustomContextMenuItem(BSTR menuName, LONG uniqueMenuID) {
  return AtMethodBoundary([&] { customMenuItems_[uniqueMenuID] = bstr_t(BstrView(menuName)); });
}

HRESULT CTabvineCtl::SetCompressedContent(BSTR*) { return E_FAIL; }
