/*
 * Writes the grid as comma-separated lines. Write first settles which grid rows and columns go
 * out, then builds each line in one shared buffer and sends it to the file before starting the
 * next. WriteField takes the grid's own text in the header area and the stored cell's value
 * elsewhere. A flipped export swaps rows and columns only in the loops; positions are still looked
 * up by row and column.
 */
#include "exchange/csv_export.h"

#include <string>
#include <vector>

#include "calc/formula_result_cache.h"
#include "exchange/narrow_line.h"
#include "model/cell.h"
#include "model/column.h"
#include "model/row.h"
#include "model/workpaper.h"
#include "platform/crt/text_file.h"

namespace {

// exportAllRows lifts only the visibility test: a row with an outline parent or a clear export
// flag stays out either way.
bool IsRowExported(const Row* row, bool exportAllRows) {
  if (!row) return true;
  return !row->HasOutlineParent() && row->ExportFlag() && (exportAllRows || row->IsVisible());
}

bool IsColumnExported(const Column* column) { return !column || column->ExportFlag(); }

// One flag per grid row (or column) from 0 to count - 1, looked at once per line or field.
template <class Lookup>
std::vector<bool> ExportedPositions(LONG count, Lookup&& isExported) {
  // A negative count gives an empty vector instead of being cast to a huge size.
  std::vector<bool> exported(static_cast<size_t>(count > 0 ? count : 0));
  for (LONG i = 0; i < count; ++i) exported[static_cast<size_t>(i)] = isExported(i);
  return exported;
}

class CsvWriter final {
 public:
  CsvWriter(const Workpaper& workpaper, const CsvExportSettings& settings)
      : workpaper_(workpaper), settings_(settings), formulas_(workpaper) {}

  void Write(TextFileWriter& out) {
    IGridControl& grid = workpaper_.Grid();
    const LONG rowCount = grid.GetGridRowCount();
    const LONG colCount = grid.GetGridColumnCount();
    const std::vector<bool> rowsExported = ExportedPositions(
        rowCount, [&](LONG r) { return IsRowExported(workpaper_.RowAtGridRow(r), settings_.exportAllRows); });
    const std::vector<bool> colsExported =
        ExportedPositions(colCount, [&](LONG c) { return IsColumnExported(workpaper_.ColumnAtGridCol(c)); });
    // A start before 0 is written like a header, and the grid refuses the position.
    const auto exported = [](const std::vector<bool>& flags, LONG i) { return i < 0 || flags[static_cast<size_t>(i)]; };

    // With 10 rows and 4 columns, a flipped export has up to 4 lines of up to 10 fields.
    const LONG lineCount = settings_.flipped ? colCount : rowCount;
    const LONG fieldCount = settings_.flipped ? rowCount : colCount;
    const std::vector<bool>& linesExported = settings_.flipped ? colsExported : rowsExported;
    const std::vector<bool>& fieldsExported = settings_.flipped ? rowsExported : colsExported;
    const LONG firstLine = settings_.flipped ? settings_.startCol : settings_.startRow;
    const LONG firstField = settings_.flipped ? settings_.startRow : settings_.startCol;
    // A first line at or past the count writes nothing, while a first field past its count still
    // writes every exported line as a bare line feed.
    for (LONG line = firstLine; line < lineCount; ++line) {
      if (!exported(linesExported, line)) continue;
      line_.Clear();
      for (LONG field = firstField; field < fieldCount; ++field) {
        if (!exported(fieldsExported, field)) continue;
        if (settings_.flipped)
          WriteField(grid, field, line);
        else
          WriteField(grid, line, field);
        // The test is on the grid position, not on the last exported field: of 4 columns with the
        // last left out, columns 0 to 2 each get a comma.
        if (field != fieldCount - 1) line_.Append(',');
      }
      line_.Append('\n');
      out.Write(line_.Text());
    }
  }

 private:
  void WriteField(IGridControl& grid, LONG row, LONG col) {
    if (row < workpaper_.GetNumColHeaders() || col < workpaper_.GetNumRowHeaders()) {
      WriteHeaderText(grid.GetGridCellText(row, col).view());
      return;
    }
    // A position without a stored cell adds nothing, but Write still puts the comma after it, so
    // later fields keep their place.
    if (!workpaper_.RowAtGridRow(row) || !workpaper_.ColumnAtGridCol(col)) return;
    const CellStore::iterator it = workpaper_.Cells().find(row, col);
    if (it != workpaper_.Cells().end()) WriteValue(*it);
  }

  // A text with a comma is enclosed in double quotes, having lost its own; line feeds from
  // word wrapping become blanks either way.
  void WriteHeaderText(std::u16string_view text) {
    // Only a comma brings quoting: Net, "adj" becomes "Net, adj", while Net "adj" keeps its quotes
    // as they are.
    const bool quoted = text.find(u',') != std::u16string_view::npos;
    std::u16string field;
    if (quoted) field += u'"';
    for (char16_t c : text) {
      if (quoted && c == u'"') continue;
      field += c == u'\n' ? u' ' : c;
    }
    if (quoted) field += u'"';
    line_.AppendWide(field);
  }

  // The order of the tests decides: a cell with both a number and a calculated value writes the
  // number when exportData is on, and the calculated value when only exportCalcs is. The formula
  // comes last, so it is evaluated only when no stored value was written.
  void WriteValue(const Cell& cell) {
    const bool data = settings_.exportData;
    if (data && cell.HasNumber()) {
      line_.AppendNumber(cell.GetNumber());
    } else if (settings_.exportCalcs && cell.HasCalcValue()) {
      line_.AppendNumber(cell.GetCalcValue());
    } else if (data && cell.HasText()) {
      line_.AppendWide(cell.GetText().view());
    } else if (data && cell.HasDate()) {
      line_.AppendWide(cell.GetDate().view());
    } else if (data && cell.HasEnumValue()) {
      line_.AppendWide(cell.GetEnumValue().view());
    } else if (data && cell.HasCheckValue()) {
      line_.AppendWide(cell.GetCheckValue().view());
    } else if (data && !settings_.flipped && !cell.GetFormula().empty() && !cell.IsOutlineTotalCell()) {
      // The cache gives exactly what the cell's EvaluateFormula would, sharing the results of
      // formulas that many exported cells refer to.
      line_.Append(formulas_.ResultFor(cell).Text());
    }
  }

  // Both references must outlive the writer, which WriteCsvExport keeps for one call only.
  const Workpaper& workpaper_;
  const CsvExportSettings& settings_;
  FormulaResultCache<Cell> formulas_;
  NarrowLine line_;
};

}  // namespace

void WriteCsvExport(const Workpaper& workpaper, const CsvExportSettings& settings, TextFileWriter& out) {
  CsvWriter(workpaper, settings).Write(out);
}
