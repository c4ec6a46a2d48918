/*
 * Implements the document object around one shared tree: load and loadXML differ only in how they
 * obtain UTF-8 text, and both hand ReplaceTree a function that makes it. ReplaceTree parses into a
 * fresh tree, swaps it into core_ and records the result in lastLoad_, from which get_parseError
 * builds its answer. New elements and texts are hung under the tree's orphan holder, so they have
 * an owner before anything appends them.
 */
#include "platform/xml/xml_document.h"

#include <utility>

#include "platform/com/class_table.h"
#include "platform/crt/utf8.h"
#include "platform/xml/xml_encoding.h"
#include "platform/xml/xml_location.h"
#include "platform/xml/xml_text_check.h"
#include "platform/xml/xml_utf.h"

XmlDocument::XmlDocument() : XmlNode(XmlNodeCore{nullptr, std::make_shared<XmlTree>(), {}}) {
  core_.document = this;
  core_.node = core_.tree->Root();
}

HRESULT XmlDocument::Create(IUnknown* outer, REFIID riid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  return CreateComObject<XmlDocument>(riid, object);
}

HRESULT XmlDocument::get_documentElement(IXMLDOMElement** element) {
  return core_.WrapOrNothing(core_.tree->DocumentElement(), IXMLDOMElement::iid, reinterpret_cast<void**>(element));
}

HRESULT XmlDocument::createElement(BSTR tagName, IXMLDOMElement** element) {
  if (!element) return E_POINTER;
  *element = nullptr;
  if (!IsXmlName(BstrView(tagName))) return E_INVALIDARG;
  // The name is checked first because the tree would take any string as a name. The node is made
  // under the orphan holder, so it stays out of the document's content until appendChild moves it.
  pugi::xml_node created = core_.tree->OrphanHolder().append_child(Utf16ToTreeText(BstrView(tagName)).c_str());
  if (!created) return E_OUTOFMEMORY;
  return core_.Wrap(created, IXMLDOMElement::iid, reinterpret_cast<void**>(element));
}

HRESULT XmlDocument::createTextNode(BSTR data, IXMLDOMText** text) {
  if (!text) return E_POINTER;
  *text = nullptr;
  pugi::xml_node created = core_.tree->OrphanHolder().append_child(pugi::node_pcdata);
  if (!created || !created.set_value(Utf16ToTreeText(BstrView(data)).c_str())) return E_OUTOFMEMORY;
  return core_.Wrap(created, IXMLDOMText::iid, reinterpret_cast<void**>(text));
}

HRESULT XmlDocument::loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) {
  std::u16string_view text = BstrView(xml);
  if (text.starts_with(u'\xFEFF')) text.remove_prefix(1);
  // The lambda holds only a view into xml, which is enough because ReplaceTree calls it before
  // returning, twice when the parse fails.
  return ReplaceTree([text] { return std::optional(XmlSourceText{Utf16ToUtf8(text)}); }, isSuccessful);
}

HRESULT XmlDocument::load(VARIANT url, VARIANT_BOOL* isSuccessful) {
  const VARIANT* location = &url;
  // One level of by-reference is unwrapped. Any type other than a string then returns E_INVALIDARG
  // with the current tree, lastLoad_ and isSuccessful untouched.
  if (url.vt == (VT_VARIANT | VT_BYREF)) location = url.pvarVal;
  BSTR name = nullptr;
  if (location && location->vt == VT_BSTR)
    name = location->bstrVal;
  else if (location && location->vt == (VT_BSTR | VT_BYREF) && location->pbstrVal)
    name = *location->pbstrVal;
  else
    return E_INVALIDARG;
  bool tooLarge = false;
  std::optional<std::string> bytes = ReadXmlSource(BstrView(name), &tooLarge);
  // The text takes the bytes over; a failed parse, which asks for the text again to place its
  // fault, has the file read afresh.
  bool taken = false;
  const HRESULT loaded = ReplaceTree(
      [&]() -> std::optional<XmlSourceText> {
        if (!bytes) return std::nullopt;
        if (!std::exchange(taken, true)) return DecodeXmlBytes(std::move(*bytes));
        std::optional<std::string> again = ReadXmlSource(BstrView(name));
        return again ? DecodeXmlBytes(std::move(*again)) : std::nullopt;
      },
      isSuccessful);
  // Must follow ReplaceTree, which has just recorded kXmlNotWellFormed for the missing text.
  // Moving the string out leaves the optional engaged, so an empty one still means that the read
  // failed.
  if (!bytes) lastLoad_ = {tooLarge ? kXmlSourceTooLarge : kXmlSourceUnreadable};
  return tooLarge ? kXmlSourceTooLarge : loaded;
}

HRESULT XmlDocument::get_parseError(IXMLDOMParseError** error) {
  return CreateComObject<XmlParseError>(IXMLDOMParseError::iid, reinterpret_cast<void**>(error), lastLoad_);
}

HRESULT XmlDocument::ReplaceTree(const std::function<std::optional<XmlSourceText>()>& source,
                                 VARIANT_BOOL* isSuccessful) {
  auto tree = std::make_shared<XmlTree>();
  std::optional<XmlSourceText> text = source();
  const XmlParseOutcome outcome = text ? tree->Parse(std::move(*text)) : XmlParseOutcome{false};
  const bool parsed = outcome.utf8 && outcome.fault == kNoXmlTextFault;
  // Done on failure too, so a failed load drops the former content. Node objects that share the
  // old tree keep it alive.
  core_.tree = std::move(tree);
  core_.node = core_.tree->Root();
  // Only a fault in valid UTF-8 gets a position; no text, an undecodable one or invalid UTF-8 gets
  // the bare code.
  if (parsed)
    lastLoad_ = {};
  else if (outcome.utf8)
    lastLoad_ = NotWellFormedAt(source().value_or(XmlSourceText()).utf8, outcome.fault);
  else
    lastLoad_ = {kXmlNotWellFormed};
  if (isSuccessful) *isSuccessful = parsed ? VARIANT_TRUE : VARIANT_FALSE;
  return parsed ? S_OK : S_FALSE;
}

HRESULT XmlDocument::QueryOwnInterface(REFIID riid, void** object) {
  if (riid != IXMLDOMDocument::iid && riid != IXMLDOMNode::iid && riid != IDispatch::iid) return E_NOINTERFACE;
  *object = static_cast<IXMLDOMDocument*>(this);
  return S_OK;
}

void RegisterXmlDocumentClass() { RegisterComClass(CLSID_DOMDocument, u"MSXML2.DOMDocument", &XmlDocument::Create); }
