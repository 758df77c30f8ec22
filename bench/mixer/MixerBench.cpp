// What mixing costs: 32 voices of looped 16-bit samples into 44.1 kHz 16-bit stereo with
// interpolation, slice by slice as the wave output mixes, beside a plain copy of as many output
// bytes in the same run. Reports nanoseconds per second of audio and the share of one core that
// real-time playback takes (the aim: under 1 %).
// Usage: mixbench [seconds of audio]   (60 by default)
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "scvtdgit.h"
#include "waveout.h"

namespace {

constexpr int kVoices = 32;
constexpr int32_t kRate = 44100;
// A two-hundredth of a second rounded up to whole four-byte stereo frames: 176,400 / 200 = 882
// becomes 884 bytes, or 221 frames. A slice that split a frame would put the two channels out of
// step.
constexpr int32_t kSliceBytes = (kRate * 4 / 200 + 3) / 4 * 4;
constexpr int32_t kSecondBytes = kRate * 4;

// A sine of the given period in frames, behind a sample header; the caller disposes of the handle.
// The rate is cast to unsigned before the shift because 44100 << 16 is 2,890,137,600, too large
// for a signed 32-bit value.
Handle LoopedSample(int frames, double period) {
    Handle h = NewHandleClear(frames * 2 + kSampleOverhead);
    SampleHeader hd{kSamplePlain, 16, static_cast<uint32_t>(kRate) << 16, 60, 0, frames / 4, frames, frames};
    SetSampleHeader(h, hd);
    for (int i = 0; i < frames; i++) {
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * M_PI * i / period));
        std::memcpy(*h + kSampleHeaderSize + 2 * i, &v, 2);
    }
    return h;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
    std::vector<Handle> samples;
    std::vector<Voice> voices(kVoices);
    // Lengths run from 4000 to 5147 frames and periods from 40 to 71, so the voices do not reach
    // their loop ends together. The steps span an octave either way in 16.16 fixed point: 32768 at
    // i = 0, 65536 at i = 12, 131072 at i = 24.
    for (int i = 0; i < kVoices; i++) {
        samples.push_back(LoopedSample(4000 + 37 * i, 40.0 + i));
        Voice& v = voices[static_cast<size_t>(i)];
        v.state = kVoiceSounding;
        // A plain pointer into the handle's block, good only while that block stays in place and
        // is not disposed of.
        v.data = reinterpret_cast<const uint8_t*>(*samples.back() + kSampleHeaderSize);
        v.sample = samples.back();
        v.level = v.gain = 4000;
        v.envelope = kFullEnvelope;
        v.pan = static_cast<int16_t>(1000 * i);
        // Steps off the whole frame, as notes other than the root play.
        v.step = static_cast<uint32_t>(65536.0 * std::pow(2.0, (i % 25 - 12) / 12.0));
        v.end = 4000 + 37 * i;
        // The loop is the last three quarters of the sample, 3000 of 4000 frames, in line with the
        // frames / 4 given in the header.
        v.loopLength = v.end - v.end / 4;
        v.wrapFraction = 0x3300;
    }
    const MixRoutine mix = MixRoutineFor(16, true, true);
    std::vector<uint8_t> out(kSecondBytes), copy(kSecondBytes);
    std::vector<uint8_t> source(kSecondBytes, 7);
    // Gathers bytes of both outputs and is printed at the end, so the compiler cannot drop the
    // mixing or the copying as unused.
    uint64_t check = 0;

    const auto mixStart = std::chrono::steady_clock::now();
    for (int s = 0; s < seconds; s++) {
        for (int32_t at = 0; at < kSecondBytes; at += kSliceBytes) {
            // 884 does not divide a second evenly: 199 full slices are followed by one of 484
            // bytes.
            const int32_t n = std::min(kSliceBytes, kSecondBytes - at);
            // The voices all mix into the same slice, so it is cleared once before the first and
            // not between them.
            std::memset(out.data() + at, 0, static_cast<size_t>(n));
            for (Voice& v : voices) {
                UpdateEnvelope(&v);
                mix(&v, out.data() + at, n);
            }
        }
        check += out[static_cast<size_t>(s) % out.size()];
    }
    const double mixSeconds = Seconds(std::chrono::steady_clock::now() - mixStart);

    const auto copyStart = std::chrono::steady_clock::now();
    for (int s = 0; s < seconds; s++) {
        for (int32_t at = 0; at < kSecondBytes; at += kSliceBytes) {
            const int32_t n = std::min(kSliceBytes, kSecondBytes - at);
            std::memcpy(copy.data() + at, source.data() + at, static_cast<size_t>(n));
        }
        // Changing the source each second keeps the repeated copies from being identical work that
        // could be folded into one.
        source[static_cast<size_t>(s) % source.size()]++;
        check += copy[static_cast<size_t>(s) % copy.size()];
    }
    const double copySeconds = Seconds(std::chrono::steady_clock::now() - copyStart);

    int live = 0;
    // A voice that went free partway would make the mixing look cheaper than 32 voices, so the
    // count still sounding is printed with the figures.
    for (const Voice& v : voices) live += v.state != kVoiceFree;
    std::printf("%d voices, 44100 Hz 16-bit stereo, interpolated, %d s of audio (%d still sounding)\n", kVoices,
                seconds, live);
    std::printf("mixing:     %10.0f ns per second of audio, %.3f %% of one core in real time\n",
                mixSeconds * 1e9 / seconds, mixSeconds * 100 / seconds);
    std::printf("plain copy: %10.0f ns per second of audio, %.3f %% of one core\n", copySeconds * 1e9 / seconds,
                copySeconds * 100 / seconds);
    std::printf("(checksum %llu)\n", static_cast<unsigned long long>(check));
    for (Handle h : samples) DisposeHandle(h);
    return 0;
}
