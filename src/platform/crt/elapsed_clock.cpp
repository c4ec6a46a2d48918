#include "platform/crt/elapsed_clock.h"

#include <chrono>
#include <limits>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kTicksPerSecond = 1000.0;

SteadyClock::time_point ProcessStart() {
  static const SteadyClock::time_point start = SteadyClock::now();
  return start;
}

// Taken during static initialisation, so the clock counts from the start of the process
// rather than from its first reading.
const SteadyClock::time_point startAtLoad = ProcessStart();

}  // namespace

int64_t CrtClock() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - ProcessStart()).count();
}

LONG ClockTicksToMilliseconds(int64_t ticks) {
  const double milliseconds = static_cast<double>(ticks) / kTicksPerSecond * 1000.0;
  if (milliseconds >= static_cast<double>(std::numeric_limits<LONG>::max())) return std::numeric_limits<LONG>::max();
  if (milliseconds <= static_cast<double>(std::numeric_limits<LONG>::min())) return std::numeric_limits<LONG>::min();
  return static_cast<LONG>(milliseconds);
}
