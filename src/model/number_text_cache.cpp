/*
 * Stores newly formatted number texts in a probed table that is allocated on first use.
 */
#include "model/number_text_cache.h"

#include <algorithm>

NumberTextCache::NumberTextCache(size_t cells)
    : slotCount_(std::bit_ceil(std::clamp(2 * cells, kMinSlots, kMaxSlots))),
      shift_(64 - std::countr_zero(slotCount_)) {}

const bstr_t& NumberTextCache::Add(const Key& key, const Cell& cell, double value) {
  if (!slots_) slots_ = std::make_unique<Slot[]>(slotCount_);
  // With 16 slots the ninth text empties the table first; the free slots are what end the probing
  // here and in Find.
  if (2 * (used_ + 1) > slotCount_) {
    std::fill_n(slots_.get(), slotCount_, Slot());
    used_ = 0;
  }
  size_t at = HomeOf(key);
  while (!slots_[at].text.is_null()) at = (at + 1) & (slotCount_ - 1);
  Slot& slot = slots_[at];
  slot.text = cell.FormatNumber(value);
  slot.key = key;
  ++used_;
  return slot.text;
}
