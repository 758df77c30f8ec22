// Score files built byte by byte after the layout of each version, for the readers' tests: one
// section with the given records, every other list empty.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolbox/memory/ByteStream.h"

namespace scorefiletest {

struct EventBytes {
    uint8_t pitch = 60, velocity = 80, colour = 0, flags = 0x20;
    uint16_t duration = 96, legato = 90;
};

struct StaffFixture {
    int16_t kind = 0;
    std::string name = "Staff";
    int16_t instrument = 0;
    int16_t chordSpan = 1;
    int16_t height = 0;
    uint8_t print = 0;
    uint8_t colours[5] = {0, 0, 0, 0, 0};
    std::vector<EventBytes> events;
    std::optional<int16_t> eventCount;  // else the number of events
    // Writes the text count and objects, diagrams, graphic objects, tablature; defaults write none.
    std::function<void(OrvoWriter&)> texts, diagrams, liaisons, tablature;
};

struct FixtureFile {
    int16_t version = 515;
    uint32_t magic = 0x42524956;
    bool isProtected = false;
    uint32_t hash = 0;
    int16_t sectionCount = 1;  // written from version 513
    int16_t current = 0;
    int16_t key = 0, measureLength = 384, tempo = 60, numerator = 4, denominator = 4, zoom = 10;
    std::vector<StaffFixture> staves = {StaffFixture{}};
    int16_t staffCount = -1;  // -1: the number of staves
    // Lists written in place of the empty ones (count included).
    std::function<void(OrvoWriter&)> repeatMarks, tracks, instruments, grid, patterns, placements, signatures, widths;
    int sections = 1;  // sections actually written
    bool trailer = true;
    uint32_t trailerMagic = 0x42524956;
    uint8_t datesPresent = 1;
    uint32_t created = 1000, editSeconds = 200, changed = 3000;
    int16_t saveCount = 4;
};

void PString(OrvoWriter& w, const std::string& s);
void Style(OrvoWriter& w, int16_t font, uint8_t face, int16_t size);
void Events(OrvoWriter& w, const std::vector<EventBytes>& events);
void Staff(OrvoWriter& w, int16_t version, const StaffFixture& staff);
// A chord in file form.
void ChordBytes(OrvoWriter& w, uint8_t root, const std::string& name, uint8_t octave = 4, uint8_t voicing = 0);
// One allocated instrument slot of that version's form, its sub-chunks written by chunks (the
// closing 0 word is added).
void InstrumentBytes(OrvoWriter& w, int16_t version, const std::string& name, const std::function<void(OrvoWriter&)>& chunks);
// The default list: one instrument named "Piano".
void OneInstrument(OrvoWriter& w, int16_t version);

std::vector<uint8_t> Build(const FixtureFile& fixture);

}  // namespace scorefiletest
