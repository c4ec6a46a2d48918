// CSV export: the workpaper as the grid shows it, one line per grid row (or, flipped, one line
// per grid column), narrow text in the ANSI code page through a text-mode file.
//
// Left out: rows and columns whose AE flag is clear, rows with the S flag (they show outline
// totals) and, unless every row is to be exported, rows whose V flag is clear. A grid row or
// column without a Row or Column (the headers, positions the model does not cover) is always
// written. Every field but the one in the grid's last column (flipped: last row) is followed by
// ",", so a left-out last column leaves each line ending in ",".
//
// A header-area field (grid row below NumColHeaders or grid column below NumRowHeaders) is the
// grid's text: one holding a comma loses its double quotes and is enclosed in a pair of them,
// and every line feed becomes a blank. A data-area field is the stored cell's value, written as
// it stands and never quoted, so a text holding a comma splits when it is read back; the first
// that applies of: the number (exdata), the calculated value (excalcs), the text, date,
// enumeration value and check-box value (exdata), and in the normal layout only the formula's
// result for a cell that shows no outline total (exdata). Numbers are VARIANT texts in the
// user's locale, so a comma decimal separator spreads a number over two fields.
#pragma once
#include "platform/base/types.h"

class Workpaper;
class TextFileWriter;

struct CsvExportSettings {
  bool exportData = false;  // values of the cells' own kinds and formula results
  bool exportCalcs = false;  // calculated values
  LONG startRow = 0;  // first grid row and column written; 0 includes the headers
  LONG startCol = 0;
  bool flipped = false;  // one line per grid column
  bool exportAllRows = false;  // rows whose V flag is clear are written too
};

// Writes the export into out, which must be open; formula results are computed and not kept.
// Raises the grid's ComError (a start position outside the grid is refused there).
void WriteCsvExport(const Workpaper& workpaper, const CsvExportSettings& settings, TextFileWriter& out);
