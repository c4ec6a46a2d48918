// Faults in the pages of a block a little ahead of the one thread that writes it, on a thread
// beside that writer, so that the writer seldom meets a fresh page: a fresh page costs its
// writer a fault, a page of memory and its clearing, about a microsecond each, and a large load
// meets tens of thousands of them.
//
// The writer tells where it has come to (Reached); the warmer keeps the pages from there up to
// a lead beyond it faulted in, never further, and never behind it, so that the process's peak
// grows by the lead at most beyond what the writer writes. A page is faulted in without its
// bytes being read or written (MADV_POPULATE_WRITE), so writer and warmer never touch the same
// data. Where that is not to be had (an older kernel, one CPU, no thread), nothing is warmed and
// the writer faults its pages itself, as it would without a warmer.
//
// The block must stay mapped while the warmer lives; destroying the warmer stops its thread and
// joins it.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <thread>

class PageWarmer final {
 public:
  PageWarmer(const void* begin, size_t size, size_t lead);
  ~PageWarmer();
  PageWarmer(const PageWarmer&) = delete;
  PageWarmer& operator=(const PageWarmer&) = delete;

  // The writer has come to there, and has written that many bytes of the block so far. The
  // pages ahead are warmed only while at least half the block up to there is written, so that a
  // block the writer leaves mostly empty is not taken whole; a place outside the block does not
  // count. Inline, since a writer may say it for every object it writes; only the writing thread
  // calls it.
  void Reached(const void* there, size_t written) {
    const uintptr_t offset = reinterpret_cast<uintptr_t>(there) - reinterpret_cast<uintptr_t>(begin_);
    if (offset <= size_ && offset / 2 <= written) reached_.store(offset, std::memory_order_relaxed);
  }

 private:
  void Warm();

  const char* const begin_;
  const size_t size_;
  const size_t lead_;
  std::atomic<uintptr_t> reached_{0};
  std::atomic<bool> stop_{false};
  std::jthread thread_;
};
