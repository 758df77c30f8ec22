// The .GAF string-set reader on any bytes, read from memory as the open data file; a set it keeps
// lies within the record's ranges, and a melody made of the same bytes is fingered on it with every
// fret on a string the set has.
#include <cstdint>
#include <cstdlib>

#include "briioelt.h"
#include "host/headless/headless.h"
#include "score.h"
#include "sselgaff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool kReady = [] {
        host::headless::SetQuiet(true);
        return true;
    }();
    if (!kReady || !OpenDataMemory(data, size)) return 0;
    Tablature t;
    InitTablature(&t);
    const bool read = ReadStringSet(&t);
    CloseDataFile();
    if (!read) return 0;
    if (t.strings < 1 || t.strings > kTabMaxStrings || t.frets < 1 || t.frets > kTabMaxFrets) std::abort();
    for (int16_t i = 0; i < t.strings; i++)
        if (t.openPitches[i] < 0 || t.openPitches[i] > 127) std::abort();
    NoteEvent notes[32] = {};
    const int32_t n = static_cast<int32_t>(size < 32 ? size : 32);
    for (int32_t i = 0; i < n; i++) {
        notes[i].pitch = static_cast<int8_t>(data[i] & 0x7F);
        notes[i].flags = static_cast<uint8_t>(data[size - 1 - static_cast<size_t>(i)] & kEventChordLink);
        notes[i].duration = 48;
    }
    TabHandState state;
    int16_t out[32];
    if (FingerTabWindow(t, notes, n, &state, out, nullptr))
        for (int32_t i = 0; i < n; i++)
            if (out[i] < 0 || (out[i] >> 8) >= t.strings || (out[i] & 0xFF) != notes[i].pitch - t.openPitches[out[i] >> 8])
                std::abort();
    host::headless::ClearRecords();
    return 0;
}
