#include "host_printing.h"

#include <utility>

#include "hosted/printer/document_output.h"
#include "hosted/printer/print_sink.h"
#include "hosted/printer/printer_inspection.h"
#include "output_text.h"
#include "platform/com/com_error.h"
#include "platform/com/com_ptr.h"

namespace {

// Replaces the print sink while it lives.
class ScopedPrintSink {
 public:
  explicit ScopedPrintSink(PrintSink sink) : previous_(SetPrintSink(std::move(sink))) {}
  ~ScopedPrintSink() { SetPrintSink(std::move(previous_)); }
  ScopedPrintSink(const ScopedPrintSink&) = delete;
  ScopedPrintSink& operator=(const ScopedPrintSink&) = delete;

 private:
  PrintSink previous_;
};

std::string Pages(size_t count) { return std::to_string(count) + (count == 1 ? " page" : " pages"); }

}  // namespace

std::string PrintGridReport(ITabvine& control) {
  std::string destination;
  size_t pages = 0;
  ScopedPrintSink sink([&](const PrinterDocument& document, const VARIANT&, const VARIANT&, const VARIANT&) {
    destination = PrintToDefaultDestination(document);
    pages = document.pages.size();
  });
  std::string report = "-> " + HresultText(control.PrintGrid());
  if (!destination.empty()) report += " " + destination + ", " + Pages(pages);
  return report;
}

std::string PreviewReport(ITabvine& control, const std::string& path) {
  ScopedPrintSink sink([](const PrinterDocument&, const VARIANT&, const VARIANT&, const VARIANT&) {});
  const HRESULT hr = control.PrintGrid();
  if (FAILED(hr)) return "-> " + HresultText(hr);
  ComPtr<IDispatch> printer;
  ThrowIfFailed(control.get_ThePrinter(printer.put()));
  ComPtr<IPrinterInspection> inspection = printer.As<IPrinterInspection>();
  if (!inspection) IssueError(E_NOINTERFACE);
  const PrinterDocument& document = inspection->Document();
  if (document.pages.empty()) return "-> " + HresultText(hr) + ", no page";
  if (!WritePagePicture(document, 0, path)) return "-> " + HresultText(hr) + ", cannot write " + path;
  return "-> " + HresultText(hr) + ", " + Pages(document.pages.size());
}
