/*
 * One worker thread waits until Start activates it, then sleeps from deadline to deadline on the
 * monotonic clock and calls the tick with the number of periods passed. The mutex guards the
 * settings and flags but is released during the sleep and the tick, so Start and Stop can run
 * meanwhile. After relocking, the worker looks at the flags and the epoch again before it goes on.
 */
#include "host/timer.h"

#include <cerrno>
#include <ctime>
#include <limits>
#include <system_error>

#include "host/clock.h"

namespace host {
namespace {

void SleepUntil(uint64_t nanos) {
    timespec ts;
    ts.tv_sec = static_cast<time_t>(nanos / 1000000000ull);
    ts.tv_nsec = static_cast<long>(nanos % 1000000000ull);
    // The deadline is absolute, so sleeping again after a signal adds no delay.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &ts, nullptr) == EINTR) {
    }
}

}  // namespace

TimerThread::~TimerThread() {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mQuit = true;
        mActive = false;
    }
    mChanged.notify_all();
    if (!mThread.joinable()) return;
    if (mThread.get_id() == std::this_thread::get_id()) {
        mThread.detach();
    } else {
        mThread.join();
    }
}

bool TimerThread::Start(uint32_t periodMillis, TimerTick tick) {
    if (periodMillis == 0 || !tick) return false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        if (mQuit) return false;
        mPeriodNanos = static_cast<uint64_t>(periodMillis) * 1000000ull;
        mTick = tick;
        mActive = true;
        ++mEpoch;
        if (!mThread.joinable()) {
            // The one place the library may throw: turned into a plain failure.
            try {
                mThread = std::thread(&TimerThread::Run, this);
            } catch (const std::system_error&) {
                mActive = false;
                return false;
            }
        }
    }
    mChanged.notify_all();
    return true;
}

void TimerThread::Stop() {
    std::unique_lock<std::mutex> lock(mMutex);
    mActive = false;
    if (mThread.get_id() == std::this_thread::get_id()) return;
    // A worker still asleep is not waited for: on waking it finds mActive false and calls no tick.
    mChanged.wait(lock, [this] { return !mInTick; });
}

bool TimerThread::Active() {
    std::lock_guard<std::mutex> lock(mMutex);
    return mActive;
}

void TimerThread::Run() {
    std::unique_lock<std::mutex> lock(mMutex);
    for (;;) {
        mChanged.wait(lock, [this] { return mQuit || mActive; });
        if (mQuit) return;
        const uint64_t epoch = mEpoch;
        const uint64_t period = mPeriodNanos;
        const TimerTick tick = mTick;
        uint64_t next = MonotonicNanosNow() + period;
        for (;;) {
            lock.unlock();
            SleepUntil(next);
            const uint64_t now = MonotonicNanosNow();
            lock.lock();
            // A Stop and Start during the sleep leave mActive true; the changed epoch still ends
            // this loop, so the new period and tick are read.
            if (mQuit || !mActive || mEpoch != epoch) break;
            if (now < next) continue;
            // With a period of 10 ms, a deadline at 100 and a wake-up at 125, this gives 1 + 25 /
            // 10 = 3 periods, and the next deadline is 130.
            uint64_t periods = 1 + (now - next) / period;
            if (periods > std::numeric_limits<uint32_t>::max()) periods = std::numeric_limits<uint32_t>::max();
            mTickDeadline.store(next, std::memory_order_relaxed);
            next += periods * period;
            mInTick = true;
            lock.unlock();
            tick(static_cast<uint32_t>(periods));
            lock.lock();
            mInTick = false;
            mChanged.notify_all();
            if (mQuit || !mActive || mEpoch != epoch) break;
        }
    }
}

}  // namespace host
