// What tests (and a host) can see of the printer control: every call made on it in order with
// its arguments as VARIANTs, the settings and the document it holds, and a switch that makes a
// member fail.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "hosted/printer/printer_document.h"
#include "platform/com/unknown.h"

struct PrinterCall {
  std::string name;  // the member's name, "PutPrinterOrientation"
  std::vector<variant_t> args;  // VT_BSTR texts, VT_R4 size, VT_I2 flag, VT_I4 longs, VARIANTs as given
};

struct IPrinterInspection : IUnknown {
  static constexpr IID iid = MakeGuid("5B1E7C42-9D3A-4F86-B0C2-7A4E1D9F3B65");

  // A call that fails is recorded too: it was made.
  virtual const std::vector<PrinterCall>& Calls() = 0;
  virtual void ClearCalls() = 0;
  // Makes every later call of the member fail with code (S_OK lets it succeed again); the
  // failing call changes nothing.
  virtual void FailCall(std::string_view member, HRESULT code) = 0;
  virtual const PrinterSettings& Settings() = 0;
  // The document last started (empty before the first), and whether it is still open.
  virtual const PrinterDocument& Document() = 0;
  virtual bool DocumentOpen() = 0;
  virtual HWND Window() = 0;  // the item window it was attached to; null when detached
  // A property of the initial data (printer_control.h); empty when the data did not set it.
  virtual std::string InitialProperty(std::string_view name) = 0;

 protected:
  ~IPrinterInspection() = default;
};
