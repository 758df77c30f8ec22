// The score-file reader on any bytes: written as a file, read into a fresh score document the way
// a window's document is made, then the document disposed of.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "briioelt.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "prompts.h"
#include "score.h"
#include "scorefile.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"

namespace {

// A folder of its own, current for every run; the password prompt types a fixed text.
bool Prepare() {
    host::headless::SetQuiet(true);
    char pattern[] = "/tmp/orvo-scorefuzz-XXXXXX";
    const char* folder = mkdtemp(pattern);
    std::string path;
    if (!folder || !OrvoFromHostPath(folder, &path) || !OrvoEnterFolder(path.c_str())) return false;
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
    std::string host;
    if (!OrvoHostPathInFolder("fuzz.mus", &host)) return 0;
    FILE* f = std::fopen(host.c_str(), "wb");
    if (!f) return 0;
    if (size > 0) std::fwrite(data, 1, size, f);
    std::fclose(f);

    Document* doc = AllocDocument();
    if (!doc) return 0;
    if (NewPart(doc)) SelectPart(doc, 0);
    if (OpenDataFile("fuzz.mus", "rb")) {
        ReadScoreFile(doc);
        CloseDataFile();
    }
    while (doc->partCount > 0) RemovePart(doc, doc->parts[doc->partCount - 1]);
    DisposePtr(reinterpret_cast<Ptr>(doc));
    host::headless::ClearRecords();
    return 0;
}
