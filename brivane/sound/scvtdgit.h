// Digital samples. A sample handle holds the 22-byte SampleHeader, the data, then 2 spare bytes, so
// the data length is the handle's size minus 24. The header lies in native byte order at fixed
// offsets (its 32-bit fields are not aligned), so it is read and written through the two calls below.
#pragma once

#include <cstdint>
#include <cstring>

#include "toolbox/MacTypes.h"
#include "toolbox/memory/Memory.h"

struct SampleHeader {
    int16_t formatFlags;  // kSamplePlain, kSampleBigEndian16, kSampleHalfRate, kSampleDelta
    int16_t bits;         // 8 or 16
    uint32_t rate;        // 16.16 fixed point
    uint8_t rootKey;      // the note at which the sample sounds at its own rate
    uint8_t topKey;       // the highest note it serves
    int32_t loopStart;
    int32_t loopEnd;      // low 24 bits the loop's last frame, top 8 bits a fraction of a frame
    int32_t frameCount;
};

enum : int16_t {
    kSamplePlain = 0,            // 8-bit unsigned or 16-bit signed frames in native order
    kSampleHalfRate = 0x0001,    // every other frame of 16-bit data
    kSampleDelta = 0x0002,       // step table, first frame, one code byte per further frame
    kSampleBigEndian16 = 0x4000,  // plain 16-bit frames in big-endian order
};

enum : int32_t {
    kSampleHeaderSize = 22,
    kSampleOverhead = 24,  // the header and the spare bytes
};

inline bool GetSampleHeader(Handle sample, SampleHeader* h) {
    if (!sample || !*sample || GetHandleSize(sample) < kSampleOverhead) return false;
    const char* p = *sample;
    std::memcpy(&h->formatFlags, p + 0, 2);
    std::memcpy(&h->bits, p + 2, 2);
    std::memcpy(&h->rate, p + 4, 4);
    h->rootKey = static_cast<uint8_t>(p[8]);
    h->topKey = static_cast<uint8_t>(p[9]);
    std::memcpy(&h->loopStart, p + 10, 4);
    std::memcpy(&h->loopEnd, p + 14, 4);
    std::memcpy(&h->frameCount, p + 18, 4);
    return true;
}

inline void SetSampleHeader(Handle sample, const SampleHeader& h) {
    if (!sample || !*sample || GetHandleSize(sample) < kSampleOverhead) return;
    char* p = *sample;
    std::memcpy(p + 0, &h.formatFlags, 2);
    std::memcpy(p + 2, &h.bits, 2);
    std::memcpy(p + 4, &h.rate, 4);
    p[8] = static_cast<char>(h.rootKey);
    p[9] = static_cast<char>(h.topKey);
    std::memcpy(p + 10, &h.loopStart, 4);
    std::memcpy(p + 14, &h.loopEnd, 4);
    std::memcpy(p + 18, &h.frameCount, 4);
}

inline int32_t GetSampleDataLength(Handle sample) {
    return sample && GetHandleSize(sample) >= kSampleOverhead ? GetHandleSize(sample) - kSampleOverhead : 0;
}

inline int32_t SampleLoopEndFrame(const SampleHeader& h) { return h.loopEnd & 0xFFFFFF; }

// Whether a header read from outside (a resource, a score file, an import) fits its data: a known
// form for its depth, a rate above 0, keys at most 127, the frames within the data and the loop
// within the frames.
bool IsSampleHeaderValid(const SampleHeader& h, int32_t dataLength);
// The same for a whole sample handle.
bool IsSampleValid(Handle sample);

// A new handle of dataBytes + 24 bytes, zero-filled, whose first 24 bytes are those of sample.
Handle NewSampleHandle(Handle sample, int32_t dataBytes);

// A new sample in the asked depth (8 or 16), rate (16.16) and form; the source never changes. Null
// (the reason shown) when it cannot be made.
Handle CvtBuffDugit(Handle sample, int16_t bits, uint32_t rate, int16_t formatFlags);

// The steps of the conversion, each giving a new handle (null on failure) and leaving its source
// alone.
Handle UnpackSample(Handle sample);
Handle PackSample(Handle sample, int16_t formatFlags);
Handle ResampleSample(Handle sample, uint32_t newRate);
Handle ConvertSampleBits(Handle sample, int16_t bits);
Handle PackHalfRate(Handle sample);
Handle CvtBuff2Mot1Mot(Handle sample);
Handle CompacteFibo8bits(Handle sample);
Handle UnpackDelta(Handle sample);

// The 128 steps of the delta form for a largest difference d between neighbouring frames:
// non-decreasing from t[0] = 0, each within 0..65535.
void BuildDeltaTable(uint32_t d, uint16_t table[128]);

// The automatic loop search of the sample editor between frames start and end.
bool FindLoopPoints(Handle sample, int32_t start, int32_t end, int32_t* loopStart, int32_t* loopEnd, int16_t* a,
                    int16_t* b);
