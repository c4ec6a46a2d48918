#include "platform/crt/unmap_beside.h"

#include <sys/mman.h>

#include <new>
#include <system_error>

#include "platform/crt/beside_thread.h"

namespace {

thread_local UnmapBeside* tScope = nullptr;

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
    ::munmap(mapping.first, mapping.second);
    lock.lock();
  }
}

void UnmapLater(void* base, size_t size) {
  if (tScope && tScope->HandOver(base, size)) return;
  ::munmap(base, size);
}
