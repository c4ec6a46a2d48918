// What every node object of a document does, whichever interface it answers through. A node
// object is its document object, the shared tree and a pugixml handle; the interface classes
// (xml_node.h) only forward here.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "platform/com/bstr.h"
#include "platform/xml/xml_attribute_index.h"
#include "platform/xml/xml_dom.h"
#include "platform/xml/xml_tree.h"

// The DISPID of the property "xml", the one member IDispatch answers.
inline constexpr DISPID kDispidXml = 27;

// An element or attribute name as the building calls accept it: a letter, "_" or ":" (or any
// character beyond ASCII) first, then also digits, "-" and ".".
bool IsXmlName(std::u16string_view name);

struct XmlNodeCore {
  // The document object the node belongs to. Node objects hold a reference to it
  // (XmlTreeNode); the document's own core points at itself without one.
  IXMLDOMDocument* document = nullptr;
  std::shared_ptr<XmlTree> tree;
  pugi::xml_node node;

  HRESULT NodeName(BSTR* name) const;
  HRESULT NodeType(DOMNodeType* type) const;
  HRESULT ChildNodes(IXMLDOMNodeList** list) const;
  HRESULT FirstChild(IXMLDOMNode** child) const;
  HRESULT NextSibling(IXMLDOMNode** sibling) const;
  HRESULT Text(BSTR* text) const;
  HRESULT Xml(BSTR* xml) const;
  HRESULT OwnerDocument(IXMLDOMDocument** owner) const;
  HRESULT AppendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) const;
  HRESULT SelectNodes(BSTR query, IXMLDOMNodeList** list) const;
  HRESULT SelectSingleNode(BSTR query, IXMLDOMNode** found) const;

  // The index holds what the element object noted of the attributes at an earlier lookup.
  // Inline: a reader asks for absent attributes more often than for present ones.
  HRESULT GetAttribute(BSTR name, VARIANT* value, AttributeIndex& index) const;
  // GetAttribute for a name the notes do not rule out.
  HRESULT FindAttribute(BSTR name, VARIANT* value, AttributeIndex& index) const;
  HRESULT SetAttribute(BSTR name, const VARIANT& value) const;
  HRESULT ElementsByTagName(BSTR name, IXMLDOMNodeList** list) const;
  HRESULT Data(BSTR* data) const;

  HRESULT GetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids) const;
  HRESULT Invoke(DISPID id, REFIID riid, WORD flags, DISPPARAMS* params, VARIANT* result) const;

  // A new node object for another node of the same tree, answering riid.
  HRESULT Wrap(pugi::xml_node other, REFIID riid, void** object) const;
  HRESULT MakeList(std::vector<pugi::xml_node> nodes, IXMLDOMNodeList** list) const;
  // A node object (S_OK), or a null result and S_FALSE when there is no node.
  HRESULT WrapOrNothing(pugi::xml_node other, REFIID riid, void** object) const;
};

// The text of a tree string as a new BSTR in *out; E_POINTER for a null out, E_OUTOFMEMORY.
HRESULT ReturnText(std::string_view utf8, BSTR* out);

inline HRESULT XmlNodeCore::GetAttribute(BSTR name, VARIANT* value, AttributeIndex& index) const {
  if (!value) return E_POINTER;
  if (index.RulesOut(name)) {
    value->vt = VT_NULL;
    return S_FALSE;
  }
  return FindAttribute(name, value, index);
}
