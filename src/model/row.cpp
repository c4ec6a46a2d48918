#include "model/row.h"

#include <array>
#include <string_view>
#include <vector>

#include "model/content_element.h"
#include "model/content_xml.h"
#include "model/key_constants.h"
#include "model/load_failure.h"
#include "model/workpaper.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"
#include "platform/win/output_sinks.h"

namespace {

// Column codes are read for these keys only: "C0" .. "C24".
constexpr LONG kColumnCodeCount = 25;

// The attributes of an R element, in the order of their slots.
enum RowAttribute { kN, kD, kDV, kL, kE, kAE, kV, kS, kSP, kCS, kDE, kM, kEM, kO, kRowAttributeCount };

const AttributeNames<kRowAttributeCount>& RowAttributeNames() {
  static const AttributeNames<kRowAttributeCount> names = [] {
    const KeyConstants& k = Keys();
    return AttributeNames<kRowAttributeCount>(
        std::array<bstr_t, kRowAttributeCount>{k.attrN, k.attrD, k.attrDV, k.attrL, k.attrE, k.attrAE, k.attrV, k.attrS,
                                               k.attrSP, k.attrCS, k.attrDE, k.attrM, k.attrEM, k.attrO});
  }();
  return names;
}

// The child elements of an R element that it reads, in the order of their slots; the tree's
// walk below the row looks for HL elements too.
enum RowChild { kCD, kLabel, kFI, kRowChildCount, kHL = kRowChildCount };

const AttributeNames<kRowChildCount>& RowChildNames() {
  static const AttributeNames<kRowChildCount> names = [] {
    const KeyConstants& k = Keys();
    return AttributeNames<kRowChildCount>(std::array<bstr_t, kRowChildCount>{k.elemCD, k.elemL, k.elemFI});
  }();
  return names;
}

const AttributeNames<kRowChildCount + 1>& NamesBelowRow() {
  static const AttributeNames<kRowChildCount + 1> names = [] {
    const KeyConstants& k = Keys();
    return AttributeNames<kRowChildCount + 1>(
        std::array<bstr_t, kRowChildCount + 1>{k.elemCD, k.elemL, k.elemFI, k.elemHL});
  }();
  return names;
}

// What a row reads below it, as the tree's one walk finds it: the first child element of each
// name, the first text and the first FI child of that label, and every HL at any depth in
// document order.
struct TreeRowParts {
  std::array<TreeElement, kRowChildCount> children;
  std::string_view labelText;  // a null data pointer: none
  TreeElement labelFormat;
  std::vector<TreeElement> links;
};

TreeRowParts FindRowParts(const TreeElement& element) {
  TreeRowParts parts;
  bool inLabel = false;  // the walk is below the label (a node of depth 1 decides)
  element.ForEachNodeBelow([&](const XmlNodeBelow& node) {
    if (node.depth == 1) inLabel = false;
    if (!node.name) {
      if (inLabel && node.depth == 2 && node.text.data() && !parts.labelText.data()) parts.labelText = node.text;
      return;
    }
    const size_t slot = NamesBelowRow().SlotOf(node.name);
    if (slot == kHL) {
      parts.links.emplace_back(node.element);
    } else if (node.depth == 1 && slot < kRowChildCount && !parts.children[slot]) {
      parts.children[slot] = TreeElement(node.element);
      inLabel = slot == kLabel;
    } else if (inLabel && node.depth == 2 && slot == kFI && !parts.labelFormat) {
      parts.labelFormat = TreeElement(node.element);
    }
  });
  return parts;
}

// A flag attribute that is given, as the row keeps it.
template <class Text>
BYTE Flag(const Text& text, bool defaultValue) {
  return FlagOf(text, defaultValue) ? 1 : 0;
}

}  // namespace

Row::Row(IXMLDOMElement* element, Workpaper* owner) : Row(DomElement(ComPtr<IXMLDOMElement>(element)), owner) {}

template <class Element>
Row::Row(const Element& element, Workpaper* owner) : owner_(owner) {
  Load(element);
}
template Row::Row(const TreeElement& element, Workpaper* owner);

Row::~Row() = default;

const Row::Extras& Row::Settings() const {
  static const Extras none;
  return extras_ ? *extras_ : none;
}

Row::Extras& Row::MutableExtras() {
  if (!extras_) extras_ = std::make_unique<Extras>();
  return *extras_;
}

template <class Element>
void Row::Load(const Element& element) {
  const KeyConstants& k = Keys();
  std::array<typename Element::Text, kRowAttributeCount> texts;
  // Most rows have no children at all; for them the child lookups are left out.
  const bool hasChildren = element.ReadAttributes(RowAttributeNames(), texts);
  if (!IsEmpty(texts[kN])) number_ = WholeNumberOf(texts[kN]);
  if (!owner_->IsFreeRowNumber(number_)) {
    OutputDebugString(u"Row number is not unique.");
    throw LoadFailure();
  }

  type_ = CellTypeOf(texts[kD]);
  if (!IsEmpty(texts[kDV])) defaultValue_ = AsBstr(texts[kDV]);
  if (!IsEmpty(texts[kL])) level_ = WholeNumberOf(texts[kL]);
  if (!owner_->HasOutline() && level_ > 0) owner_->MarkHasOutline();
  if (!IsEmpty(texts[kE])) locked_ = !Flag(texts[kE], true);
  if (!IsEmpty(texts[kAE])) ae_ = Flag(texts[kAE], true);
  if (!IsEmpty(texts[kV])) visible_ = Flag(texts[kV], true);
  if (!IsEmpty(texts[kS])) s_ = Flag(texts[kS], false);
  if (!IsEmpty(texts[kSP])) sp_ = Flag(texts[kSP], false);
  if (!IsEmpty(texts[kCS])) cs_ = Flag(texts[kCS], false);
  if (!IsEmpty(texts[kDE])) decimals_ = WholeNumberOf(texts[kDE]);
  formula_ = AsBstr(texts[kM]);

  if (hasChildren) ReadChildren(element);
  if (!GetFormat() && locked_) {
    MutableExtras().format =
        std::make_unique<FormatInfo>(bstr_t(), bstr_t(), k.lockedBackColor, bstr_t(), bstr_t(), bstr_t(), bstr_t());
  }

  if (!IsEmpty(texts[kEM])) {
    editMask_ = AsBstr(texts[kEM]);
  } else if (type_ == kTypeDate) {
    editMask_ = k.dateEditMask;
  }
  if (!IsEmpty(texts[kO])) {
    MutableExtras().objectName = AsBstr(texts[kO]);
    ReadObject(element);
  }
}

// The painter, the label, the format and the links, in that order: the first that fails is the
// load's failure.
template <class Element>
void Row::ReadChildren(const Element& element) {
  std::array<Element, kRowChildCount> children;
  element.Children(RowChildNames(), children);
  if (const Element& cd = children[kCD]) {
    if (std::unique_ptr<Painter> painter = CreatePainter(cd.Object().get()))
      MutableExtras().painter = std::move(painter);
  }
  if (children[kLabel]) ReadLabel(children[kLabel]);
  if (const Element& fi = children[kFI]) MutableExtras().format = std::make_unique<FormatInfo>(fi.Object().get());
  ReadHyperlinks(element);
}

// The same from one walk of the tree below the row.
void Row::ReadChildren(const TreeElement& element) {
  const TreeRowParts parts = FindRowParts(element);
  if (const TreeElement& cd = parts.children[kCD]) {
    if (std::unique_ptr<Painter> painter = CreatePainter(cd.Object().get()))
      MutableExtras().painter = std::move(painter);
  }
  if (parts.children[kLabel]) {
    label_ = TreeTextBstr(parts.labelText);
    if (parts.labelFormat) MutableExtras().labelFormat = std::make_unique<FormatInfo>(parts.labelFormat.Object().get());
  }
  if (const TreeElement& fi = parts.children[kFI])
    MutableExtras().format = std::make_unique<FormatInfo>(fi.Object().get());
  for (const TreeElement& link : parts.links) MutableExtras().hyperlinks.push_back(ReadHyperlink(link.Object().get()));
}

template <class Element>
void Row::ReadLabel(const Element& label) {
  label_ = label.ElementText();
  if (const Element fi = label.Child(Keys().elemFI))
    MutableExtras().labelFormat = std::make_unique<FormatInfo>(fi.Object().get());
}

// Every HL below the row, at any depth (one inside the label too), in document order.
template <class Element>
void Row::ReadHyperlinks(const Element& element) {
  element.ForEachDescendant(Keys().elemHL, [&](const Element& link) {
    MutableExtras().hyperlinks.push_back(ReadHyperlink(link.Object().get()));
  });
}

// The member values and column codes belong to the named object; without a name neither is read.
template <class Element>
void Row::ReadObject(const Element& element) {
  const KeyConstants& k = Keys();
  Extras& extras = MutableExtras();
  extras.memberValues = ReadMemberValues(element.Object().get());
  for (LONG code = 0; code < kColumnCodeCount; ++code) {
    bstr_t text = AsBstr(element.Attribute(NumberedKey(k.attrC, code)));
    if (!text.empty()) extras.columnCodes.emplace(code, std::move(text));
  }
}
