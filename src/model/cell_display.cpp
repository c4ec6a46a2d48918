// How a Cell writes itself into the grid: number formatting, the Show operations of each kind
// of value, the formula's result and the outline rules of Cell::Display.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "calc/evaluation_scope.h"
#include "calc/formula_result_cache.h"
#include "calc/formula_text_scan.h"
#include "calc/narrow_number_text.h"
#include "hosted/grid/grid_interface.h"
#include "model/cell.h"
#include "model/number_text_cache.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/base/ascii.h"
#include "platform/crt/ansi_code_page.h"

namespace {

// FormatNumber's buffer holds 256 characters, its terminating zero included.
constexpr size_t kMaxDisplayLength = 255;

// The colour of a calculated value: blue as a Windows colour value.
constexpr LONG kCalcValueColour = 0xFF0000;

enum CheckState : LONG { kNoCheck = 0, kTicked = 1, kUnticked = 2 };

variant_t GridLong(LONG value) { return variant_t(static_cast<int>(value)); }

void PutText(IGridControl& grid, const Cell& cell, const bstr_t& text) {
  grid.PutGridCellText(cell.GetGridRow(), cell.GetGridCol(), text);
}

// Puts the text of a stored number, shared through the redisplay's cache when there is one.
void PutNumberText(IGridControl& grid, const Cell& cell, double value, NumberTextCache* texts) {
  if (texts) {
    PutText(grid, cell, texts->TextFor(cell, value));
  } else {
    PutText(grid, cell, cell.FormatNumber(value));
  }
}

void PutSetting(IGridControl& grid, const Cell& cell, LONG setting, LONG value) {
  const variant_t row = GridLong(cell.GetGridRow());
  const variant_t col = GridLong(cell.GetGridCol());
  grid.PutGridCellProperty(setting, row, col, row, col, GridLong(value));
}

// The outline parent of a row with the S flag; null without a row, without the flag or without
// a parent (a row with the S flag and no parent counts as one without the flag).
const Row* OutlineParentRow(const Row* row) {
  if (!row || !row->HasOutlineParent()) return nullptr;
  return row->GetOutlineParent();
}

// The stored cell in the parent row at the cell's model column, or null.
const Cell* ParentRowCell(const Cell& cell, const Row& parent) {
  Workpaper* owner = cell.GetOwner();
  const CellStore::iterator it = owner->FindCellByGXLoc(parent.GetNumber(), cell.GetGXCol());
  return owner->IsValidCell(it) ? &*it : nullptr;
}

// The display text under construction in a buffer of the display length: narrow characters,
// each written as the UTF-16 unit it stands for. Only the buffer is handed on, so the writer's
// own state stays out of memory.
class DisplayText final {
 public:
  explicit DisplayText(char16_t* buffer) : begin_(buffer), end_(buffer) {}
  void Add(char c) { *end_++ = Widen(c); }
  void Add(std::string_view text) {
    for (char c : text) Add(c);
  }
  // Adds the characters with a "," between groups of three, counted from the right.
  void AddGrouped(std::string_view text) {
    size_t group = (text.size() + 2) % 3 + 1;  // the leftmost group holds 1 to 3
    for (size_t start = 0; start < text.size(); start += group, group = 3) {
      if (start > 0) Add(',');
      Add(text.substr(start, group));
    }
  }
  // Appends the missing zeros (behind a "." when the text has none yet), leaving room for the
  // closing character.
  void FillZeros(bool hasPoint, int64_t missing) {
    const size_t room = kMaxDisplayLength - 1;
    if (!hasPoint) {
      if (Length() >= room) return;
      Add('.');
    }
    const int64_t space = static_cast<int64_t>(room) - static_cast<int64_t>(Length());
    for (int64_t i = 0; i < std::min(missing, space); ++i) Add('0');
  }
  std::u16string_view View() const { return {begin_, Length()}; }

 private:
  // The code page agrees with UTF-16 on ASCII, which is nearly all a number's text holds.
  static char16_t Widen(char c) {
    return static_cast<unsigned char>(c) < 0x80 ? static_cast<char16_t>(c) : UnicodeChar(c);
  }
  size_t Length() const { return static_cast<size_t>(end_ - begin_); }

  char16_t* begin_;
  char16_t* end_;
};

// Whether a number's text has an exponent mark, and where its last "." stands (npos for none).
struct NumberTextMarks {
  bool exponent;
  size_t point;
};

NumberTextMarks FindMarks(std::string_view text) {
  bool exponent = false;
  size_t point = std::string_view::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    exponent |= text[i] == 'E';
    if (text[i] == '.') point = i;
  }
  return {exponent, point};
}

// strcmp of the wide text, in the narrow code page (a surrogate pair is one "?"), with the
// narrow one: each ends at its first zero.
int CompareAsCStrings(std::u16string_view wide, std::string_view narrow) {
  size_t i = 0;
  for (size_t j = 0;; ++j) {
    int a = 0;
    if (i < wide.size()) {
      const char16_t c = wide[i++];
      if ((c & 0xFC00) == 0xD800 && i < wide.size() && (wide[i] & 0xFC00) == 0xDC00) ++i;
      a = static_cast<unsigned char>(AnsiChar(c));
    }
    const int b = j < narrow.size() ? static_cast<unsigned char>(narrow[j]) : 0;
    if (a != b || a == 0) return a - b;
  }
}

// The value whose text Cell::EvaluateFormula answers.
FormulaValue UncachedValue(const Cell& cell, const bstr_t& formula) {
  EvaluationScope<Cell> scope;
  return scope.ValueFor(cell, formula.view());
}

bool IsTotalRow(const Row& row) { return row.IsOutlineParent() && row.HoldsTotals(); }

// Cell::IsOutlineTotalCell for a cell standing in the given row (null for none).
bool IsOutlineTotalIn(const Cell& cell, const Row* row) {
  if (!row) return false;
  if (const Row* parent = OutlineParentRow(row)) {
    const Cell* q = ParentRowCell(cell, *parent);
    if (!q) return false;
    const bool hasTotal = (q->GetType() == kTypeNumeric && q->HasNumber()) ||
                          (q->GetType() == kTypeCalc && q->HasCalcValue()) || q->IsNull();
    return IsTotalRow(*parent) && hasTotal;
  }
  return IsTotalRow(*row) && (cell.HasNumber() || cell.HasCalcValue() || cell.IsNull());
}

}  // namespace

bstr_t Cell::FormatNumber(double value) const {
  char written[kNumberTextCapacity];
  std::string_view text(written, WriteNarrowNumberText(value, written));
  const bool negative = value < 0.0;
  if (negative && !text.empty() && text[0] == '-') text.remove_prefix(1);

  char16_t buffer[kMaxDisplayLength];
  DisplayText shown(buffer);
  if (negative) shown.Add('(');
  const NumberTextMarks marks = FindMarks(text);
  if (marks.exponent) {
    // Exponent form: grouping or filling the digits of "1.5E+20" would only garble it.
    shown.Add(text);
  } else {
    // Only "." counts as the decimal point; the characters before it are grouped in threes.
    const bool hasPoint = marks.point != std::string_view::npos;
    const size_t integerEnd = hasPoint ? marks.point : text.size();
    shown.AddGrouped(text.substr(0, integerEnd));
    shown.Add(text.substr(integerEnd));
    const int64_t given = hasPoint ? static_cast<int64_t>(text.size() - marks.point - 1) : 0;
    if (ZeroFills() && given < decimals_) shown.FillZeros(hasPoint, decimals_ - given);
  }
  shown.Add(negative ? ')' : ' ');
  return bstr_t(shown.View());
}

void Cell::ShowNumber(IGridControl& grid, NumberTextCache* texts) const {
  if (hasNumber_) {
    PutNumberText(grid, *this, number_, texts);
  } else {
    PutText(grid, *this, bstr_t(u""));
  }
}

void Cell::ShowCalcValue(IGridControl& grid, NumberTextCache* texts) const {
  if (hasCalcValue_) {
    PutNumberText(grid, *this, calcValue_, texts);
  } else {
    PutText(grid, *this, bstr_t(u""));
  }
  if (!format_) PutSetting(grid, *this, GridSettingForeColor, kCalcValueColour);
}

void Cell::ShowText(IGridControl& grid) const { PutText(grid, *this, hasText_ ? valueText_ : bstr_t(u"")); }

void Cell::ShowEnum(IGridControl& grid) const { PutText(grid, *this, hasEnumValue_ ? GetEnumValue() : bstr_t(u"")); }

void Cell::ShowDate(IGridControl& grid) const { PutText(grid, *this, hasDate_ ? GetDate() : bstr_t(u"")); }

void Cell::ShowCheckBox(IGridControl& grid) const {
  const bstr_t value = GetCheckValue();
  const LONG state = value == u"1" ? kTicked : value == u"0" ? kUnticked : kNoCheck;
  PutSetting(grid, *this, GridSettingCheckState, state);
}

bstr_t Cell::EvaluateFormula(const bstr_t& formula) const {
  return bstr_t(FromAnsi(UncachedValue(*this, formula).Text()));
}

void Cell::ShowFormula(IGridControl& grid, FormulaResultCache<Cell>* cache) const {
  const auto shown = [&]() -> bstr_t {
    if (formula_.empty()) return bstr_t(u"");
    const FormulaValue result = cache ? cache->ResultFor(*this) : UncachedValue(*this, formula_);
    if (result.IsError()) return bstr_t(u"ERROR");
    if (result.IsEmpty()) return bstr_t(u"");
    return FormatNumber(result.Reading());
  };
  PutText(grid, *this, shown());
}

int Cell::FormulaEquals(std::string_view text) {
  const std::u16string_view formula = formula_.view();
  if (HoldsAsciiLower(formula)) {
    // A new text: the cell's BSTR may be shared with its column, row or other cells.
    std::u16string upper(formula);
    for (char16_t& c : upper) c = AsciiUpper(c);
    formula_ = bstr_t(upper);
  }
  return CompareAsCStrings(formula_.view(), text);
}

bool Cell::ZeroFills() const { return owner_ && owner_->ZeroFillSuppressed() == 0; }

bool Cell::IsOutlineTotalCell() const { return owner_ && IsOutlineTotalIn(*this, owner_->RowAtGridRow(gridRow_)); }

void Cell::Display(IGridControl& grid, FormulaResultCache<Cell>* cache, NumberTextCache* texts) {
  Display(grid, owner_ ? owner_->RowAtGridRow(gridRow_) : nullptr, cache, texts);
}

void Cell::Display(IGridControl& grid, const Row* row, FormulaResultCache<Cell>* cache, NumberTextCache* texts) {
  if (alignment_ != kAlignRightCenter) {
    PutSetting(grid, *this, GridSettingAlignmentB, alignment_);
    PutSetting(grid, *this, GridSettingAlignment, alignment_);
  }
  if (outlineParent_ && grid.GetGridRowOutlineState(gridRow_) == 0) {
    PutText(grid, *this, bstr_t(u""));
    return;
  }
  const bool total = IsOutlineTotalIn(*this, row);

  // An outline child shows its parent row's total in place of its own value or formula.
  const Row* parent = OutlineParentRow(row);
  if (parent) {
    const Cell* q = ParentRowCell(*this, *parent);
    if (q && total && !q->isNull_) {
      PutNumberText(grid, *this, q->hasNumber_ ? q->number_ : q->calcValue_, texts);
    }
    if (total) return;
  }

  // The comparison upper-cases the formula also when the cell turns out to be a total.
  if (!formula_.empty() && FormulaEquals("CLEAR") != 0 && !total) {
    ShowFormula(grid, cache);
    return;
  }

  if (hasNumber_ || (type_ == kTypeNumeric && dirty_)) {
    ShowNumber(grid, texts);
  } else if (hasCalcValue_ || (type_ == kTypeCalc && dirty_)) {
    ShowCalcValue(grid, texts);
  } else if (hasText_ || (type_ == kTypeText && dirty_)) {
    ShowText(grid);
  } else if (hasEnumValue_ || (type_ == kTypeEnum && dirty_)) {
    ShowEnum(grid);
  } else if (hasDate_ || (type_ == kTypeDate && dirty_)) {
    ShowDate(grid);
  } else if (hasCheckValue_ || (type_ == kTypeCheckBox && dirty_)) {
    ShowCheckBox(grid);
  }
}
