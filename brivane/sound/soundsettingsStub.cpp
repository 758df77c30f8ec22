// Stands in for the sound settings until they are built: no settings file; each MIDI port is set to
// the program's own port of the same number and nothing else is configured.
#include "soundsettings.h"

#include "host/midi.h"
#include "services.h"
#include "sounddrv.h"

namespace {

char gNames[kDeviceSlots][128];
bool gNamesSet = false;

void EnsureNames() {
    if (gNamesSet) return;
    gNamesSet = true;
    for (int16_t i = 0; i < host::kMidiPortCount; i++)
        CopyBoundedText(gNames[kDeviceMidiOut1 + i], sizeof gNames[0], host::MidiPortName(i));
}

}  // namespace

int16_t FindConfiguredDevice(int16_t slot) {
    if (slot < 0 || slot >= kDeviceSlots) return -1;
    EnsureNames();
    char name[host::kMidiDeviceNameSize];
    const int16_t count = WindowsGetDriverName(0, slot, name, sizeof name);
    for (int16_t n = 0; n < count; n++) {
        WindowsGetDriverName(n, slot, name, sizeof name);
        if (name[0] && stricmp(name, gNames[slot]) == 0) return n;
    }
    return -1;
}

const char* GetConfiguredDeviceName(int16_t slot) {
    if (slot < 0 || slot >= kDeviceSlots) return "";
    EnsureNames();
    return gNames[slot];
}

void SetConfiguredDeviceName(int16_t slot, const char* name) {
    if (slot < 0 || slot >= kDeviceSlots) return;
    EnsureNames();
    CopyBoundedText(gNames[slot], sizeof gNames[0], name ? name : "");
}

int16_t GetDefaultOutputKind() { return -1; }
