// The sound driver record every staff carries: the operations through which the sequencer makes it
// sound, and the staff's sequencer cursor with its pending note-off groups. The score model stores
// it; playback (sounddrv.h) fills and runs it.
#pragma once

#include <cstdint>

#include "scorefwd.h"

struct Instrument;
struct MenuInfo;
struct SoundDriver;

enum : int16_t { kPendingNoteOffs = 10 };

typedef bool (*DriverPrepareProc)(int16_t staffIndex, SoundDriver* driver, const NoteEvent* events, int16_t count);
typedef void (*DriverNoteOnProc)(int16_t staffIndex, SoundDriver* driver, const NoteEvent* event,
                                 int32_t milliseconds);
typedef void (*DriverNoteOffProc)(int16_t staffIndex, SoundDriver* driver, const NoteEvent* event);
typedef bool (*DriverStateProc)(int16_t staffIndex, SoundDriver* driver);

struct SoundDriver {
    int32_t nextEventIndex;
    int32_t nextEventTick;
    int32_t noteOffTimes[kPendingNoteOffs];
    int16_t noteOffEvents[kPendingNoteOffs];
    int16_t pendingCount;
    Instrument* instrument;  // entry `instrument` of the part's table; null while unbound
    // Called when the staff is bound for playing; false refuses the binding.
    DriverPrepareProc prepare;
    // The length is informative; no driver uses it.
    DriverNoteOnProc noteOn;
    DriverNoteOffProc noteOff;
    DriverStateProc ready;    // never called
    DriverStateProc release;  // the last staff using the instrument lets it go
    // Driver-specific items of the staff dialog's menu; every driver here offers none.
    void (*addMenuItems)(int16_t staffIndex, SoundDriver* driver, MenuInfo** menu);
    bool (*menuCommand)(int16_t staffIndex, SoundDriver* driver, int16_t item);
};
