#include "model/redisplay_index.h"

#include <algorithm>

#include "calc/formula_references.h"
#include "model/cell.h"
#include "model/row.h"
#include "model/workpaper.h"

// Gathers the references of one cell after another. Positions outside the tables by number
// stand for no cell, so ranges are cut to the tables.
class RedisplayIndex::Collector final : public FormulaReferences::Visitor {
 public:
  Collector(RedisplayIndex& index, std::vector<Span>& down, LONG rowSlots, LONG columnSlots)
      : index_(index), down_(down), rowSlots_(rowSlots), columnSlots_(columnSlots) {}

  void SetReader(uint32_t slot) { slot_ = slot; }

  void Point(LONG row, LONG col) override { index_.points_.push_back({KeyOf(row, col), slot_}); }
  void Down(LONG col, int64_t start, int64_t end) override {
    if (col < 0 || col >= columnSlots_) return;
    if (const auto [from, to] = Cut(start, end, rowSlots_); from < to) down_.push_back({col, from, to, slot_});
  }
  void Across(LONG row, int64_t start, int64_t end) override {
    if (const auto [from, to] = Cut(start, end, columnSlots_); from < to)
      index_.across_.push_back({row, from, to, slot_});
  }

 private:
  static std::pair<LONG, LONG> Cut(int64_t start, int64_t end, LONG slots) {
    return {static_cast<LONG>(std::clamp<int64_t>(start, 0, slots)),
            static_cast<LONG>(std::clamp<int64_t>(end, 0, slots))};
  }

  RedisplayIndex& index_;
  std::vector<Span>& down_;
  LONG rowSlots_;
  LONG columnSlots_;
  uint32_t slot_ = 0;
};

void RedisplayIndex::Clear() {
  points_.clear();
  across_.clear();
  down_.clear();
}

void RedisplayIndex::Build(const Workpaper& workpaper) {
  Clear();
  const LONG rowSlots = workpaper.RowNumberSlots();
  const LONG columnSlots = workpaper.ColumnNumberSlots();
  std::vector<Span> down;
  Collector collector(*this, down, rowSlots, columnSlots);
  const CellStore& cells = workpaper.Cells();
  for (const Cell& cell : cells) {
    collector.SetReader(static_cast<uint32_t>(cells.Index(cell.GetGridRow(), cell.GetGridCol())));
    const std::u16string_view formula = cell.GetFormula().view();
    if (!formula.empty()) {
      FormulaReferences::Find(formula, cell.GetFormulaOrigin(), cell.GetGXRow(), cell.GetGXCol(), collector);
    }
    // An outline child shows the total of its parent row's cell in its model column.
    const Row* row = workpaper.RowAtGridRow(cell.GetGridRow());
    if (row && row->HasOutlineParent() && row->GetOutlineParent()) {
      collector.Point(row->GetOutlineParent()->GetNumber(), cell.GetGXCol());
    }
  }
  std::sort(points_.begin(), points_.end());
  std::stable_sort(across_.begin(), across_.end(), [](const Span& a, const Span& b) { return a.line < b.line; });

  std::stable_sort(down.begin(), down.end(), [](const Span& a, const Span& b) { return a.line < b.line; });
  down_.resize(static_cast<size_t>(columnSlots));
  std::vector<Span> ofColumn;
  for (size_t i = 0; i < down.size();) {
    size_t j = i;
    while (j < down.size() && down[j].line == down[i].line) ++j;
    ofColumn.assign(down.begin() + static_cast<std::ptrdiff_t>(i), down.begin() + static_cast<std::ptrdiff_t>(j));
    down_[static_cast<size_t>(down[i].line)].Build(ofColumn);
    i = j;
  }
}

// A bottom-up segment tree over the elementary intervals between the distinct ends: leaf j is
// [bounds_[j], bounds_[j + 1]), node i has children 2i and 2i + 1, and a range is kept in the
// O(log n) nodes that together cover exactly its leaves.
void RedisplayIndex::ColumnTree::Build(const std::vector<Span>& spans) {
  bounds_.clear();
  for (const Span& span : spans) {
    bounds_.push_back(span.start);
    bounds_.push_back(span.end);
  }
  std::sort(bounds_.begin(), bounds_.end());
  bounds_.erase(std::unique(bounds_.begin(), bounds_.end()), bounds_.end());
  const size_t leaves = bounds_.size() - 1;
  const auto leafOf = [&](LONG bound) {
    return static_cast<size_t>(std::lower_bound(bounds_.begin(), bounds_.end(), bound) - bounds_.begin());
  };
  std::vector<std::pair<uint32_t, uint32_t>> kept;  // node, reader
  for (const Span& span : spans) {
    for (size_t l = leafOf(span.start) + leaves, r = leafOf(span.end) + leaves; l < r; l >>= 1, r >>= 1) {
      if (l & 1) kept.emplace_back(static_cast<uint32_t>(l++), span.slot);
      if (r & 1) kept.emplace_back(static_cast<uint32_t>(--r), span.slot);
    }
  }
  const size_t nodes = 2 * leaves;
  nodeStart_.assign(nodes + 1, 0);
  for (const auto& [node, reader] : kept) ++nodeStart_[node + 1];
  for (size_t i = 1; i <= nodes; ++i) nodeStart_[i] += nodeStart_[i - 1];
  readers_.resize(kept.size());
  std::vector<uint32_t> next(nodeStart_.begin(), nodeStart_.end() - 1);
  for (const auto& [node, reader] : kept) readers_[next[node]++] = reader;
  readIn_.assign(nodes, 0);
}
