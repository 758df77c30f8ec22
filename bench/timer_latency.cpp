// How late the periodic work of playback runs, in microseconds, beside the limit of the machine.
// Three 5 ms rhythms run side by side for the same stretch of time:
//   - the host's real timer thread with a 5 ms period (lateness against its own deadline);
//   - a bare clock_nanosleep loop on absolute 5 ms deadlines: what this machine can do at best;
//   - a Time Manager task that re-primes itself for 5 ms, as the sequencer's does; its dispatcher
//     runs on a 5 ms period, so each call is late only by the wake-up of its period, and the calls
//     of missed periods are made at once (shown as missed).
// Usage: timer_latency [seconds] [load]   (60 seconds by default). With load, a busy thread on every
// core runs meanwhile, at the same priority, as a loaded machine has.
#include <algorithm>
#include <chrono>
#include <atomic>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/timer.h"
#include "toolbox/time/Time.h"

namespace {

constexpr uint64_t kPeriodNanos = 5000000;

uint64_t NowNanos() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

// Lateness samples in nanoseconds, written by one thread and read once it has stopped.
struct Samples {
    explicit Samples(size_t capacity) { values.reserve(capacity); }
    std::vector<uint64_t> values;
    uint64_t missed = 0;  // periods that passed without a call of their own

    void Add(uint64_t now, uint64_t deadline) {
        if (values.size() < values.capacity()) values.push_back(now > deadline ? now - deadline : 0);
    }
};

void Report(const char* what, Samples& s) {
    if (s.values.empty()) {
        std::printf("%-34s no samples\n", what);
        return;
    }
    std::vector<uint64_t>& v = s.values;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    const size_t p99 = std::min(n - 1, (n * 99 + 99) / 100 - 1);
    std::printf("%-34s %8zu calls  median %7.1f  p99 %7.1f  max %8.1f us  missed %" PRIu64 "\n", what, n,
                v[n / 2] / 1000.0, v[p99] / 1000.0, v[n - 1] / 1000.0, s.missed);
}

// The host timer thread.
host::TimerThread* gTimer = nullptr;
Samples* gTimerSamples = nullptr;

void TimerTickProc(uint32_t periods) {
    gTimerSamples->Add(NowNanos(), gTimer->TickDeadlineNanos());
    gTimerSamples->missed += periods - 1;
}

// The Time Manager task.
TMTask gTask;
Samples* gTaskSamples = nullptr;
uint64_t gTaskAnchor = 0;
std::atomic<uint64_t> gTaskCalls{0};

uint64_t gTaskLastCall = 0;

// A call made right after another is the catch-up of a missed period inside the same dispatch: like
// the bare loop's missed deadlines it counts as missed, not as a sample of its own.
void TaskProc() {
    const uint64_t now = NowNanos();
    if (gTaskCalls.fetch_add(1) == 0) gTaskAnchor = now - kPeriodNanos;
    if (gTaskLastCall && now - gTaskLastCall < kPeriodNanos / 10) ++gTaskSamples->missed;
    else gTaskSamples->Add(now, gTaskAnchor + gTaskCalls.load() * kPeriodNanos);
    gTaskLastCall = now;
    PrimeTime(&gTask, 5);
}

void BareLoop(uint64_t seconds, Samples* s) {
    const uint64_t start = NowNanos();
    const uint64_t end = start + seconds * 1000000000ull;
    for (uint64_t deadline = start + kPeriodNanos; deadline < end; deadline += kPeriodNanos) {
        timespec ts;
        ts.tv_sec = static_cast<time_t>(deadline / 1000000000ull);
        ts.tv_nsec = static_cast<long>(deadline % 1000000000ull);
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
        }
        const uint64_t now = NowNanos();
        s->Add(now, deadline);
        // As the timer thread does: a deadline already passed counts as missed, not as a call.
        while (deadline + kPeriodNanos <= now && deadline + kPeriodNanos < end) {
            deadline += kPeriodNanos;
            ++s->missed;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const long seconds = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 60;
    const bool load = argc > 2 && std::string(argv[2]) == "load";
    if (seconds <= 0 || seconds > 3600 || (argc > 2 && !load)) {
        std::fprintf(stderr, "usage: %s [seconds, 1 to 3600] [load]\n", argv[0]);
        return 2;
    }
    const size_t capacity = static_cast<size_t>(seconds) * 1000000000ull / kPeriodNanos + 16;
    Samples timerSamples(capacity), bareSamples(capacity), taskSamples(capacity);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::printf("5 ms rhythms for %ld s on %u cores%s\n", seconds, cores, load ? ", a busy thread on each" : "");
    host::TimerThread timer;
    gTimer = &timer;
    gTimerSamples = &timerSamples;
    gTaskSamples = &taskSamples;
    if (!timer.Start(5, TimerTickProc)) {
        std::fprintf(stderr, "no timer thread\n");
        return 1;
    }
    gTask.tmAddr = TaskProc;
    InsTime(&gTask);
    PrimeTime(&gTask, 5);
    // The task's due times run from its first call, made before any load: the timer's periods start
    // when its thread first runs, which under load may be well after InsTime.
    while (gTaskCalls.load() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::atomic<bool> busy{load};
    std::vector<std::thread> burners;
    for (unsigned i = 0; load && i < cores; i++)
        burners.emplace_back([&busy] {
            volatile uint64_t n = 0;
            while (busy.load(std::memory_order_relaxed)) n = n + 1;
        });
    std::thread bare(BareLoop, static_cast<uint64_t>(seconds), &bareSamples);
    bare.join();
    timer.Stop();
    RmvTime(&gTask);
    busy.store(false);
    for (std::thread& t : burners) t.join();

    Report("host timer thread, 5 ms period", timerSamples);
    Report("bare clock_nanosleep loop", bareSamples);
    Report("Time Manager task, 5 ms", taskSamples);
    return 0;
}
