// The test table for an acceptance-test tool: the host's leading text, two line ends, the
// fixture line "!|KorvaneFit.Workpaper|", then one line per grid row, every grid column as "|"
// and its text, closed by "|". Nothing is filtered: hidden rows, S rows and rows and columns
// with AE 0 are written like all others.
//
// The header area shows the grid's texts; the data area shows each stored cell's raw value, the
// value text it was loaded with, so later edits do not show and a cleared cell shows nothing.
// In every text a line feed becomes a blank; a "|" inside a text is written as it stands.
#pragma once
#include <string_view>

class Workpaper;
class TextFileWriter;

// Writes the table into out, which must be open. Raises the grid's ComError.
void WriteTestTable(const Workpaper& workpaper, std::u16string_view leadingText, TextFileWriter& out);
