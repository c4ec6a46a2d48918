/*
 * Turns one C element into a column in a single pass run from the constructor. Load is a template
 * over the element kind, so both roads share the same steps. It reads the attribute texts into an
 * array, settles number, type and wrap width, then goes on to label, format, painter and choice
 * list, which depend on those values. The owner is consulted for the number and told of the
 * label's line feeds.
 */
#include "model/column.h"

#include <algorithm>
#include <array>
#include <string>

#include "model/content_element.h"
#include "model/content_xml.h"
#include "model/key_constants.h"
#include "model/label_wrap.h"
#include "model/load_failure.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/win/output_sinks.h"

namespace {

// The attributes of a C element, in the order of their slots.
enum ColumnAttribute { kN, kD, kDV, kE, kAE, kDE, kM, kEM, kA, kW, kO, kColumnAttributeCount };

const AttributeNames<kColumnAttributeCount>& ColumnAttributeNames() {
  static const AttributeNames<kColumnAttributeCount> names = [] {
    const KeyConstants& k = Keys();
    // The keys must stand in the enum's order, because Load indexes the texts by the enum.
    return AttributeNames<kColumnAttributeCount>(std::array<bstr_t, kColumnAttributeCount>{
        k.attrN, k.attrD, k.attrDV, k.attrE, k.attrAE, k.attrDE, k.attrM, k.attrEM, k.attrA, k.attrW, k.attrO});
  }();
  return names;
}

// The child elements of a C element that it reads, in the order of their slots.
enum ColumnChild { kLabel, kFI, kCD, kColumnChildCount };

const AttributeNames<kColumnChildCount>& ColumnChildNames() {
  static const AttributeNames<kColumnChildCount> names = [] {
    const KeyConstants& k = Keys();
    return AttributeNames<kColumnChildCount>(std::array<bstr_t, kColumnChildCount>{k.elemL, k.elemFI, k.elemCD});
  }();
  return names;
}

}  // namespace

Column::Column(IXMLDOMElement* element, Workpaper* owner)
    : Column(DomElement(ComPtr<IXMLDOMElement>(element)), owner) {}

template <class Element>
Column::Column(const Element& element, Workpaper* owner) : alignment_(owner->GetDefaultAlignment()), owner_(owner) {
  Load(element);
}
// The template's body is visible here alone, so other sources that build a column from a
// TreeElement link against this instantiation; the constructor above already brings in the
// DomElement one.
template Column::Column(const TreeElement& element, Workpaper* owner);

Column::~Column() = default;

template <class Element>
void Column::Load(const Element& element) {
  const KeyConstants& k = Keys();
  std::array<typename Element::Text, kColumnAttributeCount> texts;
  const bool hasChildren = element.ReadAttributes(ColumnAttributeNames(), texts);
  if (!IsEmpty(texts[kN])) number_ = WholeNumberOf(texts[kN]);
  // Tested before the label is read, so a refused column has not touched the owner's header line
  // count.
  if (!owner_->IsFreeColumnNumber(number_)) {
    OutputDebugString(u"Column number is not unique.");
    throw LoadFailure();
  }

  type_ = CellTypeOf(texts[kD]);
  if (!IsEmpty(texts[kDV])) defaultValue_ = AsBstr(texts[kDV]);
  // E says editable and locked_ is its opposite: without E the default true leaves the column
  // unlocked.
  locked_ = !FlagOf(texts[kE], true);
  if (!IsEmpty(texts[kAE])) ae_ = FlagOf(texts[kAE], true);
  if (!IsEmpty(texts[kDE])) decimals_ = WholeNumberOf(texts[kDE]);
  if (!IsEmpty(texts[kM])) formula_ = AsBstr(texts[kM]);
  if (!IsEmpty(texts[kEM])) {
    editMask_ = AsBstr(texts[kEM]);
  } else if (type_ == kTypeDate) {
    editMask_ = k.dateEditMask;
  }
  if (!IsEmpty(texts[kA])) alignment_ = ParseAlignment(AsBstr(texts[kA]));
  // Needs both type and alignment settled; it applies whether General came from A or from the
  // owner's default.
  if (alignment_ == kAlignGeneral && type_ == kTypeDate) alignment_ = kAlignCenterCenter;
  if (!IsEmpty(texts[kW])) wrapWidth_ = WholeNumberOf(texts[kW]);

  // Most columns have only a label below them; all three are found in one pass.
  std::array<Element, kColumnChildCount> children;
  // Without children the array stays as built, and its empty elements fail each test below.
  if (hasChildren) element.Children(ColumnChildNames(), children);
  if (children[kLabel]) ReadLabel(children[kLabel]);
  if (const Element& fi = children[kFI]) {
    // An FI child wins over the locked colour. An unlocked column without FI keeps a null format,
    // which CarriesDefaults in the cell loading relies on.
    format_ = std::make_unique<FormatInfo>(fi.Object().get());
  } else if (locked_) {
    format_ =
        std::make_unique<FormatInfo>(bstr_t(), bstr_t(), k.lockedBackColor, bstr_t(), bstr_t(), bstr_t(), bstr_t());
  }
  if (const Element& cd = children[kCD]) painter_ = CreatePainter(cd.Object().get());
  if (type_ == kTypeEnum) ReadEnumItems(element);

  objectName_ = AsBstr(texts[kO]);
  if (!objectName_.empty()) memberValues_ = ReadMemberValues(element.Object().get());
}

template <class Element>
void Column::ReadLabel(const Element& label) {
  // Wraps to the width from W, so Load must have read that attribute first.
  label_ = WrapLabel(label.ElementText(), wrapWidth_);
  // The header row is sized for the tallest label, line feeds of its own included.
  const std::u16string_view text = label_.view();
  // Passes line feeds, not lines: a stored label of three lines passes 2.
  owner_->RaiseHeaderLineCount(static_cast<LONG>(std::count(text.begin(), text.end(), u'\n')));
  if (const Element fi = label.Child(Keys().elemFI)) labelFormat_ = std::make_unique<FormatInfo>(fi.Object().get());
}

// The choice list of an Enum column: "#id;label" per direct CI child, joined by "|".
template <class Element>
void Column::ReadEnumItems(const Element& element) {
  // Two items with V 1 and 2 and texts Yes and No give "#1;Yes|#2;No"; no items give an empty
  // list.
  std::u16string list;
  bool first = true;
  element.ForEachChild(Keys().elemCI, [&](const Element& item) {
    BSTR label = nullptr;
    ThrowIfFailed(item.Object()->get_text(&label));
    // Attach takes over the string that get_text allocated, so it is freed with itemLabel.
    const bstr_t itemLabel = bstr_t::Attach(label);
    if (!first) list += u'|';
    first = false;
    list += u'#';
    list += AsBstr(item.Attribute(Keys().attrV)).view();
    list += u';';
    list += itemLabel.view();
  });
  comboList_ = bstr_t(list);
}
