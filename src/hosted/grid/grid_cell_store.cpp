#include "hosted/grid/grid_cell_store.h"

#include <algorithm>

#include "platform/com/com_error.h"

namespace {

enum class SettingKind { Text, Long, Cleared, FontName, FontSize, Flag };

struct SettingInfo {
  SettingKind kind;
  int slot;  // index into GridCell::longs, or the flag bit
};

// The settings by number; kinds that have no slot carry -1.
bool LookUpSetting(LONG setting, SettingInfo* info) {
  switch (setting) {
    case GridSettingText: *info = {SettingKind::Text, -1}; return true;
    case GridSettingAlignment: *info = {SettingKind::Long, 0}; return true;
    case GridSettingCleared: *info = {SettingKind::Cleared, -1}; return true;
    case GridSettingAlignmentB: *info = {SettingKind::Long, 1}; return true;
    case GridSettingCheckState: *info = {SettingKind::Long, 2}; return true;
    case GridSettingBackColor: *info = {SettingKind::Long, 3}; return true;
    case GridSettingForeColor: *info = {SettingKind::Long, 4}; return true;
    case GridSetting8: *info = {SettingKind::Long, 5}; return true;
    case GridSetting9: *info = {SettingKind::Long, 6}; return true;
    case GridSettingFontName: *info = {SettingKind::FontName, -1}; return true;
    case GridSettingFontSize: *info = {SettingKind::FontSize, -1}; return true;
    case GridSettingBold: *info = {SettingKind::Flag, 0}; return true;
    case GridSettingItalic: *info = {SettingKind::Flag, 1}; return true;
    case GridSettingUnderline: *info = {SettingKind::Flag, 2}; return true;
    default: return false;
  }
}

SettingInfo CheckedSetting(LONG setting) {
  SettingInfo info;
  if (!LookUpSetting(setting, &info)) IssueError(E_INVALIDARG, bstr_t(u"Invalid cell setting"));
  return info;
}

uint16_t PresenceBit(LONG setting) { return static_cast<uint16_t>(1u << setting); }

SHORT GridFlag(const GridAppearance& look, int bit) {
  switch (bit) {
    case 0: return look.bold;
    case 1: return look.italic;
    default: return look.underline;
  }
}

variant_t Converted(const VARIANT& value, VARTYPE type) {
  variant_t converted(value);
  if (converted.vt != type) converted.ChangeType(type);  // to its own type it would only copy
  return converted;
}

}  // namespace

GridCellStore::GridCellStore() : rows_(2), columns_(2) {}

void GridCellStore::SetRowCount(LONG count) {
  if (count < 0 || count > kMaxRows || static_cast<long long>(count) * ColumnCount() > kMaxCells)
    IssueError(E_INVALIDARG, bstr_t(u"Invalid row count"));
  rows_.resize(static_cast<size_t>(count));
  outlineParents_.clear();
}

void GridCellStore::SetColumnCount(LONG count) {
  if (count < 0 || count > kMaxColumns || static_cast<long long>(count) * RowCount() > kMaxCells)
    IssueError(E_INVALIDARG, bstr_t(u"Invalid column count"));
  for (GridRow& row : rows_)
    if (row.cells.size() > static_cast<size_t>(count)) row.cells.resize(static_cast<size_t>(count));
  columns_.resize(static_cast<size_t>(count));
}

void GridCellStore::CheckRow(LONG row) const {
  if (!IsRow(row)) IssueError(DISP_E_BADINDEX, bstr_t(u"Invalid row index"));
}

void GridCellStore::CheckColumn(LONG col) const {
  if (!IsColumn(col)) IssueError(DISP_E_BADINDEX, bstr_t(u"Invalid column index"));
}

GridRow& GridCellStore::Row(LONG row) {
  CheckRow(row);
  return rows_[static_cast<size_t>(row)];
}

const GridRow& GridCellStore::Row(LONG row) const {
  CheckRow(row);
  return rows_[static_cast<size_t>(row)];
}

GridColumn& GridCellStore::Column(LONG col) {
  CheckColumn(col);
  return columns_[static_cast<size_t>(col)];
}

const GridColumn& GridCellStore::Column(LONG col) const {
  CheckColumn(col);
  return columns_[static_cast<size_t>(col)];
}

const GridCell* GridCellStore::FindCell(LONG row, LONG col) const {
  const std::vector<GridCell>& cells = rows_[static_cast<size_t>(row)].cells;
  return static_cast<size_t>(col) < cells.size() ? &cells[static_cast<size_t>(col)] : nullptr;
}

GridCell& GridCellStore::WritableCell(LONG row, LONG col) {
  std::vector<GridCell>& cells = rows_[static_cast<size_t>(row)].cells;
  if (cells.size() <= static_cast<size_t>(col)) cells.resize(columns_.size());
  return cells[static_cast<size_t>(col)];
}

bstr_t GridCellStore::Text(LONG row, LONG col) const {
  const GridCell* cell = FindCell(row, col);
  if (!cell || cell->text.is_null()) return bstr_t(u"");
  return cell->text;
}

std::u16string_view GridCellStore::TextView(LONG row, LONG col) const {
  const GridCell* cell = FindCell(row, col);
  return cell ? cell->text.view() : std::u16string_view();
}

void GridCellStore::SetText(LONG row, LONG col, const bstr_t& text) {
  WritableCell(row, col).text = text.is_null() ? bstr_t(u"") : text;
}

// What a cell without a setting of its own shows: its column's alignment (the header alignment
// in the fixed rows) and the grid's colours.
LONG GridCellStore::FallbackLong(LONG setting, LONG row, LONG col) const {
  const GridColumn& column = columns_[static_cast<size_t>(col)];
  switch (setting) {
    case GridSettingAlignment:
    case GridSettingAlignmentB: return row < kFixedRows ? column.fixedAlignment : column.alignment;
    case GridSettingBackColor: return appearance_.backColor;
    case GridSettingForeColor: return appearance_.foreColor;
    default: return 0;
  }
}

variant_t GridCellStore::Setting(LONG setting, LONG row, LONG col) const {
  SettingInfo info = CheckedSetting(setting);
  CheckRow(row);
  CheckColumn(col);
  const GridCell* cell = FindCell(row, col);
  bool present = cell && (cell->present & PresenceBit(setting));
  switch (info.kind) {
    case SettingKind::Text: return variant_t(Text(row, col));
    case SettingKind::Long: {
      LONG value = present ? cell->longs[info.slot] : FallbackLong(setting, row, col);
      return variant_t(value);
    }
    case SettingKind::Cleared: return variant_t();
    case SettingKind::FontName: return variant_t(present ? cell->fontName : appearance_.fontName);
    case SettingKind::FontSize: return variant_t(present ? cell->fontSize : appearance_.fontSize);
    case SettingKind::Flag: {
      bool on = present ? ((cell->flags >> info.slot) & 1) != 0 : GridFlag(appearance_, info.slot) != 0;
      return variant_t(on);
    }
  }
  return variant_t();
}

void GridCellStore::SetSetting(LONG setting, const CellRange& range, const VARIANT& value) {
  SettingInfo info = CheckedSetting(setting);
  if (range.Empty()) return;
  CheckRow(range.row1);
  CheckRow(range.row2);
  CheckColumn(range.col1);
  CheckColumn(range.col2);

  variant_t converted;
  switch (info.kind) {
    case SettingKind::Text:
    case SettingKind::FontName: converted = Converted(value, VT_BSTR); break;
    case SettingKind::Long: converted = Converted(value, VT_I4); break;
    case SettingKind::FontSize: converted = Converted(value, VT_R4); break;
    case SettingKind::Flag: converted = Converted(value, VT_BOOL); break;
    case SettingKind::Cleared: return;
  }
  bstr_t text;
  if (info.kind == SettingKind::Text || info.kind == SettingKind::FontName) {
    text = converted.ToBstr();
    if (text.is_null()) text = bstr_t(u"");
  }
  uint8_t flagBit = info.kind == SettingKind::Flag ? static_cast<uint8_t>(1u << info.slot) : 0;

  for (LONG row = range.row1; row <= range.row2; ++row) {
    for (LONG col = range.col1; col <= range.col2; ++col) {
      GridCell& cell = WritableCell(row, col);
      cell.present |= PresenceBit(setting);
      switch (info.kind) {
        case SettingKind::Text: cell.text = text; break;
        case SettingKind::FontName: cell.fontName = text; break;
        case SettingKind::Long: cell.longs[info.slot] = converted.lVal; break;
        case SettingKind::FontSize: cell.fontSize = converted.fltVal; break;
        case SettingKind::Flag:
          cell.flags = static_cast<uint8_t>(converted.boolVal ? cell.flags | flagBit : cell.flags & ~flagBit);
          break;
        case SettingKind::Cleared: break;
      }
    }
  }
}

void GridCellStore::ClearCells() {
  for (GridRow& row : rows_) std::vector<GridCell>().swap(row.cells);
}

void GridCellStore::SetOutlineLevel(LONG row, SHORT level) {
  Row(row).outlineLevel = level;
  outlineParents_.clear();
}

LONG GridCellStore::OutlineParent(LONG row) const {
  CheckRow(row);
  if (outlineParents_.empty()) {
    const auto level = [this](LONG r) { return std::max<SHORT>(rows_[static_cast<size_t>(r)].outlineLevel, 0); };
    outlineParents_.assign(rows_.size(), -1);
    std::vector<LONG> lower;  // rows of rising levels: the candidates for the rows below
    for (LONG r = 0; r < RowCount(); ++r) {
      while (!lower.empty() && level(lower.back()) >= level(r)) lower.pop_back();
      if (level(r) > 0 && !lower.empty()) outlineParents_[static_cast<size_t>(r)] = lower.back();
      lower.push_back(r);
    }
  }
  return outlineParents_[static_cast<size_t>(row)];
}
