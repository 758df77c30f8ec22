// The sound driver record of a staff: the operations through which the sequencer makes it sound,
// and the staff's sequencer cursor with its pending note-off groups. Binding a staff to its
// instrument (sinstrum.h) fills the slots with the MIDI driver (midiout.h), the digital driver or,
// for the tempo staff, the null driver.
#pragma once

#include <cstddef>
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

// Fills the five playing slots, and the two menu slots with operations that offer nothing.
void InstallDriverSlots(SoundDriver* driver, DriverPrepareProc prepare, DriverNoteOnProc noteOn,
                        DriverNoteOffProc noteOff, DriverStateProc ready, DriverStateProc release);
// The tempo staff's driver: each tempo step played sets the sequencer's speed.
bool InstallNullDriver(SoundDriver* driver);

enum : int16_t {
    kDriverWaveOut = 0,
    kDriverWaveIn = 1,
    kDriverMidiIn = 5,  // any other kind up to 5 lists the MIDI outputs
};
// Copies the name of device n of a kind into name (empty when there is no such device) and returns
// how many devices of that kind the host has. A kind above 5 is an error (0 devices).
int16_t WindowsGetDriverName(int16_t n, int16_t kind, char* name, size_t size);
