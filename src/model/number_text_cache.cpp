#include "model/number_text_cache.h"

#include <algorithm>
#include <bit>

#include "platform/com/number_text.h"

NumberTextCache::NumberTextCache(size_t cells)
    : slotCount_(std::bit_ceil(std::clamp(2 * cells, kMinSlots, kMaxSlots))),
      shift_(64 - std::countr_zero(slotCount_)) {}

bstr_t NumberTextCache::TextFor(const Cell& cell, double value) {
  const Key key{std::bit_cast<uint64_t>(value), cell.GetDecimals(), CurrentNumberLocale().decimal, cell.ZeroFills()};
  if (!slots_) slots_ = std::make_unique<Slot[]>(slotCount_);
  const size_t mask = slotCount_ - 1;
  size_t at = HomeOf(key);
  for (; !slots_[at].text.is_null(); at = (at + 1) & mask) {
    if (slots_[at].key == key) return slots_[at].text;
  }
  if (2 * (used_ + 1) > slotCount_) {
    std::fill_n(slots_.get(), slotCount_, Slot());
    used_ = 0;
    at = HomeOf(key);
  }
  Slot& slot = slots_[at];
  slot.text = cell.FormatNumber(value);
  slot.key = key;
  ++used_;
  return slot.text;
}
