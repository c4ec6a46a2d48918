// CSV export and import, and the check of an export against a reference file.
#include <string>

#include "control/file_exchange.h"
#include "control/tabvine_ctl.h"
#include "exchange/csv_export.h"
#include "exchange/csv_import.h"
#include "exchange/file_text.h"

HRESULT CTabvineCtl::ExportToCSV(BSTR filename, VARIANT_BOOL exdata, VARIANT_BOOL excalcs, VARIANT_BOOL, LONG startrow,
                                 LONG startcol, VARIANT_BOOL flipdimension) {
  return AtFileExchangeBoundary(E_FAIL, [&] {
    CsvExportSettings settings;
    settings.exportData = exdata != VARIANT_FALSE;
    settings.exportCalcs = excalcs != VARIANT_FALSE;
    settings.startRow = startrow;
    settings.startCol = startcol;
    settings.flipped = flipdimension != VARIANT_FALSE;
    settings.exportAllRows = exportAllRows_ != 0;
    return WriteExportFile(filename, [&](TextFileWriter& out) { WriteCsvExport(*this, settings, out); });
  });
}

// Both files are read whole, line ends as text mode gives them; a failed export or a file that
// cannot be read is a failure, never a match.
HRESULT CTabvineCtl::GenerateExportFileAndCompareToTestFile(BSTR exportfilename, BSTR testfilename) {
  if (FAILED(ExportToCSV(exportfilename, VARIANT_TRUE, VARIANT_TRUE, VARIANT_TRUE, 0, 0, VARIANT_FALSE))) return E_FAIL;
  return AtFileExchangeBoundary(E_FAIL, [&] {
    const std::optional<std::u16string> expected = ReadFileToString(ToAnsi(BstrView(testfilename)));
    const std::optional<std::u16string> exported = ReadFileToString(ToAnsi(BstrView(exportfilename)));
    return expected && exported && *expected == *exported ? S_OK : E_FAIL;
  });
}

// Every cell set keeps its value when the import fails part-way; only a whole import is
// redisplayed, through the redisplay that ends every edit.
HRESULT CTabvineCtl::ImportFromCSV(BSTR filename, VARIANT_BOOL over, VARIANT_BOOL, LONG startrow, LONG startcol) {
  return AtFileExchangeBoundary(kFileExchangeFailed, [&] {
    CsvImportSettings settings;
    settings.separator = ',';
    settings.over = over != VARIANT_FALSE;
    settings.startRow = startrow;
    settings.startCol = startcol;
    ImportCsv(*this, ToAnsi(BstrView(filename)), settings);
    Recalculate(-1);
    return S_OK;
  });
}
