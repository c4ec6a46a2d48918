/*
 * Builds a cell from its row and column, stores its values by kind and passes changes on to the
 * owning workpaper. Init settles each setting between row and column, then runs a default value
 * through the same setters that later edits use, without marking the cell dirty. Those setters
 * write the value, raise its has-value flag and end in NoteChanged, which names the grid position
 * to the owner. Seldom used settings go through MutableExtras, which allocates their block, while
 * the getters answer an empty value when there is no block.
 */
#include "model/cell.h"

#include <utility>

#include "calc/round_to_decimals.h"
#include "model/column.h"
#include "model/content_xml.h"
#include "model/format_info.h"
#include "model/hyperlink.h"
#include "model/painter.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/com/variant.h"
#include "platform/crt/ansi_code_page.h"

namespace {

// The lower-left marker of a cell with hyperlinks: the text "16711680" as a 32-bit integer,
// pure blue as a Windows colour value.
constexpr COLORREF kLinkMarkerColour = 16711680;

// Kept in the two-bit checkValue_, so no code may go above 3.
enum CheckCode : unsigned { kCheckEmpty = 0, kCheckZero = 1, kCheckOne = 2 };

double NumberFromText(const bstr_t& text) {
  double value = 0.0;
  ThrowIfFailed(VarR8FromStr(text.view(), &value));
  return value;
}

variant_t GridPosition(LONG position) { return variant_t(static_cast<int>(position)); }

}  // namespace

// The settings most cells never have, allocated on first use. Copying a cell copies
// `settings`; the painter follows its own rule.
struct Cell::Extras {
  // Kept apart from the painter because a unique_ptr cannot be copied: this way operator= can
  // assign all the settings in one step.
  struct Settings {
    bstr_t defaultValue;
    bstr_t comboList;
    bstr_t editMask;
    bstr_t dateValue;
    bstr_t enumValue;  // of a cell that holds a text value as well
    std::map<bstr_t, bstr_t> enumItems;
    bstr_t objectName;
    bstr_t vmText;
    std::vector<bstr_t> memberValues;
    std::vector<Hyperlink> hyperlinks;
  };
  Settings settings;
  std::unique_ptr<Painter> painter;
};

// Only this constructor raises the empty-slot flag; Reset clears it and operator= copies it from
// the source.
Cell::Cell() : emptySlot_(true) {}

Cell::Cell(LONG gridRow, LONG gridCol, Workpaper* owner, Row* row, Column* column)
    : owner_(owner), gridRow_(gridRow), gridCol_(gridCol) {
  if (owner_ && row && column) Init(row, column);
}

// Defined here because Extras is incomplete in the header, and the unique_ptr needs the complete
// type to delete it.
Cell::~Cell() = default;

Cell& Cell::operator=(const Cell& other) {
  if (this == &other) return *this;
  owner_ = other.owner_;
  formula_ = other.formula_;
  valueText_ = other.valueText_;
  number_ = other.number_;
  calcValue_ = other.calcValue_;
  gridRow_ = other.gridRow_;
  gridCol_ = other.gridCol_;
  gxRow_ = other.gxRow_;
  gxCol_ = other.gxCol_;
  type_ = other.type_;
  decimals_ = other.decimals_;
  alignment_ = other.alignment_;
  formulaOrigin_ = other.formulaOrigin_;
  checkValue_ = other.checkValue_;
  outlineParent_ = other.outlineParent_;
  dirty_ = other.dirty_;
  hasNumber_ = other.hasNumber_;
  hasCalcValue_ = other.hasCalcValue_;
  hasText_ = other.hasText_;
  hasEnumValue_ = other.hasEnumValue_;
  hasDate_ = other.hasDate_;
  hasCheckValue_ = other.hasCheckValue_;
  isNull_ = other.isNull_;
  readOnly_ = other.readOnly_;
  emptySlot_ = other.emptySlot_;
  format_ = other.format_;

  // The painter to keep is taken out before the extras are touched. When the source has no extras,
  // this cell's block is dropped, and a new one is made below just to hold the painter.
  std::unique_ptr<Painter> painter;
  if (other.GetPainter()) {
    painter = other.GetPainter()->Clone();
  } else if (extras_) {
    painter = std::move(extras_->painter);
  }
  if (other.extras_) {
    MutableExtras().settings = other.extras_->settings;
  } else {
    extras_.reset();
  }
  if (painter) MutableExtras().painter = std::move(painter);
  return *this;
}

Cell::Extras& Cell::MutableExtras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

void Cell::Reset(Row* row, Column* column, Workpaper* owner) {
  outlineParent_ = false;
  // The flags must fall before Init runs, since Init may store a default value and raise one of
  // them again. The value fields keep their old contents, which the getters hide while the flags
  // are clear.
  hasNumber_ = hasCalcValue_ = hasText_ = hasEnumValue_ = hasDate_ = hasCheckValue_ = false;
  isNull_ = false;
  dirty_ = false;
  emptySlot_ = false;
  formulaOrigin_ = 0;
  format_.reset();
  alignment_ = kAlignGeneral;
  owner_ = owner;
  if (row && column) {
    gridRow_ = row->GetGridRow();
    gridCol_ = column->GetGridCol();
    Init(row, column);
  }
}

// Neither side wins throughout. The column goes first for type, edit mask, format and alignment;
// the row goes first for default value, decimals, formula and painter. A lock on either one makes
// the cell read-only.
void Cell::Init(Row* row, Column* column) {
  gxCol_ = column->GetNumber();
  gxRow_ = row->GetNumber();

  type_ = row->GetType();
  if (column->GetType() != kTypeNone) type_ = column->GetType();

  const bstr_t& columnMask = column->GetEditMask();
  SetEditMask(columnMask.empty() ? row->GetEditMask() : columnMask);

  // Must come before the default value is stored, because StoreDefaultValue picks the kind of
  // value by type_.
  if (type_ == kTypeNone) type_ = kTypeNumeric;

  readOnly_ = column->IsLocked() != 0;
  if (!readOnly_) readOnly_ = row->IsLocked() != 0;

  decimals_ = column->GetDecimals();
  // A negative row setting means none, while 0 counts: column 2 with row 0 gives 0 decimals,
  // column 2 with row -1 gives 2.
  if (row->GetDecimals() > -1) decimals_ = row->GetDecimals();

  const bstr_t& rowDefault = row->GetDefaultValue();
  const bstr_t& defaultValue = rowDefault.empty() ? column->GetDefaultValue() : rowDefault;
  // The default value lives in the extras: a cell without them has none to store.
  if (extras_ || !defaultValue.empty()) MutableExtras().settings.defaultValue = defaultValue;
  // Needs type_ and decimals_ settled. It also has to follow the lock settings, because a
  // check-box default other than "0" or "1" makes the cell read-only and the locks would overwrite
  // that.
  if (extras_) StoreDefaultValue();

  formula_ = column->GetFormula();
  if (!row->GetFormula().empty()) {
    formula_ = row->GetFormula();
    formulaOrigin_ = 1;
  }
  // Only a starting point: an alignment set on the column still replaces it below.
  if (!formula_.empty()) alignment_ = kAlignRightCenter;

  // An existing block is written even when the row has no links, so that a cell being reset does
  // not keep its former ones. The links must be in place before the painters are set.
  if (extras_ || row->HasHyperlinks()) MutableExtras().settings.hyperlinks = row->GetHyperlinks();

  // Each SetPainter marks the new painter when the cell has hyperlinks; the row's painter,
  // when there is one, replaces the column's.
  if (column->GetPainter()) SetPainter(column->GetPainter()->Clone());
  if (row->GetPainter()) SetPainter(row->GetPainter()->Clone());

  if (column->GetFormat()) {
    // The cell gets a copy, so a later change to its format does not reach the column's other
    // cells.
    format_.reset(std::make_unique<FormatInfo>(*column->GetFormat()));
  } else if (row->GetFormat()) {
    format_.reset(std::make_unique<FormatInfo>(*row->GetFormat()));
  }

  if (column->GetAlignment() != kAlignGeneral) alignment_ = column->GetAlignment();
  // Reached with no formula and no column alignment; types other than these stay general.
  if (alignment_ == kAlignGeneral) {
    if (type_ == kTypeNumeric || type_ == kTypeCalc) {
      alignment_ = kAlignRightCenter;
    } else if (type_ == kTypeDate) {
      alignment_ = kAlignCenterCenter;
    }
  }

  outlineParent_ = row->IsOutlineParent() != 0;
}

// A default value that is no number raises the conversion's ComError for a Numeric or Calc
// cell; the cell is then left as far as Init had come.
void Cell::StoreDefaultValue() {
  const bstr_t defaultValue = GetDefaultValue();
  if (defaultValue.empty()) return;
  switch (type_) {
    case kTypeNumeric:
      SetNumber(RoundToDecimals(NumberFromText(defaultValue), decimals_), false);
      break;
    case kTypeCalc:
      SetCalcValue(RoundToDecimals(NumberFromText(defaultValue), decimals_), false);
      break;
    case kTypeText:
      SetText(defaultValue, false);
      break;
    case kTypeEnum:
      SetEnumValue(defaultValue, false);
      break;
    case kTypeDate:
      SetDate(defaultValue, false);
      break;
    case kTypeCheckBox:
      SetCheckValue(defaultValue, false);
      break;
    default:
      break;
  }
}

// On a cell that also has a calculated value this creates an override. calcValue_ is left alone,
// so ClearOverride can bring it back.
void Cell::SetNumber(double value, bool markDirty) {
  number_ = value;
  hasNumber_ = true;
  if (markDirty) dirty_ = true;
  NoteChanged();
}

void Cell::SetCalcValue(double value, bool markDirty) {
  calcValue_ = value;
  hasCalcValue_ = true;
  if (markDirty) dirty_ = true;
  NoteChanged();
}

void Cell::SetText(const bstr_t& value, bool markDirty) {
  // An enum value held alone sits in valueText_ and must move out before the text takes its place:
  // enum "3" followed by text "abc" leaves "3" in the extras and "abc" here. If a text was already
  // held, the enum value has moved before.
  if (hasEnumValue_ && !hasText_) MutableExtras().settings.enumValue = valueText_;
  valueText_ = value;
  hasText_ = true;
  if (markDirty) dirty_ = true;
  NoteChanged();
}

void Cell::SetEnumValue(const bstr_t& value, bool markDirty) {
  // With a text present valueText_ is taken, so the enum value goes to the extras, the place
  // GetEnumValue reads in that case.
  if (hasText_) {
    MutableExtras().settings.enumValue = value;
  } else {
    valueText_ = value;
  }
  hasEnumValue_ = true;
  if (markDirty) dirty_ = true;
  NoteChanged();
}

void Cell::SetDate(const bstr_t& value, bool markDirty) {
  MutableExtras().settings.dateValue = value;
  hasDate_ = true;
  if (markDirty) dirty_ = true;
  NoteChanged();
}

void Cell::SetCheckValue(const bstr_t& value, bool markDirty) {
  if (value == u"0") {
    checkValue_ = kCheckZero;
  } else if (value == u"1") {
    checkValue_ = kCheckOne;
  } else {
    checkValue_ = kCheckEmpty;
    // Nothing here lifts this again: a later "1" changes the value but leaves the cell read-only.
    readOnly_ = true;
  }
  hasCheckValue_ = true;
  if (markDirty) dirty_ = true;
  NoteChanged();
}

bstr_t Cell::GetEnumValue() const {
  if (!hasEnumValue_) return bstr_t();
  // The extras exist whenever both flags are set, because whichever of the two setters ran second
  // allocated them.
  return hasText_ ? extras_->settings.enumValue : valueText_;
}

bstr_t Cell::GetDate() const { return hasDate_ && extras_ ? extras_->settings.dateValue : bstr_t(); }

bstr_t Cell::GetCheckValue() const {
  if (!hasCheckValue_) return bstr_t();
  switch (checkValue_) {
    case kCheckZero:
      return bstr_t(u"0");
    case kCheckOne:
      return bstr_t(u"1");
    default:
      return bstr_t(u"");
  }
}

// Dropping the flag is enough: calcValue_ was kept beneath the override and counts again.
bool Cell::ClearOverride() {
  if (!HasOverride()) return false;
  hasNumber_ = false;
  dirty_ = true;
  NoteChanged();
  return true;
}

// The first kind of value the cell holds is cleared. A Calc cell that shows only its
// calculated value gets a zero override instead, so that the cleared cell shows 0.
void Cell::Clear() {
  // Tested first so that an override goes before the value beneath it. With 5 over a calculated
  // 12, the first Clear leaves 12 and the second stores an override of 0.
  if (hasNumber_) {
    hasNumber_ = false;
    dirty_ = true;
  } else if (hasCalcValue_) {
    SetNumber(0.0, true);
  } else if (hasText_) {
    SetText(bstr_t(u""), true);
  } else if (hasEnumValue_) {
    SetEnumValue(bstr_t(u""), true);
  } else if (hasDate_) {
    SetDate(bstr_t(u""), true);
  } else if (hasCheckValue_) {
    // "0" rather than "", which SetCheckValue would answer by making the cell read-only.
    SetCheckValue(bstr_t(u"0"), true);
  }
  rawValue_ = RawText::Empty();
  // The first branch calls no setter, so without this the owner would not hear of its change.
  NoteChanged();
}

void Cell::SetType(const bstr_t& text) { SetTypeCode(ParseCellType(text)); }

// Values already stored under another kind stay, with their flags.
void Cell::SetTypeCode(LONG type) {
  type_ = type;
  NoteChanged();
}

// What a formula reads is indexed at a redisplay of every cell.
void Cell::SetFormula(const bstr_t& formula) {
  formula_ = formula;
  formulaOrigin_ = 2;
  if (owner_) owner_->NoteFullRedisplay();
}

void Cell::NoteChanged() const {
  // Search keys and unused slots have no owner and so report to nobody.
  if (owner_) owner_->NoteCellChanged(gridRow_, gridCol_);
}

void Cell::SetEditMask(const bstr_t& mask) {
  // An empty mask needs no block, as GetEditMask answers empty without one; in an existing block
  // it must overwrite the old mask.
  if (extras_ || !mask.empty()) MutableExtras().settings.editMask = mask;
}

bstr_t Cell::GetEditMask() const { return extras_ ? extras_->settings.editMask : bstr_t(); }

bstr_t Cell::GetDefaultValue() const { return extras_ ? extras_->settings.defaultValue : bstr_t(); }

void Cell::SetAlignment(const bstr_t& text) {
  alignment_ = ParseAlignment(text);
  // The alignment goes straight to the owner's grid, so a cell without an owner cannot complete
  // this call.
  if (!owner_) IssueError(E_POINTER);
  const variant_t row = GridPosition(gridRow_);
  const variant_t col = GridPosition(gridCol_);
  owner_->Grid().PutGridCellProperty(GridSettingAlignment, row, col, row, col, GridPosition(alignment_));
  NoteChanged();
}

bstr_t Cell::GetAlignmentName() const { return AlignmentName(alignment_); }

bstr_t Cell::GetComboList() const { return extras_ ? extras_->settings.comboList : bstr_t(); }

void Cell::ReadEnumItems(IXMLDOMElement* element) {
  ComPtr<IXMLDOMNodeList> items = SelectNodes(element, Keys().elemCI);
  LONG count = 0;
  ThrowIfFailed(items->get_length(&count));
  // Leaves before MutableExtras, so an element without items costs no allocation.
  if (count == 0) return;
  Extras::Settings& settings = MutableExtras().settings;
  std::u16string list(settings.comboList.view());
  for (LONG i = 0; i < count; ++i) {
    ComPtr<IXMLDOMNode> node;
    ThrowIfFailed(items->get_item(i, node.put()));
    BSTR text = nullptr;
    ThrowIfFailed(node->get_text(&text));
    // get_text hands over a string that the caller has to free; the bstr_t takes that over, also
    // when a later call throws.
    const bstr_t label = bstr_t::Attach(text);
    const bstr_t id = GetAttribute(node.As<IXMLDOMElement>(), Keys().attrV);
    // From an empty combo list, ids 1 and 2 labelled Yes and No give "#1;Yes|#2;No".
    if (i > 0) list += u'|';
    list += u'#';
    list += id.view();
    list += u';';
    list += label.view();
    // With a repeated id the map keeps the last label, while the list shows both entries.
    settings.enumItems[id] = label;
  }
  settings.comboList = bstr_t(list);
  NoteChanged();
}

// Null without extras, but an empty map when the block exists for some other setting, so callers
// must handle both.
const std::map<bstr_t, bstr_t>* Cell::GetEnumItems() const { return extras_ ? &extras_->settings.enumItems : nullptr; }

void Cell::SetObjectName(const bstr_t& name) { MutableExtras().settings.objectName = name; }

bstr_t Cell::GetObjectName() const { return extras_ ? extras_->settings.objectName : bstr_t(); }

void Cell::SetVMText(const bstr_t& text) { MutableExtras().settings.vmText = text; }

bstr_t Cell::GetVMText() const { return extras_ ? extras_->settings.vmText : bstr_t(); }

void Cell::AddMemberValue(const bstr_t& value) { MutableExtras().settings.memberValues.push_back(value); }

const std::vector<bstr_t>* Cell::GetMemberValues() const { return extras_ ? &extras_->settings.memberValues : nullptr; }

void Cell::SetFormat(std::unique_ptr<FormatInfo> format) {
  format_.reset(std::move(format));
  NoteChanged();
}

void Cell::AddHyperlink(const Hyperlink& link) { MutableExtras().settings.hyperlinks.push_back(link); }

LONG Cell::GetNumLinks() const { return extras_ ? static_cast<LONG>(extras_->settings.hyperlinks.size()) : 0; }

bstr_t Cell::GetLinkText(LONG index) const {
  // The casts let one comparison catch both ends: -1 becomes 4294967295, which is not below the
  // count.
  if (static_cast<ULONG>(index) >= static_cast<ULONG>(GetNumLinks())) return bstr_t(u"");
  return extras_->settings.hyperlinks[static_cast<ULONG>(index)].text;
}

bstr_t Cell::GetLinkTarget(LONG index) const {
  if (static_cast<ULONG>(index) >= static_cast<ULONG>(GetNumLinks())) return bstr_t(u"");
  return extras_->settings.hyperlinks[static_cast<ULONG>(index)].target;
}

void Cell::SetPainter(std::unique_ptr<Painter> painter) {
  if (!painter) return;
  Extras& extras = MutableExtras();
  extras.painter = std::move(painter);
  if (HasLinks()) extras.painter->SetMarker(kMarkerLL, kLinkMarkerColour);
}

Painter* Cell::GetPainter() const { return extras_ ? extras_->painter.get() : nullptr; }

void Cell::Paint(HDC dc, LONG left, LONG top, LONG right, LONG bottom) const {
  const Painter* painter = GetPainter();
  if (!painter) return;
  try {
    // The edges go in as left, right, top, bottom, unlike this method's own order. All four are
    // LONG, so the compiler would not notice a mix-up.
    painter->Paint(dc, gridRow_, gridCol_, left, right, top, bottom);
  } catch (...) {
    // A decoration that cannot be drawn must not break the grid's drawing of the cell.
  }
}
