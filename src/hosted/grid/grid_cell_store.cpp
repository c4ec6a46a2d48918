#include "hosted/grid/grid_cell_store.h"

#include <algorithm>

#include "platform/com/com_error.h"

namespace {

const GridSettingLayout& CheckedSetting(LONG setting) {
  const GridSettingLayout* layout = FindGridSetting(setting);
  if (!layout) IssueError(E_INVALIDARG, bstr_t(u"Invalid cell setting"));
  return *layout;
}

uint16_t PresenceBit(LONG setting) { return static_cast<uint16_t>(1u << setting); }

// The grid-wide flag that a cell without the flag setting shows.
SHORT GridFlag(const GridAppearance& look, LONG setting) {
  switch (setting) {
    case GridSettingBold:
      return look.bold;
    case GridSettingItalic:
      return look.italic;
    default:
      return look.underline;
  }
}

// The value in a setting's type through the VARIANT conversion, which raises for a value that
// does not convert. Values nearly always come in their setting's type already; the readers
// below then take them as they stand, without a copy.
variant_t Converted(const VARIANT& value, VARTYPE type) {
  variant_t converted(value);
  converted.ChangeType(type);
  return converted;
}

LONG LongValue(const VARIANT& value) { return value.vt == VT_I4 ? value.lVal : Converted(value, VT_I4).lVal; }

float FloatValue(const VARIANT& value) { return value.vt == VT_R4 ? value.fltVal : Converted(value, VT_R4).fltVal; }

bool FlagValue(const VARIANT& value) {
  return (value.vt == VT_BOOL ? value.boolVal : Converted(value, VT_BOOL).boolVal) != VARIANT_FALSE;
}

// A copy of the text, never null: a null one reads as empty.
bstr_t TextValue(const VARIANT& value) {
  if (value.vt == VT_BSTR) return bstr_t(BstrView(value.bstrVal));
  return bstr_t(BstrView(Converted(value, VT_BSTR).bstrVal));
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

void GridCellStore::FailRowIndex() { IssueError(DISP_E_BADINDEX, bstr_t(u"Invalid row index")); }

void GridCellStore::FailColumnIndex() { IssueError(DISP_E_BADINDEX, bstr_t(u"Invalid column index")); }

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
  assert(IsCell(row, col));
  const std::vector<GridCell>& cells = rows_[static_cast<size_t>(row)].cells;
  return static_cast<size_t>(col) < cells.size() ? &cells[static_cast<size_t>(col)] : nullptr;
}

void GridCellStore::GiveAllColumns(std::vector<GridCell>& cells) const { cells.resize(columns_.size()); }

bstr_t GridCellStore::Text(LONG row, LONG col) const {
  const GridCell* cell = FindCell(row, col);
  return cell && !cell->text.is_null() ? cell->text : emptyText_;
}

std::u16string_view GridCellStore::TextView(LONG row, LONG col) const {
  const GridCell* cell = FindCell(row, col);
  return cell ? cell->text.view() : std::u16string_view();
}

void GridCellStore::SetText(LONG row, LONG col, const bstr_t& text) {
  WritableCell(row, col).text = text.is_null() ? emptyText_ : text;
}

// What a cell without a setting of its own shows: its column's alignment (the header alignment
// in the fixed rows) and the grid's colours.
LONG GridCellStore::FallbackLong(LONG setting, LONG row, LONG col) const {
  assert(IsCell(row, col));
  const GridColumn& column = columns_[static_cast<size_t>(col)];
  switch (setting) {
    case GridSettingAlignment:
    case GridSettingAlignmentB:
      return row < kFixedRows ? column.fixedAlignment : column.alignment;
    case GridSettingBackColor:
      return appearance_.backColor;
    case GridSettingForeColor:
      return appearance_.foreColor;
    default:
      return 0;
  }
}

variant_t GridCellStore::Setting(LONG setting, LONG row, LONG col) const {
  const GridSettingLayout& layout = CheckedSetting(setting);
  CheckRow(row);
  CheckColumn(col);
  const GridCell* cell = FindCell(row, col);
  bool present = cell && (cell->present & PresenceBit(setting));
  switch (layout.kind) {
    case GridSettingKind::Text:
      return variant_t(Text(row, col));
    case GridSettingKind::Long: {
      LONG value = present ? cell->longs[layout.slot] : FallbackLong(setting, row, col);
      return variant_t(value);
    }
    case GridSettingKind::Cleared:
      return variant_t();
    case GridSettingKind::FontName:
      return variant_t(present ? cell->fontName : appearance_.fontName);
    case GridSettingKind::FontSize:
      return variant_t(present ? cell->fontSize : appearance_.fontSize);
    case GridSettingKind::Flag: {
      bool on = present ? ((cell->flags >> layout.slot) & 1) != 0 : GridFlag(appearance_, setting) != 0;
      return variant_t(on);
    }
  }
  return variant_t();
}

// The value is converted once, after every check and before any cell is written.
void GridCellStore::SetSetting(LONG setting, const CellRange& range, const VARIANT& value) {
  const GridSettingLayout& layout = CheckedSetting(setting);
  if (range.Empty()) return;
  CheckRow(range.row1);
  CheckRow(range.row2);
  CheckColumn(range.col1);
  CheckColumn(range.col2);

  const uint16_t presence = PresenceBit(setting);
  switch (layout.kind) {
    case GridSettingKind::Text: {
      const bstr_t text = TextValue(value);
      WriteEach(range, presence, [&](GridCell& cell) { cell.text = text; });
      break;
    }
    case GridSettingKind::FontName: {
      const bstr_t name = TextValue(value);
      WriteEach(range, presence, [&](GridCell& cell) { cell.fontName = name; });
      break;
    }
    case GridSettingKind::Long: {
      const LONG number = LongValue(value);
      WriteEach(range, presence, [&](GridCell& cell) { cell.longs[layout.slot] = number; });
      break;
    }
    case GridSettingKind::FontSize: {
      const float size = FloatValue(value);
      WriteEach(range, presence, [&](GridCell& cell) { cell.fontSize = size; });
      break;
    }
    case GridSettingKind::Flag: {
      const auto bit = static_cast<uint8_t>(1u << layout.slot);
      const bool on = FlagValue(value);
      WriteEach(range, presence,
                [&](GridCell& cell) { cell.flags = static_cast<uint8_t>(on ? cell.flags | bit : cell.flags & ~bit); });
      break;
    }
    case GridSettingKind::Cleared:
      break;
  }
}

// Row by row over a checked range, which is not empty.
template <class Write>
void GridCellStore::WriteEach(const CellRange& range, uint16_t presence, Write write) {
  assert(!range.Empty() && IsCell(range.row1, range.col1) && IsCell(range.row2, range.col2));
  for (LONG row = range.row1; row <= range.row2; ++row) {
    GridCell* cells = WritableCells(row, range.col2);
    for (LONG col = range.col1; col <= range.col2; ++col) {
      cells[col].present |= presence;
      write(cells[col]);
    }
  }
}

void GridCellStore::ClearCells() {
  for (GridRow& row : rows_) row.cells.clear();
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
