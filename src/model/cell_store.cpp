/*
 * Fills, empties and walks the cell storage, which is split between a bit-marked array and a map
 * for the margin columns. The two parts count differently: array slots by arrayWidth_, map keys
 * and the walking order by stride_, and FirstFrom and After convert between them. Array insertions
 * construct a Cell before setting its bit, because Clear goes by the bits to decide what to
 * destroy. Allocate has to succeed before a cell can be stored, and it ends the life of the cells
 * and iterators handed out earlier.
 */
#include "model/cell_store.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <new>

#include "model/column.h"
#include "model/row.h"

CellStore::iterator& CellStore::iterator::operator++() {
  *this = store_->After(*this);
  return *this;
}

CellStore::iterator CellStore::iterator::operator++(int) {
  iterator before = *this;
  ++*this;
  return before;
}

CellStore::~CellStore() { Clear(); }

void CellStore::Allocate(LONG rows, LONG columns) {
  Clear();
  // The sums and the product are taken in 64 bits, so huge counts reach the size check unwrapped.
  // For 100 rows and 5 columns: 110 rows, stride 15, array width 6, hence 660 array slots but 1650
  // slot numbers.
  const int64_t rowCapacity = int64_t{rows} + 10;
  const int64_t stride = int64_t{columns} + 10;
  if (rowCapacity < 0 || stride < 0 || rowCapacity * stride > kMaxSlotCount) throw std::bad_alloc();
  const int64_t arrayWidth = std::clamp<int64_t>(int64_t{columns} + 1, 0, stride);
  const int64_t arraySlots = rowCapacity * arrayWidth;
  // Both parts are had before the store takes them, so a failure leaves it without an array.
  // Only the end sentinel is built now; the other slots get a Cell when first handed out.
  std::vector<uint64_t> mayHoldCell(static_cast<size_t>(arraySlots / kBitsPerWord + 1), 0);
  SlotArray slots(static_cast<Cell*>(::operator new(sizeof(Cell) * static_cast<size_t>(arraySlots + 1))));
  new (slots.get() + arraySlots) Cell();
  cells_ = std::move(slots);
  mayHoldCell_ = std::move(mayHoldCell);
  endSlot_ = Slots() + arraySlots;
  rowCapacity_ = static_cast<LONG>(rowCapacity);
  stride_ = static_cast<LONG>(stride);
  slotCount_ = static_cast<LONG>(rowCapacity * stride);
  arrayWidth_ = static_cast<LONG>(arrayWidth);
}

void CellStore::Clear() {
  margin_.clear();
  if (Slots()) {
    for (size_t word = 0; word < mayHoldCell_.size(); ++word) {
      // Each pass drops the lowest set bit: 0b1010 in word 1 destroys slots 65 and 67. This has to
      // precede the reset of cells_, whose deleter frees memory without running destructors.
      for (uint64_t bits = mayHoldCell_[word]; bits != 0; bits &= bits - 1)
        Slots()[static_cast<int64_t>(word) * kBitsPerWord + std::countr_zero(bits)].~Cell();
    }
    endSlot_->~Cell();
  }
  cells_.reset();
  endSlot_ = nullptr;
  rowCapacity_ = 0;
  stride_ = 0;
  slotCount_ = 0;
  arrayWidth_ = 0;
  mayHoldCell_.clear();
  mayHoldCell_.shrink_to_fit();
  rawValues_.Clear();
}

CellStore::iterator CellStore::begin() const { return Slots() ? FirstFrom(0) : end(); }

CellStore::iterator CellStore::insert(const Cell& cell) {
  const LONG gridRow = cell.GetGridRow();
  const LONG gridCol = cell.GetGridCol();
  assert(Contains(gridRow, gridCol));
  Cell& slot = MarkedSlot(gridRow, gridCol);
  slot = cell;
  // A cell carrying the empty-slot flag leaves its position empty, so the result is the next
  // stored cell, or end.
  if (slot.IsEmptySlot()) return FirstFrom(Index(gridRow, gridCol) + 1);
  return iterator(&slot, this, gridCol >= arrayWidth_ ? Index(gridRow, gridCol) : -1);
}

CellStore::iterator CellStore::EmplaceOverOrBeside(LONG gridRow, LONG gridCol, Workpaper* owner, Row* row,
                                                   Column* column) {
  if (gridCol >= arrayWidth_) {
    const int64_t index = Index(gridRow, gridCol);
    // try_emplace would leave an existing entry untouched, so an occupied margin position is
    // assigned over through insert.
    if (margin_.contains(index)) return insert(Cell(gridRow, gridCol, owner, row, column));
    // A constructor that raises puts nothing into the map.
    return iterator(&margin_.try_emplace(index, gridRow, gridCol, owner, row, column).first->second, this, index);
  }
  return insert(Cell(gridRow, gridCol, owner, row, column));
}

Cell& CellStore::SlotFor(const Row& row, const Column& column) {
  assert(Contains(row.GetGridRow(), column.GetGridCol()));
  return MarkedSlot(row.GetGridRow(), column.GetGridCol());
}

// Every way into a position without a Cell passes here or through emplace, which set its bit
// (or make its map entry) once a Cell stands there.
Cell& CellStore::MarkedSlot(LONG gridRow, LONG gridCol) {
  if (gridCol >= arrayWidth_) return margin_.try_emplace(Index(gridRow, gridCol)).first->second;
  const int64_t slot = ArrayIndex(gridRow, gridCol);
  if (IsMarked(slot)) return Slots()[slot];
  // The bit follows the constructor: if that raises, the slot stays unmarked and Clear won't
  // destroy raw memory.
  Cell* cell = new (Slots() + slot) Cell();
  Mark(slot);
  return *cell;
}

CellStore::iterator CellStore::FindInMargin(int64_t index) const {
  const auto found = margin_.find(index);
  if (found == margin_.end() || found->second.IsEmptySlot()) return end();
  return iterator(const_cast<Cell*>(&found->second), this, index);
}

Cell* CellStore::NextStored(int64_t slot) const {
  const int64_t arraySlots = endSlot_ - Slots();
  while (slot < arraySlots) {
    const int64_t word = slot / kBitsPerWord;
    // The shift drops the bits below the slot: from slot 70, with 75 the next one set, word 1
    // shifted by 6 has 5 trailing zeros, giving 75.
    const uint64_t bits = mayHoldCell_[static_cast<size_t>(word)] >> (slot % kBitsPerWord);
    if (bits == 0) {
      slot = (word + 1) * kBitsPerWord;
      continue;
    }
    slot += std::countr_zero(bits);
    if (slot >= arraySlots) break;
    Cell* cell = Slots() + slot;
    if (!cell->IsEmptySlot()) return cell;  // a set bit: a Cell stands there
    ++slot;
  }
  return endSlot_;
}

CellStore::iterator CellStore::NextInMargin(int64_t index) const {
  for (auto it = margin_.lower_bound(index); it != margin_.end(); ++it) {
    if (!it->second.IsEmptySlot()) return iterator(const_cast<Cell*>(&it->second), this, it->first);
  }
  return end();
}

CellStore::iterator CellStore::FirstFrom(int64_t index) const {
  if (index >= slotCount_) return end();
  const LONG gridRow = static_cast<LONG>(index / stride_);
  const LONG gridCol = static_cast<LONG>(index % stride_);
  // A margin index resumes the array at the next row: with stride 15 and width 6, index 38 is row
  // 2, column 8, so the scan starts at slot 18. After the last row this is the end slot.
  Cell* inArray = NextStored(gridCol < arrayWidth_ ? ArrayIndex(gridRow, gridCol) : ArrayIndex(gridRow + 1, 0));
  if (margin_.empty()) return iterator(inArray, this);
  const iterator inMargin = NextInMargin(index);
  if (inArray == endSlot_ ||
      (inMargin != end() && inMargin.marginIndex_ < Index(inArray->GetGridRow(), inArray->GetGridCol())))
    return inMargin;
  return iterator(inArray, this);
}

// Without a margin the next cell is found from the array slot alone.
CellStore::iterator CellStore::After(const iterator& it) const {
  if (it.marginIndex_ >= 0) return FirstFrom(it.marginIndex_ + 1);
  const int64_t slot = it.current_ - Slots();
  if (margin_.empty()) return iterator(NextStored(slot + 1), this);
  // With width 6 and stride 15, slot 17 is row 2, column 5, index 35; the search goes on at 36,
  // that row's first margin column.
  return FirstFrom(Index(static_cast<LONG>(slot / arrayWidth_), static_cast<LONG>(slot % arrayWidth_)) + 1);
}
