// The real timer thread. Short runs, with bounds that hold on a loaded machine: counts are checked
// against the time that really passed, never against the time the test meant to wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "host/headless/headless.h"
#include "host/timer.h"
#include "toolbox/time/Time.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Polls once a millisecond and tests done before the limit, so a condition that already holds
// returns true without sleeping.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 5000ms) {
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

int64_t NanosSince(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
}

// Written before Start and read on the timer thread. It is not atomic, so it must not change while
// the timer runs.
Clock::time_point gTickStart;
std::atomic<uint64_t> gPeriods{0};
std::atomic<int64_t> gFirstTick{-1};
std::atomic<int64_t> gLastTick{-1};

// Runs on the timer thread. One late wake-up can report several periods at once, so periods are
// summed rather than calls counted. The exchange succeeds only while gFirstTick is still -1, which
// keeps the first tick's time.
void CountPeriods(uint32_t periods) {
    const int64_t now = NanosSince(gTickStart);
    gPeriods.fetch_add(periods);
    int64_t none = -1;
    gFirstTick.compare_exchange_strong(none, now);
    gLastTick.store(now);
}

TEST(TimerThreadTest, CountsEveryPeriodFromAbsoluteDeadlines) {
    constexpr int64_t kPeriod = 3000000;  // ns
    gPeriods.store(0);
    gFirstTick.store(-1);
    host::TimerThread timer;
    gTickStart = Clock::now();
    ASSERT_TRUE(timer.Start(3, CountPeriods));
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(WaitFor([] { return gPeriods.load() >= 10; }));
    timer.Stop();
    EXPECT_FALSE(timer.Active());
    const uint64_t periods = gPeriods.load();
    // However late each wake-up, the periods reported are those elapsed since the anchor, which lies
    // between the Start call and one period before the first tick.
    EXPECT_LE(periods, static_cast<uint64_t>(gLastTick.load() / kPeriod));
    // The first tick itself stands for at least one period, hence the + 1. With ticks at 3.1 ms
    // and 12.2 ms, the bound above gives 12.2 / 3 = 4 and this one 9.1 / 3 + 1 = 4.
    EXPECT_GE(periods, static_cast<uint64_t>((gLastTick.load() - gFirstTick.load()) / kPeriod) + 1);
    std::this_thread::sleep_for(10ms);
    EXPECT_EQ(gPeriods.load(), periods) << "no tick after Stop";
    ASSERT_TRUE(timer.Start(3, CountPeriods));
    EXPECT_TRUE(WaitFor([&] { return gPeriods.load() > periods; }));
    // Left running: the destructor stops and joins the thread.
}

std::atomic<int> gCalls{0};

class RealTimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::UseRealClock();
        host::headless::SetQuiet(true);
        gCalls.store(0);
    }
    void TearDown() override {
        EXPECT_FALSE(host::headless::TimerRunning());
        EXPECT_EQ(OrvoTasksAllowed(), 1);
        host::headless::SetQuiet(false);
    }
};

// A task fires once per PrimeTime, so the routine primes itself again to keep going.
void EveryFiveMs() {
    gCalls.fetch_add(1);
    PrimeTime(OrvoCurrentTMTask(), 5);
}

TEST_F(RealTimeManagerTest, TaskRunsAtItsPeriod) {
    TMTask task{nullptr, 0, EveryFiveMs, 0, 0, 0};
    const uint64_t start = host::MonotonicMillis();
    PrimeTime(&task, 5);
    EXPECT_TRUE(host::headless::TimerRunning());
    std::this_thread::sleep_for(200ms);
    EXPECT_TRUE(WaitFor([] { return gCalls.load() >= 10; }));
    RmvTime(&task);
    const uint64_t elapsed = host::MonotonicMillis() - start;
    const int n = gCalls.load();
    // Both clock readings are cut to whole milliseconds, so the real span can be almost 1 ms
    // longer than elapsed. For 203 ms the limit is 204 / 5 + 1 = 41 calls.
    EXPECT_LE(n, static_cast<int>((elapsed + 1) / 5 + 1)) << "more calls than periods";
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(gCalls.load(), n) << "called after removal";
}

std::atomic<bool> gInRoutine{false};

// The call is counted before the flag drops, so whoever sees the flag go from true to false also
// finds the call in gCalls.
void SlowRoutine() {
    gInRoutine.store(true);
    std::this_thread::sleep_for(20ms);
    gCalls.fetch_add(1);
    gInRoutine.store(false);
    PrimeTime(OrvoCurrentTMTask(), 5);
}

TEST_F(RealTimeManagerTest, RemovalFromTheMainThreadWaitsForARunningRoutine) {
    TMTask task{nullptr, 0, SlowRoutine, 0, 0, 0};
    PrimeTime(&task, 5);
    ASSERT_TRUE(WaitFor([] { return gInRoutine.load(); }));
    // The task lives on this stack and its routine primes it again at the end, so returning while
    // the routine still runs would leave it using a dead task.
    RmvTime(&task);
    EXPECT_FALSE(gInRoutine.load());
    const int n = gCalls.load();
    EXPECT_GE(n, 1);
    std::this_thread::sleep_for(30ms);
    EXPECT_EQ(gCalls.load(), n);
}

std::atomic<bool> gRemovedItself{false};

void RemovesItselfAtTheFifthCall() {
    TMTaskPtr self = OrvoCurrentTMTask();
    // fetch_add returns the old value, so + 1 is this call's number. Equality matches the fifth
    // call only, which lets a later restart run on past it.
    if (gCalls.fetch_add(1) + 1 == 5) {
        RmvTime(self);  // the last task: stops the timer from its own thread
        // Set after RmvTime returns, so the main thread can check the timer as soon as it sees the
        // flag.
        gRemovedItself.store(true);
    } else {
        PrimeTime(self, 3);
    }
}

TEST_F(RealTimeManagerTest, TaskRemovingItselfStopsTheTimerFromItsThread) {
    gRemovedItself.store(false);
    TMTask task{nullptr, 0, RemovesItselfAtTheFifthCall, 0, 0, 0};
    PrimeTime(&task, 3);
    ASSERT_TRUE(WaitFor([] { return gRemovedItself.load(); }));
    EXPECT_FALSE(host::headless::TimerRunning());
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(gCalls.load(), 5);
    // The stopped timer starts again for the next task.
    PrimeTime(&task, 3);
    // gCalls goes on from 5, so 8 means three calls since the restart.
    EXPECT_TRUE(WaitFor([] { return gCalls.load() >= 8; }));
    RmvTime(&task);
}

TMTask gToggler;
TMTask gToggled;
bool gToggledIn = false;  // timer thread only

void CountCall() { gCalls.fetch_add(1); }

void ToggleOtherTask() {
    if (gToggledIn) {
        RmvTime(&gToggled);
    } else {
        PrimeTime(&gToggled, 3);
    }
    gToggledIn = !gToggledIn;
    PrimeTime(&gToggler, 3);
}

TEST_F(RealTimeManagerTest, BothThreadsChangeTheQueueAtOnce) {
    gToggler = TMTask{nullptr, 0, ToggleOtherTask, 0, 0, 0};
    gToggled = TMTask{nullptr, 0, CountCall, 0, 0, 0};
    TMTask mine{nullptr, 0, CountCall, 0, 0, 0};
    PrimeTime(&gToggler, 3);
    const auto end = Clock::now() + 150ms;
    // Goes on until both 300 rounds and 150 ms are done. The sleeps alone take at least 90 ms, so
    // time decides on a quick machine and the rounds on a loaded one.
    for (int i = 0; i < 300 || Clock::now() < end; ++i) {
        PrimeTime(&mine, 1);
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        RmvTime(&mine);
        const uint8_t saved = OrvoTasksAllowed();
        OrvoBlockTasks();
        OrvoSetTasksAllowed(saved);
    }
    // The toggler goes first: in the other order it could queue gToggled again after its removal,
    // and TearDown would find the timer running.
    RmvTime(&gToggler);
    RmvTime(&gToggled);
    EXPECT_GE(gCalls.load(), 1);
}

}  // namespace
