// The sound drivers of the staves. Binding a staff to its instrument (sinstrum.h) fills the slots
// of its driver record (staffdriver.h) with the MIDI driver (midiout.h), the digital driver or, for
// the tempo staff, the null driver.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scorefwd.h"
#include "staffdriver.h"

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
