// PELRAND.HRD's reader on any bytes, read from memory as the settings file; whatever it accepts
// must leave every name and the ring within their bounds.
#include <cstdint>
#include <cstring>

#include "briioelt.h"
#include "host/headless/headless.h"
#include "soundsettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    if (!kReady || !OpenDataMemory(data, size)) return 0;
    if (CheckFileVersion(kSoundDevicePrefsVersion)) ReadSoundDevicePrefsData();
    CloseDataFile();
    for (int16_t slot = 0; slot < kDeviceSlots; slot++)
        if (std::strlen(GetConfiguredDeviceName(slot)) > static_cast<size_t>(kDeviceNameMax)) __builtin_trap();
    const WaveRingSettings r = GetWaveRingSettings();
    if (r.mode < 0 || r.mode > 1 || r.bufferCount < kMinWaveBuffers || r.bufferCount > kMaxWaveBuffers ||
        r.bufferMillis < kMinWaveBufferMillis || r.bufferMillis > kMaxWaveBufferMillis)
        __builtin_trap();
    const int16_t latency = RingLatency(r);
    if (latency < 0 || latency > kMaxLatencyMillis) __builtin_trap();
    return 0;
}
