/*
 * Holds the one process-wide sink that printed documents are passed to.
 */
#include "hosted/printer/print_sink.h"

#include <utility>

namespace {

void PrintNowhere(const PrinterDocument&, const VARIANT&, const VARIANT&, const VARIANT&) {}

PrintSink& CurrentPrintSink() {
  static PrintSink sink = PrintNowhere;
  return sink;
}

}  // namespace

PrintSink SetPrintSink(PrintSink sink) {
  // Calling an empty std::function would throw, so the stored sink is never empty.
  if (!sink) sink = PrintNowhere;
  return std::exchange(CurrentPrintSink(), std::move(sink));
}

void DeliverToPrintSink(const PrinterDocument& document, const VARIANT& showDialog, const VARIANT& first,
                        const VARIANT& second) {
  // Calling a copy keeps the running function alive when it is replaced.
  PrintSink sink = CurrentPrintSink();  // a sink may replace itself while it runs
  sink(document, showDialog, first, second);
}
