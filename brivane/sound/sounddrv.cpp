// The sound driver record's slots, the null driver of the tempo staff and the host's device lists.
#include "sounddrv.h"

#include <algorithm>

#include "bridial.h"
#include "host/audio.h"
#include "host/midi.h"
#include "score.h"
#include "scletemp.h"
#include "sequencer.h"
#include "services.h"

namespace {

// The menu operations of a driver that offers nothing; InstallDriverSlots gives them to each
// driver it fills.
void NoMenuItems(int16_t, SoundDriver*, MenuInfo**) {}
bool NoMenuCommand(int16_t, SoundDriver*, int16_t) { return false; }

bool NullPrepare(int16_t, SoundDriver*, const NoteEvent*, int16_t) { return true; }

// On the tempo staff the event's pitch holds a tempo step, not a note. A null event or a negative
// pitch leaves the speed as it is.
void NullNoteOn(int16_t, SoundDriver*, const NoteEvent* event, int32_t) {
    if (event && event->pitch >= 0) SetSequencerSpeed(TempoStepToPercent(event->pitch));
}

void NullNoteOff(int16_t, SoundDriver*, const NoteEvent*) {}
// Serves as both ready and release, since this driver holds nothing.
bool NullState(int16_t, SoundDriver*) { return true; }

}  // namespace

// Overwrites all seven slots, so a driver with menu operations of its own must set them after this
// call.
void InstallDriverSlots(SoundDriver* driver, DriverPrepareProc prepare, DriverNoteOnProc noteOn,
                        DriverNoteOffProc noteOff, DriverStateProc ready, DriverStateProc release) {
    driver->prepare = prepare;
    driver->noteOn = noteOn;
    driver->noteOff = noteOff;
    driver->ready = ready;
    driver->release = release;
    driver->addMenuItems = NoMenuItems;
    driver->menuCommand = NoMenuCommand;
}

bool InstallNullDriver(SoundDriver* driver) {
    InstallDriverSlots(driver, NullPrepare, NullNoteOn, NullNoteOff, NullState, NullState);
    return true;
}

int16_t WindowsGetDriverName(int16_t n, int16_t kind, char* name, size_t size) {
    // Emptied first, so that each early return leaves a valid string.
    if (name && size > 0) name[0] = '\0';
    if (kind > kDriverMidiIn) {
        AlertMessage("WindowsGetDriverName:err1");
        return 0;
    }
    // The host offers no MIDI input so far.
    if (kind == kDriverMidiIn) return 0;
    const host::AudioOut* out = host::CurrentAudioOut();
    const host::AudioIn* in = host::CurrentAudioIn();
    int32_t count = 0;
    // The MIDI function is only a starting value: without a wave device interface the count stays
    // 0 and it is not called.
    bool (*deviceName)(int32_t, char*, size_t) = host::MidiOutDeviceName;
    if (kind == kDriverWaveOut) {
        count = out ? out->deviceCount() : 0;
        if (out) deviceName = out->deviceName;
    } else if (kind == kDriverWaveIn) {
        count = in ? in->deviceCount() : 0;
        if (in) deviceName = in->deviceName;
    } else {
        count = host::MidiOutDeviceCount();
    }
    // A name the host fails to give is returned empty, but its device still counts.
    if (n >= 0 && n < count && name && size > 0 && !deviceName(n, name, size)) name[0] = '\0';
    return static_cast<int16_t>(std::clamp<int32_t>(count, 0, INT16_MAX));
}
