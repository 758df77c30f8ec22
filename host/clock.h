// The real clocks, shared by the backends that run in real time.
#pragma once

#include <cstdint>

namespace host {

// A CLOCK_MONOTONIC reading in nanoseconds, the scale of the timer thread's deadlines.
uint64_t MonotonicNanosNow();
// Milliseconds since the program began, never going back.
uint64_t SteadyMillis();
// The same clock in nanoseconds, for measurements finer than a millisecond.
uint64_t SteadyNanos();
// A CLOCK_MONOTONIC reading (as the timer thread's deadlines are) on the scale of SteadyNanos.
uint64_t SteadyFromMonotonicNanos(uint64_t monotonic);
// Seconds since 1970, UTC.
int64_t SystemSeconds();
// Sleeps on the real clock.
void SleepSteadyMillis(uint32_t millis);

}  // namespace host
