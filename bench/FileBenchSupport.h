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
#include "measures.h"
#include "sinstrum.h"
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

// The large score: 32 staves of 2,000 measures, 31,250 note events each (a million in all), with
// one instrument per staff.
inline constexpr int16_t kStaves = 32;
inline constexpr int16_t kMeasures = 2000;
inline constexpr int16_t kEventsPerStaff = 31250;

// 2,000 measures of 4/4 on every staff: 15 or 16 events a measure, chords and rests among them.
namespace detail {
inline Document* BuildLargeScoreParts() {
    Document* doc = NewScore();
    if (!doc) return nullptr;
    PartHandle part = doc->currentPart;
    for (int16_t i = 1; i < kStaves; i++) NewInstrument(part);
    for (int16_t s = 0; s < kStaves; s++) {
        PorteeHandle staff = NewPorteeOfKind(part, s % 8 == 7 ? kPorteeDrum : (s % 2 ? kPorteeBass : kPorteeTreble));
        if (!staff) return doc;
        (**staff).instrument = s;
        Handle events = NewHandle(kEventsPerStaff * static_cast<Size>(sizeof(NoteEvent)));
        if (!events) return doc;
        auto* list = reinterpret_cast<NoteEvent*>(*events);
        for (int32_t i = 0; i < kEventsPerStaff; i++) {
            // Sixteenths and dotted sixteenths: about 2,000 measures of 384 ticks.
            auto duration = static_cast<uint16_t>(i % 8 == 7 ? 36 : 24);
            NoteEvent& e = list[i];
            e.pitch = static_cast<int8_t>(i % 23 == 0 ? -1 : 40 + (i * 7 + s) % 48);
            e.velocity = static_cast<uint8_t>(60 + i % 60);
            e.colour = static_cast<uint8_t>(i % 3);
            e.flags = static_cast<uint8_t>(0x20 | (i % 16 == 14 ? 0x01 : 0));
            e.duration = duration;
            e.legato = 90;
        }
        DisposeHandle((**staff).events);
        (**staff).events = events;
        (**staff).eventCount = kEventsPerStaff;
    }
    (**part).usedMeasures = kMeasures;
    for (int16_t m = 0; m < kMeasures; m++) SetMeasureWidth(part, m, static_cast<int16_t>(900 + m % 200));
    return doc;
}
}  // namespace detail

// The large score; null, said on stderr, when memory ran short before it was whole.
inline Document* BuildLargeScore() {
    Document* doc = detail::BuildLargeScoreParts();
    if (doc && (**doc->currentPart).staffCount == kStaves) return doc;
    std::fprintf(stderr, "not enough memory for the score\n");
    return nullptr;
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
