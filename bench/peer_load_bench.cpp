// SetContent of the peer comparison's workpaper (PeerContent, sheet_content.h) as a text, at its
// three sizes, against its limit: each iteration parses the same text with pugixml and visits
// every element, attribute and text first, so that the ratio of the two meets the same machine
// load. (peer_sizes_bench.cpp loads the same content from a file, with the memory of both.)
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "harness/control_harness.h"
#include "hosted_or_skipped.h"
#include "parse_limit.h"
#include "sheet_content.h"

namespace {

void BM_PeerLoadOverLimit(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  const std::string content = PeerContent(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const bstr_t text(WidenAscii(content));
  std::chrono::duration<double> parsing{0}, loading{0};
  for (auto _ : state) {
    ControlHarness control;
    if (!Hosted(state, control)) return;
    const auto start = Clock::now();
    benchmark::DoNotOptimize(ParseInPlaceAndVisit(content));
    const auto parsed = Clock::now();
    BSTR raw = text.raw();
    if (FAILED(control.Control()->SetContent(&raw))) {
      state.SkipWithError("SetContent failed");
      return;
    }
    const auto loaded = Clock::now();
    parsing += parsed - start;
    loading += loaded - parsed;
    state.SetIterationTime(std::chrono::duration<double>(loaded - parsed).count());
  }
  state.counters["limit_ms"] = parsing.count() * 1e3 / static_cast<double>(state.iterations());
  state.counters["ratio"] = loading / parsing;
}
BENCHMARK(BM_PeerLoadOverLimit)
    ->Args({1000, 20})
    ->Args({10000, 20})
    ->Args({100000, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
