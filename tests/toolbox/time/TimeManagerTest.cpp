// The dispatcher on the headless virtual timer, which the tests advance by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "toolbox/time/Time.h"

namespace {

struct Call {
    TMTaskPtr task;
    uint64_t at;       // virtual milliseconds
    int32_t lateness;  // tmReserved as the routine sees it
};

std::vector<Call> gCalls;
std::function<void(TMTaskPtr)> gOnCall;

void Routine() {
    TMTaskPtr task = OrvoCurrentTMTask();
    gCalls.push_back({task, host::MonotonicMillis(), task->tmReserved});
    if (gOnCall) gOnCall(task);
}

std::vector<uint64_t> CallTimes(TMTaskPtr task) {
    std::vector<uint64_t> times;
    for (const Call& c : gCalls) {
        if (c.task == task) times.push_back(c.at);
    }
    return times;
}

class TimeManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::SetQuiet(true);
        host::headless::ClearRecords();
        host::headless::UseVirtualClock(0);
        // Dispatching is checked on a 3 ms timer; the program's own period has a test of its own.
        host::headless::SetTimerPeriod(3);
        gCalls.clear();
        gOnCall = nullptr;
        for (TMTask& t : tasks) t = TMTask{nullptr, 0, Routine, 0, 0, 0};
    }
    void TearDown() override {
        host::headless::SetTimerFailures(false, false);
        gOnCall = nullptr;
        for (TMTask& t : tasks) RmvTime(&t);
        EXPECT_FALSE(host::headless::TimerRunning());
        EXPECT_EQ(OrvoTasksAllowed(), 1);
        host::headless::SetTimerPeriod(0);
        host::headless::UseRealClock();
        host::headless::SetQuiet(false);
    }
    void Advance(uint64_t millis) { host::headless::AdvanceMillis(millis); }
    static std::vector<std::string> MessageTexts() {
        std::vector<std::string> texts;
        for (const auto& m : host::headless::Messages()) texts.push_back(m.text);
        return texts;
    }
    TMTask tasks[3];
};

TEST_F(TimeManagerTest, ReprimedTasksKeepTheirRhythmOnA4msTimer) {
    host::headless::SetTimerPeriod(4);
    TMTask& a = tasks[0];
    TMTask& b = tasks[1];
    gOnCall = [](TMTaskPtr t) { PrimeTime(t, 5); };
    PrimeTime(&a, 5);
    PrimeTime(&b, 5);
    Advance(4);
    EXPECT_TRUE(gCalls.empty());
    Advance(4);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0].task, &a);
    EXPECT_EQ(gCalls[1].task, &b);
    EXPECT_EQ(gCalls[0].lateness, -3);
    Advance(392);  // 100 periods in all
    for (TMTaskPtr t : {&a, &b}) {
        int k = 0;
        for (const Call& c : gCalls) {
            if (c.task != t) continue;
            ++k;
            // Each call is due 5 ms after the previous one was due, however late that one came.
            EXPECT_EQ(static_cast<int64_t>(c.at) + c.lateness, 5 * k) << "call " << k;
            EXPECT_GT(c.lateness, -4) << "call " << k;
        }
        EXPECT_EQ(k, 80);
    }
}

TEST_F(TimeManagerTest, AFiveMillisecondTaskRunsOnTimeOnTheProgramsOwnTimer) {
    host::headless::SetTimerPeriod(0);
    gOnCall = [](TMTaskPtr t) { PrimeTime(t, 5); };
    PrimeTime(&tasks[0], 5);
    EXPECT_EQ(host::headless::TimerPeriodMillis(), 5u);
    Advance(1000);
    ASSERT_EQ(gCalls.size(), 200u);
    for (size_t k = 0; k < gCalls.size(); k++) {
        EXPECT_EQ(gCalls[k].at, 5 * (k + 1)) << k;
        EXPECT_EQ(gCalls[k].lateness, 0) << k;
    }
}

// A period missed whole (the timer thread woke a period late) costs one late call, made at once;
// the task is then back on its rhythm rather than a period behind for the rest of the run.
TEST_F(TimeManagerTest, AMissedPeriodCostsOneLateCallNotALastingOffset) {
    host::headless::SetTimerPeriod(0);
    gOnCall = [](TMTaskPtr t) { PrimeTime(t, 5); };
    PrimeTime(&tasks[0], 5);
    Advance(10);
    ASSERT_EQ(gCalls.size(), 2u);
    for (int missed : {1, 2, 3}) {
        SCOPED_TRACE(missed);
        const size_t before = gCalls.size();
        const uint64_t start = host::MonotonicMillis();
        OrvoBlockTasks();
        Advance(5 * static_cast<uint64_t>(missed));
        OrvoSetTasksAllowed(1);
        Advance(5);  // the missed periods and this one, accounted in one dispatch
        ASSERT_EQ(gCalls.size(), before + missed + 1);
        for (int k = 0; k <= missed; ++k) {
            EXPECT_EQ(gCalls[before + k].at, start + 5 * (missed + 1));
            EXPECT_EQ(gCalls[before + k].lateness, -5 * (missed - k));
        }
        EXPECT_EQ(tasks[0].tmReserved, 0);
        Advance(50);
        ASSERT_EQ(gCalls.size(), before + missed + 11);
        for (size_t k = before + missed + 1; k < gCalls.size(); ++k) EXPECT_EQ(gCalls[k].lateness, 0) << k;
    }
}

TEST_F(TimeManagerTest, BlockedTaskIsCaughtUpWhenAllowedAgain) {
    host::headless::SetTimerPeriod(4);
    TMTask& t = tasks[0];
    gOnCall = [](TMTaskPtr task) { PrimeTime(task, 5); };
    PrimeTime(&t, 5);
    OrvoBlockTasks();
    Advance(24);
    EXPECT_TRUE(gCalls.empty()) << "no task runs while blocked";
    EXPECT_TRUE(host::headless::TimerRunning());
    OrvoSetTasksAllowed(1);
    Advance(4);  // 28 ms accounted at once: 23 ms late
    ASSERT_EQ(gCalls.size(), 5u);
    const int32_t lateness[] = {-23, -18, -13, -8, -3};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(gCalls[i].lateness, lateness[i]);
        EXPECT_EQ(gCalls[i].at, 28u);
    }
    EXPECT_EQ(t.tmCount, 5);
    EXPECT_EQ(t.tmReserved, -3);  // the next wait is 5 - 3 ms
    Advance(4);
    ASSERT_EQ(gCalls.size(), 6u);
    EXPECT_EQ(gCalls[5].at + gCalls[5].lateness, 30u);
}

TEST_F(TimeManagerTest, TaskThatDoesNotReprimeStaysQueuedAndInactive) {
    TMTask& t = tasks[0];
    PrimeTime(&t, 6);
    Advance(30);
    ASSERT_EQ(CallTimes(&t), std::vector<uint64_t>{6});
    EXPECT_EQ(t.tmCount, 0);
    EXPECT_EQ(t.tmWakeUp, 6);
    EXPECT_TRUE(host::headless::TimerRunning()) << "still queued";
    PrimeTime(&t, 3);
    Advance(30);
    EXPECT_EQ(CallTimes(&t), (std::vector<uint64_t>{6, 33}));
}

TEST_F(TimeManagerTest, TasksRunInTheOrderTheyWereInserted) {
    InsTime(&tasks[0]);
    InsTime(&tasks[1]);
    InsTime(&tasks[2]);
    InsTime(&tasks[0]);  // already queued: stays first
    PrimeTime(&tasks[2], 3);
    PrimeTime(&tasks[1], 3);
    PrimeTime(&tasks[0], 3);
    Advance(3);
    ASSERT_EQ(gCalls.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(gCalls[i].task, &tasks[i]);
    EXPECT_EQ(OrvoCurrentTMTask(), nullptr);
}

TEST_F(TimeManagerTest, TimerRunsWhileTasksAreQueued) {
    EXPECT_FALSE(host::headless::TimerRunning());
    PrimeTime(&tasks[0], 3);  // not queued: inserted first
    EXPECT_TRUE(host::headless::TimerRunning());
    Advance(3);
    EXPECT_EQ(CallTimes(&tasks[0]), std::vector<uint64_t>{3});
    RmvTime(&tasks[0]);
    EXPECT_FALSE(host::headless::TimerRunning());
    RmvTime(&tasks[0]);  // not queued: nothing happens
    InsTime(&tasks[1]);
    EXPECT_TRUE(host::headless::TimerRunning());
    EXPECT_TRUE(host::headless::Messages().empty());
}

TEST_F(TimeManagerTest, InsTimeResetsTheCounts) {
    TMTask& t = tasks[0];
    t.qType = 7;
    t.tmWakeUp = 9;
    t.tmReserved = -4;
    InsTime(&t);
    EXPECT_EQ(t.qType, 0);
    EXPECT_EQ(t.tmCount, 0);
    EXPECT_EQ(t.tmWakeUp, 0);
    EXPECT_EQ(t.tmReserved, 0);
    PrimeTime(&t, 9);
    InsTime(&t);  // queued again: disarmed
    Advance(30);
    EXPECT_TRUE(gCalls.empty());
}

TEST_F(TimeManagerTest, RoutinesMayChangeTheQueueDuringTheWalk) {
    // The first task is freed by its own routine; the walk must neither touch it again nor lose its place.
    TMTask* heapTask = new TMTask{nullptr, 0, Routine, 0, 0, 0};
    TMTask& b = tasks[1];
    TMTask& c = tasks[2];
    gOnCall = [heapTask, &b, &c](TMTaskPtr t) {
        if (t == heapTask) {
            RmvTime(t);
            delete t;
        } else if (t == &b) {
            RmvTime(&c);  // the next one, due in this same dispatch
        }
    };
    PrimeTime(heapTask, 3);
    PrimeTime(&b, 3);
    PrimeTime(&c, 3);
    Advance(3);
    ASSERT_EQ(gCalls.size(), 2u);
    EXPECT_EQ(gCalls[0].task, heapTask);
    EXPECT_EQ(gCalls[1].task, &b);
    EXPECT_TRUE(host::headless::TimerRunning());
}

TEST_F(TimeManagerTest, TaskReinsertedByItsRoutineWaitsForTheNextDispatch) {
    TMTask& t = tasks[0];
    gOnCall = [](TMTaskPtr task) {
        RmvTime(task);  // the last one: the timer stops from inside its own tick...
        PrimeTime(task, 1);  // ...and starts again
    };
    PrimeTime(&t, 3);
    Advance(3);
    EXPECT_EQ(CallTimes(&t), std::vector<uint64_t>{3});
    EXPECT_TRUE(host::headless::TimerRunning());
    Advance(6);
    EXPECT_EQ(CallTimes(&t), (std::vector<uint64_t>{3, 6, 9}));
}

TEST_F(TimeManagerTest, LastTaskRemovingItselfStopsTheTimer) {
    gOnCall = [](TMTaskPtr task) { RmvTime(task); };
    PrimeTime(&tasks[0], 3);
    Advance(30);
    EXPECT_EQ(gCalls.size(), 1u);
    EXPECT_FALSE(host::headless::TimerRunning());
    gOnCall = nullptr;
    PrimeTime(&tasks[0], 3);
    Advance(3);
    EXPECT_EQ(gCalls.size(), 2u);
}

TEST_F(TimeManagerTest, RoutinesLeaveTheTasksAllowedFlagAlone) {
    // A routine's own bracket must not change the flag under the main thread's feet.
    gOnCall = [](TMTaskPtr task) {
        OrvoBlockTasks();
        EXPECT_EQ(OrvoTasksAllowed(), 1);
        PrimeTime(task, 3);
    };
    PrimeTime(&tasks[0], 3);
    Advance(9);
    EXPECT_EQ(gCalls.size(), 3u);
    EXPECT_EQ(OrvoTasksAllowed(), 1);
}

TEST_F(TimeManagerTest, PeriodsOfAStoppedTimerAreNotCarriedIntoTheNext) {
    host::headless::SetTimerPeriod(4);
    InsTime(&tasks[0]);
    OrvoBlockTasks();
    Advance(40);  // ten periods pending
    RmvTime(&tasks[0]);
    OrvoSetTasksAllowed(1);
    PrimeTime(&tasks[0], 5);
    Advance(4);
    EXPECT_TRUE(gCalls.empty());
    Advance(4);
    EXPECT_EQ(CallTimes(&tasks[0]), std::vector<uint64_t>{48});
}

TEST_F(TimeManagerTest, NegativeDelayIsDueAtTheNextDispatchWithoutLooping) {
    gOnCall = [](TMTaskPtr task) { PrimeTime(task, -5); };
    PrimeTime(&tasks[0], -5);
    Advance(9);
    EXPECT_EQ(CallTimes(&tasks[0]), (std::vector<uint64_t>{3, 6, 9}));
}

TEST_F(TimeManagerTest, TimerFailuresAreReportedAndTheQueueKept) {
    host::headless::SetTimerFailures(true, false);
    InsTime(&tasks[0]);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Ins(X)Time: Impossible de lancer un timer"});
    EXPECT_FALSE(host::headless::TimerRunning());
    host::headless::SetTimerFailures(false, false);
    InsTime(&tasks[1]);  // starts the timer; the first task was queued all the same
    PrimeTime(&tasks[0], 3);
    Advance(3);
    EXPECT_EQ(CallTimes(&tasks[0]), std::vector<uint64_t>{3});

    host::headless::ClearRecords();
    host::headless::SetTimerFailures(false, true);
    RmvTime(&tasks[0]);
    EXPECT_TRUE(MessageTexts().empty()) << "the queue is not empty yet";
    RmvTime(&tasks[1]);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"RmvTime: Impossible d'arr\x90" "ter le timer"});
    EXPECT_TRUE(host::headless::TimerRunning());
    host::headless::SetTimerFailures(false, false);
    RmvTime(&tasks[1]);
    EXPECT_FALSE(host::headless::TimerRunning());
}

TEST_F(TimeManagerTest, SetCurrentA5DoesNothing) { EXPECT_EQ(SetCurrentA5(), 0); }

}  // namespace
