// Hyperlink: a (text, target) pair from an HL element; rows keep theirs and cells take their
// row's list and add their own.
#pragma once
#include "platform/com/bstr.h"
#include "platform/xml/xml_dom.h"

struct Hyperlink {
  bstr_t text;
  bstr_t target;
  friend bool operator==(const Hyperlink& a, const Hyperlink& b) { return a.text == b.text && a.target == b.target; }
};

// Target from T, text from L; an empty text shows the target. Without a target the link is
// kept but marked: ("Invalid Link Target: " + text, "-1").
Hyperlink ReadHyperlink(IXMLDOMElement* element);
