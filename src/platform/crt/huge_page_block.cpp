#include "platform/crt/huge_page_block.h"

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

size_t RoundUpToPieces(size_t bytes) {
  return (bytes + HugePageBlock::kPieceBytes - 1) / HugePageBlock::kPieceBytes * HugePageBlock::kPieceBytes;
}

// A mapping of `bytes` (whole pieces) at a piece boundary: one piece more is mapped, and what
// lies before the first boundary and after the end is given back.
char* MapAtPieceBoundary(size_t bytes) {
  const size_t reserved = bytes + HugePageBlock::kPieceBytes;
  void* mapped = ::mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<uintptr_t>(mapped);
  const uintptr_t aligned = RoundUpToPieces(start);
  if (aligned > start) ::munmap(mapped, aligned - start);
  const size_t after = reserved - (aligned - start) - bytes;
  if (after > 0) ::munmap(reinterpret_cast<void*>(aligned + bytes), after);
  return reinterpret_cast<char*>(aligned);
}

}  // namespace

HugePageBlock::HugePageBlock(size_t bytes) : size_(bytes) {
  if (bytes < kMinMappedBytes) {
    data_ = static_cast<char*>(::operator new(bytes));
    return;
  }
  if (bytes > SIZE_MAX - 2 * kPieceBytes) throw std::bad_alloc();
  mapped_ = RoundUpToPieces(bytes);
  data_ = MapAtPieceBoundary(mapped_);
#if defined(__SANITIZE_ADDRESS__)
  // The leak check looks for pointers only in the heap and the roots it knows; the owner's
  // array holds pointers to heap blocks.
  __lsan_register_root_region(data_, mapped_);
  ASAN_POISON_MEMORY_REGION(data_ + size_, mapped_ - size_);
#endif
}

HugePageBlock::HugePageBlock(HugePageBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      mapped_(std::exchange(other.mapped_, 0)) {}

HugePageBlock& HugePageBlock::operator=(HugePageBlock&& other) noexcept {
  if (this != &other) {
    Release();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    mapped_ = std::exchange(other.mapped_, 0);
  }
  return *this;
}

void HugePageBlock::AskForHugePages(size_t offset, size_t bytes) {
  if (!mapped_ || offset >= size_ || bytes == 0) return;
  const size_t first = offset / kPieceBytes * kPieceBytes;
  const size_t end = RoundUpToPieces(offset + std::min(bytes, size_ - offset));
  ::madvise(data_ + first, end - first, MADV_HUGEPAGE);
}

void HugePageBlock::Release() {
  if (mapped_) {
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(data_ + size_, mapped_ - size_);
    __lsan_unregister_root_region(data_, mapped_);
#endif
    ::munmap(data_, mapped_);
  } else {
    ::operator delete(data_);
  }
  data_ = nullptr;
  size_ = 0;
  mapped_ = 0;
}
