/*
 * Tests the target before the text, so an element with neither still gives the marked pair, with
 * nothing after the prefix.
 */
#include "model/hyperlink.h"

#include "model/content_xml.h"
#include "model/key_constants.h"

Hyperlink ReadHyperlink(IXMLDOMElement* element) {
  bstr_t target = GetAttribute(element, Keys().attrT);
  bstr_t text = GetAttribute(element, Keys().attrL);
  if (target.empty()) return {bstr_t(u"Invalid Link Target: ") + text.view(), bstr_t(u"-1")};
  if (text.empty()) text = target;
  return {std::move(text), std::move(target)};
}
