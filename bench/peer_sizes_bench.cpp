// The three sizes of the peer comparison (../shared/peers): 1,000 x 20, 10,000 x 20 and
// 100,000 x 10. For each, the load of the content file into a fresh control against the limit
// of loading it (read the file, parse it in place with pugixml, visit every element and
// attribute), with the peak memory of both and their ratio; and one edit as a user types it,
// followed by reading every shown text.
//
// Memory is what the process takes from the allocator while the step runs (allocation_counter.h):
// the peak, and what the control still holds after the load. The content goes through a file,
// as on the peer harness's side, so that both sides start from the same bytes.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>

#include "allocation_counter.h"
#include "harness/control_harness.h"
#include "hosted/grid/grid_control.h"
#include "hosted/grid/grid_user.h"
#include "hosted_or_skipped.h"
#include "parse_limit.h"
#include "resources/dialog_103.h"
#include "sheet_content.h"

namespace {

using Clock = std::chrono::steady_clock;

// The content file of a size, written once per run.
const std::string& ContentFile(int rows, int cols) {
  static std::map<std::pair<int, int>, std::string> files;
  std::string& name = files[{rows, cols}];
  if (name.empty()) {
    name = "/tmp/tabvine_peer_bench_r" + std::to_string(rows) + "_c" + std::to_string(cols) + ".xml";
    std::ofstream(name, std::ios::binary) << PeerContent(rows, cols);
  }
  return name;
}

std::u16string Widened(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// The limit's side: the file read and parsed in place.
size_t ParseInPlace(const std::string& fileName) {
  std::ifstream file(fileName, std::ios::binary);
  return ParseInPlaceAndVisit(std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>()));
}

double LimitPeakMegabytes(const std::string& fileName) {
  AllocationCounter::Start();
  benchmark::DoNotOptimize(ParseInPlace(fileName));
  AllocationCounter::Stop();
  return AllocationCounter::PeakMegabytes();
}

ComPtr<GridControl> HostedGrid(const ControlHarness& control) {
  ComPtr<IUnknown> hosted;
  GetHostedControl(GetDlgItem(control.Window(), IDC_GRID), hosted.put());
  return GridControl::FromUnknown(hosted.get());
}

// Every text of the grid outside its fixed rows and columns, as the peer harness reads them.
size_t ReadEveryText(GridControl& grid) {
  size_t characters = 0;
  const LONG rows = grid.GetGridRowCount(), cols = grid.GetGridColumnCount();
  for (LONG row = grid.GetGridFixedRowCount(); row < rows; ++row)
    for (LONG col = grid.GetGridFixedColumnCount(); col < cols; ++col)
      characters += grid.GetGridCellText(row, col).length();
  return characters;
}

// Each iteration loads into a control made for it, as a host's first load is; only the load is
// timed. The first load's memory is measured, then the limit's on the same file.
void BM_PeerLoad(benchmark::State& state) {
  const std::u16string file = Widened(ContentFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  double peak = 0, held = 0;
  bool measured = false;
  for (auto _ : state) {
    ControlHarness control;
    if (!Hosted(state, control)) return;
    if (!measured) AllocationCounter::Start();
    const auto start = Clock::now();
    const HRESULT loaded = control.SetContent(file);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (!measured) {
      AllocationCounter::Stop();
      peak = AllocationCounter::PeakMegabytes();
      held = AllocationCounter::NetMegabytes();
      measured = true;
    }
    if (FAILED(loaded)) {
      state.SkipWithError("the content did not load");
      return;
    }
  }
  const double limitPeak =
      LimitPeakMegabytes(ContentFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  state.counters["peak_MB"] = peak;
  state.counters["held_MB"] = held;
  state.counters["limit_peak_MB"] = limitPeak;
  state.counters["peak_over_limit"] = peak / limitPeak;
}
BENCHMARK(BM_PeerLoad)
    ->Args({1000, 20})
    ->Args({10000, 20})
    ->Args({100000, 10})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One value typed into the first data cell and Enter, as the user does (the control stores it
// and redisplays), then every shown text read. The typed value alternates, so that every
// iteration is a change.
void BM_PeerEditAndRead(benchmark::State& state) {
  const std::u16string file = Widened(ContentFile(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
  ControlHarness control;
  if (!Hosted(state, control)) return;
  if (FAILED(control.SetContent(file))) {
    state.SkipWithError("the content did not load");
    return;
  }
  ComPtr<GridControl> grid = HostedGrid(control);
  if (!grid) {
    state.SkipWithError("the control hosts no grid");
    return;
  }
  bool odd = false;
  for (auto _ : state) {
    GridUser(*grid.get()).TypeIntoCell(1, 1, (odd = !odd) ? u"11.11" : u"22.22");
    benchmark::DoNotOptimize(ReadEveryText(*grid.get()));
  }
}
BENCHMARK(BM_PeerEditAndRead)->Args({1000, 20})->Args({10000, 20})->Args({100000, 10})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
