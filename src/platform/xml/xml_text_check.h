// The rules of XML well-formedness that pugixml leaves to its caller, checked over the whole
// text before it is parsed, and the limits this parser sets itself.
//
// pugixml builds a tree from nearly anything that looks like markup; what it does not refuse,
// this check does: characters XML forbids (controls, U+FFFE, U+FFFF), references other than the
// five predefined entities and numeric references to allowed characters, "<" in an attribute
// value, a repeated attribute, "]]>" in text, "--" inside a comment, a declaration anywhere but
// at the very start or not of the form version="1.n" [encoding="name"] [standalone="yes"|"no"],
// text or a second element outside the root element, and CDATA outside it. A DOCTYPE is skipped, never followed; one
// with an internal subset (where entities would be declared) is refused, since no entity is ever expanded. Elements
// nested deeper than kMaxXmlDepth are refused, so nothing deep reaches code that might recurse.
#pragma once
#include <cstddef>
#include <string_view>

inline constexpr int kMaxXmlDepth = 1000;
inline constexpr size_t kNoXmlTextFault = std::string_view::npos;

// kNoXmlTextFault when the UTF-8 text (already valid UTF-8) passes every rule above, else the
// byte offset of the fault: the start of the markup that breaks a rule, the offending
// character or reference in text, the first thing after the last markup, or the end of the
// text when the root element is missing or left open. Tag syntax and matching end tags are
// pugixml's to check.
size_t XmlTextFault(std::string_view utf8);

inline bool PassesXmlTextCheck(std::string_view utf8) { return XmlTextFault(utf8) == kNoXmlTextFault; }
