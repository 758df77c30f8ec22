/*
 * Writes a score file field by field from a FixtureFile, without the program's own writer, so that
 * a reader meets bytes laid down independently. Build puts out the document header, then one block
 * per section, then the trailer, and Staff and InstrumentBytes write the larger records. Version
 * checks decide which fields exist at all. A fixture callback replaces a whole list and must write
 * its count too, and counts can be set apart from the data to make files that contradict
 * themselves.
 */
#include "tests/brivane/scorefile/ScoreFileBuilder.h"

namespace scorefiletest {

void PString(OrvoWriter& w, const std::string& s) { w.pstring(s); }

// The face sits in the high byte of its word, so face 1 is written as 0x0100. Three fixed colour
// words close the record.
void Style(OrvoWriter& w, int16_t font, uint8_t face, int16_t size) {
    w.s16(font);
    w.u16(static_cast<uint16_t>(face << 8));
    w.s16(size);
    w.u16(0x1000);
    w.u16(0x2000);
    w.u16(0x3000);
}

// Each event takes 12 bytes, the last four zero. The count is not written here: Staff puts it out
// just before.
void Events(OrvoWriter& w, const std::vector<EventBytes>& events) {
    for (const EventBytes& e : events) {
        w.u8(e.pitch);
        w.u8(e.velocity);
        w.u8(e.colour);
        w.u8(e.flags);
        w.u16(e.duration);
        w.u16(e.legato);
        w.zeros(4);
    }
}

void Staff(OrvoWriter& w, int16_t version, const StaffFixture& s) {
    w.s16(s.kind);
    PString(w, s.name);
    w.s16(1);  // play on
    w.s16(s.instrument);
    if (version >= 515) {
        w.u8(s.print);
        w.u8(0);
    } else {
        // Keeps the two bytes that version 515 splits into print and a zero byte, so the fields
        // after it do not shift.
        w.s16(0);
    }
    w.u8(1);  // bar numbers
    w.u8(1);  // pitched
    w.u8(3);  // chord notes
    w.u8(0);  // chord-line flags
    w.s16(s.chordSpan);
    w.s16(4);  // drum division
    w.s16(s.height);
    w.s16(24);  // font size
    if (version >= 515) w.raw(s.colours, 5);
    // An explicit eventCount, even 0, wins over the real number of events and may disagree with
    // it.
    w.s16(s.eventCount ? *s.eventCount : static_cast<int16_t>(s.events.size()));
    Events(w, s.events);
    w.u8(0);  // frame texts
    w.u8(1);  // objects shown
    if (s.texts)
        s.texts(w);
    else
        w.s16(0);
    Style(w, 3, 0, 12);
    if (s.diagrams)
        s.diagrams(w);
    else
        w.s16(0);
    // Below 514 this list does not exist, so a liaisons callback is ignored there.
    if (version >= 514) {
        if (s.liaisons)
            s.liaisons(w);
        else
            w.s16(0);
    }
    if (s.tablature)
        s.tablature(w);
    else
        w.u8(0);
}

// The voicing shares its byte with a low bit that is set here: voicing 3 gives 7. From 128 up the
// cast drops the top bit.
void ChordBytes(OrvoWriter& w, uint8_t root, const std::string& name, uint8_t octave, uint8_t voicing) {
    w.u8(root);
    for (int8_t v : {2, 0, 2, 0, 2}) w.s8(v);
    w.u8(static_cast<uint8_t>(voicing * 2 + 1));
    w.u8(octave);
    PString(w, name);
}

void InstrumentBytes(OrvoWriter& w, int16_t version, const std::string& name, const std::function<void(OrvoWriter&)>& chunks) {
    if (version >= 512) {
        w.s16(1);
        PString(w, name);
        w.u8(1);     // sound-id flag
        w.u8(0);     // drum
        w.s32(100);  // sound id
        w.s16(2);    // output kind
        w.s16(0);    // transpose
        w.s16(0);    // velocity offset
        w.s16(127);  // velocity scale
        // Different numbers in neighbouring fields let a test notice two that were swapped.
        for (int16_t v : {1, 2, 3, 4}) {
            w.s16(v);
            w.u8(1);
        }
        w.s16(5);  // chorus
    } else {
        PString(w, name);
    }
    if (chunks) chunks(w);
    w.s32(0);
}

void OneInstrument(OrvoWriter& w, int16_t version) {
    w.s16(1);
    InstrumentBytes(w, version, "Piano", nullptr);
}

std::vector<uint8_t> Build(const FixtureFile& fixture) {
    OrvoWriter w;
    w.u32(fixture.magic);
    w.s16(fixture.version);
    for (const char* title : {"Titre", "Sous-titre", "Auteur"}) {
        PString(w, title);
        Style(w, 3, 1, 18);
    }
    w.u8(fixture.isProtected ? 1 : 0);
    if (fixture.isProtected) w.u32(fixture.hash);
    w.s16(99);  // carried1
    w.s16(96);
    w.s16(0);
    w.s16(0);
    for (uint8_t b : {1, 1, 1, 0, 0, 1}) w.u8(b);  // tempo, ruler, grid shown, carried2, 0, text pages
    w.u8(0x05);                                    // print flags
    if (fixture.version >= 515)
        for (int16_t v : {11, 12, 13, 14}) w.s16(v);
    for (int16_t v : {10, 20, 600, 400}) w.s16(v);
    if (fixture.version >= 513) {
        w.s16(fixture.sectionCount);
        w.s16(fixture.current);
        w.zeros(32);
    }
    // Each pass writes the same section again. The loop follows sections, not sectionCount, so the
    // header can announce more or fewer than follow.
    for (int section = 0; section < fixture.sections; section++) {
        w.zeros(16);  // selection
        for (int16_t v : {fixture.key, fixture.measureLength, fixture.tempo, fixture.numerator, fixture.denominator, fixture.zoom})
            w.s16(v);
        w.u8(1);      // metronome
        w.s16(1);     // click on
        w.s16(0);     // click instrument
        w.u8(0);
        w.u8(76);     // click pitch
        w.s16(0);     // bell instrument
        w.u8(0);
        w.u8(81);     // bell pitch
        w.zeros(5);   // tracks on, play mode, loop, patterns on, grid row
        w.s16(fixture.staffCount >= 0 ? fixture.staffCount : static_cast<int16_t>(fixture.staves.size()));
        for (const StaffFixture& s : fixture.staves) Staff(w, fixture.version, s);
        if (fixture.repeatMarks)
            fixture.repeatMarks(w);
        else
            w.zeros(4);
        if (fixture.tracks)
            fixture.tracks(w);
        else
            w.s16(0);
        if (fixture.instruments)
            fixture.instruments(w);
        else
            OneInstrument(w, fixture.version);
        // The order of this array is the order in the file. An empty std::function stands for an
        // empty list.
        for (auto* list : {&fixture.grid, &fixture.patterns, &fixture.placements, &fixture.signatures}) {
            if (*list)
                (*list)(w);
            else
                w.s16(0);
        }
        w.s16(1);  // carried3
        w.u8(0);   // measure selection
        w.u8(0);
        w.s16(0);  // reserved instrument
        if (fixture.widths)
            fixture.widths(w);
        else if (fixture.version >= 515)
            w.s16(0);
        else
            w.u8(0);
        w.u8(0);  // solo
    }
    if (fixture.trailer) {
        w.u8(0);    // show info
        w.s16(1);   // first print measure
        w.s16(99);  // last print measure
        w.u8(fixture.datesPresent);
        // Any value but 1 leaves out the dates and the save count, though the flag itself is still
        // written.
        if (fixture.datesPresent == 1) {
            w.u32(fixture.created);
            w.u32(fixture.editSeconds);
            w.u32(fixture.changed);
            w.s16(fixture.saveCount);
        }
        w.zeros(4 + 16 + 40);
        w.u32(fixture.trailerMagic);
    }
    return w.bytes();
}

}  // namespace scorefiletest
