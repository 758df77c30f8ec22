// The Time Manager: a queue of tasks called back from the host's periodic timer.
//
// Hand-over between the main thread and the timer's: no lock, two flags. A dispatch raises the re-entry
// flag and only then reads the tasks-allowed flag; a queue change clears the tasks-allowed flag and only
// then waits for the re-entry flag to fall. Both are sequentially consistent, so whichever comes second
// sees the other: either the dispatch backs off (counting its period) or the change waits for it. A task
// routine changing the queue runs inside the dispatch, which already keeps the main thread out.
#include <atomic>
#include <chrono>
#include <limits>
#include <thread>

#include "host/host.h"
#include "toolbox/system/SysError.h"
#include "toolbox/time/Time.h"

namespace {

// The sequencer's task runs every 5 ms; a period that divides it lets each of its calls land on time
// instead of on a coarser grid (with 3 ms, calls came up to 2 ms late, then caught up).
constexpr uint32_t kMinPeriodMillis = 5;

struct TMQueue {
    int16_t qFlags;
    TMTaskPtr qHead;
    TMTaskPtr qTail;
};

// Changed only with tasks blocked and no dispatch running, or from a routine inside the dispatch.
TMQueue gQueue = {0, nullptr, nullptr};
bool gTimerRunning = false;

std::atomic<uint32_t> gPeriod{0};
// Timer periods not accounted yet; 32 bits so that a long block cannot wrap it.
std::atomic<uint32_t> gPending{0};
std::atomic<bool> gInDispatch{false};
std::atomic<uint8_t> gTasksAllowed{1};
std::atomic<TMTaskPtr> gCurrentTask{nullptr};

// The walk's bookmarks, kept right by the queue changes a routine makes. Only the dispatching thread
// uses them.
thread_local bool tDispatching = false;
TMTaskPtr gWalkNext = nullptr;
// The first task queued during the walk: it and those after it wait for the next dispatch.
TMTaskPtr gWalkEnd = nullptr;
// The routine being called unqueued its own task: the record is its owner's again, not to be touched.
bool gCurrentRemoved = false;

int32_t ClampToInt32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

void WaitForDispatchEnd() {
    for (int spins = 0; gInDispatch.load(); ++spins) {
        if (spins < 64) {
            std::this_thread::yield();
        } else {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    }
}

// The bracket every queue change runs in.
using QueueChange = OrvoTaskBlock;

bool IsQueued(TMTaskPtr task) {
    for (TMTaskPtr t = gQueue.qHead; t; t = t->qLink) {
        if (t == task) return true;
    }
    return false;
}

void Append(TMTaskPtr task) {
    task->qLink = nullptr;
    if (gQueue.qTail) {
        gQueue.qTail->qLink = task;
    } else {
        gQueue.qHead = task;
    }
    gQueue.qTail = task;
    if (tDispatching && !gWalkEnd) gWalkEnd = task;
}

void Unlink(TMTaskPtr task) {
    TMTaskPtr prev = nullptr;
    TMTaskPtr t = gQueue.qHead;
    while (t && t != task) {
        prev = t;
        t = t->qLink;
    }
    if (!t) return;
    if (prev) {
        prev->qLink = task->qLink;
    } else {
        gQueue.qHead = task->qLink;
    }
    if (gQueue.qTail == task) gQueue.qTail = prev;
    if (tDispatching) {
        if (gWalkNext == task) gWalkNext = task->qLink;
        if (gWalkEnd == task) gWalkEnd = task->qLink;
        if (gCurrentTask.load() == task) gCurrentRemoved = true;
    }
    task->qLink = nullptr;
}

void Dispatch(uint32_t periods);

bool StartSystemTimer() {
    // Periods left from an earlier timer mean nothing to this one; inside a dispatch they are being
    // accounted and stay.
    if (!tDispatching) gPending.store(0);
    const uint32_t period = host::StartTimer(kMinPeriodMillis, Dispatch);
    if (period == 0) return false;
    gPeriod.store(period);
    gTimerRunning = true;
    return true;
}

// Queues the task inactive; false when the timer it needs could not be started (it is queued anyway).
bool Insert(TMTaskPtr task) {
    const bool timerOk = gTimerRunning || StartSystemTimer();
    task->qType = 0;
    task->tmCount = 0;
    task->tmWakeUp = 0;
    task->tmReserved = 0;
    if (!IsQueued(task)) Append(task);
    return timerOk;
}

// Takes a task that has come due with the given lateness (0 or negative) through its calls.
void CallDueTask(TMTaskPtr task, int32_t lateness) {
    task->tmCount = 0;
    task->tmReserved = lateness;
    for (;;) {
        gCurrentRemoved = false;
        gCurrentTask.store(task);
        if (task->tmAddr) task->tmAddr();
        if (gCurrentRemoved) return;
        // Re-primed for no more than its lateness: that call is already due too (a remaining time of
        // 0 is due at dispatch). Leaving the equal case waiting put a task that missed one period a
        // whole period behind for good. Only a positive delay catches up, so a negative one cannot
        // loop for ever.
        const int64_t delay = task->tmCount;
        if (delay <= 0 || delay > -static_cast<int64_t>(task->tmReserved)) return;
        task->tmReserved = ClampToInt32(task->tmReserved + delay);
        task->tmCount = 0;
    }
}

void Dispatch(uint32_t periods) {
    gPending.fetch_add(periods);
    if (gInDispatch.exchange(true)) return;
    if (gTasksAllowed.load() == 0) {
        gInDispatch.store(false);
        return;
    }
    const uint32_t accounted = gPending.load();
    const int64_t elapsed = static_cast<int64_t>(accounted) * gPeriod.load();
    tDispatching = true;
    gWalkEnd = nullptr;
    for (TMTaskPtr t = gQueue.qHead; t && t != gWalkEnd; t = gWalkNext) {
        gWalkNext = t->qLink;
        if (t->tmCount == 0) continue;
        const int64_t remaining = static_cast<int64_t>(t->tmCount) - elapsed + t->tmReserved;
        t->tmReserved = 0;
        if (remaining > 0) {
            t->tmCount = ClampToInt32(remaining);
        } else {
            CallDueTask(t, ClampToInt32(remaining));
        }
    }
    gCurrentTask.store(nullptr);
    tDispatching = false;
    gPending.fetch_sub(accounted);
    gInDispatch.store(false);
}

}  // namespace

void InsTime(TMTaskPtr task) {
    if (!task) return;
    bool timerOk;
    {
        QueueChange change;
        timerOk = Insert(task);
    }
    if (!timerOk) OrvoShowSystemError("Ins(X)Time: Impossible de lancer un timer");
}

void PrimeTime(TMTaskPtr task, int32_t milliseconds) {
    if (!task) return;
    bool timerOk = true;
    {
        QueueChange change;
        if (!IsQueued(task)) timerOk = Insert(task);
        task->tmCount = milliseconds;
        task->tmWakeUp = milliseconds;
    }
    if (!timerOk) OrvoShowSystemError("Ins(X)Time: Impossible de lancer un timer");
}

void RmvTime(TMTaskPtr task) {
    if (!task) return;
    bool stopped = true;
    {
        QueueChange change;
        Unlink(task);
        if (!gQueue.qHead && gTimerRunning) {
            stopped = host::StopTimer();
            if (stopped) gTimerRunning = false;
        }
    }
    if (!stopped) OrvoShowSystemError("RmvTime: Impossible d'arr\x90" "ter le timer");
}

TMTaskPtr OrvoCurrentTMTask() { return gCurrentTask.load(); }

int32_t SetCurrentA5() { return 0; }

uint8_t OrvoTasksAllowed() { return gTasksAllowed.load(); }

void OrvoSetTasksAllowed(uint8_t allowed) {
    if (tDispatching) return;
    gTasksAllowed.store(allowed);
    if (allowed == 0) WaitForDispatchEnd();
}

void OrvoBlockTasks() { OrvoSetTasksAllowed(0); }
