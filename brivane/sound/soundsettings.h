// The sound device settings: which device of each kind the user chose, by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "toolbox/resources/ResourceContract.h"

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
enum : int16_t {
    kMaxLatencyMillis = 6000,  // three buffers of the longest length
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
// The bodies of the two files, read from the data file open (a file or a memory block) after its
// version word: every value brought into range; false, nothing changed, when the data end early.
bool ReadSoundDevicePrefsData();
bool ReadDigitPrefsData(DigitalOutputSettings* settings);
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

// The latency the ring gives: every buffer in timer mode, all but the one playing otherwise.
int16_t RingLatency(const WaveRingSettings& ring);
// While a score plays: its drivers released and bound again, so that the digital output reopens
// in the format and with the voices the settings give now.
void ReopenPlayingOutput();

// --- The dialogs of the Configuration menu ---

enum : int16_t {
    kSoundDevicesDialogId = 1046,
    kDigitalOutputDialogId = 1068,
    kWaveFormatNamesId = 1037,   // 'STR#': the twelve formats in order of preference
    kSoundDialogTextsId = 1038,  // 'STR#': the sound settings' own messages
    kStrNoDevice = 39,           // STR# 1000: the first item of each device menu
    kStrAskHardwareReport = 235,
    kStrNoWaveFormat = 285,
    kBufferLengthSliderId = 1046,
    kVolumeSliderId = 1068,
    kVoicesSliderId = 1069,
    kLatencySliderId = 1070,
    kDeviceMenuFirstId = 205,    // the four pop-up menus, made at run time
};
enum : int16_t {
    kTextSaveFailed = 1,    // the file's name follows; the former file is kept
    kTextReportFailed = 2,
    kSoundDialogTextCount = 2,
};
// OK: true, the settings saved. Cancel and Escape change nothing.
bool DoSoundDevicesDialog();
// Every change is heard at once; OK saves Digit.prf, Cancel and Escape go back to the values of
// the opening.
bool DoDigitalOutputDialog();

// --- Carte.log: the devices the host offers, in French ---

struct ReportDevice {
    bool reachable;
    std::string name;
    int16_t manufacturer, product;
    int16_t versionMajor, versionMinor;
    int16_t technology, voices, notes;  // MIDI output
    uint16_t channelMask;
    uint32_t support;   // MIDI: 1 volume, 2 stereo volume, 4 patch caching; wave: 1 volume, 2 stereo
                        // volume, 4 synchronous, 8 pitch, 16 playback rate
    int16_t channels;   // wave
    uint32_t formats;   // wave: host::kAudio... bits
    std::vector<int16_t> midiPorts;  // the MIDI ports (0-2) configured to it
    bool configured;    // the input or wave output slot names it
};
struct HardwareReport {
    std::string product;  // short name
    std::string buildDate, buildTime, today;
    std::vector<ReportDevice> midiOut, midiIn, waveOut, waveIn;
};
// What the host offers now, with today's date and the build's.
HardwareReport GatherHardwareReport();
std::string FormatHardwareReport(const HardwareReport& report);
// Written in the per-user folder beside the settings; false (after a message) when it failed.
bool WriteHardwareReport();

inline constexpr OrvoResourceNeed kSoundSettingsNeeds[] = {
    {FourCC("DLOG"), kSoundDevicesDialogId, 21, nullptr, 0},
    {FourCC("DITL"), kSoundDevicesDialogId, 0, "bburrsuuuuubuuuurr", 0},
    {FourCC("DLOG"), kDigitalOutputDialogId, 21, nullptr, 0},
    {FourCC("DITL"), kDigitalOutputDialogId, 0, "bbrrrurrurrussrrusu", 0},
    {FourCC("STR#"), kWaveFormatNamesId, 0, nullptr, 12},
    {FourCC("STR#"), kSoundDialogTextsId, 0, nullptr, kSoundDialogTextCount},
    {FourCC("POTA"), kBufferLengthSliderId, 8, nullptr, 0},
    {FourCC("POTA"), kVolumeSliderId, 8, nullptr, 0},
    {FourCC("POTA"), kVoicesSliderId, 8, nullptr, 0},
    {FourCC("POTA"), kLatencySliderId, 8, nullptr, 0},
};
inline constexpr OrvoStringNeed kSoundSettingsStrings[] = {
    {1000, kStrNoDevice, kStrNoDevice},
    {1000, kStrAskHardwareReport, kStrAskHardwareReport},
    {1000, kStrNoWaveFormat, kStrNoWaveFormat},
    {kSoundDialogTextsId, 1, kSoundDialogTextCount},
};
