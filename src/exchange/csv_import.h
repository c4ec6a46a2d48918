// CSV import: a text file read line by line into grid rows and field by field into grid
// columns, from a start position, into the cells at those positions.
//
// Lines: a line is everything up to the next line feed, an empty one included, and is parsed
// as its characters followed by that line feed, so the last field of every line ends with it.
// Fields: one that begins with a double quote ends at the first double quote directly followed
// by the separator (looked for from the field's own first character on); any other ends before
// the next separator. A field without its end runs to the end of the line and is its last.
// The raw field is the text from its start to its end, quotes and line feed included; its parse
// copy drops the first and last characters of a quoted field longer than one character (for a
// last field that is the line feed, so the closing quote stays).
//
// Each field is read as a number from its parse copy as a C++ stream reads a double in the
// classic locale: leading white space skipped, "." as the decimal point, the reading stops at
// the first character that cannot continue the number ("12 apples" reads 12, "1,5" reads 1).
// A field that is empty or holds no number changes nothing and inserts no cell. Otherwise the
// cell stored at the position, inserted from its Row and Column where none is, takes the value
// unless it is read-only:
// - with over, or for a Calc cell without a calculated value: the number, rounded to the
//   cell's decimals, as its number;
// - else a Text, Date, Enum or CheckBox cell: the raw field, less a last field's line feed, as
//   its text, date, enumeration or check-box value (a check box takes only "0" and "1"; any
//   other text stores "" and makes it read-only);
// - else (Numeric, Formula, no type, Calc with a calculated value) nothing.
// Every value stored marks the cell dirty. Header rows and header columns are passed over but
// counted, lines beyond the grid's last row are not read and fields beyond its last column are
// passed over. Nothing is redisplayed here.
#pragma once
#include <cstddef>
#include <string_view>

#include "platform/base/types.h"

class Workpaper;

struct CsvImportSettings {
  char separator = ',';
  bool over = false;  // every number goes in as a number, whatever the cell's type
  LONG startRow = 0;  // the grid row of the first line and the grid column of each first field
  LONG startCol = 0;
};

// The longest line the import takes: it holds one line at a time, and a longer line is no
// CSV of a workpaper.
inline constexpr size_t kMaxImportLineLength = size_t{16} << 20;

// Reads the file (narrowPath, in the ANSI code page) into the workpaper's cells. Raises
// std::runtime_error with "Import file " + name + " not found." when it cannot be opened (then
// nothing is changed), "Import file " + name + " has a line that is too long." or "Import file "
// + name + " could not be read." (the cells already set keep their values); the grid's ComError;
// LoadFailure for an insertion outside the cell store.
void ImportCsv(Workpaper& workpaper, std::string_view narrowPath, const CsvImportSettings& settings);
