// Ticks, dates, waits and the loop calibration. The Time Manager is in TimeManager.cpp.
#include "toolbox/time/Time.h"

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

#include "host/host.h"

namespace {

constexpr int64_t kSecondsFrom1904To1970 = 2082844800;
constexpr uint64_t kCalibrationMillis = 221;
// The loop is counted for this long and the count scaled to the 221 ms the figure is defined over:
// the figure is the same within a few percent, and start-up no longer waits a fifth of a second.
constexpr uint64_t kMeasureMillis = 8;
constexpr uint64_t kCalibrationDivisor = 60;
constexpr uint64_t kMaxSpeed = 65535;

std::atomic<uint16_t> gMachineSpeed{0};
// The start-up's calibration thread until a reader of the figure has joined it; main thread only.
// A run that ends first takes the thread with it, which holds nothing but the figure.
pthread_t gCalibration;
bool gCalibrating = false;

void* CalibrateWithHostClock(void*) {
    OrvoCalibrateLoop();
    return nullptr;
}

uint64_t HostMillis() { return host::MonotonicMillis(); }

}  // namespace

int32_t TickCount() {
    // 64 bits from the start of the run: no overflow of the product and no wrap for 400 days; past
    // that the value wraps like any tick count and differences stay right.
    return static_cast<int32_t>(static_cast<uint32_t>(host::MonotonicMillis() * 6 / 100));
}

void Delay(int16_t ticks, int32_t* finalTicks) {
    const uint32_t target = static_cast<uint32_t>(TickCount()) + static_cast<uint32_t>(static_cast<int32_t>(ticks));
    int32_t now = TickCount();
    // A tick is 16 ms; polling each millisecond keeps the wait as exact without spinning a core.
    while (static_cast<int32_t>(static_cast<uint32_t>(now) - target) < 0) {
        host::SleepMillis(1);
        now = TickCount();
    }
    if (finalTicks) *finalTicks = now;
}

void Delay(int16_t ticks) { Delay(ticks, nullptr); }

void GetDateTime(uint32_t* seconds) {
    if (seconds) *seconds = static_cast<uint32_t>(host::WallSeconds() + kSecondsFrom1904To1970);
}

void Secs2Date(uint32_t seconds, DateTimeRec* date) {
    if (!date) return;
    *date = DateTimeRec{};
    const time_t since1970 = static_cast<time_t>(static_cast<int64_t>(seconds) - kSecondsFrom1904To1970);
    tm parts;
    if (!localtime_r(&since1970, &parts)) return;
    date->year = static_cast<int16_t>(parts.tm_year);
    date->month = static_cast<int16_t>(parts.tm_mon + 1);
    date->day = static_cast<int16_t>(parts.tm_mday);
    date->hour = static_cast<int16_t>(parts.tm_hour);
    date->minute = static_cast<int16_t>(parts.tm_min);
    date->second = static_cast<int16_t>(parts.tm_sec);
    date->dayOfWeek = static_cast<int16_t>(parts.tm_wday);
}

uint16_t OrvoCalibrateLoop(uint64_t (*millis)()) {
    if (!millis) millis = HostMillis;
    // Counting stops once the figure is at its ceiling: the result is the same, start-up is quicker on
    // fast machines and a clock that never moves cannot hang it.
    constexpr uint64_t kMaxCount =
        ((kMaxSpeed + 1) * kCalibrationDivisor * kMeasureMillis + kCalibrationMillis - 1) / kCalibrationMillis;
    uint64_t count = 0;
    uint64_t start = millis();
    uint64_t now = start;
    while (now == start && count < kMaxCount) {
        now = millis();
        ++count;
    }
    start = now;
    count = 0;
    while (millis() - start < kMeasureMillis && count < kMaxCount) ++count;
    uint64_t figure = count * kCalibrationMillis / (kMeasureMillis * kCalibrationDivisor);
    if (figure > kMaxSpeed) figure = kMaxSpeed;
    gMachineSpeed.store(static_cast<uint16_t>(figure));
    return static_cast<uint16_t>(figure);
}

void OrvoStartCalibration() {
    if (gCalibrating) return;
    // On one core the count would share it with the rest of start-up and come out low.
    gCalibrating = std::thread::hardware_concurrency() > 1 &&
                   pthread_create(&gCalibration, nullptr, CalibrateWithHostClock, nullptr) == 0;
    if (!gCalibrating) OrvoCalibrateLoop();
}

uint16_t OrvoMachineSpeed() {
    if (gCalibrating) {
        pthread_join(gCalibration, nullptr);
        gCalibrating = false;
    }
    return gMachineSpeed.load();
}
