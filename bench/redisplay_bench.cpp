// The redisplay of every stored cell (Recalculate of all rows) of loaded content: chains of
// references, which must cost time linear in their length, and a sheet with totals.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "allocation_counter.h"
#include "control/module.h"
#include "hosted/grid/grid_control.h"
#include "model/cell.h"
#include "model/workpaper.h"
#include "platform/xml/xml_calls.h"
#include "sheet_content.h"

namespace {

// Content loaded through the model's SetContent road over a standalone grid, without the
// automatic sizing, which has no part in a redisplay.
class LoadedWorkpaper : public Workpaper {
 public:
  explicit LoadedWorkpaper(const std::u16string& content) {
    ModuleStart();
    ComPtr<IGridControl> grid;
    GridControl::CreateInstance(nullptr, IGridControl::iid, grid.put_void());
    SetGrid(grid);
    CreateXmlDocument(&contentDocument_);
    enableAutoSize_ = 0;
    bstr_t text(content);
    BSTR raw = text.raw();
    if (FAILED(LoadContent(&raw))) std::fprintf(stderr, "the content did not load\n");
  }
  // Every stored cell displayed without sharing formula results, for comparison.
  void DisplayUncached() {
    for (Cell& cell : cells_) cell.Display(Grid());
  }
};

void RedisplayChain(benchmark::State& state, bool down) {
  LoadedWorkpaper paper(ChainContent(static_cast<int>(state.range(0)), down));
  for (auto _ : state) paper.Recalculate(-1);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_RedisplayChainDown(benchmark::State& state) { RedisplayChain(state, true); }
void BM_RedisplayChainUp(benchmark::State& state) { RedisplayChain(state, false); }
BENCHMARK(BM_RedisplayChainDown)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedisplayChainUp)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

// A column of running sums, each adding up every row above it: the load (parse, model and
// first redisplay) and the redisplay that ends an edit must both grow linearly with the rows.
void BM_RunningSumsLoad(benchmark::State& state) {
  const std::u16string content = RunningSumsContent(static_cast<int>(state.range(0)));
  for (auto _ : state) LoadedWorkpaper paper(content);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_RunningSumsRedisplay(benchmark::State& state) {
  LoadedWorkpaper paper(RunningSumsContent(static_cast<int>(state.range(0))));
  for (auto _ : state) paper.Recalculate(-1);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RunningSumsLoad)->Arg(3000)->Arg(12000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunningSumsRedisplay)->Arg(3000)->Arg(12000)->Arg(50000)->Unit(benchmark::kMillisecond);

// Also reports the memory a redisplay takes beyond what the loaded sheet holds (the shared
// formula results and the texts in passing).
void BM_RedisplaySheet(benchmark::State& state) {
  LoadedWorkpaper paper(SheetContent());
  AllocationCounter::Start();
  paper.Recalculate(-1);
  AllocationCounter::Stop();
  state.counters["extra_peak_MB"] = AllocationCounter::PeakMegabytes();
  for (auto _ : state) paper.Recalculate(-1);
}
BENCHMARK(BM_RedisplaySheet)->Unit(benchmark::kMillisecond);

void BM_RedisplaySheetUncached(benchmark::State& state) {
  LoadedWorkpaper paper(SheetContent());
  for (auto _ : state) paper.DisplayUncached();
}
BENCHMARK(BM_RedisplaySheetUncached)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
