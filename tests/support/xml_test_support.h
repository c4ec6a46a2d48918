// Shared steps of the XML document tests: a document from the class table, a text loaded into
// it, and the texts of nodes.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/xml/xml_calls.h"
#include "platform/xml/xml_document.h"

inline ComPtr<IXMLDOMDocument> NewXmlDocument() {
  RegisterXmlDocumentClass();
  ComPtr<IXMLDOMDocument> document;
  EXPECT_EQ(CreateXmlDocument(&document), S_OK);
  return document;
}

// The document after loadXML of text; *parsed tells whether it parsed.
inline ComPtr<IXMLDOMDocument> LoadXmlText(std::u16string_view text, bool* parsed = nullptr) {
  ComPtr<IXMLDOMDocument> document = NewXmlDocument();
  VARIANT_BOOL ok = VARIANT_FALSE;
  const HRESULT hr = document->loadXML(bstr_t(text).raw(), &ok);
  EXPECT_EQ(hr, ok == VARIANT_TRUE ? S_OK : S_FALSE);
  if (parsed) *parsed = ok == VARIANT_TRUE;
  return document;
}

inline std::u16string XmlOf(IXMLDOMNode* node) { return XmlNodeXml(node).str(); }

inline std::u16string TextOf(IXMLDOMNode* node) {
  BSTR text = nullptr;
  EXPECT_EQ(node->get_text(&text), S_OK);
  return bstr_t::Attach(text).str();
}

inline std::u16string DataOf(IXMLDOMNode* node) {
  ComPtr<IXMLDOMCharacterData> data;
  EXPECT_EQ(ComPtr<IXMLDOMNode>(node).As(&data), S_OK);
  return data ? XmlCharacterData(data.get()).str() : std::u16string();
}

inline ComPtr<IXMLDOMElement> AsElement(const ComPtr<IXMLDOMNode>& node) { return node.As<IXMLDOMElement>(); }

inline ComPtr<IXMLDOMElement> FirstElementNamed(IXMLDOMDocument* document, std::u16string_view name) {
  return AsElement(XmlListItem(XmlElementsByTagName(document, name).get(), 0));
}

inline std::u16string AttributeOf(IXMLDOMElement* element, std::u16string_view name) {
  return XmlGetAttribute(element, name).ToBstr().str();
}

// What the document's parseError object tells of its last load.
inline XmlParseFailure ParseFailureOf(IXMLDOMDocument* document) {
  ComPtr<IXMLDOMParseError> error;
  EXPECT_EQ(document->get_parseError(error.put()), S_OK);
  XmlParseFailure failure;
  if (!error) return failure;
  LONG code = 0;
  EXPECT_EQ(error->get_errorCode(&code), S_OK);
  failure.errorCode = code;
  EXPECT_EQ(error->get_line(&failure.line), S_OK);
  EXPECT_EQ(error->get_linepos(&failure.linepos), S_OK);
  return failure;
}
