// Counts the bytes that the process holds from the C library's allocator, now and at the peak
// since the last reset, by standing in for malloc and its relatives: operator new, pugixml and
// the BSTR allocator all reach them. Include it in exactly one file of a benchmark program.
#pragma once
#include <malloc.h>

#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
}

class AllocationCounter {
 public:
  static size_t Current() { return current_; }
  static size_t Peak() { return peak_; }
  // The peak starts again from what is held now.
  static void ResetPeak() { peak_ = current_; }

  static void* Added(void* block) {
    if (block) {
      current_ += malloc_usable_size(block);
      if (current_ > peak_) peak_ = current_;
    }
    return block;
  }
  static void Removed(void* block) {
    if (block) current_ -= malloc_usable_size(block);
  }

 private:
  static inline size_t current_ = 0;
  static inline size_t peak_ = 0;
};

extern "C" void* malloc(size_t size) { return AllocationCounter::Added(__libc_malloc(size)); }

extern "C" void* calloc(size_t count, size_t size) { return AllocationCounter::Added(__libc_calloc(count, size)); }

extern "C" void* realloc(void* block, size_t size) {
  AllocationCounter::Removed(block);
  void* moved = __libc_realloc(block, size);
  // A failed realloc leaves the block as it was.
  AllocationCounter::Added(moved || size == 0 ? moved : block);
  return moved;
}

extern "C" void free(void* block) {
  AllocationCounter::Removed(block);
  __libc_free(block);
}

extern "C" void* memalign(size_t alignment, size_t size) {
  return AllocationCounter::Added(__libc_memalign(alignment, size));
}

extern "C" void* aligned_alloc(size_t alignment, size_t size) {
  return AllocationCounter::Added(__libc_memalign(alignment, size));
}

extern "C" int posix_memalign(void** out, size_t alignment, size_t size) {
  void* block = AllocationCounter::Added(__libc_memalign(alignment, size));
  if (!block) return 12;  // ENOMEM
  *out = block;
  return 0;
}
