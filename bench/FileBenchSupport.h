// What the file benchmarks share: the clock, a score window's document, paths in the folder they
// work in, and the plain buffered read they are measured beside.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

#include "bripobj.h"
#include "host/headless/headless.h"
#include "score.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"

namespace bench {

inline double Seconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

inline Document* NewScore() {
    Document* doc = AllocDocument();
    doc->fileKind = 1;
    PartHandle part = NewPart(doc);
    SelectPart(doc, 0);
    return part ? doc : nullptr;
}

inline void DisposeScore(Document* doc) {
    while (doc->partCount > 0) RemovePart(doc, doc->parts[doc->partCount - 1]);
    DisposePtr(reinterpret_cast<Ptr>(doc));
}

inline std::string HostPath(const char* name) {
    std::string host;
    OrvoHostPathInFolder(name, &host);
    return host;
}

// bytes as the whole file at path.
inline void WriteHostFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
}

// The file's bytes through stdio in 16 KB pieces, as a buffered copy reads them.
inline double PlainRead(std::vector<uint8_t>* into, const std::string& path) {
    double start = Seconds();
    FILE* f = std::fopen(path.c_str(), "rb");
    size_t got = 0;
    while (f && got < into->size()) {
        size_t n = std::fread(into->data() + got, 1, std::min<size_t>(16384, into->size() - got), f);
        if (n == 0) break;
        got += n;
    }
    if (f) std::fclose(f);
    return Seconds() - start;
}

// The runs asked for on the command line (5 by default); 0 after the usage was shown.
inline long RunsFromArguments(int argc, char** argv) {
    const long runs = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 5;
    if (runs > 0 && runs <= 100) return runs;
    std::fprintf(stderr, "usage: %s [runs, 1 to 100]\n", argv[0]);
    return 0;
}

// A quiet host and a new folder under /tmp as the current folder (pattern ends in XXXXXX); null,
// said on stderr, when there is none.
inline const char* EnterWorkFolder(char* pattern) {
    host::headless::SetQuiet(true);
    const char* folder = mkdtemp(pattern);
    std::string path;
    if (folder && OrvoFromHostPath(folder, &path) && OrvoEnterFolder(path.c_str())) return folder;
    std::fprintf(stderr, "no folder to work in\n");
    return nullptr;
}

}  // namespace bench
