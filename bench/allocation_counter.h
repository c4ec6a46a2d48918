// Counts the bytes that the process takes from the C library's allocator while a measurement
// runs, net and at the peak, by standing in for malloc and its relatives: operator new,
// pugixml and the BSTR allocator all reach them. Outside a measurement nothing is counted, so
// timed runs pay nothing for it. Include it in exactly one file of a benchmark program.
//
// The largest arrays do not come from malloc but are mapped from the kernel (HugePageBlock), so
// anonymous mappings count too, from mmap to munmap. The C library's own mappings (malloc's
// large blocks, thread stacks) go through its internal calls and are not seen twice.
#pragma once
#include <malloc.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* block, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* block);
void* __mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset);
int __munmap(void* address, size_t length);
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
    if (counting_ && block) AddBytes(malloc_usable_size(block));
    return block;
  }
  static void Removed(void* block) {
    if (counting_ && block) net_ -= static_cast<long long>(malloc_usable_size(block));
  }

  // Anonymous mappings are kept in a small table, so that giving back a file's mapping (fonts)
  // takes nothing off. A mapping is cut from either end (HugePageBlock trims its alignment).
  static void Mapped(void* address, size_t length) {
    for (Mapping& mapping : mappings_) {
      if (mapping.length != 0) continue;
      mapping = {static_cast<char*>(address), length};
      if (counting_) AddBytes(length);
      return;
    }
  }
  static void Unmapped(void* address, size_t length) {
    char* const start = static_cast<char*>(address);
    for (Mapping& mapping : mappings_) {
      char* const end = mapping.start + mapping.length;
      char* const from = std::max(start, mapping.start);
      char* const to = std::min(start + length, end);
      if (from >= to) continue;
      if (counting_) net_ -= to - from;
      if (from == mapping.start && to == end) {
        mapping.length = 0;
      } else if (from == mapping.start) {
        mapping = {to, static_cast<size_t>(end - to)};
      } else if (to == end) {
        mapping.length = static_cast<size_t>(from - mapping.start);
      }  // a hole in the middle keeps the entry as it was
    }
  }

 private:
  struct Mapping {
    char* start;
    size_t length;  // 0: a free entry
  };
  static void AddBytes(size_t bytes) {
    net_ += static_cast<long long>(bytes);
    if (net_ > peak_) peak_ = net_;
  }
  static inline Mapping mappings_[64] = {};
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

extern "C" void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  void* mapped = __mmap(address, length, protection, flags, fd, offset);
  if (mapped != MAP_FAILED && (flags & MAP_ANONYMOUS)) AllocationCounter::Mapped(mapped, length);
  return mapped;
}

extern "C" int munmap(void* address, size_t length) {
  const int result = __munmap(address, length);
  if (result == 0) AllocationCounter::Unmapped(address, length);
  return result;
}
