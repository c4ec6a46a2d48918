// The print-preview and printing control that the dialog hosts as item 202.
//
// It composes a document from windows: PrinterStartDocument opens a new document that takes the
// settings put so far, each PrinterRenderWindow adds a picture of a window to it (rendering
// needs an open document), PrinterEndDocument closes it, and PrinterPrintDocument hands the
// document as it stands to the print sink (print_sink.h). The members follow the generated
// wrappers' convention: a failed call raises ComError with its code. Puts that a real printer
// would refuse fail with E_INVALIDARG: an orientation other than 0 (portrait) or 1 (landscape),
// and a header font size that is not a positive number. It raises no events.
//
// Its initial property data (the dialog item's data) is text, one "Name=Value" per line, lines
// ended by LF or CR LF; a line that is neither empty nor holds "=" makes the attachment fail
// (E_INVALIDARG), so the dialog leaves the item without its control.
#pragma once
#include "platform/com/bstr.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"

inline constexpr CLSID CLSID_PrinterControl = MakeGuid("A8561647-E93C-11D3-AC3B-CE6078F7B616");

struct IPrinterControl : IDispatch {
  static constexpr IID iid = MakeGuid("A8561641-E93C-11D3-AC3B-CE6078F7B616");

  virtual void PutPrinterDocumentName(const bstr_t& name) = 0;
  virtual void PutPrinterHeaderFontName(const bstr_t& name) = 0;
  virtual void PutPrinterHeaderText(const bstr_t& text) = 0;
  virtual void PutPrinterFooterText(const bstr_t& text) = 0;
  virtual void PutPrinterHeaderFontSize(float size) = 0;
  virtual void PutPrinterHeaderFontBold(SHORT bold) = 0;
  virtual void PutPrinterOrientation(LONG orientation) = 0;
  virtual void PutPrinterPageSettingA(const VARIANT& value) = 0;
  virtual void PutPrinterPageSettingB(const VARIANT& value) = 0;
  virtual void PutPrinterPageSettingC(const VARIANT& value) = 0;
  virtual void PutPrinterPageSettingD(const VARIANT& value) = 0;
  virtual void PutPrinterRenderWindow(LONG window) = 0;  // a window handle as a long
  virtual void PutPrinterPreviewSetting(LONG setting) = 0;
  virtual void PrinterPostFontCall() = 0;
  virtual void PrinterStartDocument() = 0;
  virtual void PrinterEndDocument() = 0;
  virtual void PrinterPrintDocument(const VARIANT& showDialog, const VARIANT& first, const VARIANT& second) = 0;

 protected:
  ~IPrinterControl() = default;
};

// Enters the printer control in the class table; calling it again changes nothing.
void RegisterPrinterClass();
