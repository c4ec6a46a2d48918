// A copy made by two threads: whichever thread finishes sees the whole copy, at every size
// around the piece boundaries, and one thread alone makes all of it.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/crt/shared_copy.h"

namespace {

std::string Pattern(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) >> 3);
  return bytes;
}

TEST(SharedCopy, WhoeverFinishesSeesTheWholeCopy) {
  constexpr size_t kMiB = size_t{1} << 20;
  for (const size_t size : {size_t{0}, size_t{1}, kMiB - 1, kMiB, kMiB + 1, 5 * kMiB + 3}) {
    SCOPED_TRACE(size);
    const std::string from = Pattern(size);
    std::string alone(size, 'x');
    SharedCopy(from.data(), alone.data(), size).Finish();
    EXPECT_EQ(alone, from);

    std::string together(size, 'x');
    SharedCopy copying(from.data(), together.data(), size);
    bool besideSawIt = false;
    std::thread beside([&] {
      copying.Finish();
      besideSawIt = together == from;
    });
    copying.Finish();
    EXPECT_EQ(together, from);
    beside.join();
    EXPECT_TRUE(besideSawIt);
  }
}

}  // namespace
