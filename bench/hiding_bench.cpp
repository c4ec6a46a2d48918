// Hiding the rows without values of a deep outline: blocks of rows at levels 0, 1, 2, ... 40,
// none with a value, so that every row's subtree must be looked at. The cost per row must stay
// the same as the outline grows: items_per_second at the two sizes is the check.
#include <benchmark/benchmark.h>

#include <string>

#include "harness/control_harness.h"

namespace {

constexpr int kDeepestLevel = 40;

std::u16string DeepOutline(int blocks) {
  const int rows = blocks * (kDeepestLevel + 1);
  std::string xml = "<G NC=\"3\" NR=\"" + std::to_string(rows) + "\" SZ=\"0\"><O/><Cols>";
  for (int c = 0; c < 3; ++c) xml += "<C N=\"" + std::to_string(c) + "\" D=\"Numeric\"/>";
  xml += "</Cols><Rows>";
  for (int r = 0; r < rows; ++r)
    xml += "<R N=\"" + std::to_string(r) + "\" L=\"" + std::to_string(r % (kDeepestLevel + 1)) + "\"/>";
  xml += "</Rows><Cells/></G>";
  return std::u16string(xml.begin(), xml.end());
}

using OutlineMethod = HRESULT (ITabvine::*)(LONG state, LONG startcol, LONG EndCol);

void HideDeepOutline(benchmark::State& state, OutlineMethod method) {
  const int blocks = static_cast<int>(state.range(0));
  ControlHarness control;
  if (FAILED(control.Result()) || FAILED(control.SetContent(DeepOutline(blocks)))) {
    state.SkipWithError("the deep outline cannot be loaded");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize((control.Control()->*method)(1, 1, 3));
  state.SetItemsProcessed(state.iterations() * blocks * (kDeepestLevel + 1));
}

void BM_HideRowsWithoutValuesDeep(benchmark::State& state) { HideDeepOutline(state, &ITabvine::HideRowsWithoutValues); }
void BM_HideRowsWithoutValues2Deep(benchmark::State& state) {
  HideDeepOutline(state, &ITabvine::HideRowsWithoutValues2);
}
BENCHMARK(BM_HideRowsWithoutValuesDeep)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HideRowsWithoutValues2Deep)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
