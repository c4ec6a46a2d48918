// CellStore: every Cell of the loaded workpaper, by value, one slot per grid position of a
// rectangle of (rows + 10) x (columns + 10), plus an end sentinel behind the last slot.
//
// Besides the slots the store keeps one bit per slot, set once a Cell stands in the slot
// (insert, emplace and SlotFor set it; nothing clears it before the array goes). A slot behind
// a clear bit is raw memory and never read: the array is not built up front. A slot is empty while its bit is clear or
// its Cell has the empty-slot flag. Cells are never removed one by one; the array lives until Clear, the next Allocate
// or destruction. Iteration runs in slot order: by grid row, then by grid column. It skips whole words of clear bits
// and tests only the slots behind set bits, so walking a sparse store does not touch every empty slot.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "model/cell.h"
#include "platform/base/types.h"

class CellStore final {
 public:
  // Larger stores fail as an allocation failure: the bound keeps a content that declares
  // many rows and many columns from asking for more memory than any workpaper needs.
  static constexpr int64_t kMaxSlotCount = int64_t{1} << 24;

  class iterator {
   public:
    iterator() = default;
    Cell& operator*() const { return *current_; }
    Cell* operator->() const { return current_; }
    iterator& operator++();
    iterator operator++(int);
    friend bool operator==(const iterator& a, const iterator& b) { return a.current_ == b.current_; }

   private:
    friend class CellStore;
    struct Exact {};
    // Stands on the slot when it is stored, the end slot or null; else on the next stored.
    iterator(Cell* slot, const CellStore* store);
    // Stands on that very slot: one known to be stored, or the end slot.
    iterator(Cell* slot, const CellStore* store, Exact) : current_(slot), store_(store) {}
    Cell* current_ = nullptr;
    const CellStore* store_ = nullptr;
  };

  CellStore() = default;
  ~CellStore();
  CellStore(const CellStore&) = delete;
  CellStore& operator=(const CellStore&) = delete;

  // Releases the array in hand, then makes (rows + 10) x (columns + 10) empty slots. Raises
  // std::bad_alloc, leaving the store without an array, when that cannot be had.
  void Allocate(LONG rows, LONG columns);
  void Clear();

  iterator begin() const;
  iterator end() const { return iterator(endSlot_, this, iterator::Exact{}); }
  // The stored cell at the key's grid position (nothing else of the key counts), or end.
  iterator find(const Cell& key) const { return find(key.GetGridRow(), key.GetGridCol()); }
  // Inline: the display looks up every cell that a formula names.
  iterator find(LONG gridRow, LONG gridCol) const {
    if (!Contains(gridRow, gridCol)) return end();
    const int64_t index = Index(gridRow, gridCol);
    return IsStored(index) ? iterator(cells_.get() + index, this, iterator::Exact{}) : end();
  }
  // Assigns the cell over the slot of its grid position, which must lie inside the store.
  iterator insert(const Cell& cell);
  // What insert(Cell(gridRow, gridCol, owner, row, column)) does. A slot never handed out
  // holds no Cell, so the fresh one is built right there. A constructor that raises leaves the
  // slot as it was.
  iterator emplace(LONG gridRow, LONG gridCol, Workpaper* owner, Row* row, Column* column);
  // The slot at the row's grid row and the column's grid column, which must lie inside.
  Cell& SlotFor(const Row& row, const Column& column);

  bool Contains(LONG gridRow, LONG gridCol) const {
    return cells_ && gridRow >= 0 && gridCol >= 0 && gridRow < rowCapacity_ && gridCol < stride_;
  }
  int64_t Index(LONG gridRow, LONG gridCol) const { return int64_t{gridRow} * stride_ + gridCol; }
  // The cell's slot index when it is the very cell stored at its grid position, else -1.
  int64_t SlotOf(const Cell& cell) const {
    const iterator it = find(cell);
    return it == end() || &*it != &cell ? -1 : Index(cell.GetGridRow(), cell.GetGridCol());
  }
  LONG RowCapacity() const { return rowCapacity_; }
  LONG Stride() const { return stride_; }
  LONG SlotCount() const { return slotCount_; }

 private:
  static constexpr int kBitsPerWord = 64;
  // The slot's Cell, a default one built there when it had none.
  Cell& MarkedSlot(int64_t index);
  bool IsMarked(int64_t index) const {
    return (mayHoldCell_[static_cast<size_t>(index / kBitsPerWord)] >> (index % kBitsPerWord)) & 1;
  }
  void Mark(int64_t index) {
    mayHoldCell_[static_cast<size_t>(index / kBitsPerWord)] |= uint64_t{1} << (index % kBitsPerWord);
  }
  bool IsStored(int64_t index) const { return IsMarked(index) && !cells_.get()[index].IsEmptySlot(); }
  Cell* Slots() const { return cells_.get(); }
  // The first stored slot at or after index, or the end slot.
  Cell* NextStored(int64_t index) const;

  // Raw memory for the slots and the end sentinel; Clear destroys the Cells standing there.
  struct ReleaseSlots {
    void operator()(Cell* slots) const { ::operator delete(slots); }
  };
  using SlotArray = std::unique_ptr<Cell, ReleaseSlots>;
  SlotArray cells_;
  Cell* endSlot_ = nullptr;
  LONG rowCapacity_ = 0;
  LONG stride_ = 0;
  LONG slotCount_ = 0;
  std::vector<uint64_t> mayHoldCell_;
};
