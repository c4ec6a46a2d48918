// Printing the 10,000 x 20 sheet: PrintGrid from the printing arrangement through the pages to
// the PDF's bytes, and the same without the PDF (the arrangement, the grid's snapshot, the
// spread over pages and the owner's drawing), so the two can be set side by side.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>

#include "harness/control_harness.h"
#include "hosted/printer/document_output.h"
#include "hosted/printer/print_sink.h"
#include "sheet_content.h"

namespace {

class LoadedSheet {
 public:
  LoadedSheet() {
    if (FAILED(harness_.Result()) || FAILED(harness_.SetContent(SheetContent())))
      std::fprintf(stderr, "the sheet did not load\n");
  }
  ITabvine& Control() const { return *harness_.Control(); }

 private:
  ControlHarness harness_;
};

void PrintSheet(benchmark::State& state, bool toPdf) {
  LoadedSheet sheet;
  size_t pages = 0;
  size_t bytes = 0;
  PrintSink previous =
      SetPrintSink([&](const PrinterDocument& document, const VARIANT&, const VARIANT&, const VARIANT&) {
        pages = document.pages.size();
        if (toPdf) bytes = PdfOf(document).size();
      });
  for (auto _ : state)
    if (FAILED(sheet.Control().PrintGrid())) state.SkipWithError("PrintGrid failed");
  SetPrintSink(std::move(previous));
  state.counters["pages"] = static_cast<double>(pages);
  if (toPdf) state.counters["pdf_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_PrintSheetToPdf(benchmark::State& state) { PrintSheet(state, true); }
void BM_PrintSheetPagesOnly(benchmark::State& state) { PrintSheet(state, false); }
BENCHMARK(BM_PrintSheetToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PrintSheetPagesOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
