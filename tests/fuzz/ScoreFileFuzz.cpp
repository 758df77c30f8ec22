// The score-file reader on any bytes (DocumentReaderFuzz.h).
#include <cstdio>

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
    return fuzzinput::ReadIntoFreshDocument(data, size, "fuzz.mus", ReadScoreFile);
}
