/*
 * Wraps the raw DOM methods in calls that return their result directly and raise an error on a
 * failed HRESULT. Text arguments become temporary BSTRs that live until the call ends, and results
 * land in owning wrappers, so nothing leaks when an error is raised. S_FALSE is a success code and
 * raises nothing, which is how an absent node reaches the caller as a null pointer. Creating the
 * document is the exception: it hands back its code.
 */
#include "platform/xml/xml_calls.h"

#include "platform/com/class_table.h"

namespace {

// Passes the pointer through, so the check fits inside the call expression and raises before a
// method is invoked on null.
template <class T>
T* Required(T* node) {
  if (!node) IssueError(E_POINTER);
  return node;
}

}  // namespace

// The ProgID must already be in the class table, which RegisterXmlDocumentClass sees to. The
// out-pointer itself is not checked and must not be null.
HRESULT CreateXmlDocument(ComPtr<IXMLDOMDocument>* document) {
  CLSID clsid;
  if (HRESULT hr = CLSIDFromProgID(u"MSXML2.DOMDocument", &clsid); FAILED(hr)) return hr;
  return CoCreateInstance(clsid, nullptr, IXMLDOMDocument::iid, document->put_void());
}

ComPtr<IXMLDOMNodeList> XmlSelectNodes(IXMLDOMNode* node, std::u16string_view path) {
  ComPtr<IXMLDOMNodeList> list;
  ThrowIfFailed(Required(node)->selectNodes(bstr_t(path).raw(), list.put()));
  return list;
}

// Without a match the method answers S_FALSE and found stays null, so callers must test the
// result.
ComPtr<IXMLDOMNode> XmlSelectSingleNode(IXMLDOMNode* node, std::u16string_view path) {
  ComPtr<IXMLDOMNode> found;
  ThrowIfFailed(Required(node)->selectSingleNode(bstr_t(path).raw(), found.put()));
  return found;
}

ComPtr<IXMLDOMNodeList> XmlChildNodes(IXMLDOMNode* node) {
  ComPtr<IXMLDOMNodeList> list;
  ThrowIfFailed(Required(node)->get_childNodes(list.put()));
  return list;
}

ComPtr<IXMLDOMNodeList> XmlElementsByTagName(IXMLDOMDocument* document, std::u16string_view name) {
  ComPtr<IXMLDOMNodeList> list;
  ThrowIfFailed(Required(document)->getElementsByTagName(bstr_t(name).raw(), list.put()));
  return list;
}

LONG XmlListLength(IXMLDOMNodeList* list) {
  LONG length = 0;
  ThrowIfFailed(Required(list)->get_length(&length));
  return length;
}

ComPtr<IXMLDOMNode> XmlListItem(IXMLDOMNodeList* list, LONG index) {
  ComPtr<IXMLDOMNode> item;
  ThrowIfFailed(Required(list)->get_item(index, item.put()));
  return item;
}

DOMNodeType XmlNodeType(IXMLDOMNode* node) {
  DOMNodeType type = NODE_ELEMENT;
  ThrowIfFailed(Required(node)->get_nodeType(&type));
  return type;
}

bstr_t XmlNodeName(IXMLDOMNode* node) {
  BSTR name = nullptr;
  ThrowIfFailed(Required(node)->get_nodeName(&name));
  // Attach takes over the string the method allocated, so it is neither copied nor freed by hand.
  return bstr_t::Attach(name);
}

bstr_t XmlNodeXml(IXMLDOMNode* node) {
  BSTR xml = nullptr;
  ThrowIfFailed(Required(node)->get_xml(&xml));
  return bstr_t::Attach(xml);
}

bstr_t XmlCharacterData(IXMLDOMCharacterData* node) {
  BSTR data = nullptr;
  ThrowIfFailed(Required(node)->get_data(&data));
  return bstr_t::Attach(data);
}

variant_t XmlGetAttribute(IXMLDOMElement* element, std::u16string_view name) {
  variant_t value;
  // An absent attribute gives S_FALSE and VT_NULL, which keeps it distinct from one that is
  // present but empty.
  ThrowIfFailed(Required(element)->getAttribute(bstr_t(name).raw(), value.put()));
  return value;
}

void XmlSetAttribute(IXMLDOMElement* element, std::u16string_view name, std::u16string_view value) {
  ThrowIfFailed(Required(element)->setAttribute(bstr_t(name).raw(), variant_t(value)));
}

ComPtr<IXMLDOMElement> XmlCreateElement(IXMLDOMDocument* document, std::u16string_view name) {
  ComPtr<IXMLDOMElement> element;
  ThrowIfFailed(Required(document)->createElement(bstr_t(name).raw(), element.put()));
  return element;
}

ComPtr<IXMLDOMText> XmlCreateTextNode(IXMLDOMDocument* document, std::u16string_view text) {
  ComPtr<IXMLDOMText> node;
  ThrowIfFailed(Required(document)->createTextNode(bstr_t(text).raw(), node.put()));
  return node;
}

ComPtr<IXMLDOMNode> XmlAppendChild(IXMLDOMNode* parent, IXMLDOMNode* child) {
  ComPtr<IXMLDOMNode> appended;
  // Both nodes are checked, so a null child raises E_POINTER just as a null parent does.
  ThrowIfFailed(Required(parent)->appendChild(Required(child), appended.put()));
  return appended;
}

ComPtr<IXMLDOMElement> XmlDocumentElement(IXMLDOMDocument* document) {
  ComPtr<IXMLDOMElement> element;
  ThrowIfFailed(Required(document)->get_documentElement(element.put()));
  return element;
}

// Null when the node is itself the document, since that answer is S_FALSE.
ComPtr<IXMLDOMDocument> XmlOwnerDocument(IXMLDOMNode* node) {
  ComPtr<IXMLDOMDocument> document;
  ThrowIfFailed(Required(node)->get_ownerDocument(document.put()));
  return document;
}
