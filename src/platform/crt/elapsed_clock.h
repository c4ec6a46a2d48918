// The C runtime's elapsed-time clock: 1000 ticks a second of wall-clock time (not processor
// time) since the process started.
#pragma once
#include <cstdint>

#include "platform/base/types.h"

int64_t CrtClock();

// The milliseconds that a span of ticks is reported as: ticks / 1000.0 * 1000.0 in double
// precision, truncated toward zero. The round trip through the seconds loses a tick for some
// counts (1001 gives 1000, 2002 gives 2001). Spans beyond the 32-bit range are held at its ends.
LONG ClockTicksToMilliseconds(int64_t ticks);
