#include "model/cell_store.h"

#include <bit>
#include <cassert>
#include <new>

#include "model/column.h"
#include "model/row.h"

CellStore::iterator::iterator(Cell* slot, const CellStore* store) : current_(slot), store_(store) {
  if (current_ && current_ != store_->endSlot_ && !store_->IsStored(current_ - store_->Slots())) {
    current_ = store_->NextStored(current_ - store_->Slots() + 1);
  }
}

CellStore::iterator& CellStore::iterator::operator++() {
  current_ = store_->NextStored(current_ - store_->Slots() + 1);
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
  const int64_t rowCapacity = int64_t{rows} + 10;
  const int64_t stride = int64_t{columns} + 10;
  if (rowCapacity < 0 || stride < 0 || rowCapacity * stride > kMaxSlotCount) throw std::bad_alloc();
  const int64_t slotCount = rowCapacity * stride;
  // Both parts are had before the store takes them, so a failure leaves it without an array.
  // Only the end sentinel is built now; the other slots get a Cell when first handed out.
  std::vector<uint64_t> mayHoldCell(static_cast<size_t>(slotCount / kBitsPerWord + 1), 0);
  SlotArray slots(static_cast<Cell*>(::operator new(sizeof(Cell) * static_cast<size_t>(slotCount + 1))));
  new (slots.get() + slotCount) Cell();
  cells_ = std::move(slots);
  mayHoldCell_ = std::move(mayHoldCell);
  endSlot_ = cells_.get() + slotCount;
  rowCapacity_ = static_cast<LONG>(rowCapacity);
  stride_ = static_cast<LONG>(stride);
  slotCount_ = static_cast<LONG>(slotCount);
}

void CellStore::Clear() {
  if (cells_) {
    for (size_t word = 0; word < mayHoldCell_.size(); ++word) {
      for (uint64_t bits = mayHoldCell_[word]; bits != 0; bits &= bits - 1)
        cells_.get()[static_cast<int64_t>(word) * kBitsPerWord + std::countr_zero(bits)].~Cell();
    }
    endSlot_->~Cell();
  }
  cells_.reset();
  endSlot_ = nullptr;
  rowCapacity_ = 0;
  stride_ = 0;
  slotCount_ = 0;
  mayHoldCell_.clear();
  mayHoldCell_.shrink_to_fit();
}

CellStore::iterator CellStore::begin() const { return iterator(cells_.get(), this); }

CellStore::iterator CellStore::insert(const Cell& cell) {
  assert(Contains(cell.GetGridRow(), cell.GetGridCol()));
  Cell& slot = MarkedSlot(Index(cell.GetGridRow(), cell.GetGridCol()));
  slot = cell;
  return iterator(&slot, this);
}

CellStore::iterator CellStore::emplace(LONG gridRow, LONG gridCol, Workpaper* owner, Row* row, Column* column) {
  assert(Contains(gridRow, gridCol));
  const int64_t index = Index(gridRow, gridCol);
  if (IsMarked(index)) return insert(Cell(gridRow, gridCol, owner, row, column));
  // A constructor that raises leaves the slot without a Cell and its bit clear.
  Cell* slot = new (cells_.get() + index) Cell(gridRow, gridCol, owner, row, column);
  Mark(index);
  return iterator(slot, this, iterator::Exact{});
}

Cell& CellStore::SlotFor(const Row& row, const Column& column) {
  assert(Contains(row.GetGridRow(), column.GetGridCol()));
  return MarkedSlot(Index(row.GetGridRow(), column.GetGridCol()));
}

// Every way into a slot without a Cell passes here or through emplace, which set its bit once
// a Cell stands there.
Cell& CellStore::MarkedSlot(int64_t index) {
  Cell* slot = cells_.get() + index;
  if (!IsMarked(index)) {
    new (slot) Cell();
    Mark(index);
  }
  return *slot;
}

Cell* CellStore::NextStored(int64_t index) const {
  while (index < slotCount_) {
    const int64_t word = index / kBitsPerWord;
    const uint64_t bits = mayHoldCell_[static_cast<size_t>(word)] >> (index % kBitsPerWord);
    if (bits == 0) {
      index = (word + 1) * kBitsPerWord;
      continue;
    }
    index += std::countr_zero(bits);
    if (index >= slotCount_) break;
    Cell* slot = cells_.get() + index;
    if (!slot->IsEmptySlot()) return slot;  // a set bit: a Cell stands there
    ++index;
  }
  return endSlot_;
}
