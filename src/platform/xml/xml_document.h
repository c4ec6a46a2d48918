// The XML document object, created by ProgID "MSXML2.DOMDocument".
//
// loadXML parses a text (already UTF-16: an encoding declaration inside is ignored); load reads
// a local file or file: URL whole before it returns, honouring its byte-order mark or declared
// encoding. Each load replaces the tree: node objects from before keep the old tree alive and
// stay usable, but no longer belong to the document's content. A text that does not parse,
// and a location that cannot be read, leave the document empty (no documentElement, empty
// lists); that is the answer, not an error. A file larger than kMaxXmlSourceBytes
// (xml_location.h) leaves it empty too, but load answers kXmlSourceTooLarge. parseError tells
// what the last load met (xml_parse_error.h).
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "platform/xml/xml_encoding.h"
#include "platform/xml/xml_node.h"
#include "platform/xml/xml_parse_error.h"

// The platform's code for a file too large to be taken in.
inline constexpr HRESULT kXmlSourceTooLarge = static_cast<HRESULT>(0x800700DFu);

inline constexpr CLSID CLSID_DOMDocument = MakeGuid("F6D90F11-9C73-11D3-B32E-00C04F990BB4");

class XmlDocument final : public XmlNode<IXMLDOMDocument> {
 public:
  XmlDocument();

  // The class table's creation function; the document cannot be aggregated.
  static HRESULT Create(IUnknown* outer, REFIID riid, void** object);

  HRESULT get_documentElement(IXMLDOMElement** element) override;
  HRESULT createElement(BSTR tagName, IXMLDOMElement** element) override;
  HRESULT createTextNode(BSTR data, IXMLDOMText** text) override;
  HRESULT loadXML(BSTR xml, VARIANT_BOOL* isSuccessful) override;
  HRESULT load(VARIANT url, VARIANT_BOOL* isSuccessful) override;
  HRESULT get_parseError(IXMLDOMParseError** error) override;
  HRESULT getElementsByTagName(BSTR name, IXMLDOMNodeList** list) override {
    return core_.ElementsByTagName(name, list);
  }

 protected:
  HRESULT QueryOwnInterface(REFIID riid, void** object) override;

 private:
  // Puts a new tree from the text that source() makes in place (an empty one when it makes none)
  // and answers the load. The parse takes the text apart, so after a failed parse source() is
  // called once more, for the line and column of the fault.
  HRESULT ReplaceTree(const std::function<std::optional<XmlSourceText>()>& source, VARIANT_BOOL* isSuccessful);

  XmlParseFailure lastLoad_;
};

// Enters the document class in the class table under its CLSID and ProgID; calling it again
// enters it again.
void RegisterXmlDocumentClass();
