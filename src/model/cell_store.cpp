#include "model/cell_store.h"

#include <bit>
#include <new>

#include "model/column.h"
#include "model/row.h"

CellStore::iterator::iterator(Cell* slot, const CellStore* store) : current_(slot), store_(store) {
  if (current_ && current_ != store_->endSlot_ && current_->IsEmptySlot()) {
    current_ = store_->NextStored(current_ - store_->cells_.get() + 1);
  }
}

CellStore::iterator& CellStore::iterator::operator++() {
  current_ = store_->NextStored(current_ - store_->cells_.get() + 1);
  return *this;
}

CellStore::iterator CellStore::iterator::operator++(int) {
  iterator before = *this;
  ++*this;
  return before;
}

CellStore::~CellStore() = default;

void CellStore::Allocate(LONG rows, LONG columns) {
  Clear();
  const int64_t rowCapacity = int64_t{rows} + 10;
  const int64_t stride = int64_t{columns} + 10;
  if (rowCapacity < 0 || stride < 0 || rowCapacity * stride > kMaxSlotCount) throw std::bad_alloc();
  const int64_t slotCount = rowCapacity * stride;
  // Both parts are had before the store takes them, so a failure leaves it without an array.
  std::vector<uint64_t> mayHoldCell(static_cast<size_t>(slotCount / kBitsPerWord + 1), 0);
  cells_ = std::make_unique<Cell[]>(static_cast<size_t>(slotCount + 1));
  mayHoldCell_ = std::move(mayHoldCell);
  endSlot_ = cells_.get() + slotCount;
  rowCapacity_ = static_cast<LONG>(rowCapacity);
  stride_ = static_cast<LONG>(stride);
  slotCount_ = static_cast<LONG>(slotCount);
}

void CellStore::Clear() {
  cells_.reset();
  endSlot_ = nullptr;
  rowCapacity_ = 0;
  stride_ = 0;
  slotCount_ = 0;
  mayHoldCell_.clear();
  mayHoldCell_.shrink_to_fit();
}

CellStore::iterator CellStore::begin() const { return iterator(cells_.get(), this); }

CellStore::iterator CellStore::find(LONG gridRow, LONG gridCol) const {
  if (!Contains(gridRow, gridCol)) return end();
  Cell* slot = cells_.get() + Index(gridRow, gridCol);
  return slot->IsEmptySlot() ? end() : iterator(slot, this);
}

CellStore::iterator CellStore::insert(const Cell& cell) {
  Cell& slot = MarkedSlot(Index(cell.GetGridRow(), cell.GetGridCol()));
  slot = cell;
  return iterator(&slot, this);
}

CellStore::iterator CellStore::emplace(LONG gridRow, LONG gridCol, Workpaper* owner) {
  const int64_t index = Index(gridRow, gridCol);
  if (IsMarked(index)) return insert(Cell(gridRow, gridCol, owner));
  Cell* slot = &cells_[static_cast<size_t>(index)];
  slot->~Cell();
  try {
    new (slot) Cell(gridRow, gridCol, owner);
  } catch (...) {
    new (slot) Cell();
    throw;
  }
  return iterator(&MarkedSlot(index), this);
}

Cell& CellStore::SlotFor(const Row& row, const Column& column) {
  return MarkedSlot(Index(row.GetGridRow(), column.GetGridCol()));
}

// Every way into an empty slot passes here, so a slot with a clear bit is surely empty.
Cell& CellStore::MarkedSlot(int64_t index) {
  mayHoldCell_[static_cast<size_t>(index / kBitsPerWord)] |= uint64_t{1} << (index % kBitsPerWord);
  return cells_[static_cast<size_t>(index)];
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
    if (!slot->IsEmptySlot()) return slot;
    ++index;
  }
  return endSlot_;
}
