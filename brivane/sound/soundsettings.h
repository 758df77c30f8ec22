// The sound device settings: which device of each kind the user chose, by name.
#pragma once

#include <cstdint>

enum : int16_t {
    kDeviceWaveOut = 0,
    kDeviceWaveIn = 1,
    kDeviceMidiOut1 = 2,  // 2 to 4: MIDI outputs for ports 1 to 3
    kDeviceMidiIn = 5,
    kDeviceSlots = 6,
};

// The index, among the host's devices of that slot's kind, of the device whose name equals the
// slot's setting (without regard to case); -1 when none matches or there are no devices.
int16_t FindConfiguredDevice(int16_t slot);
// The device name a slot is set to (empty for none); unknown slots give "".
const char* GetConfiguredDeviceName(int16_t slot);
void SetConfiguredDeviceName(int16_t slot, const char* name);
// The output kind new instruments get; negative: ChooseOutputKind decides.
int16_t GetDefaultOutputKind();

// --- Wave output and the digital synthesizer ---

enum : int16_t {
    kMaxSynthVoices = 32,
    kMinWaveBuffers = 2,
    kMaxWaveBuffers = 3,  // the ring has room for three
};
enum : int32_t {
    kMinWaveBufferMillis = 20,   // shorter buffers would call back without end
    kMaxWaveBufferMillis = 2000,
};

struct DigitalOutputSettings {
    uint32_t rate;          // 16.16: 44100, 22050 or 11025 Hz
    int16_t bits;           // 16 or 8
    uint8_t stereo;
    int16_t volume;         // 0..127
    int16_t voices;         // 1..32
    int16_t interpolation;  // 1 on
    int16_t latency;        // milliseconds the heard sound lags the sequencer
};

struct WaveRingSettings {
    int16_t mode;          // 1: the buffer-done callback drives mixing and the sequencer; 0: timer mode
    int32_t bufferMillis;
    int16_t bufferCount;
};

DigitalOutputSettings GetDigitalOutputSettings();
// Values from outside brought into range: an unknown rate or depth gives the default, the voices
// and volume are clamped.
DigitalOutputSettings ClampDigitalSettings(const DigitalOutputSettings& settings);
// Stores the settings, clamped.
void SetDigitalOutputSettings(const DigitalOutputSettings& settings);
WaveRingSettings GetWaveRingSettings();
// The count is clamped to 2..3 and the length to 20..2000 ms.
void SetWaveRingSettings(const WaveRingSettings& settings);

// --- The settings files in the shared preferences folder ---

enum : int16_t {
    kSoundDevicePrefsVersion = 514,  // PELRAND.HRD
    kDigitPrefsVersion = 256,        // Digit.prf
    kDeviceNameMax = 127,
};
struct SoundDevicePrefs {
    uint8_t reserved;
    int16_t mode;
    int32_t bufferMillis;
    int16_t bufferCount;
};
// PELRAND.HRD: the six device names and the ring's settings; without the file (or another version)
// the wave devices' first names. The latency follows from the ring either way.
void LoadSoundDevicePrefs();
bool SaveSoundDevicePrefs();
// Digit.prf: the digital output's format and synthesizer; without it, defaults fitting the
// machine's speed. The values are probed against the wave output, applied and saved.
void LoadDigitPrefs();
bool SaveDigitPrefs();
// The defaults for a machine-speed figure, before probing.
DigitalOutputSettings DefaultDigitalSettings(uint16_t machineSpeed);
// Keeps the format when the wave output takes it, else the first of the twelve it takes; false
// (nothing changed) when it takes none.
bool ProbeOutputFormat(uint32_t* rate, int16_t* bits, uint8_t* stereo);
void ApplyDigitalSettings(uint32_t rate, int16_t bits, uint8_t stereo, int16_t volume, int16_t voices,
                          int16_t interpolation, int16_t latency);
