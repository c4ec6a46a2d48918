#include "resources/dialog_103.h"

#include <string_view>

#include "hosted/grid/grid_interface.h"
#include "hosted/printer/printer_control.h"

namespace {

// The printer's own persistence form: "Name=Value" lines. It sets the printer's fonts, the
// texts of its progress box and the choices of its zoom list.
constexpr std::string_view kPrinterInitialData =
    "FontName=Arial\n"
    "HeaderFontName=Courier New\n"
    "ProgressPrintingText=Printing...\n"
    "ProgressCancelText=Cancel\n"
    "ProgressDeviceText=on the %s on %s\n"
    "ProgressPageText=Now printing Page %d of\n"
    "ZoomChoices=Whole &Page|Page &Width|&Two Pages|Thumb&nail\n";

std::vector<BYTE> Bytes(std::string_view text) { return std::vector<BYTE>(text.begin(), text.end()); }

DialogTemplate BuildTemplate() {
  DialogTemplate dialog;
  dialog.id = IDD_TABVINEQX;
  dialog.cx = 400;
  dialog.cy = 300;
  dialog.fontName = u"MS Sans Serif";
  dialog.pointSize = 8;
  dialog.items.push_back({IDC_PRINTER, CLSID_PrinterControl, {12, 101, 120, 120}, Bytes(kPrinterInitialData)});
  // The grid starts from its own defaults; the control sets what it needs in OnInitDialog.
  dialog.items.push_back({IDC_GRID, CLSID_GridControl, {10, 10, 360, 120}, {}});
  return dialog;
}

}  // namespace

const DialogTemplate& TabvineDialogTemplate() {
  static const DialogTemplate dialog = BuildTemplate();
  return dialog;
}
