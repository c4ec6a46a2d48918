// The reading helpers every reader of the content XML goes through. Free functions over DOM
// elements; they keep no state. Child elements are direct children ("./" + name).
//
// GetAttribute never fails: an absent attribute, no element, or a failing DOM call all read as
// the empty text, so every reader treats "not given" and "given empty" alike. GetChildElement,
// SelectNodes and GetElementText raise ComError(E_POINTER) for no element and pass on a
// ComError of the document.
#pragma once
#include <vector>

#include "platform/base/types.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/com/variant.h"
#include "platform/xml/xml_dom.h"

// Inline (below) for its common answers, a text or nothing: the loader asks every cell element
// for some ten attributes, most of them absent.
inline bstr_t GetAttribute(IXMLDOMElement* element, const bstr_t& name);
// The first child element of that name, or null.
ComPtr<IXMLDOMElement> GetChildElement(IXMLDOMElement* element, const bstr_t& name);
// The child elements of that name in document order (possibly an empty list).
ComPtr<IXMLDOMNodeList> SelectNodes(IXMLDOMElement* element, const bstr_t& name);
// The data of the element's first text child, "" when it has none: in "a<x/>b" only "a".
bstr_t GetElementText(IXMLDOMElement* element);
// Whether the element has any child node; most elements of a content have none, and their
// readers leave the child lookups out.
bool HasChildNodes(IXMLDOMElement* element);

namespace content_xml_detail {
// GetAttribute's answer for a failed DOM call or a value neither a text nor absent; clears the
// value.
bstr_t UncommonAttribute(HRESULT answer, VARIANT& value);
}  // namespace content_xml_detail

inline bstr_t GetAttribute(IXMLDOMElement* element, const bstr_t& name) {
  if (!element) return bstr_t();
  VARIANT value;
  VariantInit(&value);
  const HRESULT answer = element->getAttribute(name.raw(), &value);
  // A text is handed over without a copy; an absent attribute leaves nothing to clear.
  if (SUCCEEDED(answer) && value.vt == VT_BSTR) return bstr_t::Attach(value.bstrVal);
  if (SUCCEEDED(answer) && value.vt == VT_NULL) return bstr_t();
  return content_xml_detail::UncommonAttribute(answer, value);
}
inline bstr_t GetAttribute(const ComPtr<IXMLDOMElement>& element, const bstr_t& name) {
  return GetAttribute(element.get(), name);
}
inline ComPtr<IXMLDOMElement> GetChildElement(const ComPtr<IXMLDOMElement>& element, const bstr_t& name) {
  return GetChildElement(element.get(), name);
}
inline ComPtr<IXMLDOMNodeList> SelectNodes(const ComPtr<IXMLDOMElement>& element, const bstr_t& name) {
  return SelectNodes(element.get(), name);
}
inline bstr_t GetElementText(const ComPtr<IXMLDOMElement>& element) { return GetElementText(element.get()); }

// Exactly "1" is true and exactly "0" false; any other text, " 1" and "true" included, gives
// the default.
bool ParseFlag(const bstr_t& text, bool defaultValue);
// A cell-type name gives its code; otherwise the text as a number through the VARIANT
// conversion, 7 (none) for an empty or non-numeric text and for 7 or more. A negative number
// comes back unchanged: readers pass it on as it stands.
LONG ParseCellType(const bstr_t& text);
// The same with the alignment names and 9 (General).
LONG ParseAlignment(const bstr_t& text);
// The name of an alignment code, "" outside 0..9.
bstr_t AlignmentName(LONG alignment);

// The texts of the attributes "M0", "M1", ... up to the first empty or absent one.
std::vector<bstr_t> ReadMemberValues(IXMLDOMElement* element);
