// Digit.prf's reader on any bytes, read from memory as the settings file; whatever it accepts must
// be a format the mixer has and counts that fit its tables.
#include <cstdint>

#include "briioelt.h"
#include "host/headless/headless.h"
#include "soundsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    if (!kReady || !OpenDataMemory(data, size)) return 0;
    DigitalOutputSettings d{};
    const bool read = CheckFileVersion(kDigitPrefsVersion) && ReadDigitPrefsData(&d);
    CloseDataFile();
    if (!read) return 0;
    const uint32_t hz = d.rate >> 16;
    if ((d.rate & 0xFFFF) || (hz != 44100 && hz != 22050 && hz != 11025) || (d.bits != 8 && d.bits != 16) ||
        d.stereo > 1 || d.volume < 0 || d.volume > 127 || d.voices < 1 || d.voices > kMaxSynthVoices ||
        d.interpolation < 0 || d.interpolation > 1 || d.latency < 0 || d.latency > kMaxLatencyMillis)
        __builtin_trap();
    return 0;
}
