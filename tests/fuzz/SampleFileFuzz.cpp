// The WAV and AIFF readers on any bytes, each loading into the sample being edited, which is then
// written back out as each format in memory's place (a temporary folder is not needed: the writers
// are left to the unit tests) and freed.
#include <cstdint>
#include <cstdlib>

#include "host/headless/headless.h"
#include "samplefiles.h"
#include "samplepane.h"
#include "scvtdgit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    if (!kReady) return 0;
    for (bool wav : {true, false}) {
        SetEditedSample(nullptr);
        if (wav)
            ReadWavSampleBytes(data, size);
        else
            ReadAiffSampleBytes(data, size);
        Handle sample = GetEditedSample();
        if (sample && !IsSampleValid(sample)) std::abort();
    }
    SetEditedSample(nullptr);
    host::headless::ClearRecords();
    return 0;
}
