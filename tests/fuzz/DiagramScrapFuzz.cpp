// The 'DIAG' scrap's reader on any bytes: what it accepts is written out again as the same bytes
// (but for the count's high half) and its chords are safe to name and match.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "briconv.h"
#include "bridiagr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DiagrammeScrap scrap;
    if (!DecodeDiagrammeScrap(data, size, &scrap)) return 0;
    const std::vector<uint8_t> again = EncodeDiagrammeScrap(scrap);
    DiagrammeScrap back;
    if (!DecodeDiagrammeScrap(again.data(), again.size(), &back) || back.entries.size() != scrap.entries.size() ||
        EncodeDiagrammeScrap(back) != again)
        std::abort();
    for (DiagrammeScrapEntry& e : back.entries) {
        char name[kChordTextSize];
        BuildChordName(&e.diagram.chord, name, sizeof name);
        if (std::strlen(name) >= sizeof name) std::abort();
        MatchDiagrammeChord(&e.diagram);
    }
    return 0;
}
