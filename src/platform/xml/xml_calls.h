// The DOM calls as the content readers and writers make them: each raises ComError with the
// call's code when it fails, and E_POINTER when given no node (using an element that is not
// there is an error of the same kind as a failed call).
#pragma once
#include <string_view>

#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/xml/xml_dom.h"

// A new document object "MSXML2.DOMDocument" from the class table; the failure's code when it
// cannot be created (the caller words its own message).
HRESULT CreateXmlDocument(ComPtr<IXMLDOMDocument>* document);

ComPtr<IXMLDOMNodeList> XmlSelectNodes(IXMLDOMNode* node, std::u16string_view path);
// Null when nothing matches.
ComPtr<IXMLDOMNode> XmlSelectSingleNode(IXMLDOMNode* node, std::u16string_view path);
ComPtr<IXMLDOMNodeList> XmlChildNodes(IXMLDOMNode* node);
ComPtr<IXMLDOMNodeList> XmlElementsByTagName(IXMLDOMDocument* document, std::u16string_view name);
LONG XmlListLength(IXMLDOMNodeList* list);
// Null for an index outside the list.
ComPtr<IXMLDOMNode> XmlListItem(IXMLDOMNodeList* list, LONG index);

DOMNodeType XmlNodeType(IXMLDOMNode* node);
bstr_t XmlNodeName(IXMLDOMNode* node);
bstr_t XmlNodeXml(IXMLDOMNode* node);
bstr_t XmlCharacterData(IXMLDOMCharacterData* node);
// VT_NULL when the attribute is absent.
variant_t XmlGetAttribute(IXMLDOMElement* element, std::u16string_view name);
void XmlSetAttribute(IXMLDOMElement* element, std::u16string_view name, std::u16string_view value);

ComPtr<IXMLDOMElement> XmlCreateElement(IXMLDOMDocument* document, std::u16string_view name);
ComPtr<IXMLDOMText> XmlCreateTextNode(IXMLDOMDocument* document, std::u16string_view text);
ComPtr<IXMLDOMNode> XmlAppendChild(IXMLDOMNode* parent, IXMLDOMNode* child);
// Null when the document has no element.
ComPtr<IXMLDOMElement> XmlDocumentElement(IXMLDOMDocument* document);
ComPtr<IXMLDOMDocument> XmlOwnerDocument(IXMLDOMNode* node);
