/*
 * Loads separated text into workpaper cells. ImportCsv reads one line per grid row and hands it to
 * CsvReader, which cuts it into fields and moves one grid column on per field. A field counts only
 * if a number can be read from its start; StoreField then decides whether that number or the raw
 * text goes into the cell. Cells change as the lines are read, so a failure part-way does not undo
 * earlier ones.
 */
#include "exchange/csv_import.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "calc/round_to_decimals.h"
#include "model/cell.h"
#include "model/key_constants.h"
#include "model/workpaper.h"
#include "platform/crt/ansi_code_page.h"
#include "platform/crt/number_reading.h"
#include "platform/crt/text_file.h"

namespace {

struct Field {
  std::string_view raw;
  bool quoted = false;
  bool last = false;  // ran to the end of the line
  size_t next = 0;  // where the following field starts
};

// The field that starts at start of a line that ends with its line feed.
Field FieldAt(std::string_view line, size_t start, char separator) {
  Field field;
  // With a separator other than the line feed, start lies inside the line, because at least the
  // closing line feed follows every separator.
  field.quoted = line[start] == '"';
  size_t end = std::string_view::npos;
  if (field.quoted) {
    // In "a,b",5 the quote at 0 is followed by a letter and the one at 4 by the separator, so the
    // field ends at 5 and the next starts at 6.
    for (size_t quote = line.find('"', start); quote != std::string_view::npos; quote = line.find('"', quote + 1)) {
      if (quote + 1 < line.size() && line[quote + 1] == separator) {
        end = quote + 1;
        break;
      }
    }
  } else {
    end = line.find(separator, start);
  }
  field.last = end == std::string_view::npos;
  // The next position computed below then lies past the line, so ImportLine must return on a last
  // field before using it.
  if (field.last) end = line.size();
  field.raw = line.substr(start, end - start);
  field.next = end + 1;
  return field;
}

// The parse copy as far as a number can be read from it: no reading goes past a double quote,
// so its doubled quotes need not be reduced.
std::string_view ParseCopy(const Field& field) {
  if (field.quoted && field.raw.size() > 1) return field.raw.substr(1, field.raw.size() - 2);
  return field.raw;
}

// What extracting a double from a stream in the classic locale gives: nothing when no digit
// starts the text or the magnitude overflows (the stream then fails).
std::optional<double> StreamNumber(std::string_view text) {
  size_t consumed = 0;
  const double value = CrtStrtod(text, &consumed);
  if (consumed == 0 || !std::isfinite(value)) return std::nullopt;
  return value;
}

bstr_t StoredText(const Field& field) {
  std::string_view text = field.raw;
  // A last field holds at least the line feed, so there is a character to remove.
  if (field.last) text.remove_suffix(1);
  return bstr_t(FromAnsi(text));
}

void StoreField(Cell& cell, const Field& field, double number, bool over) {
  // Tested before over, so even a forced import leaves a read-only cell as it is.
  if (cell.IsReadOnly()) return;
  const LONG type = cell.GetType();
  if (over || (type == kTypeCalc && !cell.HasCalcValue())) {
    cell.SetNumber(RoundToDecimals(number, cell.GetDecimals()), true);
    return;
  }
  switch (type) {
    case kTypeText:
      cell.SetText(StoredText(field), true);
      break;
    case kTypeDate:
      cell.SetDate(StoredText(field), true);
      break;
    case kTypeEnum:
      cell.SetEnumValue(StoredText(field), true);
      break;
    case kTypeCheckBox:
      cell.SetCheckValue(StoredText(field), true);
      break;
    default:
      break;
  }
}

class CsvReader final {
 public:
  CsvReader(Workpaper& workpaper, const CsvImportSettings& settings, LONG colCount)
      : workpaper_(workpaper), settings_(settings), colCount_(colCount) {}

  void ImportLine(std::string_view line, LONG row) {
    size_t start = 0;
    // Header columns and empty fields also use up a column: with startCol 0 and one header column,
    // the 5 of "x,5" goes to column 1.
    for (LONG col = settings_.startCol; col < colCount_; ++col) {
      const Field field = FieldAt(line, start, settings_.separator);
      if (col >= workpaper_.GetNumRowHeaders() && !field.raw.empty()) ImportField(field, row, col);
      if (field.last) return;
      start = field.next;
    }
  }

 private:
  void ImportField(const Field& field, LONG row, LONG col) {
    // The number is needed even where text is stored: "abc" leaves a Text cell unchanged, while
    // "12 apples" goes in whole.
    const std::optional<double> number = StreamNumber(ParseCopy(field));
    if (!number) return;
    CellStore::iterator cell = workpaper_.FindCellByFlexLoc(row, col);
    if (!workpaper_.IsValidCell(cell)) cell = workpaper_.InsertCellByFlexLoc(row, col);
    StoreField(*cell, field, *number, settings_.over);
  }

  Workpaper& workpaper_;
  const CsvImportSettings& settings_;
  const LONG colCount_;
};

// The text in what follows the path directly, so it has to bring its own leading blank.
[[noreturn]] void FailImport(std::string_view narrowPath, std::string_view what) {
  throw std::runtime_error("Import file " + std::string(narrowPath) + std::string(what));
}

}  // namespace

void ImportCsv(Workpaper& workpaper, std::string_view narrowPath, const CsvImportSettings& settings) {
  TextFileLineReader reader(narrowPath);
  if (!reader.IsOpen()) FailImport(narrowPath, " not found.");
  IGridControl& grid = workpaper.Grid();
  CsvReader csv(workpaper, settings, grid.GetGridColumnCount());
  std::string line;
  for (LONG row = settings.startRow; row < grid.GetGridRowCount(); ++row) {
    switch (reader.ReadLine(line, kMaxImportLineLength)) {
      case TextFileLineReader::Result::kLine:
        break;
      case TextFileLineReader::Result::kEnd:
        // A file with fewer lines than the grid has rows ends the import normally, and the
        // remaining rows keep their cells.
        return;
      case TextFileLineReader::Result::kTooLong:
        FailImport(narrowPath, " has a line that is too long.");
      case TextFileLineReader::Result::kReadError:
        FailImport(narrowPath, " could not be read.");
    }
    // The line has already been read, so a header row uses one up: with startRow 0 and one header
    // row, the second line fills grid row 1.
    if (row < workpaper.GetNumColHeaders()) continue;
    // FieldAt looks at the character at each field's start; the line feed provides one even for an
    // empty line.
    line += '\n';
    csv.ImportLine(line, row);
  }
}
