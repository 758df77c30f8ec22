// The score-file reader on any bytes (DocumentReaderFuzz.h).
#include <cstdio>

#include "accomp.h"

#include "host/headless/headless.h"
#include "prompts.h"
#include "scorefile.h"
#include "tests/fuzz/DocumentReaderFuzz.h"

namespace {

// The password prompt types a fixed text.
bool Prepare() {
    host::headless::SetQuiet(true);
    SetPasswordPromptHook([](const char*, char* typed, size_t capacity) {
        std::snprintf(typed, capacity, "Secret");
        return true;
    });
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = Prepare();
    if (!kReady) return 0;
    const int result = fuzzinput::ReadIntoFreshDocument(data, size, "fuzz.mus", ReadScoreFile);
    // The patterns a score puts in the shared pool stay for the run: each input is a run of its own.
    DisposeTrackPatternPool();
    return result;
}
