// Parses a small content fragment and answers its root element; the element keeps its
// document alive.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/xml/xml_document.h"

inline ComPtr<IXMLDOMElement> ParseElement(std::u16string_view xml) {
  ComPtr<IXMLDOMDocument> document;
  EXPECT_EQ(XmlDocument::Create(nullptr, IXMLDOMDocument::iid, document.put_void()), S_OK);
  const bstr_t text(xml);
  VARIANT_BOOL parsed = VARIANT_FALSE;
  EXPECT_EQ(document->loadXML(text.raw(), &parsed), S_OK);
  EXPECT_EQ(parsed, VARIANT_TRUE) << "fragment does not parse";
  ComPtr<IXMLDOMElement> root;
  document->get_documentElement(root.put());
  return root;
}

// The first descendant element of that name (the fragment's own root excluded).
inline ComPtr<IXMLDOMElement> FindElement(const ComPtr<IXMLDOMElement>& root, std::u16string_view name) {
  ComPtr<IXMLDOMNodeList> list;
  root->getElementsByTagName(bstr_t(name).raw(), list.put());
  ComPtr<IXMLDOMNode> node;
  if (list) list->get_item(0, node.put());
  return node.As<IXMLDOMElement>();
}

// A wide text as ASCII for test messages (other characters as '?').
inline std::string Ascii(std::u16string_view text) {
  std::string out;
  for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}
