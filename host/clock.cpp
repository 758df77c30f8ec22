/*
 * Gives the time since the program began by subtracting one CLOCK_MONOTONIC reading, kept from
 * static initialisation, from a later one; it also reads the wall clock and sleeps.
 */
#include "host/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace host {
namespace {

const uint64_t gStart = MonotonicNanosNow();

}  // namespace

uint64_t MonotonicNanosNow() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

uint64_t SteadyNanos() { return MonotonicNanosNow() - gStart; }

uint64_t SteadyMillis() { return SteadyNanos() / 1000000; }

// A reading older than gStart gives 0, where the unsigned subtraction would wrap.
uint64_t SteadyFromMonotonicNanos(uint64_t monotonic) { return monotonic > gStart ? monotonic - gStart : 0; }

void SleepSteadyMillis(uint32_t millis) { std::this_thread::sleep_for(std::chrono::milliseconds(millis)); }

int64_t SystemSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace host
