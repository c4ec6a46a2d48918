// Pages are warmed ahead of the writer and only there: from where it has come up to the lead,
// never behind it, never beyond the lead, and not at all where it writes sparsely. Before the
// writer's first word the warmer stands at the block's start, so the first lead may be warm.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "platform/crt/beside_thread.h"
#include "platform/crt/page_warmer.h"

namespace {

constexpr size_t kMiB = size_t{1} << 20;

class FreshBlock {
 public:
  explicit FreshBlock(size_t size)
      : size_(size),
        base_(static_cast<char*>(::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0))) {}
  ~FreshBlock() { ::munmap(base_, size_); }
  char* at(size_t offset) const { return base_ + offset; }
  // How many pages of [from, to) are in memory.
  size_t ResidentPages(size_t from, size_t to) const {
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> resident((to - from) / page);
    if (::mincore(at(from), to - from, resident.data()) != 0) return SIZE_MAX;
    size_t count = 0;
    for (const unsigned char r : resident) count += r & 1;
    return count;
  }

 private:
  size_t size_;
  char* base_;
};

bool WarmingToBeHad() {
  if (!AnotherCpuAllowed()) return false;
  FreshBlock probe(kMiB);
  return ::madvise(probe.at(0), kMiB, MADV_POPULATE_WRITE) == 0;
}

// Waits until the pages of [from, to) are all in memory; false after a generous while.
bool AllResidentSoon(const FreshBlock& block, size_t from, size_t to) {
  const size_t pages = (to - from) / static_cast<size_t>(::sysconf(_SC_PAGESIZE));
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (block.ResidentPages(from, to) != pages) {
    if (std::chrono::steady_clock::now() > giveUp) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

TEST(PageWarmer, WarmsFromTheWriterUpToTheLeadOnly) {
  if (!WarmingToBeHad()) GTEST_SKIP() << "no page warming here";
  FreshBlock block(64 * kMiB);
  {
    PageWarmer warmer(block.at(0), 64 * kMiB, kMiB);
    warmer.Reached(block.at(8 * kMiB), 8 * kMiB);
    ASSERT_TRUE(AllResidentSoon(block, 8 * kMiB, 9 * kMiB));
  }
  EXPECT_EQ(block.ResidentPages(kMiB, 8 * kMiB), 0u);
  EXPECT_EQ(block.ResidentPages(9 * kMiB, 64 * kMiB), 0u);
}

TEST(PageWarmer, LeavesAlonePlacesWrittenSparsely) {
  if (!WarmingToBeHad()) GTEST_SKIP() << "no page warming here";
  FreshBlock block(64 * kMiB);
  {
    PageWarmer warmer(block.at(0), 64 * kMiB, kMiB);
    warmer.Reached(block.at(32 * kMiB), 15 * kMiB);  // less than half of the way there written
    warmer.Reached(block.at(80 * kMiB), 80 * kMiB);  // outside the block
    warmer.Reached(block.at(4 * kMiB), 4 * kMiB);
    ASSERT_TRUE(AllResidentSoon(block, 4 * kMiB, 5 * kMiB));
  }
  EXPECT_EQ(block.ResidentPages(kMiB, 4 * kMiB), 0u);
  EXPECT_EQ(block.ResidentPages(5 * kMiB, 64 * kMiB), 0u);
}

}  // namespace
