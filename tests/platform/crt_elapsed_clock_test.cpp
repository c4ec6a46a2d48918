/*
 * Checks the tick conversion against a table of known results, and that CrtClock moves on while
 * the thread sleeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <thread>
#include <utility>

#include "platform/crt/elapsed_clock.h"

namespace {

TEST(CrtElapsedClock, TicksToMillisecondsLosesATickForSomeCounts) {
  // 1001 ticks give 1000 but 1002 give 1002. A count too large for LONG, such as 2^40, stops at
  // its maximum.
  const std::pair<int64_t, LONG> cases[] = {
      {0, 0},
      {1, 1},
      {999, 999},
      {1000, 1000},
      {1001, 1000},
      {1002, 1002},
      {1003, 1002},
      {2001, 2001},
      {2002, 2001},
      {3000, 3000},
      {int64_t{1} << 40, std::numeric_limits<LONG>::max()},
  };
  for (const auto& [ticks, milliseconds] : cases) EXPECT_EQ(ClockTicksToMilliseconds(ticks), milliseconds) << ticks;
}

TEST(CrtElapsedClock, CountsWallTimeWhileTheProcessSleeps) {
  const int64_t before = CrtClock();
  EXPECT_GE(before, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  // Only a lower bound is checked, because a sleep may last longer than asked.
  EXPECT_GE(CrtClock() - before, 30);
}

}  // namespace
