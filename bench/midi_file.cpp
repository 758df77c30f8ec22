// Importing and exporting a long dense MIDI file, beside reading the same bytes with plain buffered
// stdio in the same run (the limit of the machine). The file: two minutes at 120 quarters a minute,
// 10 tracks of 600 notes (6,000 in all; eighths, triplets and chords, running status), division
// 480. The export writes the imported score back as format 1. Each figure is the best of the runs.
// Usage: midi_file [runs]   (5 by default)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "DenseMidi.h"
#include "FileBenchSupport.h"
#include "briiomid.h"
#include "briioelt.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "host/midi.h"
#include "score.h"
#include "soundsettings.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"

using namespace bench;

namespace {

int32_t CountNotes(Document* doc) {
    int32_t notes = 0;
    PartHandle part = doc->currentPart;
    for (int16_t s = 0; s < (**part).staffCount; s++) {
        const Portee& staff = **(**part).staves[s];
        if (staff.kind == kPorteeText || staff.kind == kPorteeTempo || !staff.events) continue;
        const auto* events = reinterpret_cast<const NoteEvent*>(*staff.events);
        for (int16_t i = 0; i < staff.eventCount; i++) notes += events[i].pitch >= 0;
    }
    return notes;
}

}  // namespace

int main(int argc, char** argv) {
    const long runs = RunsFromArguments(argc, argv);
    if (runs == 0) return 2;
    for (int16_t i = 0; i < 3; i++) SetConfiguredDeviceName(kDeviceMidiOut1 + i, host::MidiPortName(i));
    char pattern[] = "/tmp/orvo-bench-XXXXXX";
    const char* folder = EnterWorkFolder(pattern);
    if (!folder) return 1;
    const std::vector<uint8_t> bytes = BuildFile();
    WriteHostFile(HostPath("dense.mid"), bytes);
    double import = 1e9, exportTime = 1e9, plain = 1e9;
    int32_t notes = 0;
    size_t exported = 0;
    for (long run = 0; run < runs; run++) {
        Document* doc = NewScore();
        double start = Seconds();
        bool read = OpenDataFile("dense.mid", "rb") && ReadMidiFile(doc);
        CloseDataFile();
        import = std::min(import, Seconds() - start);
        if (!read) {
            std::fprintf(stderr, "the import failed\n");
            return 1;
        }
        notes = CountNotes(doc);
        start = Seconds();
        const bool written = ExportMidiFile(doc, "back.mid", kMidiExportFormat1);
        exportTime = std::min(exportTime, Seconds() - start);
        if (!written) {
            std::fprintf(stderr, "the export failed\n");
            return 1;
        }
        DisposeScore(doc);
        std::vector<uint8_t> back(bytes.size());
        plain = std::min(plain, PlainRead(&back, HostPath("dense.mid")));
        if (FILE* f = std::fopen(HostPath("back.mid").c_str(), "rb")) {
            std::fseek(f, 0, SEEK_END);
            exported = static_cast<size_t>(std::ftell(f));
            std::fclose(f);
        }
    }
    std::printf("MIDI file of %d tracks, %d notes, %zu bytes (%d notes imported), best of %ld runs\n", kTracks,
                kTracks * kNotesPerTrack, bytes.size(), notes, runs);
    std::printf("%-32s %8.2f ms\n", "import (ReadMidiFile)", import * 1000);
    std::printf("%-32s %8.2f ms  (%zu bytes)\n", "export (ExportMidiFile, format 1)", exportTime * 1000, exported);
    std::printf("%-32s %8.2f ms\n", "plain buffered read", plain * 1000);
    std::remove(HostPath("dense.mid").c_str());
    std::remove(HostPath("back.mid").c_str());
    std::remove(HostPath("back.mid.bak").c_str());
    std::remove(folder);
    return 0;
}
