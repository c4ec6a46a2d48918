// The test table for an acceptance-test tool.
#include "control/file_exchange.h"
#include "control/tabvine_ctl.h"
#include "exchange/test_table.h"

HRESULT CTabvineCtl::GetFitnesseExport(BSTR bsFilename, BSTR bsFitnesseText) {
  return AtFileExchangeBoundary(E_FAIL, [&] {
    // The lambda captures by reference, so WriteExportFile must run it before returning;
    // bsFilename goes to the file, bsFitnesseText into the table.
    return WriteExportFile(bsFilename,
                           [&](TextFileWriter& out) { WriteTestTable(*this, BstrView(bsFitnesseText), out); });
  });
}
