// Freed blocks of one size kept for reuse: the platform's readers make and drop small objects
// (BSTRs, node objects) by the hundred thousand, and a block taken from the list costs far less
// than one from the heap. The list is bounded, so memory a burst freed goes back to the heap.
// Off under AddressSanitizer, which must see every use of a freed block, and with the fast paths.
#pragma once

#include <new>

#include "platform/com/fast_paths.h"

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kReuseFreedBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kReuseFreedBlocks = false;
#else
inline constexpr bool kReuseFreedBlocks = kFastPaths;
#endif
#else
inline constexpr bool kReuseFreedBlocks = kFastPaths;
#endif

// At most kBound blocks are kept.
template <int kBound>
class FreeBlockList final {
 public:
  // A kept block, or null when none is kept.
  void* Take() {
    if (!kReuseFreedBlocks || !first_) return nullptr;
    FreeBlock* block = first_;
    first_ = block->next;
    --kept_;
    return block;
  }
  // Keeps the block, linked through its first bytes; false when the list is full and the
  // block is the caller's to free.
  bool Keep(void* block) {
    if (!kReuseFreedBlocks || kept_ == kBound) return false;
    first_ = new (block) FreeBlock{first_};
    ++kept_;
    return true;
  }

 private:
  struct FreeBlock {
    FreeBlock* next;
  };
  FreeBlock* first_ = nullptr;
  int kept_ = 0;
};
