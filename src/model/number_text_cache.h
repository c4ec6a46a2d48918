#pragma once
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/cell.h"
#include "platform/com/bstr.h"
#include "platform/com/number_text.h"

// The display texts of stored numbers within one redisplay, so that the grid cells of equal
// values hold copies of one BSTR instead of a BSTR each: a sheet repeats its values far more
// often than its formulas' results. Cell::FormatNumber's text follows from the value's bits,
// the cell's decimals, whether its owner zero-fills and the locale's decimal separator alone;
// together they are the key, so a kept text is the one FormatNumber would make now.
//
// Open addressing in a table allocated at the first text and kept at most half full. It starts
// small and doubles as the texts come, so that it grows to the sheet's distinct values rather
// than being allocated and cleared at its full size for every redisplay; its bound follows from
// the cells to be shown and never exceeds kMaxSlots. A text that would fill the table at its
// bound beyond half starts it afresh, so it never holds more than kMaxSlots / 2 texts.
class NumberTextCache final {
 public:
  // For a display of at most `cells` cells.
  explicit NumberTextCache(size_t cells);
  NumberTextCache(const NumberTextCache&) = delete;
  NumberTextCache& operator=(const NumberTextCache&) = delete;

  // What cell.FormatNumber(value) answers, made only when no text of that key is kept. The
  // reference holds until the next call. The kept text is found inline: nearly every number
  // shown has one.
  const bstr_t& TextFor(const Cell& cell, double value) {
    const Key key{std::bit_cast<uint64_t>(value), cell.GetDecimals(), CurrentNumberLocale().decimal, cell.ZeroFills()};
    if (const bstr_t* kept = Find(key)) return *kept;
    return Add(key, cell, value);
  }

 private:
  struct Key {
    uint64_t bits;
    LONG decimals;
    char16_t decimalSeparator;
    bool zeroFill;
    bool operator==(const Key&) const = default;
  };
  struct Slot {
    Key key{};
    bstr_t text;  // null while the slot is free: FormatNumber's texts never are
  };
  static constexpr size_t kMinSlots = 16;
  static constexpr size_t kFirstSlots = size_t{1} << 10;
  static constexpr size_t kMaxSlots = size_t{1} << 17;

  // Fibonacci hashing of the value's bits alone: the other parts of a key seldom differ within
  // one redisplay.
  size_t HomeOf(const Key& key) const { return static_cast<size_t>((key.bits * 0x9E3779B97F4A7C15u) >> shift_); }

  const bstr_t* Find(const Key& key) const {
    if (!slots_) return nullptr;
    for (size_t at = HomeOf(key); !slots_[at].text.is_null(); at = (at + 1) & (slotCount_ - 1)) {
      if (slots_[at].key == key) return &slots_[at].text;
    }
    return nullptr;
  }
  // Keeps cell.FormatNumber(value) under a key that Find does not know.
  const bstr_t& Add(const Key& key, const Cell& cell, double value);
  // The table at twice its size, every kept text moved to its new home.
  void Grow();
  void Resize(size_t slotCount);
  Slot& FreeSlotFor(const Key& key);

  size_t maxSlots_;  // the bound, a power of two
  size_t slotCount_;  // a power of two
  int shift_;  // 64 - log2(slotCount_): HomeOf keeps the top bits of the product
  std::unique_ptr<Slot[]> slots_;
  size_t used_ = 0;
};
