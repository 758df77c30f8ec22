// The sample scrap's reader on any bytes: the first byte gives the length of the 'SAMP' entry that
// follows, the rest is the 'DATA' entry. A clip it accepts must be a whole sample, and pasting it
// into small samples of both depths, inserted and fitted over a selection, must keep them whole.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "host/headless/headless.h"
#include "sampleedit.h"
#include "samplepane.h"
#include "scvtdgit.h"

namespace {

Handle Small(int16_t bits) {
    const int32_t frames = 37;
    Handle h = NewHandleClear(frames * (bits / 8) + kSampleOverhead);
    if (!h) return nullptr;
    SampleHeader s{kSamplePlain, bits, 22050u << 16, 60, 127, 3, 30, frames};
    SetSampleHeader(h, s);
    for (int32_t i = 0; i < frames * (bits / 8); i++) (*h)[kSampleHeaderSize + i] = static_cast<char>(i * 13);
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    if (!kReady || size == 0) return 0;
    const size_t sampSize = std::min<size_t>(data[0], size - 1);
    Handle clip = DecodeSampleClip(data + 1, sampSize, data + 1 + sampSize, size - 1 - sampSize);
    if (!clip) return 0;
    if (!IsSampleValid(clip)) std::abort();
    for (int16_t bits : {int16_t{8}, int16_t{16}}) {
        ResetSamplePane();
        SetEditedSample(Small(bits));
        ResetSampleView();
        Handle sample = GetEditedSample();
        if (!sample) break;
        SetSampleSelection(5, 20);
        if (!FitClipIntoSelection(clip, sample, 15, bits == 8) && !IsSampleValid(sample)) std::abort();
        int32_t inserted = 0;
        InsertSampleClip(clip, sample, 36, &inserted);
        if (!IsSampleValid(sample)) std::abort();
        SampleHeader h{};
        GetSampleHeader(sample, &h);
        if (GetSamplePaneState()->loopEnd > h.frameCount) std::abort();
    }
    ResetSamplePane();
    DisposeHandle(clip);
    host::headless::ClearRecords();
    return 0;
}
