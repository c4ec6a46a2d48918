/*
 * Exercises a memory block that is mapped at a piece boundary when large and taken from the heap
 * when small. The tests cover its contents, moving it, failed allocation and the pieces that ask
 * for huge pages. That last part looks up single addresses with AsksForHugePages and is skipped
 * where the kernel has no such pages.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <utility>

#include "platform/crt/huge_page_block.h"
#include "support/memory_mappings.h"

namespace {

constexpr size_t kPiece = HugePageBlock::kPieceBytes;

TEST(HugePageBlock, ALargeBlockStartsAtAPieceBoundaryAndReadsAsZeros) {
  // The extra 100 bytes begin a fourth piece, so a size rounded up to whole pieces would show.
  const size_t size = 3 * kPiece + 100;
  HugePageBlock block(size);
  ASSERT_TRUE(block.IsMapped());
  EXPECT_EQ(block.size(), size);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(block.data()) % kPiece, 0u);
  for (size_t at : {size_t{0}, kPiece - 1, 3 * kPiece, size - 1}) EXPECT_EQ(block.data()[at], 0) << at;
  std::memset(block.data(), 0x5A, size);
  EXPECT_EQ(block.data()[size - 1], 0x5A);
}

TEST(HugePageBlock, ASmallBlockComesFromTheHeapAndIgnoresTheAsking) {
  HugePageBlock block(HugePageBlock::kMinMappedBytes - 1);
  EXPECT_FALSE(block.IsMapped());
  std::memset(block.data(), 1, block.size());
  block.AskForHugePages(0, block.size());
  EXPECT_EQ(block.data()[block.size() - 1], 1);
}

TEST(HugePageBlock, MovingHandsTheMemoryOver) {
  HugePageBlock first(HugePageBlock::kMinMappedBytes);
  char* const data = first.data();
  data[0] = 7;
  HugePageBlock second(std::move(first));
  // The source is left empty, so only the new owner holds the memory.
  EXPECT_EQ(first.data(), nullptr);
  EXPECT_EQ(first.size(), 0u);
  EXPECT_EQ(second.data(), data);
  HugePageBlock third(HugePageBlock::kMinMappedBytes);
  third = std::move(second);
  EXPECT_EQ(third.data()[0], 7);
  EXPECT_FALSE(second.IsMapped());
}

TEST(HugePageBlock, ASizeBeyondAnyMemoryFailsAsAnAllocation) {
  // Rounding SIZE_MAX up to a whole piece would wrap around to a tiny size; SIZE_MAX / 2 does not
  // wrap but is still too large to map.
  EXPECT_THROW(HugePageBlock(SIZE_MAX), std::bad_alloc);
  EXPECT_THROW(HugePageBlock(SIZE_MAX / 2), std::bad_alloc);
}

TEST(HugePageBlock, OnlyThePiecesHoldingTheAskedBytesAskForHugePages) {
  if (!KernelHasHugePages()) GTEST_SKIP() << "the kernel has no transparent huge pages";
  HugePageBlock block(5 * kPiece);
  std::memset(block.data() + kPiece + 10, 3, 100);  // touched before the asking: its data stays
  // The range ends at byte 2 * kPiece + 9, so the asking widens to [kPiece, 3 * kPiece).
  block.AskForHugePages(kPiece + 10, kPiece);  // within pieces 1 and 2
  EXPECT_FALSE(AsksForHugePages(block.data()));
  EXPECT_TRUE(AsksForHugePages(block.data() + kPiece));
  EXPECT_TRUE(AsksForHugePages(block.data() + 3 * kPiece - 1));
  EXPECT_FALSE(AsksForHugePages(block.data() + 3 * kPiece));
  EXPECT_EQ(block.data()[kPiece + 109], 3);

  // Past the end, nothing more is asked; bytes running past it stop at its last piece.
  block.AskForHugePages(5 * kPiece, kPiece);
  // Starts one byte into piece 4, the last of five, so piece 3 must stay as it was.
  block.AskForHugePages(4 * kPiece + 1, 10 * kPiece);
  EXPECT_FALSE(AsksForHugePages(block.data() + 3 * kPiece));
  EXPECT_TRUE(AsksForHugePages(block.data() + 5 * kPiece - 1));
}

}  // namespace
