// Small samples made in the test, in native order.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "scvtdgit.h"

namespace testsupport {

// Builds a plain 16-bit sample that the caller owns, or returns null when the allocation fails.
// kSampleOverhead covers the header and the spare bytes after the data, so three frames take 6
// bytes on top of it. The rate is 16.16 fixed point, which limits rateHz to 65535.
inline Handle MakeSample16(const std::vector<int16_t>& frames, uint32_t rateHz, uint8_t root = 60, int32_t loopStart = 0,
                           int32_t loopEnd = 0) {
    Handle h = NewHandleClear(static_cast<Size>(frames.size() * 2 + kSampleOverhead));
    if (!h || !*h) return nullptr;
    SampleHeader hd{kSamplePlain, 16, rateHz << 16, root, 0, loopStart, loopEnd, static_cast<int32_t>(frames.size())};
    SetSampleHeader(h, hd);
    if (!frames.empty()) std::memcpy(*h + kSampleHeaderSize, frames.data(), frames.size() * 2);
    return h;
}

// One unsigned byte a frame with 128 as the zero line, root key 60 and no loop.
inline Handle MakeSample8(const std::vector<uint8_t>& frames, uint32_t rateHz) {
    Handle h = NewHandleClear(static_cast<Size>(frames.size() + kSampleOverhead));
    if (!h || !*h) return nullptr;
    SampleHeader hd{kSamplePlain, 8, rateHz << 16, 60, 0, 0, 0, static_cast<int32_t>(frames.size())};
    SetSampleHeader(h, hd);
    if (!frames.empty()) std::memcpy(*h + kSampleHeaderSize, frames.data(), frames.size());
    return h;
}

// Copies out the frames really stored. A half-rate sample's header can count 6 frames where only 3
// are held, so the smaller number wins.
inline std::vector<int16_t> Frames16(Handle h) {
    SampleHeader hd{};
    GetSampleHeader(h, &hd);
    std::vector<int16_t> out(static_cast<size_t>(std::min(hd.frameCount, GetSampleDataLength(h) / 2)));
    if (!out.empty()) std::memcpy(out.data(), *h + kSampleHeaderSize, out.size() * 2);
    return out;
}

inline SampleHeader HeaderOf(Handle h) {
    SampleHeader hd{};
    GetSampleHeader(h, &hd);
    return hd;
}

inline std::vector<int16_t> Sine(int n, double amplitude, double periodFrames, double phase = 0) {
    std::vector<int16_t> v(static_cast<size_t>(n));
    for (int i = 0; i < n; i++)
        v[i] = static_cast<int16_t>(std::lround(amplitude * std::sin(2 * M_PI * i / periodFrames + phase)));
    return v;
}

}  // namespace testsupport
