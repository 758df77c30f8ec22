// The sound settings in memory: the device chosen for each slot, by name, the digital output's
// format and synthesizer, and the wave ring. The files that keep them are soundprefs.cpp's.
#include "soundsettings.h"

#include <algorithm>
#include <mutex>

#include "host/midi.h"
#include "services.h"
#include "sounddrv.h"

namespace {

constexpr uint32_t kRate44k = 44100u << 16;

char gNames[kDeviceSlots][kDeviceNameMax + 1];
bool gNamesSet = false;

std::mutex gMutex;  // read from the audio thread when the output opens
DigitalOutputSettings gDigital{kRate44k, 16, 1, 127, 16, 1, 500};
WaveRingSettings gRing{1, 500, 3};

// Until a settings file says otherwise each MIDI port goes to the program's own port of the same
// number, which a user connects to a synthesizer.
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
    char name[kDeviceNameMax + 1];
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

DigitalOutputSettings GetDigitalOutputSettings() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gDigital;
}

DigitalOutputSettings ClampDigitalSettings(const DigitalOutputSettings& s) {
    DigitalOutputSettings v = s;
    if (v.rate != kRate44k && v.rate != 22050u << 16 && v.rate != 11025u << 16) v.rate = kRate44k;
    if (v.bits != 8 && v.bits != 16) v.bits = 16;
    v.stereo = v.stereo ? 1 : 0;
    v.volume = std::clamp<int16_t>(v.volume, 0, 127);
    v.voices = std::clamp<int16_t>(v.voices, 1, kMaxSynthVoices);
    v.interpolation = v.interpolation ? 1 : 0;
    v.latency = std::clamp<int16_t>(v.latency, 0, kMaxLatencyMillis);
    return v;
}

void SetDigitalOutputSettings(const DigitalOutputSettings& s) {
    const DigitalOutputSettings v = ClampDigitalSettings(s);
    std::lock_guard<std::mutex> lock(gMutex);
    gDigital = v;
}

WaveRingSettings GetWaveRingSettings() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gRing;
}

void SetWaveRingSettings(const WaveRingSettings& s) {
    WaveRingSettings v = s;
    v.mode = v.mode ? 1 : 0;
    v.bufferMillis = std::clamp<int32_t>(v.bufferMillis, kMinWaveBufferMillis, kMaxWaveBufferMillis);
    v.bufferCount = std::clamp<int16_t>(v.bufferCount, kMinWaveBuffers, kMaxWaveBuffers);
    std::lock_guard<std::mutex> lock(gMutex);
    gRing = v;
}
