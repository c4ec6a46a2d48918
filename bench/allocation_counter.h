// Counts the bytes that the process takes from the C library's allocator while a measurement
// runs, net and at the peak, by standing in for malloc and its relatives: operator new,
// pugixml and the BSTR allocator all reach them. Outside a measurement nothing is counted, so
// timed runs pay nothing for it. Include it in exactly one file of a benchmark program.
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

// Counts from Start: Net is what was taken less what was given back since, Peak the highest
// Net reached. Blocks given back may be older than the measurement, so Net can go below 0.
class AllocationCounter {
 public:
  static void Start() {
    net_ = 0;
    peak_ = 0;
    counting_ = true;
  }
  static void Stop() { counting_ = false; }
  static double NetMegabytes() { return static_cast<double>(net_) / 1e6; }
  static double PeakMegabytes() { return static_cast<double>(peak_) / 1e6; }

  static void* Added(void* block) {
    if (counting_ && block) {
      net_ += static_cast<long long>(malloc_usable_size(block));
      if (net_ > peak_) peak_ = net_;
    }
    return block;
  }
  static void Removed(void* block) {
    if (counting_ && block) net_ -= static_cast<long long>(malloc_usable_size(block));
  }

 private:
  static inline bool counting_ = false;
  static inline long long net_ = 0;
  static inline long long peak_ = 0;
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
