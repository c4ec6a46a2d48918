/*
 * Holds the grid's cells and answers reads and writes of their texts and settings. A write finds
 * the setting's row in the table, converts the value once, and then either gives the touched cells
 * a new style number or, for rows still without cells, keeps the value as a range setting. A read
 * goes the other way: the cell's style, then the newest range setting over the position, then the
 * column's or grid's fallback. Style numbers are stored in cells, in kept range settings and in
 * the prepared fresh cells, so these must be dropped together whenever the style table is cleared.
 */
#include "hosted/grid/grid_cell_store.h"

#include <algorithm>
#include <bit>
#include <iterator>

#include "platform/com/com_error.h"
#include "platform/com/fast_paths.h"

namespace {

// Returns the table's own row, not a copy: range settings keep its address and compare settings by
// it.
const GridSettingLayout& CheckedSetting(LONG setting) {
  const GridSettingLayout* layout = FindGridSetting(setting);
  if (!layout) IssueError(E_INVALIDARG, bstr_t(u"Invalid cell setting"));
  return *layout;
}

// The setting must be 0 to 15, as the table's assertion ensures for its rows; setting 3 gives
// 0x0008.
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
  // The conversion works on a copy, so the caller's VARIANT keeps its type and value.
  variant_t converted(value);
  converted.ChangeType(type);
  return converted;
}

LONG LongValue(const VARIANT& value) { return value.vt == VT_I4 ? value.lVal : Converted(value, VT_I4).lVal; }

float FloatValue(const VARIANT& value) { return value.vt == VT_R4 ? value.fltVal : Converted(value, VT_R4).fltVal; }

// Any nonzero boolVal counts as true, not just VARIANT_TRUE (-1).
bool FlagValue(const VARIANT& value) {
  return (value.vt == VT_BOOL ? value.boolVal : Converted(value, VT_BOOL).boolVal) != VARIANT_FALSE;
}

// A copy of the text, never null: a null one reads as empty.
bstr_t TextValue(const VARIANT& value) {
  if (value.vt == VT_BSTR) return bstr_t(BstrView(value.bstrVal));
  // The converted temporary lives to the end of the statement, long enough for its text to be
  // copied out of the view.
  return bstr_t(BstrView(Converted(value, VT_BSTR).bstrVal));
}

// Puts the setting that `from` holds into `to`, as a write of that value would.
void CopySetting(const GridSettingLayout& layout, const GridCellStyle& from, GridCellStyle& to) {
  // The presence bit is set here and not read from `from`, whose own mask is left out of account:
  // converted values carry their field but no bit.
  to.present |= PresenceBit(layout.setting);
  switch (layout.kind) {
    case GridSettingKind::FontName:
      to.fontName = from.fontName;
      break;
    case GridSettingKind::Long:
      to.longs[layout.slot] = from.longs[layout.slot];
      break;
    case GridSettingKind::FontSize:
      to.fontSize = from.fontSize;
      break;
    case GridSettingKind::Flag: {
      // Only the setting's own bit is replaced. For slot 1 the bit is 2: flags 0b101 with a source
      // of 0b010 become 0b111, and with a source of 0 stay 0b101.
      const auto bit = static_cast<uint8_t>(1u << layout.slot);
      to.flags = static_cast<uint8_t>((to.flags & ~bit) | (from.flags & bit));
      break;
    }
    case GridSettingKind::Text:
    case GridSettingKind::Cleared:
      break;
  }
}

// The value that `from` holds for a setting of a kind other than the font name, as bits.
uint32_t SettingBits(const GridSettingLayout& layout, const GridCellStyle& from) {
  switch (layout.kind) {
    case GridSettingKind::Long:
      return static_cast<uint32_t>(from.longs[layout.slot]);
    case GridSettingKind::FontSize:
      // The float's exact bits, as in the style comparison, so two sizes share a remembered change
      // only if they also compare equal in a style.
      return std::bit_cast<uint32_t>(from.fontSize);
    case GridSettingKind::Flag:
      return (from.flags >> layout.slot) & 1u;
    default:
      return 0;
  }
}

// One setting put over many cells: the cells' styles after it, by their styles before it. A
// range's cells mostly share their style, so the last change is kept and used again.
class Restyling {
 public:
  // Everything is held by reference and must outlive this object. `last` belongs to the caller and
  // may carry over to a later Restyling, but only one for the same setting and value, since From
  // compares nothing but the style before.
  Restyling(GridStyleTable& styles, const GridSettingLayout& layout, const GridCellStyle& value, GridStyleChange& last)
      : styles_(styles), layout_(layout), value_(value), last_(last) {}
  uint32_t From(uint32_t before) {
    // A fresh `last` holds UINT32_MAX, which no style has, so the first call computes. For cells
    // of styles 0, 0, 0, 4 the table is asked twice, not four times.
    if (before != last_.before) last_ = {before, styles_.WithSetting(before, layout_, value_)};
    return last_.after;
  }

 private:
  GridStyleTable& styles_;
  const GridSettingLayout& layout_;
  const GridCellStyle& value_;
  GridStyleChange& last_;
};

}  // namespace

// A null font name differs from an empty one although both view as empty text. The size is
// compared by bits, so that even a NaN equals itself and its style is found again in the map.
bool GridCellStyle::operator==(const GridCellStyle& other) const {
  return fontName.view() == other.fontName.view() && fontName.is_null() == other.fontName.is_null() &&
         std::equal(std::begin(longs), std::end(longs), std::begin(other.longs)) &&
         std::bit_cast<uint32_t>(fontSize) == std::bit_cast<uint32_t>(other.fontSize) && present == other.present &&
         flags == other.flags;
}

// Must cover nothing that operator== ignores, or equal styles could hash apart. A null and an
// empty font name hash alike, which costs a comparison and no more.
size_t GridStyleTable::Hash::operator()(const GridCellStyle& style) const {
  size_t hash = std::hash<std::u16string_view>()(style.fontName.view());
  const auto mix = [&hash](uint64_t part) { hash = (hash ^ part) * 0x9E3779B97F4A7C15u; };
  for (LONG value : style.longs) mix(static_cast<uint32_t>(value));
  mix(std::bit_cast<uint32_t>(style.fontSize));
  // The mask sits above the flag byte, so the two cannot overlap: present 0x0800 with flags 0x01
  // mixes in 0x080001.
  mix(uint64_t{style.present} << 8 | style.flags);
  return hash;
}

uint32_t GridStyleTable::NumberOf(const GridCellStyle& style) {
  // The number offered is the index the style will have if it is appended, so a number from the
  // map is always an index into styles_.
  const auto [found, added] = numbers_.try_emplace(style, static_cast<uint32_t>(styles_.size()));
  // Appending can move the whole vector; a reference obtained from operator[] must not be used
  // after this.
  if (added) styles_.push_back(style);
  return found->second;
}

// The memory of changes has one place for each hash value. An entry counts only if style, setting
// and value all match; otherwise it is overwritten, so a collision costs a recomputation and never
// gives a wrong style.
uint32_t GridStyleTable::WithSetting(uint32_t before, const GridSettingLayout& layout, const GridCellStyle& value) {
  if (!kFastPaths || layout.kind == GridSettingKind::FontName) return ComputedWithSetting(before, layout, value);
  const auto setting = static_cast<uint32_t>(layout.setting);
  const uint32_t bits = SettingBits(layout, value);
  // The mask keeps the low 8 bits, an index from 0 to 255, which works only while kChanges is a
  // power of two.
  const size_t at = (before * 0x9E3779B1u ^ setting * 0x85EBCA77u ^ bits * 0xC2B2AE3Du) & (kChanges - 1);
  Change& change = changes_[at];
  if (change.before != before || change.setting != setting || change.value != bits) {
    change = {before, setting, bits, ComputedWithSetting(before, layout, value)};
  }
  return change.after;
}

uint32_t GridStyleTable::ComputedWithSetting(uint32_t before, const GridSettingLayout& layout,
                                             const GridCellStyle& value) {
  // A copy, because the known style must stay as it is for the other cells that have its number,
  // and NumberOf may move the vector.
  GridCellStyle style = styles_[before];
  CopySetting(layout, value, style);
  return NumberOf(style);
}

void GridStyleTable::Clear() {
  // Style 0 must exist before any cell does, since a new cell's style number is 0. It is entered
  // in the map as well, so that a computed style equal to it gets 0 again.
  styles_.assign(1, GridCellStyle());
  numbers_.clear();
  numbers_.emplace(styles_.front(), 0);
  // Numbers are handed out again from 1 after this, so a remembered change would lead to a style
  // that is gone or has become another.
  std::fill(changes_.begin(), changes_.end(), Change());
}

GridCellStore::GridCellStore() : rows_(2), columns_(2) {}

void GridCellStore::SetRowCount(LONG count) {
  // The product is taken in 64 bits, as the two limits alone allow 10,000,000,000. At 1,000,000
  // rows the cell limit leaves room for 50 columns. A refused count changes nothing.
  if (count < 0 || count > kMaxRows || static_cast<long long>(count) * ColumnCount() > kMaxCells)
    IssueError(E_INVALIDARG, bstr_t(u"Invalid row count"));
  rows_.resize(static_cast<size_t>(count));
  outlineParents_.clear();
  // Runs after the resize because it reads the new count.
  ClipRangeSettings();
}

void GridCellStore::SetColumnCount(LONG count) {
  if (count < 0 || count > kMaxColumns || static_cast<long long>(count) * RowCount() > kMaxCells)
    IssueError(E_INVALIDARG, bstr_t(u"Invalid column count"));
  // Rows are only cut, never lengthened. After columns are added a row's vector may be shorter
  // than the column count: FindCell then gives null for the missing cells, and the first write
  // beyond its end fills the row up.
  for (GridRow& row : rows_)
    if (row.cells.size() > static_cast<size_t>(count)) row.cells.resize(static_cast<size_t>(count));
  columns_.resize(static_cast<size_t>(count));
  ClipRangeSettings();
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

// Null means the cell has no storage yet, either because the row has none or because its vector
// ends before the column. The pointer holds only until the row's cells are resized.
const GridCell* GridCellStore::FindCell(LONG row, LONG col) const {
  assert(IsCell(row, col));
  const std::vector<GridCell>& cells = rows_[static_cast<size_t>(row)].cells;
  return static_cast<size_t>(col) < cells.size() ? &cells[static_cast<size_t>(col)] : nullptr;
}

void GridCellStore::GiveAllColumns(LONG row, std::vector<GridCell>& cells) {
  // Only a row with no cells can take the prepared copy; one that lacks just its later columns
  // must keep the cells it has.
  if (kFastPaths && cells.empty()) {
    GiveFreshCells(row, cells);
    return;
  }
  ApplyRangeSettings(row, cells);
}

void GridCellStore::GiveFreshCells(LONG row, std::vector<GridCell>& cells) {
  if (!FreshCellsFit(row)) {
    // One mark for each range setting, oldest first. With settings over rows 0-9 and 5-20, row 7
    // gives {1, 1} and row 15 gives {0, 1}, so the two rows need different cells.
    fresh_.holds.clear();
    for (const GridRangeSetting& kept : rangeSettings_)
      fresh_.holds.push_back(row >= kept.range.row1 && row <= kept.range.row2 ? 1 : 0);
    // Emptied first, so that ApplyRangeSettings treats every column as new.
    fresh_.cells.clear();
    ApplyRangeSettings(row, fresh_.cells);
    fresh_.known = true;
  }
  cells = fresh_.cells;
}

bool GridCellStore::FreshCellsFit(LONG row) const {
  // The sizes are compared before the loop indexes `holds` by range setting.
  if (!fresh_.known || fresh_.holds.size() != rangeSettings_.size() || fresh_.cells.size() != columns_.size())
    return false;
  for (size_t i = 0; i < rangeSettings_.size(); ++i) {
    const CellRange& range = rangeSettings_[i].range;
    if ((row >= range.row1 && row <= range.row2 ? 1 : 0) != fresh_.holds[i]) return false;
  }
  return true;
}

// The new cells take the range settings over them in the order they were put.
void GridCellStore::ApplyRangeSettings(LONG row, std::vector<GridCell>& cells) {
  // Cells below this index already carry their settings and are left alone. With 5 cells, 8
  // columns and a setting over columns 2 to 7, only columns 5 to 7 are restyled.
  const LONG firstNew = static_cast<LONG>(cells.size());
  cells.resize(columns_.size());
  for (GridRangeSetting& kept : rangeSettings_) {
    if (row < kept.range.row1 || row > kept.range.row2) continue;
    GridStyleChange fresh;
    // The setting's own last change carries over from row to row. Its style numbers stay valid
    // because ClearCells drops the range settings along with the styles.
    Restyling restyling(styles_, *kept.layout, kept.value, kFastPaths ? kept.last : fresh);
    // col2 is below the column count, and so inside the vector, because ClipRangeSettings cuts the
    // ranges whenever columns go.
    for (LONG col = std::max(kept.range.col1, firstNew); col <= kept.range.col2; ++col) {
      uint32_t& style = cells[static_cast<size_t>(col)].style;
      style = restyling.From(style);
    }
  }
}

bstr_t GridCellStore::Text(LONG row, LONG col) const {
  const GridCell* cell = FindCell(row, col);
  return cell && !cell->text.is_null() ? cell->text : emptyText_;
}

// The view points into the stored text and is good only until that cell is written, cleared or
// moved.
std::u16string_view GridCellStore::TextView(LONG row, LONG col) const {
  const GridCell* cell = FindCell(row, col);
  return cell ? cell->text.view() : std::u16string_view();
}

void GridCellStore::SetText(LONG row, LONG col, const bstr_t& text) {
  // A null text is stored as the shared empty one, which keeps null for cells whose text was never
  // written.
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

const GridCellStyle* GridCellStore::SettingHolder(const GridSettingLayout& layout, LONG row, LONG col) const {
  const uint16_t presence = PresenceBit(layout.setting);
  if (const GridCell* cell = FindCell(row, col)) {
    const GridCellStyle& style = styles_[cell->style];
    // A stored cell answers alone: it took the range settings over it when it was made, and later
    // ones were written into it directly.
    return (style.present & presence) ? &style : nullptr;
  }
  // Newest first, so the latest write wins where ranges overlap. The match is by table row, as a
  // kept value has no presence bit set.
  for (auto kept = rangeSettings_.rbegin(); kept != rangeSettings_.rend(); ++kept)
    if (kept->layout == &layout && kept->range.Contains(row, col)) return &kept->value;
  return nullptr;
}

variant_t GridCellStore::Setting(LONG setting, LONG row, LONG col) const {
  const GridSettingLayout& layout = CheckedSetting(setting);
  // Errors come in a fixed order: unknown setting, then row, then column, even for settings that
  // use no cell.
  CheckRow(row);
  CheckColumn(col);
  if (layout.kind == GridSettingKind::Text) return variant_t(Text(row, col));
  if (layout.kind == GridSettingKind::Cleared) return variant_t();
  const GridCellStyle* holder = SettingHolder(layout, row, col);
  switch (layout.kind) {
    case GridSettingKind::Long:
      return variant_t(holder ? holder->longs[layout.slot] : FallbackLong(setting, row, col));
    case GridSettingKind::FontName:
      return variant_t(holder ? holder->fontName : appearance_.fontName);
    case GridSettingKind::FontSize:
      return variant_t(holder ? holder->fontSize : appearance_.fontSize);
    case GridSettingKind::Flag:
      // Both sides are bool, so a grid-wide flag of any nonzero value reads as true.
      return variant_t(holder ? ((holder->flags >> layout.slot) & 1) != 0 : GridFlag(appearance_, setting) != 0);
    default:
      return variant_t();
  }
}

// The value is converted once, after every check and before any cell is written.
void GridCellStore::SetSetting(LONG setting, const CellRange& range, const VARIANT& value) {
  const GridSettingLayout& layout = CheckedSetting(setting);
  // An empty range is no error even if its corners lie outside the grid, but an unknown setting
  // number has already been refused.
  if (range.Empty()) return;
  CheckRow(range.row1);
  CheckRow(range.row2);
  CheckColumn(range.col1);
  CheckColumn(range.col2);

  // Carries the value in the one field its setting uses; CopySetting takes that field and sets the
  // presence bit in the target style.
  GridCellStyle converted;
  switch (layout.kind) {
    case GridSettingKind::Text:
      WriteTexts(range, TextValue(value));
      return;
    case GridSettingKind::Cleared:
      // The value is not even converted, so one of any type is accepted.
      return;
    case GridSettingKind::FontName:
      converted.fontName = TextValue(value);
      break;
    case GridSettingKind::Long:
      converted.longs[layout.slot] = LongValue(value);
      break;
    case GridSettingKind::FontSize:
      converted.fontSize = FloatValue(value);
      break;
    case GridSettingKind::Flag:
      converted.flags = static_cast<uint8_t>(FlagValue(value) ? 1u << layout.slot : 0u);
      break;
  }
  WriteSetting(range, layout, converted);
}

void GridCellStore::WriteTexts(const CellRange& range, const bstr_t& text) {
  for (LONG row = range.row1; row <= range.row2; ++row) {
    // Asking for the last column once gives the row all its columns, so the loop can index without
    // further checks.
    GridCell* cells = WritableCells(row, range.col2);
    for (LONG col = range.col1; col <= range.col2; ++col) cells[col].text = text;
  }
}

// Rows that have cells are written now; over several rows, the rows without cells take the
// value when they get their cells. One row is always written: a row's own format is followed
// by its texts, which give it cells anyway.
void GridCellStore::WriteSetting(const CellRange& range, const GridSettingLayout& layout, const GridCellStyle& value) {
  assert(!range.Empty() && IsCell(range.row1, range.col1) && IsCell(range.row2, range.col2));
  const bool severalRows = range.row2 > range.row1;
  bool rowsWithoutCells = false;
  // Shared by all rows of this write, so a run of cells with the same style is looked up once,
  // across row ends too.
  GridStyleChange last;
  Restyling restyling(styles_, layout, value, last);
  for (LONG row = range.row1; row <= range.row2; ++row) {
    if (severalRows && rows_[static_cast<size_t>(row)].cells.empty()) {
      rowsWithoutCells = true;
      continue;
    }
    // A row that gets its cells here first takes the older range settings, and the new value then
    // goes on top.
    GridCell* cells = WritableCells(row, range.col2);
    for (LONG col = range.col1; col <= range.col2; ++col) cells[col].style = restyling.From(cells[col].style);
  }
  // The range is kept whole, although some of its rows may have been written above; their stored
  // cells do not consult it.
  if (rowsWithoutCells) KeepRangeSetting(range, layout, value);
}

void GridCellStore::KeepRangeSetting(const CellRange& range, const GridSettingLayout& layout,
                                     const GridCellStyle& value) {
  // Only ranges wholly covered go. For a new range over rows 0-9 and the same columns, an older
  // one over rows 1-5 is dropped, while one over rows 0-12 stays for rows 10-12.
  std::erase_if(rangeSettings_,
                [&](const GridRangeSetting& kept) { return kept.layout == &layout && range.Contains(kept.range); });
  rangeSettings_.push_back({range, &layout, value, GridStyleChange()});
  // Needed even when the number of settings is unchanged: dropping one and adding one can leave
  // the same marks with a different value.
  fresh_.known = false;
}

// A count made smaller drops the cells beyond it; the range settings lose them too, so that
// rows and columns added again start fresh.
void GridCellStore::ClipRangeSettings() {
  const LONG lastRow = RowCount() - 1;
  const LONG lastCol = ColumnCount() - 1;
  for (GridRangeSetting& kept : rangeSettings_) {
    // With 5 rows left, a range over rows 3-9 becomes 3-4, and one over 6-9 becomes 6-4, which is
    // empty and dropped below. With no rows left the last row is -1, so every range goes.
    kept.range.row2 = std::min(kept.range.row2, lastRow);
    kept.range.col2 = std::min(kept.range.col2, lastCol);
  }
  std::erase_if(rangeSettings_, [](const GridRangeSetting& kept) { return kept.range.Empty(); });
  fresh_.known = false;
}

// The four steps belong together: cells, range settings and fresh cells all hold style numbers
// that mean nothing once the table is cleared.
void GridCellStore::ClearCells() {
  for (GridRow& row : rows_) row.cells.clear();
  rangeSettings_.clear();
  styles_.Clear();
  fresh_.known = false;
}

void GridCellStore::SetOutlineLevel(LONG row, SHORT level) {
  // Row raises for a bad index before the parents are forgotten.
  Row(row).outlineLevel = level;
  outlineParents_.clear();
}

LONG GridCellStore::OutlineParent(LONG row) const {
  CheckRow(row);
  // CheckRow has passed, so there is at least one row and the filled vector is never empty; empty
  // can therefore stand for not yet found.
  if (outlineParents_.empty()) {
    const auto level = [this](LONG r) { return std::max<SHORT>(rows_[static_cast<size_t>(r)].outlineLevel, 0); };
    outlineParents_.assign(rows_.size(), -1);
    std::vector<LONG> lower;  // rows of rising levels: the candidates for the rows below
    // Rows at the same or a deeper level can be no parent of this row, nor of a later one, for
    // which this row is nearer. Levels 0, 1, 2, 1 in rows 1 to 4 give parents -1, 1, 2, 1: row 4
    // removes rows 3 and 2 and finds row 1. Each row is added once and removed at most once, so
    // the pass is linear.
    for (LONG r = kFixedRows; r < RowCount(); ++r) {
      while (!lower.empty() && level(lower.back()) >= level(r)) lower.pop_back();
      if (level(r) > 0 && !lower.empty()) outlineParents_[static_cast<size_t>(r)] = lower.back();
      // Level 0 rows are added too, since they can be parents although they have none.
      lower.push_back(r);
    }
  }
  return outlineParents_[static_cast<size_t>(row)];
}
