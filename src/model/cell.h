// Cell: one cell of the workpaper model, stored by value in the CellStore.
//
// A cell holds its grid and model positions, its type, one value per kind with a has-value
// flag each (a getter answers 0.0 or "" while the flag is clear), its formula, its display
// settings and the dirty flag. It takes its settings from its Row and Column through Init;
// the loader and the user's operations change it through the setters, each of which tells its
// owner that the cell changed.
//
// Memory: the store keeps a slot by value for every grid position of the model's rows and
// columns, one cell each, so the fields read on every display stay inline and the rarely given ones (default
// value, combo list, edit mask, date value, enum items, object name, VM text, member values,
// hyperlinks, painter) live in one block allocated on first use. The date value goes with
// them because a Date cell nearly always has the Date edit mask there already. Nothing
// derives from Cell, so it has no virtual destructor and no vtable pointer. A text value and an
// enum value share one field, the second of the two that a cell holds going to the extras, and
// the raw value is one pointer into the store's arena (raw_text.h): 96 bytes a slot.
#pragma once
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "model/format_info.h"
#include "model/key_constants.h"
#include "model/raw_text.h"
#include "platform/base/types.h"
#include "platform/com/bstr.h"
#include "platform/gdi/device_context.h"

class Workpaper;
class Row;
class Column;
class Painter;
struct Hyperlink;
struct IXMLDOMElement;
template <class Cell>
class FormulaResultCache;
class NumberTextCache;
struct IGridControl;
struct HMENU__;

class Cell final {
 public:
  // An empty slot of the store: every field at its default, the empty-slot flag set.
  Cell();
  // A cell at a grid position, initialised by the Row and Column that stand there when the
  // caller found both. Without an owner it is a search key: only the position matters.
  Cell(LONG gridRow, LONG gridCol, Workpaper* owner, Row* row = nullptr, Column* column = nullptr);
  ~Cell();
  // Copies every field but the raw value, which this cell keeps; a source without a painter
  // leaves this cell's painter in place, a source with one gives this cell a clone.
  Cell& operator=(const Cell& other);
  Cell(const Cell&) = delete;

  // Turns the cell in place into the cell of that row and column (an empty slot into a
  // default cell). Without a row or a column only the flags are reset.
  void Reset(Row* row, Column* column, Workpaper* owner);
  void Init(Row* row, Column* column);

  // --- Values; only a true markDirty sets the dirty flag ---
  void SetNumber(double value, bool markDirty);
  void SetCalcValue(double value, bool markDirty);
  void SetText(const bstr_t& value, bool markDirty);
  void SetEnumValue(const bstr_t& value, bool markDirty);
  void SetDate(const bstr_t& value, bool markDirty);
  // "0" or "1"; any other text stores "" and makes the cell read-only.
  void SetCheckValue(const bstr_t& value, bool markDirty);
  double GetNumber() const { return hasNumber_ ? number_ : 0.0; }
  double GetCalcValue() const { return hasCalcValue_ ? calcValue_ : 0.0; }
  bstr_t GetText() const { return hasText_ ? valueText_ : bstr_t(); }
  bstr_t GetEnumValue() const;
  bstr_t GetDate() const;
  bstr_t GetCheckValue() const;
  bool HasNumber() const { return hasNumber_; }
  bool HasCalcValue() const { return hasCalcValue_; }
  bool HasText() const { return hasText_; }
  bool HasEnumValue() const { return hasEnumValue_; }
  bool HasDate() const { return hasDate_; }
  bool HasCheckValue() const { return hasCheckValue_; }
  void SetNull(bool isNull) {
    isNull_ = isNull;
    NoteChanged();
  }
  bool IsNull() const { return isNull_; }
  void SetDirty(bool dirty) {
    dirty_ = dirty;
    NoteChanged();
  }
  bool IsDirty() const { return dirty_; }
  bool HasOverride() const { return hasNumber_ && hasCalcValue_; }
  bool ClearOverride();
  void Clear();
  // The text lives in an arena, the cell store's for a stored cell: see raw_text.h.
  void SetRawValue(RawText value) { rawValue_ = value; }
  bstr_t GetRawValue() const { return rawValue_.ToBstr(); }

  // --- Settings ---
  void SetType(const bstr_t& text);
  void SetTypeCode(LONG type);  // the code ParseCellType answers
  LONG GetType() const { return type_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
  bool IsReadOnly() const { return readOnly_; }
  void SetDecimals(LONG decimals) {
    decimals_ = decimals;
    NoteChanged();
  }
  LONG GetDecimals() const { return decimals_; }
  // Also makes the formula the cell's own (origin 2).
  void SetFormula(const bstr_t& formula);
  const bstr_t& GetFormula() const { return formula_; }
  // 0 from the column, 1 from the row, 2 the cell's own.
  LONG GetFormulaOrigin() const { return formulaOrigin_; }
  void SetEditMask(const bstr_t& mask);
  bstr_t GetEditMask() const;
  bstr_t GetDefaultValue() const;
  // Parses the alignment and puts it on the cell's grid cell at once.
  void SetAlignment(const bstr_t& text);
  LONG GetAlignment() const { return alignment_; }
  bstr_t GetAlignmentName() const;
  bstr_t GetComboList() const;
  // Appends the element's CI children to the combo list and the enum items.
  void ReadEnumItems(IXMLDOMElement* element);
  const std::map<bstr_t, bstr_t>* GetEnumItems() const;
  void SetObjectName(const bstr_t& name);
  bstr_t GetObjectName() const;
  void SetVMText(const bstr_t& text);
  bstr_t GetVMText() const;
  void AddMemberValue(const bstr_t& value);
  const std::vector<bstr_t>* GetMemberValues() const;

  LONG GetGridRow() const { return gridRow_; }
  LONG GetGridCol() const { return gridCol_; }
  LONG GetGXRow() const { return gxRow_; }
  LONG GetGXCol() const { return gxCol_; }
  bool IsOutlineParent() const { return outlineParent_; }
  bool IsEmptySlot() const { return emptySlot_; }
  Workpaper* GetOwner() const { return owner_; }

  // --- Format, hyperlinks, painting ---
  // The cell's own format, null without one; a shared format is copied into the cell first.
  FormatInfo* GetFormat() const { return format_.get(); }
  bool HasFormat() const { return static_cast<bool>(format_); }
  void SetFormat(std::unique_ptr<FormatInfo> format);
  // Holds a format that outlives every cell and never changes, without a copy of its own
  // until GetFormat asks for one.
  void ShareFormat(const FormatInfo& lasting) {
    format_.Share(lasting);
    NoteChanged();
  }
  void AddHyperlink(const Hyperlink& link);
  LONG GetNumLinks() const;
  bool HasLinks() const { return GetNumLinks() > 0; }
  // "" for an index that, taken as unsigned, is not below the number of links.
  bstr_t GetLinkText(LONG index) const;
  bstr_t GetLinkTarget(LONG index) const;
  // Takes ownership; a cell with hyperlinks marks the painter's lower-left corner blue.
  // Null changes nothing.
  void SetPainter(std::unique_ptr<Painter> painter);
  Painter* GetPainter() const;
  // Draws the painter's decoration; never lets an exception out.
  void Paint(HDC dc, LONG left, LONG top, LONG right, LONG bottom) const;

  // --- Context menu (cell_context_menu.cpp) ---
  // Fills the menu for this cell: the host's items in id order and a separator, the hyperlinks
  // submenu and a separator, the edit items, then a separator and "Clear Override" when the
  // cell holds an override. readOnly is the control's ReadOnly. Raises the grid's ComError.
  bool BuildContextMenu(HMENU__* menu, IGridControl& grid, LONG readOnly,
                        const std::map<LONG, bstr_t>& customItems) const;
  // "Cu&t", "&Copy", "&Paste" and "&AutoFill Row", each grayed by its rule for the cell at
  // (row, col), read from the grid as it stands now.
  bool AppendEditMenuItems(HMENU__* menu, LONG row, LONG col, IGridControl& grid, LONG readOnly) const;

  // --- Formulas and display into the grid (cell_display.cpp) ---
  // The formula's result for this cell: a number's text, "" or "ERROR".
  bstr_t EvaluateFormula(const bstr_t& formula) const;
  // Writes the cell into the grid at its grid position: its alignment, then by the outline
  // rules its formula's result or the value of its kind. Upper-cases the formula for good when
  // the display reaches it. With caches, formula results and the texts of stored numbers are
  // shared within one redisplay.
  void Display(IGridControl& grid, FormulaResultCache<Cell>* cache = nullptr, NumberTextCache* texts = nullptr);
  // The same for a caller that has looked up the row at the cell's grid row (null for none).
  void Display(IGridControl& grid, const Row* row, FormulaResultCache<Cell>* cache, NumberTextCache* texts);
  // The display text of a number: digits grouped by "," before the last ".", zero-filled to
  // the decimals unless the owner's SZ flag is set, "(...)" for a negative value and a trailing
  // blank otherwise; at most 255 characters.
  bstr_t FormatNumber(double value) const;
  // Whether FormatNumber fills the decimals with zeros: only for an owner without the SZ flag.
  bool ZeroFills() const;
  // Each writes the value of one kind when its flag is set, else the empty text (ShowCheckBox:
  // check state 0); ShowCalcValue also colours a cell without a format blue. A number's text
  // comes from the cache when one is given.
  void ShowNumber(IGridControl& grid, NumberTextCache* texts = nullptr) const;
  void ShowCalcValue(IGridControl& grid, NumberTextCache* texts = nullptr) const;
  void ShowText(IGridControl& grid) const;
  void ShowEnum(IGridControl& grid) const;
  void ShowDate(IGridControl& grid) const;
  void ShowCheckBox(IGridControl& grid) const;
  // Writes the formula's result: "ERROR" as it stands, a number formatted, else the empty text.
  void ShowFormula(IGridControl& grid, FormulaResultCache<Cell>* cache = nullptr) const;
  // Upper-cases the ASCII letters of the formula, lastingly, and compares it with the text as
  // the C library compares strings: 0 when equal.
  int FormulaEquals(std::string_view text);
  // True when the cell shows an outline total (its own or its parent row's value) instead of
  // its formula.
  bool IsOutlineTotalCell() const;

 private:
  struct Extras;
  Extras& MutableExtras();
  // Every setter of what the display shows tells the owner, whose next redisplay shows the cell.
  void NoteChanged() const;
  void StoreDefaultValue();

  Workpaper* owner_ = nullptr;
  bstr_t formula_;
  RawText rawValue_;
  // The text value, else the enum value: a cell seldom holds both, and then the enum value
  // lives in the extras.
  bstr_t valueText_;
  double number_ = 0.0;
  double calcValue_ = 0.0;
  LONG gridRow_ = -1;
  LONG gridCol_ = -1;
  // A cell that Init never reached keeps these.
  LONG gxRow_ = -1;
  LONG gxCol_ = -1;
  LONG type_ = kTypeNone;
  LONG decimals_ = 0;
  LONG alignment_ = kAlignGeneral;
  // Formula origin and check-box value are small codes; they share a word with the flags.
  unsigned formulaOrigin_ : 2 = 0;
  unsigned checkValue_ : 2 = 0;  // 0 "", 1 "0", 2 "1"
  bool outlineParent_ : 1 = false;
  bool dirty_ : 1 = false;
  bool hasNumber_ : 1 = false;
  bool hasCalcValue_ : 1 = false;
  bool hasText_ : 1 = false;
  bool hasEnumValue_ : 1 = false;
  bool hasDate_ : 1 = false;
  bool hasCheckValue_ : 1 = false;
  bool isNull_ : 1 = false;
  bool readOnly_ : 1 = false;
  bool emptySlot_ : 1 = false;
  // Mutable: GetFormat makes a shared format the cell's own.
  mutable CellFormat format_;
  std::unique_ptr<Extras> extras_;
};
