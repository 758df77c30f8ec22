/*
 * Builds a document rich in content, passes it through the program's own writer and reader, and
 * compares the result with the original. An Environment has to exist first, because it resets the
 * toolbox, fixes the clock, supplies the string list and enters the folder where Save and Load
 * keep their one file. BuildRichDocument fills two parts with the helpers above it, and
 * ExpectSameDocument walks both documents down to single events. That comparison takes the saved
 * document first and the one read back second, since several checks apply to the second alone. The
 * answer to the password prompt is kept in globals shared by all tests.
 */
#include "tests/brivane/scorefile/ScoreFileSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "accomp.h"
#include "bridiagr.h"
#include "brigrill.h"
#include "briioelt.h"
#include "briliais.h"
#include "bripobj.h"
#include "britext.h"
#include "host/files.h"
#include "host/headless/headless.h"
#include "measures.h"
#include "prompts.h"
#include "scoda.h"
#include "scorefile.h"
#include "scvtdgit.h"
#include "services.h"
#include "sgenryth.h"
#include "signatures.h"
#include "sinstrum.h"
#include "sselgaff.h"
#include "tests/support/HandleData.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/resources/Resources.h"
#include "tools/rescomp/ResFileWriter.h"
#include "tools/rescomp/Source.h"

namespace scorefiletest {
namespace {

// What TypeHook answers with. Both globals outlive a test, so the Environment constructor resets
// them through TypePassword.
std::string gTyped;
bool gTypes = false;

// Returning false leaves the buffer untouched and means that nothing was typed. Otherwise the text
// is cut to capacity - 1 characters and ended with a zero.
bool TypeHook(const char*, char* typed, size_t capacity) {
    if (!gTypes) return false;
    std::snprintf(typed, capacity, "%s", gTyped.c_str());
    return true;
}

// Views a handle's block as an array of T. The index is not checked, and the reference points into
// the block itself, so fetch it again after any call that may resize or move that block.
template <typename T>
T& At(Handle h, int32_t i) {
    return reinterpret_cast<T*>(*h)[i];
}

// Names too long for the field are cut. A tempo staff gets instrument -1 whatever the caller
// passes, so it refers to no instrument slot.
PorteeHandle AddStaff(PartHandle part, int16_t kind, const char* name, int16_t instrument) {
    PorteeHandle staff = NewPorteeOfKind(part, kind);
    std::snprintf((**staff).name, sizeof (**staff).name, "%s", name);
    (**staff).instrument = kind == kPorteeTempo ? -1 : instrument;
    return staff;
}

// Replaces list and count together, since readers of the list rely on the count alone. The old
// handle is disposed of first so that it does not leak. The count is 16 bits wide, which limits a
// list to 32767 events.
void SetEvents(Handle* list, int16_t* count, const std::vector<NoteEvent>& events) {
    DisposeHandleAndClear(list);
    *list = testsupport::HandleOf(events);
    *count = static_cast<int16_t>(events.size());
}

// The octave is in place before InitChord runs, while the other fields are set after it, so
// whatever InitChord leaves in those is overwritten. Fifth and ninth are the same for every chord
// made here, so tests of other values must set them afterwards.
Chord MakeChord(const char* name, int8_t root, int16_t alteration, int16_t third, int16_t seventh, uint8_t fixed,
                int16_t octave, int16_t voicing) {
    Chord c{};
    c.octave = octave;
    InitChord(&c);
    std::snprintf(c.name, sizeof c.name, "%s", name);
    c.root = root;
    c.alteration = alteration;
    c.third = third;
    c.seventh = seventh;
    c.fifth = 1;
    c.ninth = -1;
    c.fixedName = fixed;
    c.voicing = voicing;
    return c;
}

Handle Sample(int16_t flags, int16_t bits, const std::vector<uint8_t>& data, int32_t frames) {
    Handle h = NewHandleClear(static_cast<Size>(data.size()) + kSampleOverhead);
    SampleHeader header{flags, bits, 22050u << 16, 60, 72, 1, frames, frames};
    SetSampleHeader(h, header);
    std::memcpy(*h + kSampleHeaderSize, data.data(), data.size());
    return h;
}

// Appends a text and then patches its header in place. Returns void because ASSERT_GE needs a
// function without a result; a failed append ends this function but not its caller.
void AddText(PorteeHandle staff, const char* text, int32_t start, int32_t end, int32_t top, int32_t bottom) {
    int16_t n = AppendTextObject(staff, text);
    ASSERT_GE(n, 0);
    Handle texts = (**staff).texts;
    // The new object is the last in the block, so its start is found by stepping back from the end
    // over header, characters and ending zero. "Allegro con brio" has 16 characters, which makes
    // the step the header size plus 17.
    Size at = GetHandleSize(texts) - static_cast<Size>(sizeof(TextObject) + std::strlen(text) + 1);
    TextObject h;
    // The header is copied out and back rather than used through a pointer, because texts of odd
    // length can leave it at an address that is not aligned for its fields.
    std::memcpy(&h, *texts + at, sizeof h);
    h.start = start;
    h.end = end;
    h.top = top;
    h.bottom = bottom;
    h.style = TextStyle{4, 3, 0, 14, 0x1111, 0x2222, 0x3333};
    h.number = 9;  // not stored
    std::memcpy(*texts + at, &h, sizeof h);
}

// Gives one staff every kind of content a staff can carry here: events, texts, a diagram, two
// graphic objects and a tablature. Where the type allows, neighbouring fields get different
// values, so a pair read in the wrong order shows up in ExpectSameStaff.
void FillTrebleStaff(PorteeHandle staff) {
    Portee& s = **staff;
    s.playOn = 0;
    s.print = 1;
    s.barNumbers = 1;
    s.chordNotes = 4;
    s.chordLineFlags = 3;
    s.chordSpan = -2;
    s.drumDivision = 3;
    s.fontSize = 18;
    // The values run from 11 to 15, so a colour that lands in the wrong place is seen.
    for (int i = 0; i < 5; i++) s.colours[i] = static_cast<uint8_t>(11 + i);
    s.frameTexts = 1;
    s.objectsShown = 0;
    s.textStyle = TextStyle{5, 0x81, 0, 9, 1, 2, 3};
    // Covers both ends of the pitch range, 127 and 0, the negative pitches -1 and -2, and a mix of
    // flags, colours and legato values.
    SetEvents(&s.events, &s.eventCount,
              {Event(60, 96, 0x21), Event(64, 96, 0x21), Event(67, 96, 0x20), Event(-1, 48), Event(127, 24, 0x10, 5),
               Event(0, 24, 0x3A, 7, 100), Event(61, 48, 0x06), Event(-2, 288, 0x20, 0, 0)});
    AddText(staff, "Allegro con brio", 0, 288, -40, -20);
    // At 300 characters this text is longer than a string with a one-byte length can be, which
    // ends at 255.
    AddText(staff, std::string(300, 'x').c_str(), 288, 576, 10, 30);

    int16_t d = AppendDiagramme(staff);
    // The reference is used up before anything else is appended to the diagram list, since growing
    // the list could move it.
    ChordDiagram& diagram = At<ChordDiagram>((**staff).diagrams, d);
    diagram.chord = MakeChord("Am7", 5, 2, -1, -1, 1, 3, 2);
    diagram.start = 96;
    diagram.end = 148;
    diagram.top = -70;
    diagram.bottom = -18;
    diagram.spare = 6;
    diagram.options = 1;
    diagram.colours[0] = 20;
    diagram.colours[1] = 21;
    diagram.colours[2] = 22;
    diagram.pixelPosition = 1;

    // The two objects cover both sources of a picture: the first names one by pictureId and sets
    // no data, the second brings its own bytes and has pictureId -1.
    int16_t l = AppendLiaison(staff);
    Liaison& bank = At<Liaison>((**staff).liaisons, l);
    bank.kind = 0;
    bank.pictureId = 1201;
    bank.start = 10;
    bank.end = 90;
    bank.top = -50;
    bank.bottom = -10;
    bank.colour = 33;
    bank.pixelPosition = 1;
    // The list grows here and may move, so the reference bank must not be used from this point on.
    l = AppendLiaison(staff);
    Liaison& own = At<Liaison>((**staff).liaisons, l);
    own.kind = kLiaisonBmp;
    // The explicit length is needed because the bytes contain zeros, at which a plain C string
    // would stop. The 14 is 2 for BM, 4 for the number, 7 for the word and 1 for the ending zero.
    own.data = testsupport::BytesOf(std::string("BM\x10\x00\x00\x00picture", 14));
    own.pictureId = -1;
    own.start = 300;
    own.end = 400;
    own.top = 5;
    own.bottom = 60;
    own.colour = 4;

    NewTablature(staff);
    Tablature& t = *reinterpret_cast<Tablature*>(*(**staff).tablature);
    t.spare = 3;
    t.kind = 0;
    t.strings = 6;
    t.frets = 21;
    // Six pitches for six strings, from the highest down. ExpectSameStaff compares the whole
    // openPitches array, so entries beyond these six have to come back unchanged as well.
    const int16_t open[] = {76, 71, 67, 62, 57, 52};
    for (int i = 0; i < 6; i++) t.openPitches[i] = open[i];
    t.handSpan = 4;
    t.moveCost = 30;
    t.openStringCost = -5;
    t.stringCost = 2;
    t.window = 20;
    t.letRing = 1;
    t.textSize = 9;
    t.face = 17;
    t.lineColour = 40;
    t.numberColour = 41;
    t.option = 2;
    t.top = 0;
    t.height = 80;
    SetPorteeHeight(staff, 12);
}

// Leaves slots 0, 2 and 3 in use. The staves, tracks and pattern voices of the part refer to
// instruments by these numbers, so changing them here means changing them there.
void FillInstruments(PartHandle part) {
    // Slot 0 exists already; slot 1 is freed so that an empty slot lies between used ones.
    for (int i = 0; i < 3; i++) NewInstrument(part);
    // Deleting a slot does not renumber those after it, which is why 2 and 3 are still the right
    // numbers below.
    DeleteInstrument(part, 1);
    Instrument& flute = *GetAllocatedInstrument(part, 0);
    SetInstrumentName(part, 0, "Flute");
    flute.soundId = 7300;
    flute.soundIdFlag = 0;
    flute.outputKind = kOutputMidi2;
    flute.transpose = 12;
    flute.velocityOffset = -5;
    flute.velocityScale = 100;
    flute.channel = 3;
    flute.volumeOn = 1;
    flute.volume = 100;
    flute.panOn = 0;
    flute.pan = 20;
    flute.reverbOn = 1;
    flute.reverb = 40;
    flute.chorusOn = 0;
    flute.chorus = 10;
    flute.hpValue = -3;
    flute.program = 73;
    flute.bankFlag = 1;
    flute.bank = 2;
    flute.drumNote = 0;
    // Fills entries 0 to 10 with 0xA0 to 0xAA, and entry 16 separately. These twelve are exactly
    // the ones ExpectSameInstrument looks at; a value put in 11 to 15 would go unchecked.
    for (int i = 0; i < 11; i++) flute.adlibPatch[i] = static_cast<uint8_t>(0xA0 + i);
    flute.adlibPatch[16] = 0xEE;
    flute.exclusiveGroup = 1;
    flute.loopAfterRelease = 1;
    flute.decayRate = 200;
    flute.releaseRate = 300;

    Instrument& drums = *GetAllocatedInstrument(part, 2);
    SetInstrumentName(part, 2, "Batterie");
    drums.drum = 1;
    drums.soundId = 20038;
    drums.outputKind = kOutputDigital;
    drums.channel = 9;
    drums.program = 0;
    drums.drumNote = 38;
    drums.ownSamples = 1;
    drums.samplesLoaded = 1;
    // Samples go into places 0 and 3 with a gap between them, so a reader that packs them together
    // is caught. The two also differ in format: the first holds three frames of two bytes each,
    // the second is flagged as delta data.
    drums.rawSamples[0] = Sample(kSampleBigEndian16, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, 3);
    drums.rawSamples[3] = Sample(kSampleDelta, 16, std::vector<uint8_t>(262, 7), 4);

    Instrument& piano = *GetAllocatedInstrument(part, 3);
    SetInstrumentName(part, 3, "Piano");
    piano.soundId = 10;
    piano.outputKind = kOutputMidi1;
}

// Adds three tracks: one with its own pattern and a generated staff, one that takes staff 1 as its
// source, and one with a negative source and no instrument. Each track is fetched by index after
// it is added and finished before the next is added, because the track list may move when it
// grows.
void FillTracks(PartHandle part, PorteeHandle generated) {
    int16_t n = AddAccompTrack(part);
    AccompTrack& guitar = At<AccompTrack>((**part).tracks, n);
    std::snprintf(guitar.name, sizeof guitar.name, "Guitare");
    guitar.plays = 0;
    guitar.voicing = 1;
    guitar.octave = 5;
    guitar.chordOption = 2;
    guitar.settings[0] = 7;
    guitar.settings[1] = -8;
    guitar.settings[2] = 9;
    guitar.setting = 11;
    guitar.instrument = 3;
    for (int i = 0; i < 4; i++) guitar.moreSettings[i] = static_cast<int16_t>(20 + i);
    guitar.generatedStaff = generated;
    auto* pattern = reinterpret_cast<TrackPattern*>(NewPtrClear(sizeof(TrackPattern)));
    std::snprintf(pattern->name, sizeof pattern->name, "Arpege");
    // The length differs from the 384 ticks of the bar, so the two fields cannot be exchanged
    // unnoticed. The three events add up to the full bar: 96 + 96 + 192 = 384.
    pattern->length = 382;
    pattern->barTicks = 384;
    pattern->staffKind = kPorteeTreble;
    pattern->numerator = 4;
    pattern->denominator = 4;
    pattern->key = 8;
    SetEvents(&pattern->events, &pattern->eventCount, {Event(48, 96), Event(52, 96), Event(55, 192)});
    guitar.pattern = pattern;
    // The new track already has a ranges handle, which would leak if it were just overwritten. The
    // four numbers below count as two ranges, so each range is a pair.
    DisposeHandle(guitar.ranges);
    guitar.ranges = testsupport::HandleOf(std::vector<int16_t>{0, 3, 8, 12});
    guitar.rangeCount = 2;

    n = AddAccompTrack(part);
    AccompTrack& refit = At<AccompTrack>((**part).tracks, n);
    std::snprintf(refit.name, sizeof refit.name, "Cordes");
    refit.sourceStaff = 1;  // the bass staff, after the generated one is left out it still is 1
    refit.instrument = 0;
    refit.octave = 4;

    n = AddAccompTrack(part);
    AccompTrack& fixed = At<AccompTrack>((**part).tracks, n);
    std::snprintf(fixed.name, sizeof fixed.name, "Accord");
    fixed.sourceStaff = -5;
    fixed.instrument = -1;
}

// Measures 0, 1 and 2 show different fillings of the grid: the count that SetGridMeasureCount
// left, then two chords, then four. The comparison reads just the first chordCount chords of a
// measure, so a chord set without raising the count would not be tested.
void FillGridAndPatterns(PartHandle part) {
    SetGridMeasureCount(part, 16);
    GridMeasure* grid = reinterpret_cast<GridMeasure*>(*(**part).grid);
    grid[0].chords[0] = MakeChord("C", 0, 2, 0, 2, 1, 4, 0);
    grid[1].chordCount = 2;
    grid[1].chords[0] = MakeChord("F#m", 3, 1, -1, 2, 0, 3, 5);
    grid[1].chords[1] = MakeChord("Bb7", 6, 3, 0, -1, 1, 5, 8);
    grid[2].chordCount = 4;
    for (int j = 0; j < 4; j++) grid[2].chords[j] = MakeChord("G", 4, 2, 1, 0, 1, 4, static_cast<int16_t>(j));

    int16_t n = AddRhythmPattern(part);
    RhythmPattern* pattern = &At<RhythmPattern>((**part).patterns, n);
    std::snprintf(pattern->name, sizeof pattern->name, "Rock");
    pattern->length = 2;
    pattern->numerator = 4;
    pattern->denominator = 4;
    const char* voices[] = {"Grosse caisse", "Caisse claire"};
    for (int v = 0; v < 2; v++) {
        int16_t k = AddPatternVoice(part, n);
        // Adding a voice may move the pattern list, so the pointer is taken again from the index,
        // which stays valid.
        pattern = &At<RhythmPattern>((**part).patterns, n);
        PatternVoice& voice = At<PatternVoice>(pattern->voices, k);
        std::snprintf(voice.name, sizeof voice.name, "%s", voices[v]);
        voice.instrument = 2;
        // The pitch follows the voice, 36 for the first and 37 for the second, so exchanged voices
        // are seen.
        SetEvents(&voice.events, &voice.eventCount, {Event(36 + v, 96, 0x20, 0, 50), Event(-1, 96)});
    }
    (**part).placements = testsupport::HandleOf(std::vector<PatternPlacement>{{0, 3, 0}, {6, 9, 0}});
    (**part).placementCount = 2;
}

// The order matters: instruments come first because the staves name their slots, and the generated
// staff exists before FillTracks, which stores its handle in a track.
void FillPartA(PartHandle part) {
    Part& p = **part;
    // Lengths are in ticks, with 96 to a quarter note, so 3/4 takes 3 * 96 = 288. The signature
    // changes below follow the same rule: 384 for 4/4 and 192 for 2/4.
    p.measureLength = 288;
    p.tempo = 96;
    p.numerator = 3;
    p.denominator = 4;
    p.zoom = 12;
    p.metronomeOn = 1;
    p.clickOn = 1;
    p.clickInstrument = 0;
    p.clickPitch = 76;
    p.bellInstrument = 2;
    p.bellPitch = 81;
    p.tracksOn = 1;
    p.playMode = 2;
    p.loop = 1;
    p.patternsOn = 1;
    p.gridRowFlag = 1;
    p.measureSelection = 1;
    p.reservedInstrument = 2;
    p.soloMode = 1;
    FillInstruments(part);
    FillTrebleStaff(AddStaff(part, kPorteeTreble, "Flute", 0));
    AddStaff(part, kPorteeBass, "Basse", 3);
    PorteeHandle drum = AddStaff(part, kPorteeDrum, "Batterie", 2);
    SetEvents(&(**drum).events, &(**drum).eventCount, {Event(38, 96), Event(42, 96)});
    PorteeHandle text = AddStaff(part, kPorteeText, "Paroles", -1);
    AddText(text, "la la", 0, 96, 0, 12);
    AddStaff(part, kPorteeAlto, "Alto", 0);
    AddStaff(part, kPorteeTenor, "Tenor", 3);
    AddStaff(part, kPorteeTempo, "Tempo", -1);
    // This staff is added last, as number 7. The file leaves generated staves out, and in this
    // place its absence does not shift the number of another staff.
    PorteeHandle generated = AddStaff(part, kPorteeTreble, "Guitare", 3);
    (**generated).shown = 0;
    (**generated).generated = 1;
    SetEvents(&(**generated).events, &(**generated).eventCount, {Event(48, 384)});
    FillTracks(part, generated);
    FillGridAndPatterns(part);
    // The lists are put in as ready-made handles, so their counts have to be set by hand and must
    // match.
    p.repeatMarks = testsupport::HandleOf(std::vector<RepeatMark>{{3, 1, 1, 0, 0, -1, 0, 0, 0}, {4, 4, 2, 1, 0, -1, 0, 0, 0}});
    p.repeatCount = 2;
    p.lastMarkedBar = 5;
    p.signatures = testsupport::HandleOf(std::vector<SignatureChange>{{4, 5, 30, 384, 4, 4}, {10, -1, 0, 192, 2, 4}});
    p.signatureCount = 2;
    // Both calls receive just the part and find the lists through it, so lists and counts must be
    // complete before them.
    UpdateSignatureChanges(part);
    LinkRepeatMarks(part, false);
    // Gives all sixteen measures a different width, from 800 up to 800 + 25 * 15 = 1175, so a
    // width stored for the wrong measure is noticed.
    for (int16_t m = 0; m < 16; m++) SetMeasureWidth(part, m, static_cast<int16_t>(800 + 25 * m));
    SetInitialKey(part, 3);
}

}  // namespace

// The text that stands at place n of the string list compiled by Environment, so Text(12) is
// "t12". Tests can use it to expect a message by its number.
std::string Text(int n) { return "t" + std::to_string(n); }

// Sets up process-wide state, so two of these must not be alive at once. The toolbox is reset
// before the folder is entered and the resources are opened, since a later reset would act on what
// was just set up. Failures are reported with EXPECT because a constructor cannot use ASSERT.
Environment::Environment() {
    host::headless::SetQuiet(true);
    host::headless::SetWallSeconds(kNowUnix);
    testsupport::ResetToolbox();
    std::string path;
    EXPECT_TRUE(OrvoFromHostPath(folder_.path(), &path));
    EXPECT_TRUE(OrvoEnterFolder(path.c_str()));
    std::string source = "'STR#' 1000 {";
    // Counts from 1 because the entries of a STR# list are numbered from 1, so number and text
    // agree.
    for (int i = 1; i <= 300; i++) source += " \"" + Text(i) + "\"";
    source += " }";
    std::vector<OrvoResource> resources;
    std::string error;
    EXPECT_TRUE(OrvoCompileSource(source, "texts.r", "fr", &resources, &error)) << error;
    EXPECT_TRUE(OrvoWriteResFile(resources, &texts_, &error)) << error;
    // fmemopen reads from the given buffer and makes no copy, so texts_ is a member and must stay
    // unchanged while the resource stream is open.
    FILE* f = fmemopen(texts_.data(), texts_.size(), "rb");
    EXPECT_GT(OrvoOpenResStream(f, "texts.rsr"), 0);
    GetStrText(1);  // loaded once, before any test counts handles
    // Installs the hook with no answer, so a password set in an earlier test does not carry over.
    TypePassword(nullptr);
}

// Puts back the process-wide settings the constructor changed. The data file is closed before the
// toolbox reset, in case a test stopped halfway. Members are destroyed after this body, so texts_
// still exists while the reset runs.
Environment::~Environment() {
    CloseDataFile();
    testsupport::ResetToolbox();
    SetPasswordPromptHook(nullptr);
    host::headless::SetWallSeconds(-1);
    host::headless::SetQuiet(false);
}

// A null pointer and an empty string differ: null makes the hook report that nothing was typed,
// while "" counts as an answer with no characters. The text is copied, so the caller's buffer need
// not last.
void TypePassword(const char* text) {
    gTypes = text != nullptr;
    gTyped = text ? text : "";
    SetPasswordPromptHook(TypeHook);
}

// Flags come before colour in the arguments but after it in the record, so Event(0, 24, 0x3A, 7,
// 100) has flags 0x3A, colour 7 and legato 100. The velocity is 80 in every event, and the pitch
// must fit a signed byte.
NoteEvent Event(int pitch, uint16_t duration, uint8_t flags, uint8_t colour, uint16_t legato) {
    return NoteEvent{static_cast<int8_t>(pitch), 80, colour, flags, duration, legato};
}

// Makes a small document without a window: one selected part with a treble and a bass staff. The
// caller owns it and gives it back with DisposeDocument.
Document* NewDocument() {
    Document* doc = AllocDocument();
    doc->dialogId = 1003;
    doc->fileKind = 1;
    doc->rulerShown = 1;
    doc->gridShown = 1;
    doc->carried1 = 99;
    doc->carried3 = 1;
    PartHandle part = NewPart(doc);
    SelectPart(doc, 0);
    NewPorteeOfKind(part, kPorteeTreble);
    NewPorteeOfKind(part, kPorteeBass);
    return doc;
}

// Accepts null. Parts are removed from the last to the first, and the loop ends because RemovePart
// lowers partCount. The document itself is released after its parts, which are reached through it.
void DisposeDocument(Document* doc) {
    if (!doc) return;
    while (doc->partCount > 0) RemovePart(doc, doc->parts[doc->partCount - 1]);
    DisposePtr(reinterpret_cast<Ptr>(doc));
}

// Writes the document to score.mus in the current folder and returns the bytes found there, even
// when saving failed, so callers that care must pass ok. An earlier score.mus is replaced.
std::vector<uint8_t> Save(Document* doc, bool exportVariant, bool* ok) {
    bool written = OpenDataFile("score.mus", "wb") && WriteScoreFile(doc, exportVariant);
    // Closing happens whether or not the writing worked, and its result counts too, because
    // buffered data may fail to reach the file until it is closed.
    bool closed = CloseDataFile();
    if (ok) *ok = written && closed;
    std::string host;
    OrvoHostPathInFolder("score.mus", &host);
    return testsupport::ReadFile(host);
}

// Puts the bytes into the same score.mus that Save uses and reads them into doc. The document
// stays the caller's after a failed read as well, and has to be disposed of.
bool Load(Document* doc, const std::vector<uint8_t>& bytes) {
    std::string host;
    OrvoHostPathInFolder("score.mus", &host);
    FILE* f = std::fopen(host.c_str(), "wb");
    // An empty vector may have a null data pointer, so nothing is written for it and the reader
    // meets a file of length zero.
    if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    if (!OpenDataFile("score.mus", "rb")) return false;
    bool ok = ReadScoreFile(doc);
    CloseDataFile();
    return ok;
}

// Many values differ from those of NewDocument, such as carried1 with 77 in place of 99, because a
// field left at its default would compare equal even if the file did not hold it. The caller
// disposes of the result.
Document* BuildRichDocument() {
    Document* doc = NewDocument();
    std::snprintf(doc->title, sizeof doc->title, "Sonate en la");
    doc->titleStyle = TextStyle{21, 1, 0, 24, 0xFFFF, 0, 0};
    std::snprintf(doc->subtitle, sizeof doc->subtitle, "pour flute et basse");
    doc->subtitleStyle = TextStyle{3, 2, 0, 14, 0, 0x8000, 0};
    std::snprintf(doc->author, sizeof doc->author, "%s", std::string(199, 'A').c_str());
    doc->authorStyle = TextStyle{3, 0x80, 0, 10, 0, 0, 0x4000};
    doc->showInfoOnOpen = 1;
    doc->tempoShown = 1;
    doc->rulerShown = 0;
    doc->gridShown = 1;
    doc->carried1 = 77;
    doc->carried2 = 1;
    doc->carried3 = 7;
    doc->printOptions = PrintOptions{1, 0, 1, 1, 0, 1, 0, 1, 150, 200, 250, 300, 2, 40};

    PartHandle a = doc->parts[0];
    // The first part as a new window made it, less its two staves: the test fills it.
    while ((**a).staffCount > 0) DeletePortee(a, 0);
    FillPartA(a);

    // A second part with little in it, so the reader has to start afresh on the next section
    // instead of keeping lists from the first.
    PartHandle b = NewPart(doc);
    PorteeHandle staff = AddStaff(b, kPorteeTreble, "Violon", 0);
    SetEvents(&(**staff).events, &(**staff).eventCount, {Event(69, 384), Event(71, 384, 0x24)});
    AddStaff(b, kPorteeTempo, "Tempo", -1);
    (**b).tempo = 132;
    SetGridMeasureCount(b, 1);
    SetInitialKey(b, 10);
    // Selecting the second part makes the current index 1, which a reader that falls back to 0
    // would get wrong.
    SelectPart(doc, 1);
    // Heights as a layout leaves them: never below the kind's smallest.
    for (int16_t i = 0; i < doc->partCount; i++)
        for (int16_t n = 0; n < (**doc->parts[i]).staffCount; n++) {
            PorteeHandle s = (**doc->parts[i]).staves[n];
            SetPorteeHeight(s, GetPorteeExtraHeight(s));
        }
    // Last: a new part sets the dates.
    doc->created = kNow - 86400;
    doc->changed = kNow - 3600;
    doc->saveCount = 5;
    doc->editSeconds = 1000;
    // Leaves 100 seconds of editing open at the time of saving. ExpectSameDocument compares
    // editSeconds afterwards, so the document and the file must end up with the same total.
    doc->editStart = kNow - 100;
    return doc;
}

// --- Comparison ---

namespace {

// The checks go on after a mismatch, so one run lists all the fields that differ. The where text
// tells which object they belong to, as the same function serves titles, staves and texts.
void ExpectSameStyle(const TextStyle& a, const TextStyle& b, const std::string& where) {
    EXPECT_EQ(a.font, b.font) << where;
    EXPECT_EQ(a.face, b.face) << where;
    EXPECT_EQ(a.pad, b.pad) << where;
    EXPECT_EQ(a.size, b.size) << where;
    EXPECT_EQ(a.red, b.red) << where;
    EXPECT_EQ(a.green, b.green) << where;
    EXPECT_EQ(a.blue, b.blue) << where;
}

void ExpectSameChord(const Chord& a, const Chord& b, const std::string& where) {
    EXPECT_STREQ(a.name, b.name) << where;
    EXPECT_EQ(a.root, b.root) << where;
    EXPECT_EQ(a.alteration, b.alteration) << where;
    EXPECT_EQ(a.third, b.third) << where;
    EXPECT_EQ(a.seventh, b.seventh) << where;
    EXPECT_EQ(a.fifth, b.fifth) << where;
    EXPECT_EQ(a.ninth, b.ninth) << where;
    EXPECT_EQ(a.fixedName, b.fixedName) << where;
    EXPECT_EQ(a.octave, b.octave) << where;
    EXPECT_EQ(a.voicing, b.voicing) << where;
}

// The counts are asserted first because the loop indexes both lists with one of them. A mismatch
// leaves this function but not the caller, which goes on with its remaining checks.
void ExpectSameEvents(Handle a, int16_t countA, Handle b, int16_t countB, const std::string& where) {
    ASSERT_EQ(countA, countB) << where;
    for (int16_t i = 0; i < countA; i++) {
        const NoteEvent& x = At<NoteEvent>(a, i);
        const NoteEvent& y = At<NoteEvent>(b, i);
        std::string at = where + " event " + std::to_string(i);
        EXPECT_EQ(x.pitch, y.pitch) << at;
        EXPECT_EQ(x.velocity, y.velocity) << at;
        EXPECT_EQ(x.colour, y.colour) << at;
        EXPECT_EQ(x.flags, y.flags) << at;
        EXPECT_EQ(x.duration, y.duration) << at;
        EXPECT_EQ(x.legato, y.legato) << at;
    }
}

struct TextSeen {
    TextObject header;
    std::string text;
};

// Unpacks the texts of a staff, which lie one behind the other with no index. Each step is the
// header plus header.length, and that length has to include the ending zero for the next header to
// be found: "la la" counts 6. With a count of 0 the handle is not touched.
std::vector<TextSeen> Texts(PorteeHandle staff) {
    std::vector<TextSeen> out;
    Handle h = (**staff).texts;
    Size at = 0;
    for (int16_t i = 0; i < (**staff).textCount; i++) {
        TextSeen t;
        std::memcpy(&t.header, *h + at, sizeof t.header);
        t.text = std::string(*h + at + sizeof(TextObject));
        out.push_back(t);
        at += static_cast<Size>(sizeof(TextObject) + t.header.length);
    }
    return out;
}

// Compares a staff with its copy from the file. Each list has its count asserted before its
// elements are read, so a wrong count ends the comparison of this staff and the lists after it are
// not looked at.
void ExpectSameStaff(PorteeHandle a, PorteeHandle b, const std::string& where) {
    const Portee& x = **a;
    const Portee& y = **b;
    EXPECT_EQ(x.kind, y.kind) << where;
    EXPECT_STREQ(x.name, y.name) << where;
    EXPECT_EQ(x.playOn, y.playOn) << where;
    EXPECT_EQ(x.instrument, y.instrument) << where;
    EXPECT_EQ(x.print, y.print) << where;
    EXPECT_EQ(x.barNumbers, y.barNumbers) << where;
    EXPECT_EQ(x.pitched, y.pitched) << where;
    EXPECT_EQ(x.chordNotes, y.chordNotes) << where;
    EXPECT_EQ(x.chordLineFlags, y.chordLineFlags) << where;
    EXPECT_EQ(x.chordSpan, y.chordSpan) << where;
    EXPECT_EQ(x.drumDivision, y.drumDivision) << where;
    EXPECT_EQ(x.height, y.height) << where;
    EXPECT_EQ(x.fontSize, y.fontSize) << where;
    EXPECT_EQ(std::memcmp(x.colours, y.colours, sizeof x.colours), 0) << where;
    EXPECT_EQ(x.frameTexts, y.frameTexts) << where;
    EXPECT_EQ(x.objectsShown, y.objectsShown) << where;
    ExpectSameStyle(x.textStyle, y.textStyle, where + " style");
    ExpectSameEvents(x.events, x.eventCount, y.events, y.eventCount, where);
    std::vector<TextSeen> tx = Texts(a), ty = Texts(b);
    ASSERT_EQ(tx.size(), ty.size()) << where;
    for (size_t i = 0; i < tx.size(); i++) {
        std::string at = where + " text " + std::to_string(i);
        EXPECT_EQ(tx[i].text, ty[i].text) << at;
        EXPECT_EQ(tx[i].header.start, ty[i].header.start) << at;
        EXPECT_EQ(tx[i].header.end, ty[i].header.end) << at;
        EXPECT_EQ(tx[i].header.top, ty[i].header.top) << at;
        EXPECT_EQ(tx[i].header.bottom, ty[i].header.bottom) << at;
        ExpectSameStyle(tx[i].header.style, ty[i].header.style, at);
    }
    ASSERT_EQ(x.diagramCount, y.diagramCount) << where;
    for (int16_t i = 0; i < x.diagramCount; i++) {
        const ChordDiagram& d = At<ChordDiagram>(x.diagrams, i);
        const ChordDiagram& e = At<ChordDiagram>(y.diagrams, i);
        std::string at = where + " diagram " + std::to_string(i);
        ExpectSameChord(d.chord, e.chord, at);
        EXPECT_EQ(d.start, e.start) << at;
        EXPECT_EQ(d.end, e.end) << at;
        EXPECT_EQ(d.top, e.top) << at;
        EXPECT_EQ(d.bottom, e.bottom) << at;
        EXPECT_EQ(d.spare, e.spare) << at;
        EXPECT_EQ(d.options, e.options) << at;
        EXPECT_EQ(std::memcmp(d.colours, e.colours, 3), 0) << at;
        EXPECT_EQ(d.pixelPosition, e.pixelPosition) << at;
        EXPECT_EQ(e.dictionaryIndex, -1) << at;  // no dictionary to match against
    }
    ASSERT_EQ(x.liaisonCount, y.liaisonCount) << where;
    for (int16_t i = 0; i < x.liaisonCount; i++) {
        const Liaison& l = At<Liaison>(x.liaisons, i);
        const Liaison& m = At<Liaison>(y.liaisons, i);
        std::string at = where + " liaison " + std::to_string(i);
        EXPECT_EQ(l.kind, m.kind) << at;
        // Compares the contents, since each document has a handle of its own and the addresses
        // differ.
        EXPECT_EQ(testsupport::BytesIn(l.data), testsupport::BytesIn(m.data)) << at;
        EXPECT_EQ(l.pictureId, m.pictureId) << at;
        EXPECT_EQ(l.start, m.start) << at;
        EXPECT_EQ(l.end, m.end) << at;
        EXPECT_EQ(l.top, m.top) << at;
        EXPECT_EQ(l.bottom, m.bottom) << at;
        EXPECT_EQ(l.colour, m.colour) << at;
        EXPECT_EQ(l.pixelPosition, m.pixelPosition) << at;
    }
    // Once this holds, a tablature in x means there is one in y, so both can be read below.
    ASSERT_EQ(x.tablature != nullptr, y.tablature != nullptr) << where;
    if (x.tablature) {
        const Tablature& t = *reinterpret_cast<const Tablature*>(*x.tablature);
        const Tablature& u = *reinterpret_cast<const Tablature*>(*y.tablature);
        // The fields go through two loops because a braced list needs one element type, and these
        // members have a different type from the four in the next loop. A new field belongs in the
        // list with its own type.
        for (auto f : {&Tablature::top, &Tablature::height, &Tablature::spare, &Tablature::kind, &Tablature::strings,
                       &Tablature::frets, &Tablature::handSpan, &Tablature::moveCost, &Tablature::openStringCost,
                       &Tablature::stringCost, &Tablature::window, &Tablature::textSize, &Tablature::face})
            EXPECT_EQ(t.*f, u.*f) << where << " tablature";
        for (auto f : {&Tablature::letRing, &Tablature::lineColour, &Tablature::numberColour, &Tablature::option})
            EXPECT_EQ(t.*f, u.*f) << where << " tablature";
        EXPECT_EQ(std::memcmp(t.openPitches, u.openPitches, sizeof t.openPitches), 0) << where << " tablature";
    }
}

// For an empty slot the comparison ends after the allocated flag, as its remaining fields mean
// nothing.
void ExpectSameInstrument(const Instrument& a, const Instrument& b, const std::string& where) {
    EXPECT_EQ(a.allocated, b.allocated) << where;
    if (!a.allocated) return;
    EXPECT_STREQ(a.name, b.name) << where;
    EXPECT_EQ(a.soundIdFlag, b.soundIdFlag) << where;
    EXPECT_EQ(a.drum, b.drum) << where;
    EXPECT_EQ(a.soundId, b.soundId) << where;
    EXPECT_EQ(a.outputKind, b.outputKind) << where;
    EXPECT_EQ(a.transpose, b.transpose) << where;
    EXPECT_EQ(a.velocityOffset, b.velocityOffset) << where;
    EXPECT_EQ(a.velocityScale, b.velocityScale) << where;
    EXPECT_EQ(a.channel, b.channel) << where;
    EXPECT_EQ(a.volumeOn, b.volumeOn) << where;
    EXPECT_EQ(a.volume, b.volume) << where;
    EXPECT_EQ(a.panOn, b.panOn) << where;
    EXPECT_EQ(a.pan, b.pan) << where;
    EXPECT_EQ(a.reverbOn, b.reverbOn) << where;
    EXPECT_EQ(a.reverb, b.reverb) << where;
    EXPECT_EQ(a.chorusOn, b.chorusOn) << where;
    EXPECT_EQ(a.chorus, b.chorus) << where;
    EXPECT_EQ(a.hpValue, b.hpValue) << where;
    EXPECT_EQ(a.program, b.program) << where;
    EXPECT_EQ(a.bankFlag, b.bankFlag) << where;
    EXPECT_EQ(a.bank, b.bank) << where;
    EXPECT_EQ(a.drumNote, b.drumNote) << where;
    for (int i : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 16}) EXPECT_EQ(a.adlibPatch[i], b.adlibPatch[i]) << where;
    EXPECT_EQ(a.exclusiveGroup, b.exclusiveGroup) << where;
    EXPECT_EQ(a.loopAfterRelease, b.loopAfterRelease) << where;
    EXPECT_EQ(a.decayRate, b.decayRate) << where;
    EXPECT_EQ(a.releaseRate, b.releaseRate) << where;
    EXPECT_EQ(a.ownSamples, b.ownSamples) << where;
    // Goes over every sample place, including the unused ones, so a sample must come back in its
    // own place and no extra one may appear.
    for (int i = 0; i < kInstrumentSamples; i++)
        EXPECT_EQ(testsupport::BytesIn(a.rawSamples[i]), testsupport::BytesIn(b.rawSamples[i]))
            << where << " sample " << i;
}

// Takes the saved part first. Its generated staves are still there, while the part read back must
// have none of them.
void ExpectSamePart(PartHandle a, PartHandle b, const std::string& where) {
    const Part& x = **a;
    const Part& y = **b;
    EXPECT_EQ(x.initialKey, y.initialKey) << where;
    EXPECT_EQ(x.measureLength, y.measureLength) << where;
    EXPECT_EQ(x.tempo, y.tempo) << where;
    EXPECT_EQ(x.numerator, y.numerator) << where;
    EXPECT_EQ(x.denominator, y.denominator) << where;
    EXPECT_EQ(x.zoom, y.zoom) << where;
    EXPECT_EQ(x.metronomeOn, y.metronomeOn) << where;
    EXPECT_EQ(x.clickOn, y.clickOn) << where;
    EXPECT_EQ(x.clickInstrument, y.clickInstrument) << where;
    EXPECT_EQ(x.clickPitch, y.clickPitch) << where;
    EXPECT_EQ(x.bellInstrument, y.bellInstrument) << where;
    EXPECT_EQ(x.bellPitch, y.bellPitch) << where;
    EXPECT_EQ(x.tracksOn, y.tracksOn) << where;
    EXPECT_EQ(x.playMode, y.playMode) << where;
    EXPECT_EQ(x.loop, y.loop) << where;
    EXPECT_EQ(x.patternsOn, y.patternsOn) << where;
    EXPECT_EQ(x.gridRowFlag, y.gridRowFlag) << where;
    EXPECT_EQ(x.measureSelection, y.measureSelection) << where;
    EXPECT_EQ(x.reservedInstrument, y.reservedInstrument) << where;
    EXPECT_EQ(x.soloMode, y.soloMode) << where;
    // These two are checked on the copy alone: a part just read starts without a selection and
    // with its grid names marked as not valid, whatever the saved part had.
    EXPECT_EQ(y.selectionMode, 0) << where;
    EXPECT_EQ(y.gridNamesValid, 0) << where;

    // Collects the staves the file is expected to hold. The first part has eight, one of them
    // generated, so seven are compared, in their original order.
    std::vector<PorteeHandle> saved;
    for (int16_t i = 0; i < x.staffCount; i++)
        if (!(**x.staves[i]).generated) saved.push_back(x.staves[i]);
    ASSERT_EQ(static_cast<int16_t>(saved.size()), y.staffCount) << where;
    for (size_t i = 0; i < saved.size(); i++) ExpectSameStaff(saved[i], y.staves[i], where + " staff " + std::to_string(i));

    ASSERT_EQ(x.repeatCount, y.repeatCount) << where;
    EXPECT_EQ(x.lastMarkedBar, y.lastMarkedBar) << where;
    for (int16_t i = 0; i < x.repeatCount; i++) {
        const RepeatMark& m = At<RepeatMark>(x.repeatMarks, i);
        const RepeatMark& n = At<RepeatMark>(y.repeatMarks, i);
        EXPECT_EQ(m.type, n.type) << where;
        EXPECT_EQ(m.measure, n.measure) << where;
        EXPECT_EQ(m.count, n.count) << where;
        EXPECT_EQ(m.position, n.position) << where;
        EXPECT_EQ(m.level, n.level) << where;
    }

    ASSERT_EQ(x.trackCount, y.trackCount) << where;
    for (int16_t i = 0; i < x.trackCount; i++) {
        const AccompTrack& t = At<AccompTrack>(x.tracks, i);
        const AccompTrack& u = At<AccompTrack>(y.tracks, i);
        std::string at = where + " track " + std::to_string(i);
        EXPECT_STREQ(t.name, u.name) << at;
        EXPECT_EQ(t.plays, u.plays) << at;
        EXPECT_EQ(t.sourceStaff, u.sourceStaff) << at;
        EXPECT_EQ(t.voicing, u.voicing) << at;
        EXPECT_EQ(t.octave, u.octave) << at;
        EXPECT_EQ(t.chordOption, u.chordOption) << at;
        EXPECT_EQ(std::memcmp(t.settings, u.settings, sizeof t.settings), 0) << at;
        EXPECT_EQ(t.setting, u.setting) << at;
        EXPECT_EQ(t.instrument, u.instrument) << at;
        EXPECT_EQ(std::memcmp(t.moreSettings, u.moreSettings, sizeof t.moreSettings), 0) << at;
        // The generated staff is not in the file, so the track must come back without a link to
        // one, even where the saved track has it.
        EXPECT_EQ(u.generatedStaff, nullptr) << at;
        EXPECT_EQ(t.rangeCount, u.rangeCount) << at;
        EXPECT_EQ(testsupport::BytesIn(t.ranges), testsupport::BytesIn(u.ranges)) << at;
        ASSERT_EQ(t.pattern != nullptr, u.pattern != nullptr) << at;
        // The assertion above has shown that both sides agree, so no pattern in t means none in u
        // either.
        if (!t.pattern) continue;
        const TrackPattern& p = *t.pattern;
        const TrackPattern& q = *u.pattern;
        EXPECT_STREQ(p.name, q.name) << at;
        for (auto f : {&TrackPattern::length, &TrackPattern::barTicks, &TrackPattern::staffKind, &TrackPattern::numerator,
                       &TrackPattern::denominator, &TrackPattern::key})
            EXPECT_EQ(p.*f, q.*f) << at;
        ExpectSameEvents(p.events, p.eventCount, q.events, q.eventCount, at + " pattern");
    }

    // The capacity includes empty slots, and it has to match because staves and tracks name
    // instruments by slot number. In the first part slot 1 is empty and must stay so, or
    // instruments 2 and 3 would move down.
    ASSERT_EQ(x.instrumentCapacity, y.instrumentCapacity) << where;
    EXPECT_EQ(x.instrumentCount, y.instrumentCount) << where;
    for (int16_t i = 0; i < x.instrumentCapacity; i++)
        ExpectSameInstrument(*x.instruments[i], *y.instruments[i], where + " instrument " + std::to_string(i));

    ASSERT_EQ(x.gridCount, y.gridCount) << where;
    for (int16_t i = 0; i < x.gridCount; i++) {
        const GridMeasure& m = At<GridMeasure>(x.grid, i);
        const GridMeasure& n = At<GridMeasure>(y.grid, i);
        ASSERT_EQ(m.chordCount, n.chordCount) << where << " grid " << i;
        for (int j = 0; j < m.chordCount; j++) ExpectSameChord(m.chords[j], n.chords[j], where + " grid " + std::to_string(i));
    }

    ASSERT_EQ(x.patternCount, y.patternCount) << where;
    for (int16_t i = 0; i < x.patternCount; i++) {
        const RhythmPattern& p = At<RhythmPattern>(x.patterns, i);
        const RhythmPattern& q = At<RhythmPattern>(y.patterns, i);
        EXPECT_STREQ(p.name, q.name) << where;
        EXPECT_EQ(p.length, q.length) << where;
        EXPECT_EQ(p.numerator, q.numerator) << where;
        EXPECT_EQ(p.denominator, q.denominator) << where;
        ASSERT_EQ(p.voiceCount, q.voiceCount) << where;
        for (int16_t v = 0; v < p.voiceCount; v++) {
            const PatternVoice& a1 = At<PatternVoice>(p.voices, v);
            const PatternVoice& b1 = At<PatternVoice>(q.voices, v);
            EXPECT_STREQ(a1.name, b1.name) << where;
            EXPECT_EQ(a1.instrument, b1.instrument) << where;
            ExpectSameEvents(a1.events, a1.eventCount, b1.events, b1.eventCount, where + " voice");
        }
    }
    EXPECT_EQ(x.placementCount, y.placementCount) << where;
    // Placements are compared as raw bytes, so every member takes part, including any added later.
    EXPECT_EQ(testsupport::BytesIn(x.placements), testsupport::BytesIn(y.placements)) << where;

    ASSERT_EQ(x.signatureCount, y.signatureCount) << where;
    for (int16_t i = 0; i < x.signatureCount; i++) {
        const SignatureChange& c = At<SignatureChange>(x.signatures, i);
        const SignatureChange& d = At<SignatureChange>(y.signatures, i);
        EXPECT_EQ(c.measure, d.measure) << where;
        EXPECT_EQ(c.key, d.key) << where;
        EXPECT_EQ(c.numerator, d.numerator) << where;
        EXPECT_EQ(c.denominator, d.denominator) << where;
    }
    // The number of measures is asserted before the widths are read, since one index runs through
    // both lists.
    ASSERT_EQ(x.measureCount, y.measureCount) << where;
    for (int16_t i = 0; i < x.measureCount; i++)
        EXPECT_EQ(At<Measure>(x.measures, i).widthFactor, At<Measure>(y.measures, i).widthFactor) << where << " measure " << i;
}

}  // namespace

// Takes the saved document first and the one read back second. The two are not interchangeable,
// because the save count, the edit start and the links between document and parts are checked in
// one direction.
void ExpectSameDocument(const Document* a, const Document* b) {
    EXPECT_STREQ(a->title, b->title);
    EXPECT_STREQ(a->subtitle, b->subtitle);
    EXPECT_STREQ(a->author, b->author);
    ExpectSameStyle(a->titleStyle, b->titleStyle, "title");
    ExpectSameStyle(a->subtitleStyle, b->subtitleStyle, "subtitle");
    ExpectSameStyle(a->authorStyle, b->authorStyle, "author");
    EXPECT_EQ(a->isProtected, b->isProtected);
    // The hash is written to the file for a protected document, so without protection there is
    // nothing to compare.
    if (a->isProtected) {
        EXPECT_EQ(a->passwordHash, b->passwordHash);
    }
    EXPECT_EQ(a->carried1, b->carried1);
    EXPECT_EQ(a->carried2, b->carried2);
    EXPECT_EQ(a->carried3, b->carried3);
    EXPECT_EQ(a->tempoShown, b->tempoShown);
    EXPECT_EQ(a->rulerShown, b->rulerShown);
    EXPECT_EQ(a->gridShown, b->gridShown);
    EXPECT_EQ(a->showInfoOnOpen, b->showInfoOnOpen);
    // Compares the whole record at once, so a field added to PrintOptions is covered without a
    // change here.
    EXPECT_EQ(std::memcmp(&a->printOptions, &b->printOptions, sizeof a->printOptions), 0);
    EXPECT_EQ(a->created, b->created);
    EXPECT_EQ(a->changed, b->changed);
    EXPECT_EQ(a->editSeconds, b->editSeconds);
    EXPECT_EQ(a->saveCount + 1, b->saveCount);  // a read counts the save that made the file
    EXPECT_EQ(b->editStart, kNow);
    EXPECT_EQ(b->fileKind, 1);
    ASSERT_EQ(a->partCount, b->partCount);
    EXPECT_EQ(a->currentIndex, b->currentIndex);
    // Handles of two documents cannot be compared with each other, so this checks that the copy's
    // current part agrees with its own index.
    EXPECT_EQ(b->currentPart, b->parts[b->currentIndex]);
    for (int16_t i = 0; i < a->partCount; i++) {
        ExpectSamePart(a->parts[i], b->parts[i], "part " + std::to_string(i));
        // Each part must point back to the document it was read into.
        EXPECT_EQ((**b->parts[i]).document, b);
    }
}

}  // namespace scorefiletest
