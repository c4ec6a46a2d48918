/*
 * Turns what stored cells read into tables that are queried by model position. Start sizes the
 * lists from the workpaper, Add sends a reader's references through a Collector into points,
 * ranges across rows and ranges down columns, and Finish arranges them into row tables and column
 * trees. That order is binding: Down indexes addedDown_ by column without growing it, and queries
 * rely on the arranged tables.
 */
#include "model/redisplay_index.h"

#include <algorithm>

#include "calc/formula_references.h"
#include "model/cell.h"
#include "model/row.h"
#include "model/workpaper.h"

// Gathers the references of one cell after another. Positions outside the tables by number
// stand for no cell, so ranges are cut to the tables and points outside them are dropped.
class RedisplayIndex::Collector final : public FormulaReferences::Visitor {
 public:
  Collector(RedisplayIndex& index, uint32_t slot) : index_(index), slot_(slot) {}

  void Point(LONG row, LONG col) override {
    if (index_.HasRow(row) && col >= 0 && col < index_.columnSlots_) index_.addedPoints_.push_back({row, {col, slot_}});
  }
  void Down(LONG col, int64_t start, int64_t end) override {
    if (col < 0 || col >= index_.columnSlots_) return;
    if (const auto [from, to] = Cut(start, end, index_.rowSlots_); from < to) {
      index_.addedDown_[static_cast<size_t>(col)].push_back({from, to, slot_});
    }
  }
  void Across(LONG row, int64_t start, int64_t end) override {
    if (!index_.HasRow(row)) return;
    if (const auto [from, to] = Cut(start, end, index_.columnSlots_); from < to) {
      index_.addedAcross_.push_back({row, {from, to, slot_}});
    }
  }

 private:
  // Clamping comes before narrowing, so an end beyond LONG is cut, not wrapped. With 1000 slots, 5
  // to 2000 becomes [5, 1000), while 1500 to 2000 becomes the empty [1000, 1000), which the
  // callers drop.
  static std::pair<LONG, LONG> Cut(int64_t start, int64_t end, LONG slots) {
    return {static_cast<LONG>(std::clamp<int64_t>(start, 0, slots)),
            static_cast<LONG>(std::clamp<int64_t>(end, 0, slots))};
  }

  RedisplayIndex& index_;
  uint32_t slot_;
};

void RedisplayIndex::Clear() {
  addedPoints_.clear();
  addedAcross_.clear();
  addedDown_.clear();
  points_ = {};
  across_ = {};
  down_.clear();
}

void RedisplayIndex::Start(const Workpaper& workpaper) {
  Clear();
  rowSlots_ = workpaper.RowNumberSlots();
  columnSlots_ = workpaper.ColumnNumberSlots();
  addedDown_.resize(static_cast<size_t>(columnSlots_));
}

std::optional<RedisplayIndex::Reader> RedisplayIndex::ReaderOf(const Cell& cell, uint32_t slot, const Row* row) {
  // An outline child shows the total of its parent row's cell in its model column.
  const Row* parent = row && row->HasOutlineParent() ? row->GetOutlineParent() : nullptr;
  const std::u16string_view formula = cell.GetFormula().view();
  if (formula.empty() && !parent) return std::nullopt;
  // Without a parent the last field is a filler 0, which can also be a real row number, so Add
  // goes by underOutlineParent.
  return Reader{slot,
                cell.GetFormulaOrigin(),
                cell.GetGXRow(),
                cell.GetGXCol(),
                formula,
                parent != nullptr,
                parent ? parent->GetNumber() : 0};
}

void RedisplayIndex::Add(const Reader& reader) {
  Collector collector(*this, reader.slot);
  if (!reader.formula.empty()) {
    FormulaReferences::Find(reader.formula, reader.formulaOrigin, reader.row, reader.col, collector);
  }
  if (reader.underOutlineParent) collector.Point(reader.outlineParent, reader.col);
}

void RedisplayIndex::Finish() {
  points_.Build(addedPoints_, rowSlots_);
  for (LONG row = 0; row < rowSlots_; ++row) {
    const auto byColumn = [](const Point& a, const Point& b) { return a.col < b.col; };
    auto* first = points_.entries.data() + points_.rowStart[static_cast<size_t>(row)];
    auto* last = points_.entries.data() + points_.rowStart[static_cast<size_t>(row) + 1];
    // ForEachReader finds a column by binary search, so each row's points must ascend by column.
    if (last - first > 1) std::sort(first, last, byColumn);
  }
  across_.Build(addedAcross_, rowSlots_);
  down_.resize(static_cast<size_t>(columnSlots_));
  for (size_t col = 0; col < addedDown_.size(); ++col) {
    if (!addedDown_[col].empty()) down_[col].Build(addedDown_[col]);
  }
  // Add needs a new Start after this, since Down would index past the end of the emptied
  // addedDown_.
  addedPoints_ = {};
  addedAcross_ = {};
  addedDown_ = {};
}

// A counting sort by row: one pass counts, one places.
template <class Entry>
void RedisplayIndex::ByRow<Entry>::Build(const std::vector<std::pair<LONG, Entry>>& items, LONG rows) {
  // Counts go one place to the right, so the running sums give starts. For rows 2, 0, 2 of 3, the
  // counts 0 1 0 2 sum to 0 1 1 3, and row 2 owns entries [1, 3).
  rowStart.assign(static_cast<size_t>(rows) + 1, 0);
  for (const auto& [row, entry] : items) ++rowStart[static_cast<size_t>(row) + 1];
  for (size_t i = 1; i < rowStart.size(); ++i) rowStart[i] += rowStart[i - 1];
  entries.resize(items.size());
  std::vector<uint32_t> next(rowStart.begin(), rowStart.end() - 1);
  for (const auto& [row, entry] : items) entries[next[static_cast<size_t>(row)]++] = entry;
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
  // Needs at least one span, or the subtraction wraps; Finish skips columns without any.
  const size_t leaves = bounds_.size() - 1;
  const auto leafOf = [&](LONG bound) {
    return static_cast<size_t>(std::lower_bound(bounds_.begin(), bounds_.end(), bound) - bounds_.begin());
  };
  std::vector<std::pair<uint32_t, uint32_t>> kept;  // node, reader
  for (const Span& span : spans) {
    // Climbs from both ends until they meet. Spans [0, 10) and [5, 20) give bounds 0 5 10 20 and
    // leaves at nodes 3 to 5; the first span is kept in nodes 3 and 4, the second in node 2 alone.
    for (size_t l = leafOf(span.start) + leaves, r = leafOf(span.end) + leaves; l < r; l >>= 1, r >>= 1) {
      // An odd l is a right child whose parent also covers a leaf before the span, so the node
      // itself is kept.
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
  // Sessions count from 1, so 0 marks every node as unread.
  readIn_.assign(nodes, 0);
}
