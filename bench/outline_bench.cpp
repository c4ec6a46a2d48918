// Outline state changes in the grid: expanding every row of one large collapsed group, the
// last first and the group's node after them, as selecting the whole group on a load does.
// The cost must grow linearly with the size of the group.
#include <benchmark/benchmark.h>

#include "hosted/grid/grid_control.h"

namespace {

// The header row, the group's node at level 0 and its children at level 1, the levels
// below 1 collapsed.
ComPtr<IGridControl> GroupedGrid(LONG children) {
  ComPtr<IGridControl> grid;
  GridControl::CreateInstance(nullptr, IGridControl::iid, grid.put_void());
  grid->PutGridRowCount(children + 2);
  grid->PutGridColumnCount(2);
  for (LONG row = 2; row < children + 2; ++row) grid->PutGridRowOutlineLevel(row, 1);
  return grid;
}

void BM_ExpandGroup(benchmark::State& state) {
  const LONG children = static_cast<LONG>(state.range(0));
  const ComPtr<IGridControl> grid = GroupedGrid(children);
  for (auto _ : state) {
    state.PauseTiming();
    grid->GridOutline(0);
    state.ResumeTiming();
    for (LONG row = children + 1; row >= 2; --row) grid->PutGridRowOutlineState(row, 0);
    grid->PutGridRowOutlineState(1, 0);
  }
  state.SetItemsProcessed(state.iterations() * children);
}
BENCHMARK(BM_ExpandGroup)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
