#include "platform/crt/page_warmer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <system_error>

#include "platform/crt/beside_thread.h"

namespace {

// Pages are faulted in this many bytes at a time: small enough that the warmer looks at the
// writer's progress often, large enough that the call's own cost is small beside the pages'.
constexpr size_t kStepBytes = size_t{256} << 10;
// Below this a block is written before a thread would have started.
constexpr size_t kMinBlockBytes = size_t{1} << 20;
// How long the warmer waits, when it is a whole lead ahead, before it looks again.
constexpr std::chrono::microseconds kPause{20};

size_t PageSize() {
  static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

}  // namespace

PageWarmer::PageWarmer(const void* begin, size_t size, size_t lead)
    : begin_(static_cast<const char*>(begin)), size_(size), lead_(lead) {
  if (size_ < kMinBlockBytes || !AnotherCpuAllowed()) return;
  try {
    thread_ = ThreadBeside([this] { Warm(); });
  } catch (const std::system_error&) {
    // No thread: the writer faults its own pages.
  }
}

PageWarmer::~PageWarmer() { stop_.store(true, std::memory_order_relaxed); }

void PageWarmer::Warm() {
  // Only whole pages inside the block are warmed: the ones it shares with its neighbours in
  // memory are touched by them anyway.
  const uintptr_t begin = reinterpret_cast<uintptr_t>(begin_);
  const uintptr_t pageMask = PageSize() - 1;
  const uintptr_t end = (begin + size_) & ~pageMask;
  uintptr_t warmed = (begin + pageMask) & ~pageMask;
  while (warmed < end && !stop_.load(std::memory_order_relaxed)) {
    const uintptr_t reached = begin + reached_.load(std::memory_order_relaxed);
    warmed = std::max(warmed, reached & ~pageMask);
    const uintptr_t target = std::min(end, (reached + lead_) & ~pageMask);
    if (warmed >= target) {
      std::this_thread::sleep_for(kPause);
      continue;
    }
    const size_t step = std::min<size_t>(target - warmed, kStepBytes);
    // A failure (a kernel without the advice, or no memory left) ends the warming: the writer
    // then meets its pages itself, and a lack of memory shows where it always did.
    if (::madvise(reinterpret_cast<void*>(warmed), step, MADV_POPULATE_WRITE) != 0) return;
    warmed += step;
  }
}
