/*
 * Looks up children, texts and attributes of DOM elements and turns attribute texts into flags,
 * codes and value lists. Child lookups raise E_POINTER for a null element, then search with a path
 * built for that one call, and a failed DOM call raises its error. Attribute reading takes the
 * opposite course: failures end as the empty text, which the parsers turn into a default and the
 * list reader takes as its end.
 */
#include "model/content_xml.h"

#include <span>

#include "model/key_constants.h"
#include "platform/com/com_error.h"
#include "platform/com/variant.h"

namespace {

void RequireElement(IXMLDOMElement* element) {
  if (!element) IssueError(E_POINTER);
}

// The path "./" + name of the direct children of that name. Built straight into one BSTR: the
// loader asks for a few children of every cell element, so this runs some 10^6 times a load.
class ChildPath final {
 public:
  explicit ChildPath(const bstr_t& name) {
    const std::u16string_view n = name.view();
    // The length leaves out the terminator, which SysAllocStringLen adds itself: the name "FI"
    // asks for 4 characters and gives "./FI".
    path_ = SysAllocStringLen(nullptr, static_cast<UINT>(n.size() + 2));
    if (!path_) IssueError(E_OUTOFMEMORY);
    path_[0] = u'.';
    path_[1] = u'/';
    n.copy(path_ + 2, n.size());
  }
  ~ChildPath() { SysFreeString(path_); }
  // The destructor frees the BSTR, so a copy would free it a second time.
  ChildPath(const ChildPath&) = delete;
  ChildPath& operator=(const ChildPath&) = delete;
  BSTR get() const { return path_; }

 private:
  BSTR path_;
};

// The code of a name in the list, else the text as a number; `none` for anything else and for
// numbers at or above it.
LONG ParseCode(const bstr_t& text, std::span<const bstr_t> names, LONG none) {
  // Names are tried before numbers, so a name made of digits would give its place in the list, not
  // its value.
  for (size_t code = 0; code < names.size(); ++code) {
    if (text == names[code]) return static_cast<LONG>(code);
  }
  if (text.empty()) return none;
  LONG value = 0;
  if (FAILED(VarI4FromStr(text.view(), &value))) return none;
  // Only the upper end is bounded: with `none` at 9, "12" gives 9 while "-1" stays -1.
  return value >= none ? none : value;
}

}  // namespace

bstr_t content_xml_detail::UncommonAttribute(HRESULT answer, VARIANT& value) {
  if (FAILED(answer)) {
    VariantClear(&value);
    return bstr_t();
  }
  bstr_t text;
  if (value.vt != VT_EMPTY && SUCCEEDED(VariantChangeType(&value, &value, 0, VT_BSTR))) {
    text = bstr_t::Attach(value.bstrVal);
    // The text now belongs to the bstr_t; without this reset the VariantClear below would free it
    // as well.
    value.vt = VT_EMPTY;
  }
  VariantClear(&value);
  return text;
}

ComPtr<IXMLDOMElement> GetChildElement(IXMLDOMElement* element, const bstr_t& name) {
  RequireElement(element);
  ComPtr<IXMLDOMNode> node;
  ThrowIfFailed(element->selectSingleNode(ChildPath(name).get(), node.put()));
  return node.As<IXMLDOMElement>();
}

ComPtr<IXMLDOMNodeList> SelectNodes(IXMLDOMElement* element, const bstr_t& name) {
  RequireElement(element);
  ComPtr<IXMLDOMNodeList> list;
  ThrowIfFailed(element->selectNodes(ChildPath(name).get(), list.put()));
  return list;
}

bstr_t GetElementText(IXMLDOMElement* element) {
  RequireElement(element);
  ComPtr<IXMLDOMNode> node;
  ThrowIfFailed(element->selectSingleNode(Keys().pathFirstText.raw(), node.put()));
  ComPtr<IXMLDOMCharacterData> text = node.As<IXMLDOMCharacterData>();
  // Covers both no match and a node that is not character data.
  if (!text) return bstr_t();
  BSTR data = nullptr;
  ThrowIfFailed(text->get_data(&data));
  return bstr_t::Attach(data);
}

bool HasChildNodes(IXMLDOMElement* element) {
  RequireElement(element);
  ComPtr<IXMLDOMNode> child;
  ThrowIfFailed(element->get_firstChild(child.put()));
  return static_cast<bool>(child);
}

bool ParseFlag(const bstr_t& text, bool defaultValue) {
  if (text == Keys().flagTrue) return true;
  if (text == Keys().flagFalse) return false;
  return defaultValue;
}

LONG ParseCellType(const bstr_t& text) { return ParseCode(text, Keys().cellTypeNames, kTypeNone); }

LONG ParseAlignment(const bstr_t& text) { return ParseCode(text, Keys().alignmentNames, kAlignGeneral); }

bstr_t AlignmentName(LONG alignment) {
  const auto& names = Keys().alignmentNames;
  // ParseAlignment can return a negative code, which must not reach the index below.
  if (alignment < 0 || static_cast<size_t>(alignment) >= names.size()) return bstr_t();
  return names[alignment];
}

std::vector<bstr_t> ReadMemberValues(IXMLDOMElement* element) {
  std::vector<bstr_t> values;
  for (LONG k = 0;; ++k) {
    // Numbering must be unbroken: with M0, M1 and M3 given, the result holds two values and M3 is
    // not read. A null element gives an empty list, since its first attribute already reads as
    // empty.
    bstr_t value = GetAttribute(element, NumberedKey(Keys().attrM, k));
    if (value.empty()) break;
    values.push_back(std::move(value));
  }
  return values;
}
