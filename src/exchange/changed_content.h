// Changed-content XML: the cells that changed since the content was loaded or since the last
// call of ChangedContent, as a document in the content's own vocabulary:
//
//   <G><Cells><CL R="3" C="2" D="Numeric" V="12.5"><R O="Account" M0="4711"/></CL>...</Cells></G>
//
// One CL per dirty stored cell with a model position, in the store's order (grid row by grid
// row, columns ascending). Its attributes, in this order: "R" and "C" (the model row and
// column; a column code of the cell's Row replaces the column, see column_codes.h), "D" (the
// type name; "" for Formula, no type and any code outside the seven types) and "V" (the value
// text, "" while the type's has-value flag is clear; numbers as VARIANT text). A cell that
// names an object adds "O", "VM" and "M0", "M1", ... and nothing else; any other cell gets an
// R child for a Row that names an object and then a C child for such a Column, each with "O"
// and the owner's member values. Nothing has text content.
//
// CTabvineCtl::get_ChangedContent (control/tabvine_changed_content.cpp) builds the document, hands it out
// (vartype 9 or 13: the document; 8 or 0: its XML text; anything else: nothing) and only then
// clears the dirty flag of every dirty cell, written or not. A failure hands nothing out and
// leaves every flag and ExecutionTime as they were.
#pragma once
#include <string_view>

#include "platform/com/com_ptr.h"
#include "platform/xml/xml_dom.h"

class Workpaper;

// Creates an element of that name in the parent's document and appends it as the parent's
// last child, with a text node holding text when text is not empty. Raises ComError.
ComPtr<IXMLDOMElement> AppendChildElement(IXMLDOMElement* parent, std::u16string_view name, std::u16string_view text);

// The document for the dirty cells of the workpaper; changes nothing in it. Raises ComError
// when the document object cannot be created or a DOM call fails.
ComPtr<IXMLDOMDocument> BuildChangedContent(const Workpaper& workpaper);
