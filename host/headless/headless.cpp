/*
 * Provides the services of a backend that needs no display. Fill points each slot of a Services at
 * a record of functions, here or in the neighbouring sources. One flag, gVirtual, decides whether
 * time comes from the steady clock or from a counter, and the clock functions, StartTimer and the
 * input pump's wait all depend on it. On the virtual clock timer ticks come out of AdvanceMillis
 * on the caller's thread; otherwise a TimerThread delivers them. The remaining functions let a
 * test set up conditions and read back what was recorded.
 */
#include "host/headless/headless.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

#include "host/clock.h"
#include "host/headless/audio.h"
#include "host/headless/audioin.h"
#include "host/headless/input.h"
#include "host/headless/screen.h"
#include "host/headless/window.h"
#include "host/macroman.h"
#include "host/timer.h"

namespace host::headless {
namespace {

std::atomic<bool> gVirtual{false};
std::atomic<uint64_t> gVirtualMillis{0};
// Negative means not fixed, so that 0, the Unix epoch itself, can still be set as a fixed time.
std::atomic<int64_t> gFixedWall{-1};
std::atomic<bool> gQuiet{false};
std::atomic<int> gBeeps{0};
std::atomic<void (*)()> gBoxLoopHook{nullptr};
std::mutex gRecordMutex;
std::vector<MessageRecord> gMessages;

enum TimerKind { kNoTimer, kVirtualTimer, kThreadTimer };
std::atomic<int> gTimerKind{kNoTimer};
std::atomic<uint32_t> gTimerPeriod{0};
std::atomic<bool> gFailTimerStart{false};
std::atomic<bool> gFailTimerStop{false};
// The virtual timer lives on the thread that advances the clock.
uint32_t gVirtualPeriod = 0;
std::atomic<uint32_t> gRealPeriod{0};
// Moves on by whole periods from the start of the timer, not from when a tick ran, so ticks do not
// drift.
uint64_t gVirtualNextDue = 0;
TimerTick gVirtualTick = nullptr;
// Set while a virtual tick runs, so that a tick that sleeps or advances the clock does not start
// another tick inside itself.
bool gInVirtualTick = false;

TimerThread& RealTimer() {
    static TimerThread timer;
    return timer;
}

uint64_t MonotonicMillis() {
    if (gVirtual.load()) return gVirtualMillis.load();
    return SteadyMillis();
}

// On the virtual clock this returns without real waiting, but the timer ticks that fall due in the
// span still run first.
void SleepMillis(uint32_t millis) {
    if (gVirtual.load()) AdvanceMillis(millis);
    else SleepSteadyMillis(millis);
}

int64_t WallSeconds() {
    int64_t fixed = gFixedWall.load();
    if (fixed >= 0) return fixed;
    return SystemSeconds();
}

// The record keeps the Mac Roman bytes as given, with null turned into an empty string; only the
// copy to stderr is converted to UTF-8.
void ShowMessage(const char* title, const char* text) {
    MessageRecord rec{title ? title : "", text ? text : ""};
    if (!gQuiet.load()) {
        std::fprintf(stderr, "[%s] %s\n", MacRomanToUtf8(rec.title.c_str()).c_str(),
                     MacRomanToUtf8(rec.text.c_str()).c_str());
    }
    {
        std::lock_guard<std::mutex> lock(gRecordMutex);
        gMessages.push_back(std::move(rec));
    }
    // Runs after the lock is released, because the hook may show another message or call Messages,
    // and the mutex is not recursive.
    if (void (*hook)() = gBoxLoopHook.load()) hook();
}

void DoBeep(int) { gBeeps.fetch_add(1); }

// Returns the period really used, or 0 on failure. A forced period wins over the one asked for;
// otherwise 0 is raised to 1, since with a period of 0 the loop in AdvanceMillis would never get
// past its target.
uint32_t StartTimer(uint32_t minPeriodMillis, TimerTick tick) {
    if (gFailTimerStart.load() || !tick) return 0;
    const uint32_t forced = gTimerPeriod.load();
    const uint32_t period = forced ? forced : std::max<uint32_t>(minPeriodMillis, 1);
    if (gVirtual.load()) {
        // A thread timer started on the real clock would otherwise go on ticking beside the
        // virtual one.
        if (gTimerKind.load() == kThreadTimer) RealTimer().Stop();
        gVirtualPeriod = period;
        gVirtualTick = tick;
        // The first tick comes one full period after the start: started at 1000 with a period of
        // 16, it is due at 1016.
        gVirtualNextDue = gVirtualMillis.load() + period;
        gTimerKind.store(kVirtualTimer);
        return period;
    }
    if (!RealTimer().Start(period, tick)) return 0;
    gRealPeriod.store(period);
    gTimerKind.store(kThreadTimer);
    return period;
}

bool StopTimer() {
    if (gFailTimerStop.load()) return false;
    // The exchange lets only one of two concurrent stops see kThreadTimer. A virtual timer needs
    // nothing more, as AdvanceMillis reads the kind again before each tick.
    if (gTimerKind.exchange(kNoTimer) == kThreadTimer) RealTimer().Stop();
    return true;
}

constexpr Clock kClock = {
    .monotonicMillis = MonotonicMillis,
    .wallSeconds = WallSeconds,
    .sleepMillis = SleepMillis,
};

constexpr Timer kTimer = {
    .start = StartTimer,
    .stop = StopTimer,
};

constexpr Presenter kPresenter = {
    .messageBox = ShowMessage,
    .beep = DoBeep,
    .desktopArea = detail::Desktop,
    .openWindow = detail::OpenWindow,
    .closeWindow = detail::CloseWindow,
    .clientSize = detail::ClientSize,
    .windowPlacement = detail::GetPlacement,
    .raiseWindow = detail::RaiseWindow,
    .setScreenColours = detail::SetScreenColours,
    .blitScreen = detail::BlitScreen,
    .setCursor = detail::SetCursor,
    .setScrollBars = detail::SetScrollBars,
};

constexpr InputSource kInput = {
    .pump = detail::PumpEvents,
};

// The fake desktop clipboard tests put text on and read back.
std::string gClipboardText;
// Kept apart from the text so that an empty text still counts as text on the clipboard.
bool gClipboardHasText = false;

bool GetClipboard(std::string* utf8) {
    if (!gClipboardHasText) return false;
    *utf8 = gClipboardText;
    return true;
}

bool SetClipboard(const std::string& utf8) {
    gClipboardText = utf8;
    gClipboardHasText = true;
    return true;
}

constexpr Clipboard kClipboard = {
    .getText = GetClipboard,
    .setText = SetClipboard,
};

}  // namespace

void SetClipboardText(const std::string& utf8) { SetClipboard(utf8); }

bool ClipboardText(std::string* utf8) { return GetClipboard(utf8); }

void ClearClipboard() {
    gClipboardText.clear();
    gClipboardHasText = false;
}

void Fill(Services* services) {
    services->clock = &kClock;
    services->timer = &kTimer;
    services->presenter = &kPresenter;
    services->input = &kInput;
    services->midi = &Midi();
    services->audioOut = &Audio();
    services->audioIn = &AudioInput();
    services->clipboard = &kClipboard;
    services->printer = &Printer();
}

uint64_t detail::Millis() { return MonotonicMillis(); }

bool detail::VirtualClock() { return gVirtual.load(); }

uint64_t MonotonicNanos() {
    if (gVirtual.load()) return gVirtualMillis.load() * 1000000;
    return SteadyNanos();
}

// The counter is set before the flag, so a thread that sees the virtual clock on also sees its
// start time. A timer already running keeps its kind; only the next StartTimer looks at the flag.
void UseVirtualClock(uint64_t startMillis) {
    gVirtualMillis.store(startMillis);
    gVirtual.store(true);
}

void UseRealClock() { gVirtual.store(false); }

// With the clock at 100, a period of 10 and the next tick due at 110, advancing by 25 ticks at 110
// and 120, then leaves the clock at 125 and the next tick due at 130.
void AdvanceMillis(uint64_t millis) {
    if (gInVirtualTick) {
        gVirtualMillis.fetch_add(millis);
        return;
    }
    const uint64_t target = gVirtualMillis.load() + millis;
    while (gTimerKind.load() == kVirtualTimer && gVirtualNextDue <= target) {
        // A clock moved on from inside a tick never goes back.
        if (gVirtualNextDue > gVirtualMillis.load()) gVirtualMillis.store(gVirtualNextDue);
        // Moved on before the tick is called, so that a tick that restarts the timer keeps the due
        // time StartTimer gives it.
        gVirtualNextDue += gVirtualPeriod;
        gInVirtualTick = true;
        gVirtualTick(1);
        gInVirtualTick = false;
    }
    // A tick may have pushed the clock beyond the target already; it then stays there.
    if (gVirtualMillis.load() < target) gVirtualMillis.store(target);
}

void SetTimerPeriod(uint32_t millis) { gTimerPeriod.store(millis); }

void SetTimerFailures(bool failStart, bool failStop) {
    gFailTimerStart.store(failStart);
    gFailTimerStop.store(failStop);
}

bool TimerRunning() { return gTimerKind.load() != kNoTimer; }

uint32_t TimerPeriodMillis() {
    switch (gTimerKind.load()) {
        case kVirtualTimer: return gVirtualPeriod;
        case kThreadTimer: return gRealPeriod.load();
        default: return 0;
    }
}

uint64_t TimerTickDeadlineNanos() { return SteadyFromMonotonicNanos(RealTimer().TickDeadlineNanos()); }

void SetWallSeconds(int64_t seconds) { gFixedWall.store(seconds); }

std::vector<MessageRecord> Messages() {
    std::lock_guard<std::mutex> lock(gRecordMutex);
    return gMessages;
}

int BeepCount() { return gBeeps.load(); }

void ClearRecords() {
    std::lock_guard<std::mutex> lock(gRecordMutex);
    gMessages.clear();
    gBeeps.store(0);
}

void SetQuiet(bool quiet) { gQuiet.store(quiet); }

void SetMessageBoxLoopHook(void (*hook)()) { gBoxLoopHook.store(hook); }

}  // namespace host::headless
