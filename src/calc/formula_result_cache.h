// FormulaResultCache: the results of formulas, kept for one redisplay of the stored cells, so
// that a formula that many cells refer to is evaluated once per redisplay, and a chain of
// references costs one step per cell. Why every answer equals the uncached walk's: docs/decisions/.
// A redisplay of only the cells whose display can have changed keeps the cache of the last one,
// after forgetting what it keeps of those cells (Forget, ForgetRunningSums).
#pragma once
#include <algorithm>
#include <cstdint>
#include <deque>
#include <unordered_map>
#include <vector>

#include "calc/evaluation_scope.h"
#include "calc/formula_cell.h"
#include "calc/formula_value.h"
#include "calc/narrow_number_text.h"

template <class Cell>
class FormulaResultCache final {
  static_assert(FormulaCell<Cell>);

 public:
  using Sheet = FormulaSheetOf<Cell>;

  // Keeps results of the sheet's stored cells; the sheet must outlive the cache.
  explicit FormulaResultCache(const Sheet& sheet) : sheet_(sheet), scope_(*this) {}
  FormulaResultCache(const FormulaResultCache&) = delete;
  FormulaResultCache& operator=(const FormulaResultCache&) = delete;

  // What the cell's own formula evaluates to now. Each call is one display: results that are
  // not lasting are forgotten when the next call starts.
  FormulaValue ResultFor(const Cell& cell);

  using Entry = FormulaResultEntry;

  // The cell's slot in the store: -1 when the cell is not the one stored there, and such a
  // cell has no entry.
  int64_t SlotOf(const Cell& cell) const { return sheet_.Cells().SlotOf(cell); }
  // The entry of a slot, made at the first call. It stays where it is while the cache lives,
  // so a walk looks its formula's entry up once.
  Entry& EntryOf(int64_t slot);
  // Whether the entry holds a result that is still valid.
  bool IsKept(const Entry& entry) const { return entry.display != 0 && (entry.lasting || entry.display == display_); }
  void Keep(Entry& entry, const FormulaValue& value, bool lasting) {
    entry.value = value;
    entry.lasting = lasting;
    entry.display = display_;
  }

  // The addends of a SUM from one start down one column, added in order: a longer SUM down the
  // same column from the same start continues from here, which gives the same double bit for bit
  // as adding from the start again, as the addition is the same sequence. An addend that gave
  // "ERROR" (kept so in its own entry) ends the record: every longer SUM is "ERROR" too.
  struct RunningSum {
    LONG end = 0;  // the addends before it are added
    double sum = 0.0;
    bool anyValue = false;
    bool error = false;  // the addend before end gave "ERROR"
    bool lasting = true;  // as an entry's, over the addends
    uint32_t display = 0;
    // Adds an addend whose text is no formula: its number, else its calculated value, which
    // counts as a value only when it is set.
    void AddPlain(const Cell& addend, const NumberTextReader& reader) {
      if (addend.HasNumber()) {
        sum += reader.Reading(addend.GetNumber());
        anyValue = true;
      } else {
        sum += reader.Reading(addend.GetCalcValue());
        anyValue = anyValue || addend.HasCalcValue();
      }
    }
  };
  // The record of SUMs down a model column from a start.
  RunningSum& RunningSumOf(LONG column, LONG start) {
    // Model positions and SUM starts are never negative.
    return runningSums_[uint64_t{static_cast<uint32_t>(column)} << 32 | uint64_t{static_cast<uint32_t>(start)}];
  }
  bool IsKept(const RunningSum& running) const {
    return running.display != 0 && (running.lasting || running.display == display_);
  }
  void Keep(RunningSum& running, RunningSum kept) {
    kept.display = display_;
    running = kept;
  }
  // The record down a model column from a start, kept as holding no addend yet.
  RunningSum& StartRunningSum(LONG column, LONG start) {
    RunningSum& running = RunningSumOf(column, start);
    // Lasting, so that any display but 0, which marks a record as not kept, keeps it.
    running = RunningSum{.end = start, .display = std::max<uint32_t>(display_, 1)};
    return running;
  }

  // Forgets the result kept for the cell of the slot.
  void Forget(int64_t slot) {
    if (entryOfSlot_.empty()) return;
    if (const uint32_t index = entryOfSlot_[static_cast<size_t>(slot)]; index != 0) entries_[index - 1] = Entry{};
  }
  // Forgets every running total over an addend for which covers(column, start, end) is true:
  // the addends it has added are the rows [start, end) of the model column.
  template <class Covers>
  void ForgetRunningSums(Covers covers) {
    std::erase_if(runningSums_, [&](const auto& item) {
      const LONG column = static_cast<LONG>(item.first >> 32);
      const LONG start = static_cast<LONG>(item.first & 0xFFFFFFFFu);
      return covers(column, start, item.second.end);
    });
  }

 private:
  const Sheet& sheet_;
  // By slot: 0 for none, else the index + 1 of the cell's entry. Sized on first use.
  std::vector<uint32_t> entryOfSlot_;
  // A deque grows without a moment of holding its entries twice.
  std::deque<Entry> entries_;
  std::unordered_map<uint64_t, RunningSum> runningSums_;
  uint32_t display_ = 0;
  // The scope of every walk, restarted for each.
  EvaluationScope<Cell> scope_;
};

template <class Cell>
FormulaValue FormulaResultCache<Cell>::ResultFor(const Cell& cell) {
  ++display_;
  scope_.Restart();
  return scope_.ValueFor(cell, cell.GetFormula().view());
}

template <class Cell>
typename FormulaResultCache<Cell>::Entry& FormulaResultCache<Cell>::EntryOf(int64_t slot) {
  if (entryOfSlot_.empty()) entryOfSlot_.assign(static_cast<size_t>(sheet_.Cells().SlotCount()), 0);
  uint32_t& index = entryOfSlot_[static_cast<size_t>(slot)];
  if (index == 0) {
    entries_.emplace_back();
    index = static_cast<uint32_t>(entries_.size());
  }
  return entries_[index - 1];
}
