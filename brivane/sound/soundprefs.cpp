// The sound settings files: PELRAND.HRD (devices and the wave ring) and Digit.prf (the digital
// output), big-endian through the data-file layer in the shared preferences folder.
#include <algorithm>
#include <cstring>

#include "briioelt.h"
#include "playbackhooks.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "sounddrv.h"
#include "soundsettings.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/time/Time.h"
#include "waveout.h"

namespace {

constexpr char kDevicePrefsName[] = "PELRAND.HRD";
constexpr char kDigitPrefsName[] = "Digit.prf";
// The byte after the names in PELRAND.HRD. Nothing here acts on it; it is kept from reading so
// that saving writes the same value back, 0 if no file was read.
uint8_t gReserved = 0;

// The twelve formats in order of preference: 44, 22, 11 kHz, 16 bits before 8, stereo first.
constexpr int16_t kProbeCodes[12] = {0x6400, 0x2400, 0x5400, 0x1400, 0x4C00, 0x0C00,
                                     0x6200, 0x2200, 0x5200, 0x1200, 0x4A00, 0x0A00};

// Returns 0 for a rate or sample size that has no code, which sends ProbeOutputFormat straight to
// its list. For example 22050 Hz, 8 bits, mono is 0x1000 + 0x0200 = 0x1200.
int16_t FormatCode(uint32_t rate, int16_t bits, uint8_t stereo) {
    const uint32_t hz = rate >> 16;
    const int16_t r = hz == 44100 ? 0x2000 : hz == 22050 ? 0x1000 : hz == 11025 ? 0x0800 : 0;
    if (!r || (bits != 8 && bits != 16)) return 0;
    return static_cast<int16_t>(r | (bits == 16 ? 0x0400 : 0x0200) | (stereo ? 0x4000 : 0));
}

void SetLatency(int16_t latency) {
    DigitalOutputSettings d = GetDigitalOutputSettings();
    d.latency = latency;
    SetDigitalOutputSettings(d);
}

// The name of device 0 of a kind into slot, when the host has one.
void DefaultName(int16_t slot, int16_t kind) {
    char name[128];
    // Without a device, or with one that has no name, the slot keeps the name it had.
    if (WindowsGetDriverName(0, kind, name, sizeof name) > 0 && name[0]) SetConfiguredDeviceName(slot, name);
}

}  // namespace

// Mode 1 counts one buffer fewer. Three buffers of 50 ms come to 100 ms in mode 1 and 150 ms in
// mode 0, before the limit. The product is made in 64 bits so that a huge length from a file
// cannot overflow before it is clamped.
int16_t RingLatency(const WaveRingSettings& r) {
    const int64_t latency = static_cast<int64_t>(r.mode == 1 ? r.bufferCount - 1 : r.bufferCount) * r.bufferMillis;
    return static_cast<int16_t>(std::clamp<int64_t>(latency, 0, kMaxLatencyMillis));
}

// Expects the file open and its version already read. The fields must be read in the order in
// which SaveSoundDevicePrefs writes them, and none is applied until the last has arrived.
bool ReadSoundDevicePrefsData() {
    char names[kDeviceSlots][256];
    bool present[kDeviceSlots];
    for (int16_t slot = 0; slot < kDeviceSlots; slot++) {
        // A length byte of 255 leaves the name as it was; names longer than the setting's are cut.
        present[slot] = ReadFilePString(names[slot]);
        names[slot][kDeviceNameMax] = 0;
        if (IsFileShort()) return false;
    }
    const int16_t reserved = ReadFileByte();
    WaveRingSettings ring;
    ring.mode = ReadFileShort();
    ring.bufferMillis = ReadFileLong();
    ring.bufferCount = ReadFileShort();
    // A short file changes nothing: half a record is no setting.
    if (IsFileShort()) return false;
    for (int16_t slot = 0; slot < kDeviceSlots; slot++)
        if (present[slot]) SetConfiguredDeviceName(slot, names[slot]);
    gReserved = static_cast<uint8_t>(reserved);
    // The host's system is recent enough for either mode; any other number is the callback's.
    if (ring.mode != 0) ring.mode = 1;
    SetWaveRingSettings(ring);
    return true;
}

void LoadSoundDevicePrefs() {
    SaveCurrentFolder();
    GoToPrefsFolder();
    if (OpenDataFile(kDevicePrefsName, "rb") && CheckFileVersion(kSoundDevicePrefsVersion)) {
        ReadSoundDevicePrefsData();
        CloseDataFile();
    } else {
        CloseDataFile();
        // Without a usable file the slots take the host's first devices. The MIDI ports get one
        // only when there is no wave output, and then all three are given the same device, number
        // 0.
        DefaultName(kDeviceWaveIn, kDriverWaveIn);
        DefaultName(kDeviceWaveOut, kDriverWaveOut);
        if (FindConfiguredDevice(kDeviceWaveOut) < 0 && !GetConfiguredDeviceName(kDeviceWaveOut)[0])
            for (int16_t port = 0; port < 3; port++) DefaultName(static_cast<int16_t>(kDeviceMidiOut1 + port), 2);
    }
    // Done for both branches, so the digital output's latency matches the ring in force.
    SetLatency(RingLatency(GetWaveRingSettings()));
    RestoreCurrentFolder();
}

bool SaveSoundDevicePrefs() {
    SaveCurrentFolder();
    GoToPrefsFolder();
    const WaveRingSettings ring = GetWaveRingSettings();
    // Once a step fails, ok stays false and the remaining writes are skipped.
    bool ok = OpenDataFile(kDevicePrefsName, "wb") && WriteFileShort(kSoundDevicePrefsVersion);
    for (int16_t slot = 0; ok && slot < kDeviceSlots; slot++) ok = WriteFilePString(GetConfiguredDeviceName(slot));
    ok = ok && WriteFileByte(gReserved) && WriteFileShort(ring.mode) && WriteFileLong(ring.bufferMillis) &&
         WriteFileShort(ring.bufferCount);
    // CloseDataFile stands first so that the file is closed even after a failed write, and a
    // failure to close counts too.
    ok = CloseDataFile() && ok;
    RestoreCurrentFolder();
    return ok;
}

// Starts from the best quality and gives something up for more voices as long as there are fewer
// than 8: stereo, then interpolation, then half the rate. A speed of 4000 gives (4 + 2) / 2 = 3
// voices, 6 in mono, 8 without interpolation, and 44100 Hz is kept; a speed of 2000 gives 2, 4, 5
// and at last 10 at 22050 Hz.
DigitalOutputSettings DefaultDigitalSettings(uint16_t speed) {
    DigitalOutputSettings d{44100u << 16, 16, 1, 127, 0, 1, GetDigitalOutputSettings().latency};
    d.voices = static_cast<int16_t>(std::min((speed / 1000 + 2) / 2, static_cast<int>(kMaxSynthVoices)));
    if (d.stereo && d.voices < 8) d.stereo = 0, d.voices = static_cast<int16_t>(d.voices * 2);
    if (d.voices < 8) d.interpolation = 0, d.voices = static_cast<int16_t>(d.voices + d.voices / 3);
    if (d.voices < 8) d.rate = 22050u << 16, d.voices = static_cast<int16_t>(d.voices * 2);
    return d;
}

// The three values go in as the wanted format and are left alone when it is accepted. Otherwise
// they become the first accepted format of the list; on false they are unchanged.
bool ProbeOutputFormat(uint32_t* rate, int16_t* bits, uint8_t* stereo) {
    const int16_t code = FormatCode(*rate, *bits, *stereo);
    if (code && TestWaveFormat(code)) return true;
    for (int16_t c : kProbeCodes) {
        if (!TestWaveFormat(c)) continue;
        *rate = (c & 0x2000 ? 44100u : c & 0x1000 ? 22050u : 11025u) << 16;
        *bits = c & 0x0400 ? 16 : 8;
        *stereo = c & 0x4000 ? 1 : 0;
        return true;
    }
    return false;
}

void ApplyDigitalSettings(uint32_t rate, int16_t bits, uint8_t stereo, int16_t volume, int16_t voices,
                          int16_t interpolation, int16_t latency) {
    // The settings are compared as held before and after the call, not with the arguments, so a
    // request that leaves them the same does not interrupt the playback.
    const DigitalOutputSettings before = GetDigitalOutputSettings();
    SetDigitalOutputSettings(DigitalOutputSettings{rate, bits, stereo, volume, voices, interpolation, latency});
    const DigitalOutputSettings now = GetDigitalOutputSettings();
    // The mixer reads the volume as it goes; anything else needs the output opened anew.
    if (now.rate != before.rate || now.bits != before.bits || now.stereo != before.stereo ||
        now.voices != before.voices || now.interpolation != before.interpolation || now.latency != before.latency)
        ReopenPlayingOutput();
}

void ReopenPlayingOutput() {
    PartHandle part = GetPlayingPart();
    // With nothing playing there is nothing to reopen; the settings are already stored.
    if (!part || GetPlayState() == kPlayStateStopped) return;
    if (CursHandle watch = GetCursor(4)) SetCursor(*watch);  // the watch
    // The order matters: playback is suspended before its output is closed, and the drivers are
    // released before it resumes, because only a staff without a driver is bound again.
    SuspendPlayback(part);
    CloseDigitalOutput();
    // Binding again opens the output in the format the settings give now.
    ReleaseStaffDrivers(part);
    ResumePlayback(part);
    InitCursor();
}

// Reads in the order in which SaveDigitPrefs writes. The caller's settings are written only when
// the whole record was there.
bool ReadDigitPrefsData(DigitalOutputSettings* settings) {
    DigitalOutputSettings d{};
    d.rate = static_cast<uint32_t>(ReadFileLong());
    d.bits = ReadFileShort();
    d.stereo = static_cast<uint8_t>(ReadFileByte() > 0);
    d.volume = ReadFileShort();
    d.voices = ReadFileShort();
    d.interpolation = ReadFileShort();
    d.latency = ReadFileShort();
    if (IsFileShort()) return false;
    // Out-of-range values are brought into range before anything sizes a table by them.
    *settings = ClampDigitalSettings(d);
    return true;
}

void LoadDigitPrefs() {
    SaveCurrentFolder();
    GoToPrefsFolder();
    DigitalOutputSettings d{};
    bool read = false;
    // A missing file, another version and a short record all leave read false, and the defaults
    // are used.
    if (OpenDataFile(kDigitPrefsName, "rb") && CheckFileVersion(kDigitPrefsVersion)) read = ReadDigitPrefsData(&d);
    CloseDataFile();
    RestoreCurrentFolder();
    if (!read) d = DefaultDigitalSettings(OrvoMachineSpeed());
    // The defaults have not been through the clamp yet, so it is applied here for both sources.
    d = ClampDigitalSettings(d);
    // When the host accepts no format, the settings in force and the file both stay as they are.
    if (!ProbeOutputFormat(&d.rate, &d.bits, &d.stereo)) return;
    ApplyDigitalSettings(d.rate, d.bits, d.stereo, d.volume, d.voices, d.interpolation, d.latency);
    // Written back at once, so the file holds the format that was really accepted, and a first run
    // creates it.
    SaveDigitPrefs();
}

// Saves the settings in force, not values handed in, so they must be applied before this call. A
// new field has to be added here and in ReadDigitPrefsData at the same place.
bool SaveDigitPrefs() {
    SaveCurrentFolder();
    GoToPrefsFolder();
    const DigitalOutputSettings d = GetDigitalOutputSettings();
    bool ok = OpenDataFile(kDigitPrefsName, "wb") && WriteFileShort(kDigitPrefsVersion) &&
              WriteFileLong(static_cast<int32_t>(d.rate)) && WriteFileShort(d.bits) && WriteFileByte(d.stereo) &&
              WriteFileShort(d.volume) && WriteFileShort(d.voices) && WriteFileShort(d.interpolation) &&
              WriteFileShort(d.latency);
    ok = CloseDataFile() && ok;
    RestoreCurrentFolder();
    return ok;
}
