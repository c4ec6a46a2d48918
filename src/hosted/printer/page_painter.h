// Paints one printed page onto a cairo context whose units are points.
//
// The page is white. The printable area is first filled with the grid's colour option (the
// grid's colour beyond its cells). A background picture is painted over the page's cells, at
// its own size (a pixel a grid unit) in the place its alignment names among the nine of the
// cell alignments, or stretched over the cells for any other alignment; the cells then show it
// through, their back colours not painted. Then each cell is painted in turn: its back colour
// (without a picture); over it
// setting 9's colour at setting 8 percent (0 paints nothing, 100 covers the back colour);
// with display option B other than 0 the selected cells, header cells aside, shaded as
// selected; its check box (ticked or not) at its left edge; its text in its font, size, weight,
// slant and underline and its fore colour, placed by its alignment (general: a text that reads
// as a number to the right, any other to the left, both centred up and down) inside a
// two-point inset, cut at the cell's edge. While the outline setting is not 0 the header
// column's texts are indented by nine points per outline level. Display option A other than 0
// draws the grid lines between cells, light at 1 and darker above. Then what the grid's owner
// drew on the page, and the header and footer texts, centred in their margins, in the header
// font, size and weight.
//
// Font names are looked up through fontconfig with their blanks trimmed, so "Arial " finds
// the face that stands in for Arial.
#pragma once
#include <cairo.h>

#include "hosted/printer/page_layout.h"
#include "hosted/printer/printer_document.h"

void PaintPage(cairo_t* cr, const PrinterSettings& settings, const PageGeometry& geometry, const PrintedPage& page);
