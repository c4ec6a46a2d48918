// Printing and print preview: the print arrangement around the printer's rendering of the
// grid's window, printing what the printer holds, and the switch into print preview.
//
// A failing grid or printer call ends the member with that call's code; after a failed
// PrintGrid the grid keeps whatever arrangement it had reached until the host calls EndPrint.
#include "control/method_boundary.h"
#include "control/tabvine_ctl.h"
#include "platform/com/com_error.h"
#include "platform/win/window.h"

namespace {

IPrinterControl& Checked(IPrinterControl* printer) {
  if (!printer) IssueError(E_POINTER);
  return *printer;
}

}  // namespace

HRESULT CTabvineCtl::get_PrintPreviewMode(VARIANT_BOOL* value) {
  if (!value) return E_POINTER;
  *value = printPreviewMode_;
  return S_OK;
}

// Switching off leaves the printer's preview setting as it was: only the layout changes.
HRESULT CTabvineCtl::put_PrintPreviewMode(VARIANT_BOOL value) {
  printPreviewMode_ = value;
  return AtMethodBoundary([&] {
    if (value) Checked(printerObject_.As<IPrinterControl>().get()).PutPrinterPreviewSetting(4);
    RECT client{};
    GetClientRect(dialog_, &client);
    SendMessage(dialog_, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  });
}

HRESULT CTabvineCtl::InitPrint() {
  return AtMethodBoundary([&] { ArrangeGridForPrinting(Grid(), printState_, printGreyCells_ != 0); });
}

HRESULT CTabvineCtl::EndPrint() {
  return AtMethodBoundary([&] {
    RestoreGridAfterPrinting(Grid(), printState_);
    Recalculate(-1);
  });
}

HRESULT CTabvineCtl::PrintGrid() {
  return AtMethodBoundary([&] {
    IPrinterControl& printer = Checked(printer_.get());
    printer.PutPrinterDocumentName(printDocName_);
    ThrowIfFailed(InitPrint());
    printer.PutPrinterHeaderFontBold(printHeaderFontBold_ ? 1 : 0);
    printer.PutPrinterHeaderFontSize(printHeaderFontSize_);
    printer.PutPrinterHeaderFontName(printHeaderFontName_);
    printer.PrinterPostFontCall();
    printer.PutPrinterPageSettingA(variant_t(0));
    printer.PutPrinterPageSettingB(variant_t(0));
    printer.PutPrinterOrientation(printOrientation_ != 0 ? 1 : 0);
    printer.PutPrinterPageSettingC(variant_t(1000));
    printer.PutPrinterPageSettingD(variant_t(1000));
    printer.PutPrinterHeaderText(printHeader_);
    printer.PutPrinterFooterText(printFooter_);
    printer.PrinterStartDocument();
    printer.PutPrinterRenderWindow(Grid().GetGridWindowHandle());
    printer.PrinterEndDocument();
    ThrowIfFailed(EndPrint());
    printer.PrinterPrintDocument(variant_t(true), variant_t(u""), variant_t(u""));
  });
}

HRESULT CTabvineCtl::PrintWorkpaper(VARIANT_BOOL showDialog) {
  return AtMethodBoundary([&] {
    VARIANT flag;
    VariantInit(&flag);
    flag.vt = VT_BOOL;
    flag.boolVal = showDialog;
    Checked(printerObject_.As<IPrinterControl>().get()).PrinterPrintDocument(flag, vtMissing, vtMissing);
  });
}
