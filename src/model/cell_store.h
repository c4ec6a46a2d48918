// CellStore: every Cell of the loaded workpaper, by value, at the grid positions of a rectangle
// of (rows + 10) x (columns + 10), plus an end sentinel behind the last slot.
//
// The rectangle is the store's logical bounds: what it can hold, its slot numbers (Index) and
// its order. Only the model's own columns, grid columns 0 to columns, have slots in the array;
// the ten columns of margin beyond them are kept in a map by slot number, as cells stand there
// only when the host has made the grid larger and put one there, and ten slots a row would
// otherwise double the array of a narrow sheet.
//
// Besides the array the store keeps one bit per array slot, set once a Cell stands in the slot
// (insert, emplace and SlotFor set it; nothing clears it before the array goes). A slot behind
// a clear bit is raw memory and never read: the array is not built up front. A position is empty
// while its slot's bit is clear or it is not in the map, or its Cell has the empty-slot flag.
// Cells are never removed one by one; they live until Clear, the next Allocate or destruction.
// A stored cell always stands at its own grid position. Iteration runs in slot order: by grid
// row, then by grid column, the margin's cells in their places among the others. It skips whole
// words of clear bits and tests only the slots behind set bits, so walking a sparse store does
// not touch every empty slot.
#pragma once
#include <cassert>
#include <cstdint>
#include <map>
#include <memory>
#include <new>
#include <vector>

#include "model/cell.h"
#include "model/raw_text.h"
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
    // Stands on that very cell: a stored one, or the end slot. A cell of the margin comes with
    // its slot number, as the cell may be emptied through the iterator.
    iterator(Cell* cell, const CellStore* store, int64_t marginIndex = -1)
        : current_(cell), store_(store), marginIndex_(marginIndex) {}
    Cell* current_ = nullptr;
    const CellStore* store_ = nullptr;
    int64_t marginIndex_ = -1;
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
  iterator end() const { return iterator(endSlot_, this); }
  // The stored cell at the key's grid position (nothing else of the key counts), or end.
  iterator find(const Cell& key) const { return find(key.GetGridRow(), key.GetGridCol()); }
  // Inline: the display looks up every cell that a formula names.
  iterator find(LONG gridRow, LONG gridCol) const {
    if (!Contains(gridRow, gridCol)) return end();
    if (gridCol >= arrayWidth_) return FindInMargin(Index(gridRow, gridCol));
    const int64_t slot = ArrayIndex(gridRow, gridCol);
    return IsStored(slot) ? iterator(Slots() + slot, this) : end();
  }
  // Assigns the cell over the slot of its grid position, which must lie inside the store.
  iterator insert(const Cell& cell);
  // What insert(Cell(gridRow, gridCol, owner, row, column)) does. A slot never handed out
  // holds no Cell, so the fresh one is built right there. A constructor that raises leaves the
  // slot as it was. Inline for that common case: a load builds every cell through here.
  iterator emplace(LONG gridRow, LONG gridCol, Workpaper* owner, Row* row, Column* column) {
    assert(Contains(gridRow, gridCol));
    if (gridCol < arrayWidth_) {
      const int64_t slot = ArrayIndex(gridRow, gridCol);
      if (!IsMarked(slot)) {
        // A constructor that raises leaves the slot without a Cell and its bit clear.
        Cell* cell = new (Slots() + slot) Cell(gridRow, gridCol, owner, row, column);
        Mark(slot);
        return iterator(cell, this);
      }
    }
    return EmplaceOverOrBeside(gridRow, gridCol, owner, row, column);
  }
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
  // Keeps a cell's raw value until Clear or the next Allocate.
  RawText KeepRawValue(std::u16string_view text) { return rawValues_.Keep(text); }
  // The same for a text of the document tree, given as its UTF-8 (RawTextArena::KeepUtf8).
  RawText KeepRawValue(std::string_view treeText) { return rawValues_.KeepUtf8(treeText); }

  // The grid columns from 0 whose slots lie in the array.
  LONG ArrayWidth() const { return arrayWidth_; }
  // find for a position known to lie in the array (inside the store, gridCol below
  // ArrayWidth()), as a pointer: null for no stored cell. For walks along a row or column.
  const Cell* StoredInArray(LONG gridRow, LONG gridCol) const {
    const int64_t slot = ArrayIndex(gridRow, gridCol);
    return IsStored(slot) ? Slots() + slot : nullptr;
  }

  // The array's memory, which a load fills mostly in slot order.
  const void* ArrayData() const { return Slots(); }
  size_t ArrayBytes() const { return sizeof(Cell) * static_cast<size_t>(int64_t{rowCapacity_} * arrayWidth_); }

  LONG RowCapacity() const { return rowCapacity_; }
  LONG Stride() const { return stride_; }
  LONG SlotCount() const { return slotCount_; }

 private:
  static constexpr int kBitsPerWord = 64;
  // The slot of an array position: the row's grid columns 0 to arrayWidth_ - 1 lie side by side.
  int64_t ArrayIndex(LONG gridRow, LONG gridCol) const { return int64_t{gridRow} * arrayWidth_ + gridCol; }
  // The position's Cell, a default one built there when it had none.
  Cell& MarkedSlot(LONG gridRow, LONG gridCol);
  // emplace over a Cell standing in the array, or into the margin.
  iterator EmplaceOverOrBeside(LONG gridRow, LONG gridCol, Workpaper* owner, Row* row, Column* column);
  bool IsMarked(int64_t slot) const {
    return (mayHoldCell_[static_cast<size_t>(slot / kBitsPerWord)] >> (slot % kBitsPerWord)) & 1;
  }
  void Mark(int64_t slot) {
    mayHoldCell_[static_cast<size_t>(slot / kBitsPerWord)] |= uint64_t{1} << (slot % kBitsPerWord);
  }
  bool IsStored(int64_t slot) const { return IsMarked(slot) && !Slots()[slot].IsEmptySlot(); }
  Cell* Slots() const { return cells_.get(); }
  iterator FindInMargin(int64_t index) const;
  // The first stored cell of the array at or after that slot, or the end slot.
  Cell* NextStored(int64_t slot) const;
  // The first stored cell of the margin at or after that slot number, or end.
  iterator NextInMargin(int64_t index) const;
  // The first stored cell at the slot number or after it in slot order, or end.
  iterator FirstFrom(int64_t index) const;
  // What follows the position the iterator stands on, stored or not (any longer).
  iterator After(const iterator& it) const;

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
  LONG arrayWidth_ = 0;  // the grid columns that have array slots: the model's and the header
  std::vector<uint64_t> mayHoldCell_;
  std::map<int64_t, Cell> margin_;  // by slot number
  RawTextArena rawValues_;
};
