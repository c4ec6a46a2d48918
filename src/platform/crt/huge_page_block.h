// HugePageBlock: the memory of one large array, laid out so that the parts of it that fill can
// fault in as 2 MiB pages instead of 4 KiB ones: one page fault where there were 512.
//
// A block of at least kMinMappedBytes is mapped on its own, starting at a 2 MiB boundary and
// rounded up to whole 2 MiB pieces, and reads as zeros. Nothing changes until the owner asks for
// huge pages over some pieces: each of those that no byte of has been touched yet then comes in
// as one huge page at its first touch (when the kernel has one to give; else as before). A piece
// already touched keeps its small pages. Only the owner knows whether a piece will be filled, so
// it asks piece by piece: a huge page is resident whole, and one over a sparse part would hold
// 2 MiB where its few small pages held kilobytes. Nothing of the process's allocator or of the
// kernel's settings changes.
//
// A smaller block comes from the heap, as any other allocation, and asking it for huge pages
// does nothing.
//
// Under AddressSanitizer the bytes past the size asked for are poisoned, so that a read beyond
// the array is reported as it is for a heap block.
#pragma once
#include <cstddef>

class HugePageBlock final {
 public:
  static constexpr size_t kPieceBytes = size_t{2} << 20;
  static constexpr size_t kMinMappedBytes = 2 * kPieceBytes;

  HugePageBlock() = default;
  // Raises std::bad_alloc when the memory cannot be had.
  explicit HugePageBlock(size_t bytes);
  ~HugePageBlock() { Release(); }
  HugePageBlock(HugePageBlock&& other) noexcept;
  HugePageBlock& operator=(HugePageBlock&& other) noexcept;

  char* data() const { return data_; }
  size_t size() const { return size_; }
  bool IsMapped() const { return mapped_ != 0; }

  // Huge pages for the untouched pieces that hold any of the bytes from offset on; a failure
  // to get them (a kernel without them, or with them turned off) leaves small pages.
  void AskForHugePages(size_t offset, size_t bytes);

 private:
  void Release();

  char* data_ = nullptr;
  size_t size_ = 0;
  size_t mapped_ = 0;  // the mapping's length; 0 for a heap block
};
