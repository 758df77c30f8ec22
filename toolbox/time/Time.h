// Ticks (1/60 second), dates (seconds since 1904), busy waits and the Time Manager.
#pragma once

#include "toolbox/MacTypes.h"

// Ticks since the run began: milliseconds x 6 / 100. Compare two tick counts by their difference only.
int32_t TickCount();
// Waits until the tick count has moved on by ticks from now (nothing to wait for when ticks <= 0).
void Delay(int16_t ticks, int32_t* finalTicks);
void Delay(int16_t ticks);

// Seconds since midnight, 1 January 1904 (the count runs out in February 2040).
void GetDateTime(uint32_t* seconds);

// Unlike the standard record, the year counts from 1900 and dayOfWeek runs 0 (Sunday) to 6.
struct DateTimeRec {
    int16_t year;
    int16_t month;  // 1 to 12
    int16_t day;
    int16_t hour;
    int16_t minute;
    int16_t second;
    int16_t dayOfWeek;
};

// Breaks a date down in local time (the TZ environment variable applies).
void Secs2Date(uint32_t seconds, DateTimeRec* date);

// Loop calibration, run once at start-up: iterations of a loop reading the millisecond clock for
// 221 ms, divided by 60, at most 65535, counted over 8 ms and scaled. millis replaces the host clock
// (tests); nullptr uses it.
uint16_t OrvoCalibrateLoop(uint64_t (*millis)() = nullptr);
// The start-up's calibration with the host clock, on a thread of its own when the machine has more
// than one core, so that start-up does not wait for it; otherwise at once.
void OrvoStartCalibration();
// The figure of the last calibration, once a started one has ended; 0 before any.
uint16_t OrvoMachineSpeed();

// Time Manager. A task routine is called on the timer's thread and receives no argument; it finds its
// task through OrvoCurrentTMTask.
typedef void (*TimerProcPtr)();

struct TMTask;
typedef TMTask* TMTaskPtr;

// The record belongs to its caller and must stay valid while it is queued.
struct TMTask {
    TMTaskPtr qLink;      // next task in the queue
    int16_t qType;
    TimerProcPtr tmAddr;  // the task routine
    int32_t tmCount;      // milliseconds left before the call; 0 = inactive
    int32_t tmWakeUp;     // the delay last given to PrimeTime
    int32_t tmReserved;   // lateness carried from the last call: 0 or negative milliseconds
};

// Queues the task (when not queued yet) inactive, starting the system timer when none runs.
void InsTime(TMTaskPtr task);
// Arms the task for a call in the given milliseconds, queueing it first when needed. Its lateness is
// kept, so a routine that re-primes itself keeps its rhythm.
void PrimeTime(TMTaskPtr task, int32_t milliseconds);
// Unqueues the task; the last one out stops the system timer. Called from another thread than the
// timer's, it returns only once no task routine is running, so the record may then be freed.
void RmvTime(TMTaskPtr task);
// The task whose routine is being called; nullptr outside task routines.
TMTaskPtr OrvoCurrentTMTask();
// Kept for source compatibility.
int32_t SetCurrentA5();

// The tasks-allowed flag (initially 1): while it is 0 the timer keeps counting its periods but calls no
// task, and the periods are made up once it is set again. Every queue change runs
//     saved = OrvoTasksAllowed(); OrvoBlockTasks(); change; OrvoSetTasksAllowed(saved);
// Clearing the flag waits for a dispatch in progress to end, so the change never overlaps a routine.
// One thread besides the timer's (the main thread) uses the flag; inside a task routine, where the
// dispatch already keeps other changes out, setting or clearing it does nothing.
uint8_t OrvoTasksAllowed();
void OrvoSetTasksAllowed(uint8_t allowed);
void OrvoBlockTasks();

// That bracket over a scope.
class OrvoTaskBlock {
public:
    OrvoTaskBlock() : saved_(OrvoTasksAllowed()) { OrvoBlockTasks(); }
    ~OrvoTaskBlock() { OrvoSetTasksAllowed(saved_); }
    OrvoTaskBlock(const OrvoTaskBlock&) = delete;
    OrvoTaskBlock& operator=(const OrvoTaskBlock&) = delete;

private:
    uint8_t saved_;
};
