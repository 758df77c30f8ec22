/*
 * Builds parts with known contents in their lists and turns what a part owns into named byte
 * strings that can be compared. Populate fills one list per flag, and NewFullPart runs it over a
 * new part. Walk lists the owned blocks, Snapshot copies the bytes of the leaves, PartImage adds
 * the records with their pointers cleared, and ImageDifference tells where two images first part.
 * Walk's blocks hold raw pointers, so they must be used before the memory is resized or freed.
 * DocumentTest supplies a document and empties it before the handle count is checked.
 */
#include "tests/support/PartFixtures.h"

#include <cstring>

#include "accomp.h"
#include "bridiagr.h"
#include "brigrill.h"
#include "briliais.h"
#include "bripobj.h"
#include "measures.h"
#include "scoda.h"
#include "sgenryth.h"
#include "signatures.h"
#include "sinstrum.h"
#include "sselgaff.h"
#include "tests/support/StaffText.h"
#include "undo.h"

namespace testsupport {
namespace {

// The reference goes through the handle's master pointer: take it anew after a call that may
// resize or move the block.
Part& P(PartHandle part) { return **part; }
Portee& S(PorteeHandle staff) { return **staff; }

}  // namespace

// The 64 and the 100 are the velocity and legato that ParseEvent gives a sounding note.
NoteEvent Note(int8_t pitch, uint16_t duration) { return NoteEvent{pitch, 64, 0, 0x20, duration, 100}; }

// Gives a part the lists of one component, the way their owners would.
void Populate(PartHandle part, int32_t flag) {
    // Serves the cases that only store new handles. The instrument and staff cases call routines
    // that work on the part itself, and go through P(part) or S(first) again afterwards.
    Part& p = P(part);
    switch (flag) {
        case kPartRepeatMarks:
            p.repeatMarks = HandleOf(std::vector<RepeatMark>{{3, 1, 0, 0, 0, -1, 0, 0, 0}, {4, 4, 1, 1, 0, 1, 0, 0, 0}});
            p.repeatCount = 2;
            p.lastMarkedBar = 5;
            break;
        case kPartAccompTracks: {
            AccompTrack track{};
            std::strcpy(track.name, "Basse");
            track.sourceStaff = -1;
            // The pattern is a pointer block, not a handle, and owns an event handle in turn. Walk
            // follows the same path: the tracks, each track's pattern, then the pattern's events.
            track.pattern = reinterpret_cast<TrackPattern*>(NewPtrClear(sizeof(TrackPattern)));
            track.pattern->events = HandleOf(std::vector<NoteEvent>{Note(36, 96), Note(43, 96)});
            track.pattern->eventCount = 2;
            // A range is a pair of values, so these two make a rangeCount of 1.
            track.ranges = HandleOf(std::vector<int16_t>{0, 9999});
            track.rangeCount = 1;
            p.tracks = HandleOf(std::vector<AccompTrack>{track});
            p.trackCount = 1;
            break;
        }
        case kPartInstruments: {
            int16_t n = NewInstrument(part);
            SetInstrumentName(part, n, "Piano");
            // The two samples sit in different arrays and at different indices, so a copy that
            // loses one of them or confuses the arrays gives a different image.
            P(part).instruments[n]->rawSamples[0] = BytesOf("raw sample");
            P(part).instruments[n]->convertedSamples[1] = BytesOf("converted");
            break;
        }
        case kPartGrid: {
            GridMeasure g{};
            g.chordCount = 1;
            std::strcpy(g.chords[0].name, "Am7");
            p.grid = HandleOf(std::vector<GridMeasure>{g, g});
            p.gridCount = 2;
            p.gridRowFlag = 1;
            break;
        }
        case kPartRhythmPatterns: {
            PatternVoice voice{};
            std::strcpy(voice.name, "Charleston");
            // Built from the inside out: HandleOf copies the record's bytes, so a handle stored in
            // voice or pattern after its copy was made would not reach the list.
            voice.events = HandleOf(std::vector<NoteEvent>{Note(0, 48), Note(-1, 48)});
            voice.eventCount = 2;
            RhythmPattern pattern{};
            std::strcpy(pattern.name, "Rock");
            pattern.voices = HandleOf(std::vector<PatternVoice>{voice});
            pattern.voiceCount = 1;
            p.patterns = HandleOf(std::vector<RhythmPattern>{pattern});
            p.patternCount = 1;
            break;
        }
        case kPartPlacements:
            p.placements = HandleOf(std::vector<PatternPlacement>{{0, 3, 0}, {6, 7, 0}});
            p.placementCount = 2;
            break;
        case kPartSignatures:
            p.signatures = HandleOf(std::vector<SignatureChange>{{4, 2, 40, 0, 0, 0}});
            p.signatureCount = 1;
            break;
        case kPartPlayOrder:
            p.playOrder = HandleOf(std::vector<int16_t>{0, 1, 2, 1, 2, 3});
            p.playOrderCount = 6;
            break;
        case kPartStaves: {
            // The first staff gets a list of each kind; the second stays as NewPortee makes it.
            PorteeHandle first = NewPortee(part);
            NewPortee(part);
            SetStaffEvents(first, {Note(60, 96), Note(64, 96), Note(-2, 192)});
            TextObject text{};
            text.length = 6;
            std::string texts(reinterpret_cast<const char*>(&text), sizeof text);
            // The characters follow the TextObject record directly in the same block. The length
            // of 6 counts the five letters of "Allez" and its closing zero, which the explicit
            // size keeps in the string.
            S(first).texts = BytesOf(texts + std::string("Allez", 6));
            S(first).textCount = 1;
            Liaison picture{};
            picture.kind = kLiaisonBmp;
            picture.data = BytesOf("BM bitmap bytes");
            S(first).liaisons = HandleOf(std::vector<Liaison>{picture});
            S(first).liaisonCount = 1;
            ChordDiagram diagram{};
            diagram.dictionaryIndex = 12;
            S(first).diagrams = HandleOf(std::vector<ChordDiagram>{diagram});
            S(first).diagramCount = 1;
            Tablature tab{};
            tab.strings = 6;
            tab.fingering = HandleOf(std::vector<int16_t>{0x0103, 0x0200, 254});
            S(first).tablature = HandleOf(std::vector<Tablature>{tab});
            // The size has to be given: the first byte is zero, and without it the string would
            // end there and be empty.
            S(first).chordLine = BytesOf(std::string("\0\1\2C7", 5));
            break;
        }
        case kPartMeasures:
            SetMeasureWidth(part, 12, kDefaultWidthFactor);
            break;
    }
}

PartHandle NewFullPart(Document* doc) {
    PartHandle part = NewPart(doc);
    if (!part) return nullptr;
    // Instruments and measures are left out of the loop. NewPart must already have made an
    // instrument at index 0, since a sample is put into it below without a test.
    for (int32_t flag : kEveryComponent)
        if (flag != kPartInstruments && flag != kPartMeasures) Populate(part, flag);
    P(part).instruments[0]->rawSamples[2] = BytesOf("sample of the first instrument");
    return part;
}

// The list each component flag names, null when the part has none.
const void* ListOf(PartHandle part, int32_t flag) {
    // Instruments and staves are plain tables of pointers, the other lists are handles. The common
    // type is therefore const void*, good for comparing or testing for null but not for reading
    // the contents.
    const Part& p = P(part);
    switch (flag) {
        case kPartRepeatMarks: return p.repeatMarks;
        case kPartAccompTracks: return p.tracks;
        case kPartInstruments: return p.instruments;
        case kPartGrid: return p.grid;
        case kPartRhythmPatterns: return p.patterns;
        case kPartPlacements: return p.placements;
        case kPartSignatures: return p.signatures;
        case kPartPlayOrder: return p.playOrder;
        case kPartStaves: return p.staves;
        case kPartMeasures: return p.measures;
    }
    return nullptr;
}

// A null handle adds no block, so a missing list shows up in an image as a changed name or a
// changed count.
static void AddHandle(std::vector<Block>& out, const std::string& name, Handle h, bool leaf) {
    if (h) out.push_back({name, h, *h, GetHandleSize(h), leaf});
}

std::vector<Block> Walk(PartHandle part) {
    std::vector<Block> out;
    const Part& p = P(part);
    AddHandle(out, "part", reinterpret_cast<Handle>(part), false);
    AddHandle(out, "repeatMarks", p.repeatMarks, true);
    AddHandle(out, "tracks", p.tracks, false);
    for (int i = 0; p.tracks && i < p.trackCount; i++) {
        const AccompTrack& t = reinterpret_cast<const AccompTrack*>(*p.tracks)[i];
        if (t.pattern) {
            // Blocks that are not handles are listed for their identity only, with no data and
            // size 0. Not being leaves, they are skipped by Snapshot.
            out.push_back({"track pattern", t.pattern, nullptr, 0, false});
            AddHandle(out, "track pattern events", t.pattern->events, true);
        }
        AddHandle(out, "track ranges", t.ranges, true);
    }
    if (p.instruments) out.push_back({"instruments", p.instruments, nullptr, 0, false});
    // Goes by capacity, not by a count of instruments in use, so every slot below it must hold a
    // valid pointer.
    for (int i = 0; p.instruments && i < p.instrumentCapacity; i++) {
        out.push_back({"instrument", p.instruments[i], nullptr, 0, false});
        for (int s = 0; s < 6; s++) {
            AddHandle(out, "raw sample", p.instruments[i]->rawSamples[s], true);
            AddHandle(out, "converted sample", p.instruments[i]->convertedSamples[s], true);
        }
    }
    AddHandle(out, "grid", p.grid, true);
    AddHandle(out, "patterns", p.patterns, false);
    for (int i = 0; p.patterns && i < p.patternCount; i++) {
        const RhythmPattern& r = reinterpret_cast<const RhythmPattern*>(*p.patterns)[i];
        AddHandle(out, "voices", r.voices, false);
        for (int v = 0; r.voices && v < r.voiceCount; v++)
            AddHandle(out, "voice events", reinterpret_cast<const PatternVoice*>(*r.voices)[v].events, true);
    }
    AddHandle(out, "placements", p.placements, true);
    AddHandle(out, "signatures", p.signatures, true);
    AddHandle(out, "playOrder", p.playOrder, true);
    AddHandle(out, "measures", p.measures, true);
    if (p.staves) out.push_back({"staves", p.staves, nullptr, 0, false});
    // Unlike the loops above, this one does not test its table: staffCount must be 0 when there is
    // no staves table.
    for (int i = 0; i < p.staffCount; i++) {
        PorteeHandle st = p.staves[i];
        const Portee& s = S(st);
        // The record holds pointers, so it is no leaf; PartImage adds its bytes later with the
        // pointers cleared.
        AddHandle(out, "staff", reinterpret_cast<Handle>(st), false);
        AddHandle(out, "events", s.events, true);
        AddHandle(out, "texts", s.texts, true);
        AddHandle(out, "diagrams", s.diagrams, true);
        AddHandle(out, "chordLine", s.chordLine, true);
        AddHandle(out, "liaisons", s.liaisons, false);
        for (int l = 0; s.liaisons && l < s.liaisonCount; l++)
            AddHandle(out, "liaison data", reinterpret_cast<const Liaison*>(*s.liaisons)[l].data, true);
        AddHandle(out, "tablature", s.tablature, false);
        // One record is read, as the tablature handle holds a single Tablature and not a counted
        // list.
        if (s.tablature) AddHandle(out, "fingering", reinterpret_cast<const Tablature*>(*s.tablature)->fingering, true);
    }
    return out;
}

// The bytes are copied, so an image stays good after the part is changed or freed. An empty leaf
// keeps its name with an empty string, which sets it apart from a missing one.
Image Snapshot(const std::vector<Block>& blocks) {
    Image out;
    for (const Block& b : blocks)
        if (b.leaf) out.emplace_back(b.name, b.size > 0 ? std::string(b.data, static_cast<size_t>(b.size)) : "");
    return out;
}


namespace {

template <typename T>
void AddRecord(Image& out, const std::string& name, const T& record) {
    // Takes the raw bytes, padding included, so T must be a plain record without members that
    // manage memory.
    out.emplace_back(name, std::string(reinterpret_cast<const char*>(&record), sizeof record));
}

}  // namespace

Image PartImage(PartHandle part) {
    Image out = Snapshot(Walk(part));
    // The records themselves, without the addresses of what they own and the staves' identities.
    Part p = P(part);
    // Only the local copy is changed. A pointer field added to Part has to be cleared here as
    // well, or equal parts would differ by their addresses.
    p.signatures = p.measures = p.repeatMarks = p.playOrder = p.tracks = p.grid = p.patterns = p.placements =
        p.measureCache = nullptr;
    p.instruments = nullptr;
    p.staves = nullptr;
    AddRecord(out, "part record", p);
    // Reads the staves from the part itself, since the copy's table has just been cleared.
    for (int i = 0; i < P(part).staffCount; i++) {
        Portee s = S(P(part).staves[i]);
        s.events = s.tablature = s.chordLine = s.texts = s.liaisons = s.diagrams = nullptr;
        s.serial = 0;
        s.driver.instrument = nullptr;  // follows the part's instrument table wherever it is
        AddRecord(out, "staff record", s);
    }
    return out;
}

void DocumentTest::SetUp() {
    // The base counts the handles first, so all that the document and the test make later is
    // measured against that count.
    HandleLeakTest::SetUp();
    doc = AllocDocument();
    ASSERT_NE(doc, nullptr);
}

void DocumentTest::TearDown() {
    // Goes from the inside out: the undo data and the parts are released while the document still
    // exists, then its own block, and last the base compares the handle count. The loop relies on
    // RemovePart lowering partCount.
    ClearUndo(doc);
    while (doc && doc->partCount > 0) RemovePart(doc, doc->parts[0]);
    DisposePtr(reinterpret_cast<Ptr>(doc));
    HandleLeakTest::TearDown();
}

// Stops at the first difference, names before bytes. Expected "ab" against actual "abc" in block 0
// named "texts" gives "block 0 (texts) differs at byte 2 of 2/3".
std::string ImageDifference(const Image& expected, const Image& actual) {
    for (size_t i = 0; i < expected.size() && i < actual.size(); i++) {
        const auto& [name, bytes] = expected[i];
        if (name != actual[i].first) return "block " + std::to_string(i) + ": " + name + " became " + actual[i].first;
        if (bytes == actual[i].second) continue;
        size_t at = 0;
        while (at < bytes.size() && at < actual[i].second.size() && bytes[at] == actual[i].second[at]) at++;
        return "block " + std::to_string(i) + " (" + name + ") differs at byte " + std::to_string(at) + " of " +
               std::to_string(bytes.size()) + "/" + std::to_string(actual[i].second.size());
    }
    // Reached only when the blocks both images share are equal, so the longer one has extra blocks
    // at its end.
    if (expected.size() != actual.size())
        return std::to_string(expected.size()) + " blocks became " + std::to_string(actual.size());
    return "";
}

}  // namespace testsupport
