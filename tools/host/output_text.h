// What the host program prints: one line per result, event or error on standard output, with
// texts and values written the same way everywhere so that expected outputs stay stable.
#pragma once
#include <string>
#include <string_view>

#include "platform/com/variant.h"

// Writes the line and a line feed to standard output at once, so that lines printed from
// inside an event keep their place among the others.
void PrintLine(std::string_view line);

// A text in double quotes as UTF-8: \" \\ \n \r \t escaped, other control characters as \xHH.
std::string Quote(std::u16string_view text);

// A text for a table cell: as it stands, but line breaks, tabs and other control characters
// escaped as in Quote, so that a grid row stays on one line.
std::string Unbroken(std::u16string_view text);

// "0x" and eight upper-case hexadecimal digits.
std::string HresultText(HRESULT hr);

// A value as a script reads it: numbers in decimal, true and false, a text quoted (null for a
// null text), an object as "object" followed by its XML when it answers the property "xml"
// (documents and nodes), "nothing" for a null object, "" for VT_EMPTY.
std::string ValueText(const VARIANT& value);
