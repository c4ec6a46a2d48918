// The "xml" text of a node: no declaration, no indentation, no line end after the root;
// attributes in their order, in double quotes; an element without children as "<NAME/>".
//
// Attribute values escape & < > " and write tab, CR and LF as &#9; &#13; &#10;, so that a value
// reads back exactly; text escapes & < >. The document node writes its children one after the
// other. The walk is iterative, so depth costs no stack.
#pragma once
#include <string>

#include "platform/xml/xml_tree.h"

std::u16string WriteXml(const XmlTree& tree, pugi::xml_node node);
