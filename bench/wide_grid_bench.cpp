// SetContent of contents that size a large grid but hold one column and one row: the fonts a
// load sets over the whole grid are kept once by the grid, so the peak memory stays far below a
// record per cell (200 x 100,000 and 50 x 1,000,000 grid cells). Each load goes into a fresh
// control, as a host's first load does; the first one's peak is reported.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "allocation_counter.h"
#include "harness/control_harness.h"
#include "hosted_or_skipped.h"

namespace {

std::u16string WideGridContent(long columns, long rows) {
  const std::string text = "<G NC=\"" + std::to_string(columns) + "\" NR=\"" + std::to_string(rows) +
                           "\"><O/><Cols><C N=\"0\"/></Cols><Rows><R N=\"0\"/></Rows></G>";
  return std::u16string(text.begin(), text.end());
}

void BM_SetContentWideGrid(benchmark::State& state) {
  const bstr_t text(WideGridContent(static_cast<long>(state.range(0)), static_cast<long>(state.range(1))));
  bool measured = false;
  for (auto _ : state) {
    ControlHarness control;
    if (!Hosted(state, control)) return;
    BSTR content = text.raw();
    if (!measured) AllocationCounter::Start();
    if (FAILED(control.Control()->SetContent(&content))) std::fprintf(stderr, "SetContent failed\n");
    if (!measured) {
      AllocationCounter::Stop();
      state.counters["peak_MB"] = AllocationCounter::PeakMegabytes();
      state.counters["held_MB"] = AllocationCounter::NetMegabytes();
      measured = true;
    }
  }
}
BENCHMARK(BM_SetContentWideGrid)->Args({200, 100000})->Args({49, 999999})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
