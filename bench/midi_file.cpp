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

constexpr int kTracks = 10;
constexpr int kNotesPerTrack = 600;
constexpr int kDivision = 480;

void PutVarLen(std::vector<uint8_t>& out, uint32_t v) {
    uint8_t groups[4];
    int n = 0;
    do {
        groups[n++] = static_cast<uint8_t>(v & 0x7F);
        v >>= 7;
    } while (v && n < 4);
    while (n-- > 0) out.push_back(static_cast<uint8_t>(groups[n] | (n ? 0x80 : 0)));
}

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 3; i >= 0; i--) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// 240 quarters on each track: the notes of a track follow one another with note-ons of velocity 0
// as note-offs, every fourth one a two-note chord.
std::vector<uint8_t> BuildFile() {
    std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, kTracks + 1, kDivision >> 8, kDivision & 0xFF};
    std::vector<uint8_t> tempo = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20, 0x00, 0xFF, 0x58, 0x04, 4, 2, 24, 8,
                                  0x00, 0xFF, 0x2F, 0x00};
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    PutU32(file, static_cast<uint32_t>(tempo.size()));
    file.insert(file.end(), tempo.begin(), tempo.end());
    const uint32_t total = 240 * kDivision;
    for (int t = 0; t < kTracks; t++) {
        std::vector<uint8_t> track = {0x00, 0xFF, 0x03, 0x05, 'T', 'r', 'a', 'c', static_cast<uint8_t>('0' + t),
                                      0x00, static_cast<uint8_t>(0xC0 + t), static_cast<uint8_t>(t * 8)};
        const auto status = static_cast<uint8_t>(0x90 + t);
        track.insert(track.end(), {0x00, status});
        int placed = 0;
        uint32_t time = 0;
        for (int i = 0; placed < kNotesPerTrack; i++) {
            const uint32_t length = i % 3 == 2 ? kDivision / 3 : kDivision / 2 - (i % 5) * 7;
            const auto pitch = static_cast<uint8_t>(36 + (i * 5 + t * 3) % 48);
            const bool chord = i % 4 == 0 && placed + 1 < kNotesPerTrack;
            track.insert(track.end(), {pitch, static_cast<uint8_t>(60 + i % 50)});
            if (chord) track.insert(track.end(), {0x00, static_cast<uint8_t>(pitch + 4), 70});
            PutVarLen(track, length);
            track.insert(track.end(), {pitch, 0});
            if (chord) track.insert(track.end(), {0x00, static_cast<uint8_t>(pitch + 4), 0});
            track.push_back(0x00);
            placed += chord ? 2 : 1;
            time += length;
        }
        track.pop_back();
        PutVarLen(track, total > time ? total - time : 0);
        track.insert(track.end(), {0xFF, 0x2F, 0x00});
        file.insert(file.end(), {'M', 'T', 'r', 'k'});
        PutU32(file, static_cast<uint32_t>(track.size()));
        file.insert(file.end(), track.begin(), track.end());
    }
    return file;
}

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
    if (FILE* f = std::fopen(HostPath("dense.mid").c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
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
