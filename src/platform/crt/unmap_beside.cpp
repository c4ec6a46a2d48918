#include "platform/crt/unmap_beside.h"

#include <sys/mman.h>

#include <chrono>
#include <new>
#include <system_error>

#include "platform/crt/beside_thread.h"

namespace {

thread_local UnmapBeside* tScope = nullptr;

// A mapping is unmapped a piece at a time, from its end, with a pause after each piece. The
// process's map stays locked while a piece goes, and a thread that gives a lock back and takes it
// again at once keeps it from those waiting for it for milliseconds: the pause lets the caller's
// thread, whose heap may grow meanwhile, take its turn after one piece, not after the mapping.
constexpr size_t kPieceBytes = size_t{2} << 20;
constexpr std::chrono::microseconds kPause{20};

void UnmapInPieces(char* base, size_t size) {
  while (size > kPieceBytes) {
    size -= kPieceBytes;
    ::munmap(base + size, kPieceBytes);
    std::this_thread::sleep_for(kPause);
  }
  ::munmap(base, size);
}

}  // namespace

UnmapBeside::UnmapBeside() : outer_(tScope) { tScope = this; }

UnmapBeside::~UnmapBeside() {
  tScope = outer_;
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  handedOver_.notify_one();
  // thread_ is joined as it is destroyed, after the mappings still in hand are unmapped.
}

bool UnmapBeside::HandOver(void* base, size_t size) {
  if (!thread_.joinable()) {
    if (!AnotherCpuAllowed()) return false;
    try {
      thread_ = ThreadBeside([this] { Unmap(); });
    } catch (const std::system_error&) {
      return false;
    }
  }
  try {
    const std::lock_guard<std::mutex> lock(mutex_);
    mappings_.emplace_back(base, size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  handedOver_.notify_one();
  return true;
}

void UnmapBeside::Unmap() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    handedOver_.wait(lock, [this] { return ending_ || !mappings_.empty(); });
    if (mappings_.empty()) return;
    const std::pair<void*, size_t> mapping = mappings_.back();
    mappings_.pop_back();
    lock.unlock();
    UnmapInPieces(static_cast<char*>(mapping.first), mapping.second);
    lock.lock();
  }
}

void UnmapLater(void* base, size_t size) {
  if (tScope && tScope->HandOver(base, size)) return;
  ::munmap(base, size);
}
