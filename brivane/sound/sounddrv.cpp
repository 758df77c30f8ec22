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

void NoMenuItems(int16_t, SoundDriver*, MenuInfo**) {}
bool NoMenuCommand(int16_t, SoundDriver*, int16_t) { return false; }

bool NullPrepare(int16_t, SoundDriver*, const NoteEvent*, int16_t) { return true; }

void NullNoteOn(int16_t, SoundDriver*, const NoteEvent* event, int32_t) {
    if (event && event->pitch >= 0) SetSequencerSpeed(TempoStepToPercent(event->pitch));
}

void NullNoteOff(int16_t, SoundDriver*, const NoteEvent*) {}
bool NullState(int16_t, SoundDriver*) { return true; }

}  // namespace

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
    if (name && size > 0) name[0] = '\0';
    if (kind > kDriverMidiIn) {
        AlertMessage("WindowsGetDriverName:err1");
        return 0;
    }
    // The host offers no wave input and no MIDI input so far.
    if (kind == kDriverWaveIn || kind == kDriverMidiIn) return 0;
    if (kind == kDriverWaveOut) {
        const host::AudioOut* out = host::CurrentAudioOut();
        const int32_t count = out ? out->deviceCount() : 0;
        if (n >= 0 && n < count && name && size > 0 && !out->deviceName(n, name, size)) name[0] = '\0';
        return static_cast<int16_t>(std::clamp<int32_t>(count, 0, INT16_MAX));
    }
    const int32_t count = host::MidiOutDeviceCount();
    if (n >= 0 && n < count && name && size > 0 && !host::MidiOutDeviceName(n, name, size)) name[0] = '\0';
    return static_cast<int16_t>(count < 0 ? 0 : (count > INT16_MAX ? INT16_MAX : count));
}
