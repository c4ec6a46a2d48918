/*
 * Keeps formatted number texts in a hash table with linear probing, where a null text marks a free
 * slot. Add allocates the table on first use, doubles it as it fills, and empties it once it may
 * grow no further.
 */
#include "model/number_text_cache.h"

#include <algorithm>
#include <utility>

NumberTextCache::NumberTextCache(size_t cells) : maxSlots_(std::bit_ceil(std::clamp(2 * cells, kMinSlots, kMaxSlots))) {
  Resize(std::min(maxSlots_, kFirstSlots));
}

void NumberTextCache::Resize(size_t slotCount) {
  slotCount_ = slotCount;
  shift_ = 64 - std::countr_zero(slotCount_);
}

NumberTextCache::Slot& NumberTextCache::FreeSlotFor(const Key& key) {
  size_t at = HomeOf(key);
  while (!slots_[at].text.is_null()) at = (at + 1) & (slotCount_ - 1);
  return slots_[at];
}

void NumberTextCache::Grow() {
  std::unique_ptr<Slot[]> old = std::exchange(slots_, std::make_unique<Slot[]>(2 * slotCount_));
  const size_t oldCount = slotCount_;
  Resize(2 * slotCount_);
  for (size_t i = 0; i < oldCount; ++i) {
    if (old[i].text.is_null()) continue;
    Slot& slot = FreeSlotFor(old[i].key);
    slot.key = old[i].key;
    slot.text = std::move(old[i].text);
  }
}

const bstr_t& NumberTextCache::Add(const Key& key, const Cell& cell, double value) {
  if (!slots_) slots_ = std::make_unique<Slot[]>(slotCount_);
  // At most half the slots are used, so probing always meets a free one: with 1024 slots, the
  // 513th text triggers this.
  if (2 * (used_ + 1) > slotCount_) {
    if (slotCount_ < maxSlots_) {
      Grow();
    } else {
      std::fill_n(slots_.get(), slotCount_, Slot());
      used_ = 0;
    }
  }
  Slot& slot = FreeSlotFor(key);
  slot.text = cell.FormatNumber(value);
  slot.key = key;
  ++used_;
  // The reference points into the table, so a later Add that grows or empties it ends its use.
  return slot.text;
}
