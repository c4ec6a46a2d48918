// The DOM interfaces of the XML document object, with the members the control calls.
//
// Every interface is dual: besides the raw methods below, IDispatch answers the property "xml"
// (get) of every node, so that a host script can print a document it was handed as an
// automation object. Where the answer is "nothing" (no first child, no match, an attribute
// that is absent) a method returns S_FALSE and a null result instead of failing.
#pragma once
#include "platform/com/unknown.h"

enum DOMNodeType {
  NODE_ELEMENT = 1,
  NODE_TEXT = 3,
  NODE_CDATA_SECTION = 4,
  NODE_PROCESSING_INSTRUCTION = 7,
  NODE_COMMENT = 8,
  NODE_DOCUMENT = 9,
};

struct IXMLDOMDocument;
struct IXMLDOMElement;
struct IXMLDOMNodeList;
struct IXMLDOMText;

// Why the document's last load left it empty (xml_parse_error.h).
struct IXMLDOMParseError : IDispatch {
  static constexpr IID iid = MakeGuid("3EFAA426-272F-11D2-836F-0000F87A7782");
  // 0 after a load that parsed.
  virtual HRESULT get_errorCode(LONG* code) = 0;
  // Where the parser found the fault, from 1; 0 when there is no text to point into.
  virtual HRESULT get_line(LONG* line) = 0;
  virtual HRESULT get_linepos(LONG* linepos) = 0;

 protected:
  ~IXMLDOMParseError() = default;
};

struct IXMLDOMNode : IDispatch {
  static constexpr IID iid = MakeGuid("2933BF80-7B36-11D2-B20E-00C04F983E60");
  // "#document", "#text", "#cdata-section", "#comment", an element's tag name, a PI's target.
  virtual HRESULT get_nodeName(BSTR* name) = 0;
  virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
  virtual HRESULT get_childNodes(IXMLDOMNodeList** list) = 0;
  virtual HRESULT get_firstChild(IXMLDOMNode** child) = 0;
  virtual HRESULT get_nextSibling(IXMLDOMNode** sibling) = 0;
  // All text and CDATA below the node in document order, trimmed of blank, tab, CR and LF.
  virtual HRESULT get_text(BSTR* text) = 0;
  virtual HRESULT get_xml(BSTR* xml) = 0;
  // Null (S_FALSE) for the document itself.
  virtual HRESULT get_ownerDocument(IXMLDOMDocument** document) = 0;
  // Moves newChild (from wherever it is in the same document) to the end of this node's children.
  virtual HRESULT appendChild(IXMLDOMNode* newChild, IXMLDOMNode** outNewChild) = 0;
  // Paths: "./NAME" (child elements), ".//NAME" (descendant elements), "./text()" (text and
  // CDATA children). Anything else is E_INVALIDARG.
  virtual HRESULT selectNodes(BSTR query, IXMLDOMNodeList** list) = 0;
  virtual HRESULT selectSingleNode(BSTR query, IXMLDOMNode** node) = 0;

 protected:
  ~IXMLDOMNode() = default;
};

struct IXMLDOMElement : IXMLDOMNode {
  static constexpr IID iid = MakeGuid("2933BF86-7B36-11D2-B20E-00C04F983E60");
  virtual HRESULT get_tagName(BSTR* name) = 0;
  // VT_BSTR when present (possibly empty); VT_NULL and S_FALSE when absent.
  virtual HRESULT getAttribute(BSTR name, VARIANT* value) = 0;
  // The value is changed to text; an existing attribute keeps its place.
  virtual HRESULT setAttribute(BSTR name, VARIANT value) = 0;
  // Descendant elements of that exact name, in document order.
  virtual HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** list) = 0;

 protected:
  ~IXMLDOMElement() = default;
};

struct IXMLDOMCharacterData : IXMLDOMNode {
  static constexpr IID iid = MakeGuid("2933BF84-7B36-11D2-B20E-00C04F983E60");
  // The node's text exactly as it stands.
  virtual HRESULT get_data(BSTR* data) = 0;

 protected:
  ~IXMLDOMCharacterData() = default;
};

// Answered by text and CDATA nodes.
struct IXMLDOMText : IXMLDOMCharacterData {
  static constexpr IID iid = MakeGuid("2933BF87-7B36-11D2-B20E-00C04F983E60");

 protected:
  ~IXMLDOMText() = default;
};

struct IXMLDOMDocument : IXMLDOMNode {
  static constexpr IID iid = MakeGuid("2933BF81-7B36-11D2-B20E-00C04F983E60");
  virtual HRESULT get_documentElement(IXMLDOMElement** element) = 0;
  // New nodes belong to the document but stand outside its tree until appended.
  virtual HRESULT createElement(BSTR tagName, IXMLDOMElement** element) = 0;
  virtual HRESULT createTextNode(BSTR data, IXMLDOMText** text) = 0;
  // Both replace the whole content and answer VARIANT_TRUE and S_OK when the text parsed;
  // otherwise the document is left empty, with VARIANT_FALSE and S_FALSE.
  virtual HRESULT loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) = 0;
  // url: a file name or a file: URL (VT_BSTR); complete before it returns.
  virtual HRESULT load(VARIANT url, VARIANT_BOOL* isSuccessful) = 0;
  // What the last loadXML or load met; a new object each time.
  virtual HRESULT get_parseError(IXMLDOMParseError** error) = 0;
  virtual HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** list) = 0;

 protected:
  ~IXMLDOMDocument() = default;
};

// A fixed list of nodes, taken when the list was made.
struct IXMLDOMNodeList : IDispatch {
  static constexpr IID iid = MakeGuid("2933BF82-7B36-11D2-B20E-00C04F983E60");
  // S_FALSE and null for an index outside the list.
  virtual HRESULT get_item(LONG index, IXMLDOMNode** node) = 0;
  virtual HRESULT get_length(LONG* length) = 0;
  // The item after the one nextNode answered last (the first at the start); S_FALSE and null at the end.
  virtual HRESULT nextNode(IXMLDOMNode** node) = 0;

 protected:
  ~IXMLDOMNodeList() = default;
};
