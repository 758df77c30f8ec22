// A periodic timer on a thread of its own, for backends that run their timer in real time.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

#include "host/host.h"

namespace host {

// The thread is made at the first Start and lives until the object dies; Stop only idles it, so a
// tick may stop and restart the timer without the thread ever having to join itself. Deadlines are
// absolute multiples of the period from the start, so late wake-ups lose no periods: a tick reports
// every period that has passed since the previous one.
class TimerThread {
public:
    TimerThread() = default;
    TimerThread(const TimerThread&) = delete;
    TimerThread& operator=(const TimerThread&) = delete;
    // Idles and joins the thread; a tick that is running finishes first.
    ~TimerThread();

    // Starts (or restarts, re-anchoring the deadlines) with periodMillis >= 1. False when no thread
    // can be made.
    bool Start(uint32_t periodMillis, TimerTick tick);
    // After this returns no tick runs or will run until the next Start; a tick running on another
    // thread is waited for. Called from inside a tick, it takes effect when that tick returns.
    void Stop();
    bool Active();
    // Inside a tick: the deadline (CLOCK_MONOTONIC nanoseconds) of the first period it reports, so
    // that a measurement can tell how late the tick came.
    uint64_t TickDeadlineNanos() const { return mTickDeadline.load(std::memory_order_relaxed); }

private:
    void Run();

    std::mutex mMutex;
    std::condition_variable mChanged;
    std::thread mThread;
    bool mActive = false;
    bool mQuit = false;
    bool mInTick = false;
    uint64_t mEpoch = 0;  // one more at each Start, so the thread re-anchors its deadlines
    uint64_t mPeriodNanos = 0;
    TimerTick mTick = nullptr;
    std::atomic<uint64_t> mTickDeadline{0};
};

}  // namespace host
