// The score-file reader on any bytes, read from memory into a fresh score document the way a
// window's document is made, then the document disposed of. The table of readers sees the same
// bytes first.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "readers.h"
#include "briioelt.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "prompts.h"
#include "score.h"
#include "scorefile.h"
#include "toolbox/memory/Memory.h"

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
    DetectDocumentKind(data, std::min(size, kReaderHeadBytes), "fuzz.mus");

    Document* doc = AllocDocument();
    if (!doc) return 0;
    if (NewPart(doc)) SelectPart(doc, 0);
    if (OpenDataMemory(data, size)) {
        ReadScoreFile(doc);
        CloseDataFile();
    }
    while (doc->partCount > 0) RemovePart(doc, doc->parts[doc->partCount - 1]);
    DisposePtr(reinterpret_cast<Ptr>(doc));
    host::headless::ClearRecords();
    return 0;
}
