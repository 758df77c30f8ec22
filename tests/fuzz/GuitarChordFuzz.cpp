// The ACCGUIT.DAT reader on any bytes, read from memory as the open data file; every entry it
// keeps lies on the grid, and the dictionary is sorted and sounded as the editor and the diagrams do.
#include <cstdint>
#include <cstdlib>

#include "briioelt.h"
#include "guitarchordfile.h"
#include "guitarchords.h"
#include "host/headless/headless.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    if (!kReady || !OpenDataMemory(data, size)) return 0;
    ReadGuitarChordData();
    CloseDataFile();
    SortGuitarChords();
    for (int32_t n = 0; n < GetGuitarChordCount(); n++) {
        const GuitarChord& e = *GetGuitarChord(n);
        if (e.baseFret < 1 || e.chord.root < -1 || e.chord.root > 6) std::abort();
        const auto* dots = e.dotCount ? reinterpret_cast<const GuitarChordDot*>(*e.dots) : nullptr;
        for (int32_t i = 0; i < e.dotCount; i++)
            if (dots[i].row >= kGuitarChordRows || dots[i].firstString > dots[i].lastString ||
                dots[i].lastString >= kGuitarStrings)
                std::abort();
        int16_t pitches[kGuitarStrings + 1];
        GetGuitarChordPitches(n, 0, pitches);
        int16_t distance = 0;
        FindGuitarChord(&e.chord, &distance);
    }
    DisposeGuitarChords();
    host::headless::ClearRecords();
    return 0;
}
