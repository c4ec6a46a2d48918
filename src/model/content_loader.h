// Reading a content text into a document object, and the auto-select range of the content's G
// element. The rest of the road of a load (SetContent) is Workpaper::LoadContent and its steps,
// in content_loader.cpp, grid_setup.cpp and cells_loader.cpp.
#pragma once
#include "platform/base/types.h"
#include "platform/com/bstr.h"
#include "platform/com/com_ptr.h"
#include "platform/xml/xml_dom.h"

// A text of fewer than 500 characters that does not start with "<", a blank, TAB, CR or LF
// names a file or URL and is loaded from there; any other text is parsed as XML. Only the
// first character is converted to the narrow code page for that test, so a first character the
// code page cannot hold reads as "?" and makes the text a name.
//
// Neither reader looks at the parse result: a text that does not parse, or a location that
// cannot be read, gives an empty document. A document object that cannot be created raises
// LoadFailure with "Failure creating xml parser in LoadXMLFromString." (or "...FromURL.").
ComPtr<IXMLDOMDocument> LoadXML(BSTR text);
ComPtr<IXMLDOMDocument> LoadXMLFromString(BSTR text);
ComPtr<IXMLDOMDocument> LoadXMLFromURL(BSTR text);

// The item of a node list as an element; raises ComError (E_NOINTERFACE for a node that is no
// element).
ComPtr<IXMLDOMElement> ElementAt(IXMLDOMNodeList* list, LONG index);

// The four AutoSelect attributes of G as model numbers in text, with a missing corner taken
// from the other one of its pair; empty texts when neither is given.
struct AutoSelectTexts {
  bstr_t row1;
  bstr_t col1;
  bstr_t row2;
  bstr_t col2;
};
