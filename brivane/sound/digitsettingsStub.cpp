// Stands in for the settings files of the wave output and the synthesizer until they are built:
// the defaults of a machine fast enough for every voice, kept in memory and clamped as a file's
// values will be.
#include <algorithm>
#include <mutex>

#include "soundsettings.h"

namespace {

constexpr uint32_t kRate44k = 44100u << 16;

std::mutex gMutex;  // read from the audio thread when the output opens
DigitalOutputSettings gDigital{kRate44k, 16, 1, 127, 16, 1, 500};
WaveRingSettings gRing{1, 500, 3};

}  // namespace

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
    v.latency = std::max<int16_t>(v.latency, 0);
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
