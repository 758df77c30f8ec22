// The headless backend: no display, no sound. Messages are recorded and printed to stderr;
// the clock can be switched to a virtual one that tests advance by hand. The periodic timer runs on a
// real thread with the real clock, and on the virtual clock while that is in use.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"

namespace host::headless {

const Backend& Get();

// Clock
void UseVirtualClock(uint64_t startMillis = 0);
void UseRealClock();
// With a virtual timer running, each of its periods that falls due is ticked in turn, on the caller's
// thread, with the clock set to the end of that period. From inside a tick it only moves the clock.
void AdvanceMillis(uint64_t millis);
// Fixes the wall clock at a given Unix time (a negative value returns to the real clock).
void SetWallSeconds(int64_t seconds);

// Timer
// The shortest period the timer offers (default 1 ms); a start asking for less gets this.
void SetTimerMinPeriod(uint32_t millis);
// Makes the next starts or stops fail, for the error paths.
void SetTimerFailures(bool failStart, bool failStop);
bool TimerRunning();

// What the system said
struct MessageRecord {
    std::string title;
    std::string text;
};
std::vector<MessageRecord> Messages();
int BeepCount();
void ClearRecords();
// Keeps recording but stops the copy to stderr (tests that provoke messages on purpose).
void SetQuiet(bool quiet);
// Runs while a message box is up, as the box's own message loop would run other code (tests of
// re-entry); nullptr for none.
void SetMessageBoxLoopHook(void (*hook)());

}  // namespace host::headless
