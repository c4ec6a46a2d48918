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
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/types.h"

class Cell;
class Row;
class Workpaper;

class RedisplayIndex final {
 public:
  // What the index reads of a stored cell that reads something: its formula and whether its row
  // stands under an outline parent. The formula is a view of the cell's own text, which must stay
  // as it is until the reader is added.
  struct Reader {
    uint32_t slot;
    LONG formulaOrigin;
    LONG row;  // the model position of the cell
    LONG col;
    std::u16string_view formula;
    bool underOutlineParent;  // its row has an outline parent, numbered outlineParent
    LONG outlineParent;
  };
  // The reader of the cell stored at the slot, standing in that row (null for none); nothing for
  // a cell that reads nothing.
  static std::optional<Reader> ReaderOf(const Cell& cell, uint32_t slot, const Row* row);

  // Indexing starts afresh for the workpaper's tables, replacing what was indexed; then every
  // reader is added, in any order, and Finish makes the index ready for queries. Adding and
  // finishing read nothing but the readers, so they may run on a thread beside the display that
  // hands them out (redisplay_index_builder.h).
  void Start(const Workpaper& workpaper);
  void Add(const Reader& reader);
  void Finish();
  void Clear();

  // A new query session: ranges read in the last one are read again.
  void StartSession() { ++session_; }
  // Calls visit(slot) for cells that read the model position; a reader may come more than
  // once, but not twice through the same range within a session.
  template <class Visit>
  void ForEachReader(LONG row, LONG col, Visit visit);

 private:
  struct Point {
    LONG col;
    uint32_t slot;
  };
  struct Span {
    LONG start;
    LONG end;  // past the last
    uint32_t slot;
  };
  // What is kept by model row, each row's entries side by side: those of row r are
  // entries[rowStart[r], rowStart[r + 1]).
  template <class Entry>
  struct ByRow {
    std::vector<uint32_t> rowStart;
    std::vector<Entry> entries;
    // Makes the table from (row, entry) pairs of rows below `rows`, keeping their order within a row.
    void Build(const std::vector<std::pair<LONG, Entry>>& items, LONG rows);
    const Entry* begin(LONG row) const { return entries.data() + rowStart[static_cast<size_t>(row)]; }
    const Entry* end(LONG row) const { return entries.data() + rowStart[static_cast<size_t>(row) + 1]; }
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

  bool HasRow(LONG row) const { return row >= 0 && row < rowSlots_; }

  LONG rowSlots_ = 0;  // the model rows a position may name
  LONG columnSlots_ = 0;
  // While cells are added: what Finish arranges.
  std::vector<std::pair<LONG, Point>> addedPoints_;
  std::vector<std::pair<LONG, Span>> addedAcross_;
  std::vector<std::vector<Span>> addedDown_;  // by model column

  ByRow<Point> points_;  // each row's by column
  ByRow<Span> across_;  // ranges across the columns of a row
  std::vector<ColumnTree> down_;  // by model column
  uint32_t session_ = 1;  // nodes start as read in session 0
};

template <class Visit>
void RedisplayIndex::ForEachReader(LONG row, LONG col, Visit visit) {
  if (!HasRow(row)) return;  // a position without a row is never indexed
  const Point* last = points_.end(row);
  const Point* point =
      std::lower_bound(points_.begin(row), last, col, [](const Point& p, LONG column) { return p.col < column; });
  for (; point != last && point->col == col; ++point) visit(point->slot);
  for (const Span* span = across_.begin(row); span != across_.end(row); ++span) {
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
