// RedisplayIndex: which stored cells read which model positions, so that a redisplay after an
// edit can find every cell whose display the edit may have changed.
//
// A cell reads a position when its formula names it (FormulaReferences: CELL, ROW and COL as
// points, SUM as a range across its row or down its column) and when it stands in a row under an
// outline parent row, whose cell in the same model column gives its total. Positions are model
// positions, not cells: a cell stored later at a position that a formula names is found as its
// reader's dependency like any other. Readers are named by their slot in the CellStore.
//
// Ranges down a column can be long and many (a column of running totals holds one per row), so
// they stand in a segment tree per column over the distinct ends of its ranges: a position meets
// the O(log n) nodes on its way to the root. A query session remembers the nodes it has read, so
// the readers of one node are handed out once per session however many positions meet it.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/base/types.h"

class Workpaper;

class RedisplayIndex final {
 public:
  // Indexes every stored cell of the workpaper, replacing what was indexed.
  void Build(const Workpaper& workpaper);
  void Clear();

  // A new query session: ranges read in the last one are read again.
  void StartSession() { ++session_; }
  // Calls visit(slot) for cells that read the model position; a reader may come more than
  // once, but not twice through the same range within a session.
  template <class Visit>
  void ForEachReader(LONG row, LONG col, Visit visit);

 private:
  struct Point {
    uint64_t key;  // row in the high half, column in the low half
    uint32_t slot;
    bool operator<(const Point& other) const { return key < other.key; }
  };
  struct Span {
    LONG line;  // the model row of a range across columns, the model column of one down rows
    LONG start;
    LONG end;  // past the last
    uint32_t slot;
  };
  // The ranges down one model column.
  class ColumnTree final {
   public:
    void Build(const std::vector<Span>& spans);
    template <class Visit>
    void Stab(LONG position, uint32_t session, Visit& visit);

   private:
    std::vector<LONG> bounds_;  // the distinct ends of the ranges, ascending
    std::vector<uint32_t> nodeStart_;  // readers of node i: readers_[nodeStart_[i], nodeStart_[i + 1])
    std::vector<uint32_t> readers_;
    std::vector<uint32_t> readIn_;  // the session that last read each node
  };
  class Collector;

  static uint64_t KeyOf(LONG row, LONG col) {
    return uint64_t{static_cast<uint32_t>(row)} << 32 | uint64_t{static_cast<uint32_t>(col)};
  }

  std::vector<Point> points_;  // sorted by key
  std::vector<Span> across_;  // sorted by line
  std::vector<ColumnTree> down_;  // by model column
  uint32_t session_ = 1;  // nodes start as read in session 0
};

template <class Visit>
void RedisplayIndex::ForEachReader(LONG row, LONG col, Visit visit) {
  const uint64_t key = KeyOf(row, col);
  auto point = std::lower_bound(points_.begin(), points_.end(), Point{key, 0});
  for (; point != points_.end() && point->key == key; ++point) visit(point->slot);
  auto span =
      std::lower_bound(across_.begin(), across_.end(), row, [](const Span& s, LONG line) { return s.line < line; });
  for (; span != across_.end() && span->line == row; ++span) {
    if (span->start <= col && col < span->end) visit(span->slot);
  }
  if (col >= 0 && static_cast<size_t>(col) < down_.size()) down_[static_cast<size_t>(col)].Stab(row, session_, visit);
}

template <class Visit>
void RedisplayIndex::ColumnTree::Stab(LONG position, uint32_t session, Visit& visit) {
  if (bounds_.size() < 2 || position < bounds_.front() || position >= bounds_.back()) return;
  const size_t leaves = bounds_.size() - 1;
  const size_t leaf =
      static_cast<size_t>(std::upper_bound(bounds_.begin(), bounds_.end(), position) - bounds_.begin()) - 1;
  for (size_t node = leaf + leaves; node >= 1; node >>= 1) {
    if (readIn_[node] == session) continue;
    readIn_[node] = session;
    for (uint32_t i = nodeStart_[node]; i < nodeStart_[node + 1]; ++i) visit(readers_[i]);
  }
}
