// Scores to export and MIDI files to import for the MIDI tests: the independent tools midicsv and
// csvmidi turn files into CSV text and back, and a score using every kind of event is built here.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "score.h"
#include "tests/brivane/scorefile/ScoreFileSupport.h"

namespace miditest {

using Bytes = std::vector<uint8_t>;

// Whether a program of that name is on the PATH.
bool HasTool(const char* name);
// The file's CSV as midicsv writes it; "" when the tool fails.
std::string MidiCsv(const Bytes& file);
// The file csvmidi makes of the CSV text; empty when the tool fails.
Bytes CsvMidi(const std::string& csv);

// The score exported as kind through a file in the current folder; *ok the writer's result.
Bytes Export(Document* doc, int16_t kind, bool* ok = nullptr);
// A new document the bytes were read into (ReadMidiFile through the data-file layer from memory);
// *ok the reader's result.
Document* Import(const Bytes& file, bool* ok = nullptr);

// Instrument n of the part set to a plain MIDI sound.
void SetMidiInstrument(PartHandle part, int16_t n, int16_t channel, int16_t program);
// Two measures of 4/4 at 120 in D major with titles: a melody with a chord, controllers and a
// program, a bass, a staff of rests, a tempo staff slowing down at the second measure and a lyrics
// staff whose second syllable ends its line.
Document* BuildExportDocument();

// The notes of a staff as "pitch@start/duration" in order, chord members included; full adds
// " v<velocity> l<legato>" to each.
std::string NoteList(PorteeHandle staff, bool full = false);
PorteeHandle FindStaffNamed(PartHandle part, const char* name);

}  // namespace miditest
