// The sound driver record of a staff: the operations through which the sequencer makes it sound,
// and the staff's sequencer cursor with its pending note-off groups.
#pragma once

#include <cstdint>

#include "scorefwd.h"

struct Instrument;
struct MenuInfo;
struct SoundDriver;

enum : int16_t { kPendingNoteOffs = 10 };

struct SoundDriver {
    int32_t nextEventIndex;
    int32_t nextEventTick;
    int32_t noteOffTimes[kPendingNoteOffs];
    int16_t noteOffEvents[kPendingNoteOffs];
    int16_t pendingCount;
    Instrument* instrument;  // entry `instrument` of the part's table; null while unbound
    bool (*prepare)(int16_t staffIndex, SoundDriver* driver, const NoteEvent* events, int16_t count);
    void (*noteOn)(int16_t staffIndex, SoundDriver* driver, const NoteEvent* event, int32_t milliseconds);
    void (*noteOff)(int16_t staffIndex, SoundDriver* driver, const NoteEvent* event);
    bool (*ready)(int16_t staffIndex, SoundDriver* driver);
    bool (*release)(int16_t staffIndex, SoundDriver* driver);
    void (*addMenuItems)(int16_t staffIndex, SoundDriver* driver, MenuInfo** menu);
    bool (*menuCommand)(int16_t staffIndex, SoundDriver* driver, int16_t item);
};
