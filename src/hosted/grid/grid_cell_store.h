// The grid's contents: rows, columns and the cells with their texts and settings.
//
// Cells are stored densely, one vector per row, but a row gets its vector only when one of its
// cells is first written, so a grid of a million empty rows costs a row record each and no cell.
// A cell is its text and the number of its style: every setting but the text, kept once in the
// store's table of styles for all the cells that have the same ones. A sheet has a few fonts,
// colours and alignments and a great many cells.
// A cell that was never written reads like a fresh one: the empty text, check state 0, and for
// alignments, colours and fonts what its column or the grid as a whole has.
//
// A setting put over several rows (a load's fonts over the whole grid, a column's format) is
// written into the rows that already have cells and kept once, as a range setting, for the rest:
// a row that gets its cells later takes every range setting over it, oldest first, so it reads
// as if each had been written cell by cell. Texts are always written cell by cell. A range
// setting wholly inside a later one of the same setting is dropped, so repeating a grid-wide
// setting keeps one.
//
// Limits: at most kMaxRows rows, kMaxColumns columns and kMaxCells cells (rows x columns).
#pragma once
#include <cassert>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "hosted/grid/grid_cell_settings.h"
#include "hosted/grid/grid_interface.h"

inline constexpr LONG kGridDefaultRowHeight = 15;
inline constexpr LONG kGridDefaultColumnWidth = 64;

// The settings that a cell has put, but its text.
struct GridCellStyle {
  bstr_t fontName;
  LONG longs[kGridLongSlots] = {};  // the long settings, each at its slot (grid_cell_settings.h)
  float fontSize = 0;
  uint16_t present = 0;  // bit n: setting n was put
  uint8_t flags = 0;  // bit n: the flag setting of slot n
  bool operator==(const GridCellStyle& other) const;
};

struct GridCell {
  bstr_t text;  // null: never written
  uint32_t style = 0;  // in the store's table; 0 is the style of a cell that has put nothing
};

struct GridRow {
  std::vector<GridCell> cells;  // empty until a cell of the row is written
  LONG height = kGridDefaultRowHeight;
  LONG outlineState = 0;
  SHORT outlineLevel = 0;  // set through GridCellStore::SetOutlineLevel
  bool hidden = false;
  bool option = false;
};

struct GridColumn {
  LONG width = kGridDefaultColumnWidth;
  LONG alignment = 9;  // general
  LONG fixedAlignment = 9;
  LONG startupValue = 0;
  bool hidden = false;
  bstr_t editMask;
  bstr_t comboList;
};

// The grid-wide look, which cells without settings of their own show.
struct GridAppearance {
  LONG backColor = 0xFFFFFF;
  LONG foreColor = 0;
  bstr_t fontName = bstr_t(u"Arial");
  float fontSize = 8.0f;
  SHORT bold = 0;
  SHORT italic = 0;
  SHORT underline = 0;
};

// The cells from (row1, col1) to (row2, col2); a first corner below or right of the second
// makes it empty.
struct CellRange {
  LONG row1, col1, row2, col2;
  bool Empty() const { return row1 > row2 || col1 > col2; }
  bool Contains(LONG row, LONG col) const { return row >= row1 && row <= row2 && col >= col1 && col <= col2; }
  bool Contains(const CellRange& other) const {
    return other.row1 >= row1 && other.row2 <= row2 && other.col1 >= col1 && other.col2 <= col2;
  }
};

// A change of style as a setting made it: style `before` became `after`.
struct GridStyleChange {
  uint32_t before = UINT32_MAX;  // no style has this number
  uint32_t after = 0;
};

// A setting put over a range, for the rows of the range that had no cells when it was put.
struct GridRangeSetting {
  CellRange range;
  const GridSettingLayout* layout;
  GridCellStyle value;  // holds the setting's value in its field, as a written cell would
  GridStyleChange last;  // the row that gets its cells next mostly makes the same change
};

// The distinct styles of a grid's cells, each kept once and known by its number for as long as
// the table lives.
//
// A cell write changes one setting of a style the table knows, and a sheet makes the same few
// changes over and over: the outcome of each change is remembered by (style, setting, value),
// so most writes neither copy nor hash a style. Font names are left out of that memory (they
// come as fresh texts, over ranges); their changes take the full road.
class GridStyleTable final {
 public:
  GridStyleTable() { Clear(); }
  const GridCellStyle& operator[](uint32_t style) const { return styles_[style]; }
  // The number of that style, which is added when it is new.
  uint32_t NumberOf(const GridCellStyle& style);
  // The number of style `before` with the setting put as `value` holds it.
  uint32_t WithSetting(uint32_t before, const GridSettingLayout& layout, const GridCellStyle& value);
  // Only style 0 is left, the one that has put nothing.
  void Clear();

 private:
  struct Hash {
    size_t operator()(const GridCellStyle& style) const;
  };
  struct Change {
    uint32_t before = UINT32_MAX;  // no style has this number: an unused entry
    uint32_t setting = 0;
    uint32_t value = 0;  // the setting's value as bits
    uint32_t after = 0;
  };
  static constexpr size_t kChanges = 256;  // a power of two
  uint32_t ComputedWithSetting(uint32_t before, const GridSettingLayout& layout, const GridCellStyle& value);

  std::vector<GridCellStyle> styles_;
  std::unordered_map<GridCellStyle, uint32_t, Hash> numbers_;
  std::vector<Change> changes_ = std::vector<Change>(kChanges);
};

class GridCellStore final {
 public:
  static constexpr LONG kMaxRows = 1000000;
  static constexpr LONG kMaxColumns = 10000;
  static constexpr long long kMaxCells = 50000000;
  static constexpr LONG kFixedRows = 1;
  static constexpr LONG kFixedColumns = 1;

  GridCellStore();

  LONG RowCount() const { return static_cast<LONG>(rows_.size()); }
  LONG ColumnCount() const { return static_cast<LONG>(columns_.size()); }
  // Both fail (E_INVALIDARG) for a count below 0 or beyond the limits.
  void SetRowCount(LONG count);
  void SetColumnCount(LONG count);

  bool IsRow(LONG row) const { return row >= 0 && row < RowCount(); }
  bool IsColumn(LONG col) const { return col >= 0 && col < ColumnCount(); }
  bool IsCell(LONG row, LONG col) const { return IsRow(row) && IsColumn(col); }
  // Raise DISP_E_BADINDEX for a position outside the grid. Inline: every grid call on a
  // position checks it.
  void CheckRow(LONG row) const {
    if (!IsRow(row)) FailRowIndex();
  }
  void CheckColumn(LONG col) const {
    if (!IsColumn(col)) FailColumnIndex();
  }
  // The row first: a position outside on both counts raises the row's error.
  void CheckCell(LONG row, LONG col) const {
    CheckRow(row);
    CheckColumn(col);
  }

  GridRow& Row(LONG row);
  const GridRow& Row(LONG row) const;
  GridColumn& Column(LONG col);
  const GridColumn& Column(LONG col) const;
  GridAppearance& Appearance() { return appearance_; }
  const GridAppearance& Appearance() const { return appearance_; }

  // Unchecked: the caller has checked the position.
  bstr_t Text(LONG row, LONG col) const;
  std::u16string_view TextView(LONG row, LONG col) const;
  void SetText(LONG row, LONG col, const bstr_t& text);

  // Fails (E_INVALIDARG) for a setting number the grid does not have, and with the conversion's
  // error for a value that does not convert to the setting's type. The range is checked.
  variant_t Setting(LONG setting, LONG row, LONG col) const;
  // A put over a range writes every cell of it, and the first write in a row gives that row all
  // its cells: range-wide settings are not kept as row, column or grid defaults. Such defaults
  // would live here, in Setting and in FallbackLong.
  void SetSetting(LONG setting, const CellRange& range, const VARIANT& value);

  // Every cell back to its fresh state; rows and columns keep their own records (hidden flags,
  // outline levels and states, sizes, column choice lists and edit masks), and each row the room
  // its cells took: a load clears the grid and then fills about as many cells again. Resetting
  // the records as well is a change to make here.
  void ClearCells();

  // Row levels are set here, so that the outline parents below stay right.
  void SetOutlineLevel(LONG row, SHORT level);
  // The nearest row above whose level is lower, levels below 0 counting as 0; -1 for a row at
  // level 0 and when there is none. The fixed rows are no row's parent and have none. Found for every row in one pass
  // after the levels or the row count change, so a walk up through a row's ancestors costs their number whatever stands
  // between them.
  LONG OutlineParent(LONG row) const;

 private:
  [[noreturn]] static void FailRowIndex();
  [[noreturn]] static void FailColumnIndex();
  const GridCell* FindCell(LONG row, LONG col) const;
  GridCell& WritableCell(LONG row, LONG col) { return WritableCells(row, col)[col]; }
  // The row's cells, at least up to the column: a row gets all its columns at once.
  GridCell* WritableCells(LONG row, LONG lastCol) {
    assert(IsCell(row, lastCol));
    std::vector<GridCell>& cells = rows_[static_cast<size_t>(row)].cells;
    if (cells.size() <= static_cast<size_t>(lastCol)) GiveAllColumns(row, cells);
    return cells.data();
  }
  void GiveAllColumns(LONG row, std::vector<GridCell>& cells);
  // The range settings over the row, oldest first, in the new cells of a row.
  void ApplyRangeSettings(LONG row, std::vector<GridCell>& cells);
  // A row without cells takes a copy of the fresh cells kept for rows that the same range
  // settings hold, made on first need.
  void GiveFreshCells(LONG row, std::vector<GridCell>& cells);
  bool FreshCellsFit(LONG row) const;
  void WriteTexts(const CellRange& range, const bstr_t& text);
  void WriteSetting(const CellRange& range, const GridSettingLayout& layout, const GridCellStyle& value);
  void KeepRangeSetting(const CellRange& range, const GridSettingLayout& layout, const GridCellStyle& value);
  void ClipRangeSettings();
  // The style a read answers from: the cell's own, else the newest range setting over it; null
  // when neither has the setting.
  const GridCellStyle* SettingHolder(const GridSettingLayout& layout, LONG row, LONG col) const;
  LONG FallbackLong(LONG setting, LONG row, LONG col) const;

  std::vector<GridRow> rows_;
  std::vector<GridColumn> columns_;
  GridAppearance appearance_;
  // The empty text that unwritten and emptied cells share: texts never change in place.
  const bstr_t emptyText_ = bstr_t(u"");
  mutable std::vector<LONG> outlineParents_;  // empty when to be found again
  std::vector<GridRangeSetting> rangeSettings_;  // oldest first
  // The cells a row without any gets: they depend on the row only through which range settings
  // hold it. Kept for the next such row, and forgotten whenever the range settings, the columns
  // or the styles change.
  struct FreshCells {
    bool known = false;
    std::vector<uint8_t> holds;  // by range setting, whether it holds the rows these are for
    std::vector<GridCell> cells;
  };
  FreshCells fresh_;
  GridStyleTable styles_;
};
