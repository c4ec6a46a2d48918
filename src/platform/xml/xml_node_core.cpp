#include "platform/xml/xml_node_core.h"

#include <algorithm>
#include <optional>
#include <string>

#include "platform/base/ascii.h"
#include "platform/com/com_object.h"
#include "platform/crt/utf8.h"
#include "platform/xml/xml_attribute_index.h"
#include "platform/xml/xml_node.h"
#include "platform/xml/xml_node_list.h"
#include "platform/xml/xml_utf.h"
#include "platform/xml/xml_writer.h"

namespace {

bool IsNameStart(char16_t c) {
  // Judges single UTF-16 units: both halves of a surrogate pair are above 0x80 and so pass as name
  // characters.
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c == u':' || c >= 0x80;
}
bool IsNameChar(char16_t c) { return IsNameStart(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'; }

bool IsTextNode(pugi::xml_node node) { return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata; }

// The name holds no NUL (paths take names only, other texts have theirs replaced), so the
// bytes up to and including its terminator decide; a different first byte, the common case in
// a walk, decides before the node's kind is asked (a processing instruction has a name too).
bool HasName(const char* nodeName, const std::string& name) {
  for (const char* wanted = name.c_str();; ++wanted, ++nodeName) {
    if (*nodeName != *wanted) return false;
    if (*wanted == '\0') return true;
  }
}
bool IsElementNamed(pugi::xml_node node, const std::string& name) {
  return HasName(node.name(), name) && node.type() == pugi::node_element;
}

// The paths selectNodes understands: "./NAME", ".//NAME" and "./text()".
struct XmlPath {
  enum Kind { kChildElements, kDescendantElements, kTextChildren } kind;
  std::string name;
};

std::optional<XmlPath> ParsePath(std::u16string_view query) {
  // Compared as a whole first, because "text()" would fail the name check below on its
  // parentheses.
  if (query == u"./text()") return XmlPath{XmlPath::kTextChildren, {}};
  XmlPath::Kind kind;
  // Tested before "./", which ".//NAME" starts with too; the other way round "/NAME" would remain
  // and be refused.
  if (query.starts_with(u".//")) {
    kind = XmlPath::kDescendantElements;
    query.remove_prefix(3);
  } else if (query.starts_with(u"./")) {
    kind = XmlPath::kChildElements;
    query.remove_prefix(2);
  } else {
    return std::nullopt;
  }
  if (!IsXmlName(query)) return std::nullopt;
  return XmlPath{kind, Utf16ToUtf8(query)};
}

void TrimBlanks(std::string& text) {
  constexpr const char* kBlanks = " \t\r\n";
  // For " a b " this leaves "a b ", then last is 2 and the erase from 3 gives "a b". A text of
  // blanks only is emptied here, and the npos case below then erases nothing.
  text.erase(0, text.find_first_not_of(kBlanks));
  const size_t last = text.find_last_not_of(kBlanks);
  text.erase(last == std::string::npos ? 0 : last + 1);
}

}  // namespace

bool IsXmlName(std::u16string_view name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (char16_t c : name)
    if (!IsNameChar(c)) return false;
  return true;
}

HRESULT ReturnText(std::string_view utf8, BSTR* out) {
  if (!out) return E_POINTER;
  // Names and values are nearly always ASCII: those are widened straight into the BSTR, and
  // the first byte beyond ASCII sends the text to the general conversion.
  *out = AllocBstrToFill(static_cast<UINT>(utf8.size()));
  if (!*out) return E_OUTOFMEMORY;
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte >= 0x80) {
      // The partly filled string is freed and not reused, since the lengths differ: a two-byte
      // UTF-8 character is a single UTF-16 unit.
      SysFreeString(*out);
      *out = SysAllocString(std::u16string_view(Utf8ToUtf16(utf8)));
      return *out ? S_OK : E_OUTOFMEMORY;
    }
    (*out)[i] = byte;
  }
  return S_OK;
}

HRESULT XmlNodeCore::NodeName(BSTR* name) const {
  switch (node.type()) {
    case pugi::node_document:
      return ReturnText("#document", name);
    case pugi::node_pcdata:
      return ReturnText("#text", name);
    case pugi::node_cdata:
      return ReturnText("#cdata-section", name);
    case pugi::node_comment:
      return ReturnText("#comment", name);
    default:
      return ReturnText(node.name(), name);
  }
}

HRESULT XmlNodeCore::NodeType(DOMNodeType* type) const {
  if (!type) return E_POINTER;
  switch (node.type()) {
    case pugi::node_document:
      *type = NODE_DOCUMENT;
      break;
    case pugi::node_pcdata:
      *type = NODE_TEXT;
      break;
    case pugi::node_cdata:
      *type = NODE_CDATA_SECTION;
      break;
    case pugi::node_comment:
      *type = NODE_COMMENT;
      break;
    case pugi::node_pi:
      *type = NODE_PROCESSING_INSTRUCTION;
      break;
    default:
      *type = NODE_ELEMENT;
      break;
  }
  return S_OK;
}

// The list receives a snapshot of handles: a child appended later does not appear in a list
// already handed out.
HRESULT XmlNodeCore::ChildNodes(IXMLDOMNodeList** list) const {
  std::vector<pugi::xml_node> children;
  ForEachChild(*tree, node, [&](pugi::xml_node child) {
    children.push_back(child);
    return true;
  });
  return MakeList(std::move(children), list);
}

HRESULT XmlNodeCore::FirstChild(IXMLDOMNode** child) const {
  return WrapOrNothing(tree->FirstChild(node), IXMLDOMNode::iid, reinterpret_cast<void**>(child));
}

HRESULT XmlNodeCore::NextSibling(IXMLDOMNode** sibling) const {
  return WrapOrNothing(tree->NextSibling(node), IXMLDOMNode::iid, reinterpret_cast<void**>(sibling));
}

HRESULT XmlNodeCore::Text(BSTR* text) const {
  std::string collected;
  if (node.type() == pugi::node_element || node.type() == pugi::node_document) {
    // Text pieces are joined in the order of the walk with nothing between them, and blanks are
    // trimmed only at the two ends of the whole: " x" and "y " give "xy". Comments below an
    // element add nothing.
    ForEachDescendant(*tree, node, [&](pugi::xml_node descendant) {
      if (IsTextNode(descendant)) collected += descendant.value();
      return true;
    });
  } else {
    collected = node.value();
  }
  TrimBlanks(collected);
  return ReturnText(collected, text);
}

HRESULT XmlNodeCore::Xml(BSTR* xml) const {
  if (!xml) return E_POINTER;
  *xml = SysAllocString(std::u16string_view(WriteXml(*tree, node)));
  return *xml ? S_OK : E_OUTOFMEMORY;
}

HRESULT XmlNodeCore::OwnerDocument(IXMLDOMDocument** owner) const {
  if (!owner) return E_POINTER;
  *owner = nullptr;
  // A document has no owner, which is reported as a null result with S_FALSE, not as an error.
  if (node.type() == pugi::node_document) return S_FALSE;
  // The core holds document as a plain pointer, so the reference the caller will release is added
  // here.
  document->AddRef();
  *owner = document;
  return S_OK;
}

HRESULT XmlNodeCore::AppendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) const {
  if (outNewChild) *outNewChild = nullptr;
  if (!newChild) return E_INVALIDARG;
  // The cast gives null for an IXMLDOMNode implemented by some other class, which has no core to
  // read a handle from.
  auto* object = dynamic_cast<XmlNodeObject*>(newChild);
  // The trees are compared by identity: a node of another document is refused, not copied.
  if (!object || object->Core().tree != tree) return E_INVALIDARG;
  const pugi::xml_node child = object->Core().node;
  if (node.type() == pugi::node_document) {
    // A document holds one element and, around it, only comments and processing instructions.
    const pugi::xml_node element = tree->DocumentElement();
    // The element already in place may be appended again, which moves it behind its siblings; a
    // second, different element is refused.
    const bool allowed = child.type() == pugi::node_element
                             ? !element || element == child
                             : child.type() == pugi::node_comment || child.type() == pugi::node_pi;
    if (!allowed) return E_FAIL;
  } else if (node.type() != pugi::node_element) {
    return E_FAIL;
  }
  // pugixml refuses a document node and a node that contains this one.
  pugi::xml_node parent = node;
  // append_move detaches the child from its present parent, so appending a node that is already in
  // the tree moves it. The handle is copied to parent because this method is const and the call is
  // not.
  if (!parent.append_move(child)) return E_FAIL;
  if (outNewChild) {
    // The caller gets back the very object it passed in, with a reference of its own.
    newChild->AddRef();
    *outNewChild = newChild;
  }
  return S_OK;
}

HRESULT XmlNodeCore::SelectNodes(BSTR query, IXMLDOMNodeList** list) const {
  if (!list) return E_POINTER;
  *list = nullptr;
  const std::optional<XmlPath> path = ParsePath(BstrView(query));
  if (!path) return E_INVALIDARG;
  std::vector<pugi::xml_node> found;
  // Returning true keeps the walk going, so that all matches are gathered.
  const auto collect = [&](pugi::xml_node candidate) {
    const bool matches =
        path->kind == XmlPath::kTextChildren ? IsTextNode(candidate) : IsElementNamed(candidate, path->name);
    if (matches) found.push_back(candidate);
    return true;
  };
  if (path->kind == XmlPath::kDescendantElements)
    ForEachDescendant(*tree, node, collect);
  else
    ForEachChild(*tree, node, collect);
  return MakeList(std::move(found), list);
}

HRESULT XmlNodeCore::SelectSingleNode(BSTR query, IXMLDOMNode** found) const {
  if (!found) return E_POINTER;
  *found = nullptr;
  const std::optional<XmlPath> path = ParsePath(BstrView(query));
  if (!path) return E_INVALIDARG;
  // Stays a null handle when nothing matches, which WrapOrNothing turns into S_FALSE.
  pugi::xml_node first;
  const auto take = [&](pugi::xml_node candidate) {
    const bool matches =
        path->kind == XmlPath::kTextChildren ? IsTextNode(candidate) : IsElementNamed(candidate, path->name);
    if (matches) first = candidate;
    // False stops the walk at the first match, so later nodes cannot overwrite it.
    return !matches;
  };
  if (path->kind == XmlPath::kDescendantElements)
    ForEachDescendant(*tree, node, take);
  else
    ForEachChild(*tree, node, take);
  return WrapOrNothing(first, IXMLDOMNode::iid, reinterpret_cast<void**>(found));
}

// value must not be null here; GetAttribute checks it before forwarding.
HRESULT XmlNodeCore::FindAttribute(BSTR name, VARIANT* value, AttributeIndex& index) const {
  const char* found = index.Find(node, BstrView(name));
  if (!found) {
    value->vt = VT_NULL;
    return S_FALSE;
  }
  BSTR text = nullptr;
  // value is written only once the string exists, so on failure the caller's VARIANT keeps its
  // former content.
  if (HRESULT hr = ReturnText(found, &text); FAILED(hr)) return hr;
  value->vt = VT_BSTR;
  value->bstrVal = text;
  return S_OK;
}

HRESULT XmlNodeCore::SetAttribute(BSTR name, const VARIANT& value) const {
  if (!IsXmlName(BstrView(name))) return E_INVALIDARG;
  VARIANT text;
  VariantInit(&text);
  // Lets a caller pass a number: a VT_I4 of 5 is stored as "5". A value that cannot become a
  // string fails here, before the tree is touched.
  if (HRESULT hr = VariantChangeType(&text, &value, 0, VT_BSTR); FAILED(hr)) return hr;
  const std::string treeName = Utf16ToTreeText(BstrView(name));
  const std::string treeValue = Utf16ToTreeText(BstrView(text.bstrVal));
  // Both texts have been copied into tree strings by now, so the converted BSTR can be freed.
  VariantClear(&text);
  pugi::xml_node element = node;
  pugi::xml_attribute attribute = element.attribute(treeName.c_str());
  // An existing attribute is reused and only its value replaced, so setting a name twice does not
  // create a duplicate.
  if (!attribute) attribute = element.append_attribute(treeName.c_str());
  // Each element object has its own index and two objects may stand for one node, so the change is
  // announced through a static call and not to a single index. Skipping it could leave an index
  // ruling out an attribute that now exists.
  AttributeIndex::NoteChanged();
  return attribute && attribute.set_value(treeValue.c_str()) ? S_OK : E_OUTOFMEMORY;
}

// The name is only compared, not checked as in a path: one that no element bears gives an empty
// list instead of E_INVALIDARG.
HRESULT XmlNodeCore::ElementsByTagName(BSTR name, IXMLDOMNodeList** list) const {
  const std::string wanted = Utf16ToTreeText(BstrView(name));
  std::vector<pugi::xml_node> found;
  ForEachDescendant(*tree, node, [&](pugi::xml_node candidate) {
    if (IsElementNamed(candidate, wanted)) found.push_back(candidate);
    return true;
  });
  return MakeList(std::move(found), list);
}

// Unlike Text, this hands out the value with its leading and trailing blanks.
HRESULT XmlNodeCore::Data(BSTR* data) const { return ReturnText(node.value(), data); }

HRESULT XmlNodeCore::GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // Filled in first, so that a failing call leaves DISPID_UNKNOWN in each slot.
  for (UINT i = 0; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // Automation names compare without regard to case; "xml" takes no named arguments.
  if (count != 1 || !names[0] || !EqualsIgnoringAsciiCase(names[0], u"xml")) return DISP_E_UNKNOWNNAME;
  ids[0] = kDispidXml;
  return S_OK;
}

HRESULT XmlNodeCore::Invoke(DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result) const {
  if (riid != GUID_NULL) return DISP_E_UNKNOWNINTERFACE;
  // The flag is tested as a bit because callers may combine it: DISPATCH_METHOD |
  // DISPATCH_PROPERTYGET is 3 and passes.
  if (id != kDispidXml || !(flags & DISPATCH_PROPERTYGET)) return DISP_E_MEMBERNOTFOUND;
  if (params && params->cArgs != 0) return DISP_E_BADPARAMCOUNT;
  if (!result) return E_POINTER;
  BSTR xml = nullptr;
  if (HRESULT hr = Xml(&xml); FAILED(hr)) return hr;
  // The BSTR now belongs to the caller, who frees it by clearing the VARIANT.
  result->vt = VT_BSTR;
  result->bstrVal = xml;
  return S_OK;
}

HRESULT XmlNodeCore::Wrap(pugi::xml_node other, REFIID riid, void** object) const {
  XmlNodeCore core{document, tree, other};
  switch (other.type()) {
    case pugi::node_element:
      return CreateComObject<XmlElement>(riid, object, std::move(core));
    case pugi::node_pcdata:
    case pugi::node_cdata:
      return CreateComObject<XmlText>(riid, object, std::move(core));
    default:
      return CreateComObject<XmlOtherNode>(riid, object, std::move(core));
  }
}

HRESULT XmlNodeCore::WrapOrNothing(pugi::xml_node other, REFIID riid, void** object) const {
  if (!object) return E_POINTER;
  *object = nullptr;
  // S_FALSE counts as success for SUCCEEDED, so a caller has to look at the pointer to tell
  // whether a node was found.
  if (!other) return S_FALSE;
  return Wrap(other, riid, object);
}

// The core given to the list has a null node: the list uses it only for the document and tree when
// it wraps its items.
HRESULT XmlNodeCore::MakeList(std::vector<pugi::xml_node> nodes, IXMLDOMNodeList** list) const {
  return CreateComObject<XmlNodeList>(IXMLDOMNodeList::iid, reinterpret_cast<void**>(list),
                                      XmlNodeCore{document, tree, {}}, std::move(nodes));
}
