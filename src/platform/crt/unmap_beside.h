// Unmapping a large mapping costs its caller the freeing of every page in it: some milliseconds
// for a few hundred megabytes. While an UnmapBeside stands on a thread, the mappings that thread
// hands to UnmapLater are unmapped on a second thread while it goes on; the scope's end waits
// until they are all unmapped, so none outlives it. Without a scope, or when no thread can be
// had, UnmapLater unmaps at once.
//
// A mapping handed over must not be touched again by anyone: it is gone as soon as the second
// thread gets to it.
#pragma once
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

class UnmapBeside final {
 public:
  UnmapBeside();
  ~UnmapBeside();
  UnmapBeside(const UnmapBeside&) = delete;
  UnmapBeside& operator=(const UnmapBeside&) = delete;

 private:
  friend void UnmapLater(void* base, size_t size);
  // False when the mapping is to be unmapped by the caller.
  bool HandOver(void* base, size_t size);
  void Unmap();

  UnmapBeside* const outer_;
  std::mutex mutex_;
  std::condition_variable handedOver_;
  std::vector<std::pair<void*, size_t>> mappings_;
  bool ending_ = false;
  std::jthread thread_;  // started at the first mapping handed over
};

void UnmapLater(void* base, size_t size);
