// The platform under the toolbox: one record of operations, filled by a backend chosen once at start.
// Shaped by what the toolbox asks of the system, not by any platform's own interface.
#pragma once

#include <cstdint>
#include <string>

namespace host {

struct MidiOutput;

// A rectangle of the host's screen, in pixels; right and bottom lie just outside it.
struct ScreenArea {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};
// Called on the timer's own thread with the number of periods passed since the previous call (more than
// one after a late wake-up).
typedef void (*TimerTick)(uint32_t periods);

struct Backend {
    const char* name;
    // Milliseconds since the run began, never going back.
    uint64_t (*monotonicMillis)();
    // Seconds since 1970, UTC.
    int64_t (*wallSeconds)();
    // A modal message from the system itself; works before any window exists and from any thread.
    void (*messageBox)(const char* title, const char* text);
    // kind: 0 the plain beep, 1 the error beep.
    void (*beep)(int kind);
    // The desktop: the whole of the host's main screen.
    ScreenArea (*desktopArea)();
    // Starts the periodic timer with a period of at least minPeriodMillis; returns the period in use,
    // 0 when no timer can be made. One timer at a time.
    uint32_t (*startTimer)(uint32_t minPeriodMillis, TimerTick tick);
    // Stops it: once this returns no tick runs (one running on another thread is waited for); called
    // from inside a tick, it takes effect when the tick returns. False when the timer could not be stopped.
    bool (*stopTimer)();
    // The backend's own MIDI output (host/midi.h), used unless another is selected.
    const MidiOutput& (*midiOutput)();
};

// The backend in use; the headless one until another is selected.
const Backend& Current();
// Selects a backend by name ("headless"); false when there is no such backend here.
bool Select(const char* name);

inline uint64_t MonotonicMillis() { return Current().monotonicMillis(); }
inline int64_t WallSeconds() { return Current().wallSeconds(); }
inline void MessageBox(const char* title, const char* text) { Current().messageBox(title, text); }
inline void Beep(int kind) { Current().beep(kind); }
inline ScreenArea DesktopArea() { return Current().desktopArea(); }
inline uint32_t StartTimer(uint32_t minPeriodMillis, TimerTick tick) {
    return Current().startTimer(minPeriodMillis, tick);
}
inline bool StopTimer() { return Current().stopTimer(); }

// The per-user folder holding the preferences and the toolbox's INI file, with a trailing slash:
// $XDG_CONFIG_HOME/brivane/ or ~/.config/brivane/, made when missing. Empty when it cannot be made.
std::string SettingsFolder();
// Points the settings folder elsewhere (tests); an empty path returns to the default.
void SetSettingsFolder(const std::string& path);

// Makes a folder and its parents; true when it exists afterwards.
bool MakeFolders(const std::string& path);

}  // namespace host
