// The Band-in-a-Box readers on styles and songs put together here from the layout they rely on:
// the zero-run rule, chord names, what a style's patterns become, a song's grid and pattern choice,
// its lead line, and the damage they refuse without touching the score.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "accomp.h"
#include "briconv.h"
#include "brigrill.h"
#include "briiobiab.h"
#include "briioelt.h"
#include "bripobj.h"
#include "readers.h"
#include "score.h"
#include "services.h"
#include "sgenryth.h"
#include "sinstrum.h"
#include "tests/brivane/biab/BiabBuilder.h"
#include "tests/brivane/midi/MidiSupport.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/TempFolder.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Geometry.h"

namespace {

using biabtest::Bytes;
using biabtest::SongBuilder;
using biabtest::StyleBuilder;

std::string Events(Handle events, int16_t count) {
    std::string out;
    int32_t time = 0;
    const auto* list = events ? reinterpret_cast<const NoteEvent*>(*events) : nullptr;
    for (int16_t i = 0; list && i < count; i++) {
        if (list[i].pitch >= 0) {
            if (!out.empty()) out += ' ';
            out += std::to_string(list[i].pitch) + "@" + std::to_string(time) + "/" + std::to_string(list[i].duration);
        }
        if (!(list[i].flags & kEventChordLink)) time += list[i].duration;
    }
    return out;
}

// A style of an A and an ending drum pattern, a bass A8 and A4, a piano A4 with chord codes, and
// slots that hold no pattern.
StyleBuilder TestStyle() {
    StyleBuilder s;
    s.image[95] = 34;  // bass program 33
    s.drums(0, 0, 0, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15});
    s.drums(3, 0, 7, {0});
    // Deltas 248, 248, 10 (490), a note 600 ticks long in a pattern of 480 at most; then a note
    // ended by a note-on of velocity 0 under running status.
    s.melodic(5, 0, {248, 248, 10, 0x90, 48, 100, 0, 0x90, 50, 90, 248, 248, 120, 0x80, 48, 0, 0, 0x90, 50, 0, 0xFC});
    s.melodic(4, 0, {0, 0x90, 40, 100, 240, 0x80, 40, 0, 0xFC});
    s.melodic(14, 0, {0, 0x90, 83, 100, 240, 0x80, 83, 0, 0xFC}, true);
    // Block 0 with a weight, and a block with no weight: no pattern either.
    s.image[2518 + 1] = 5;
    s.put16(118 + 2 * 2, 3);
    return s;
}

class BiabFileTest : public ::testing::Test {
protected:
    BiabFileTest() {
        const char* letters[7] = {"C", "D", "E", "F", "G", "A", "B"};
        SetChordNoteNames(letters);
    }
    void TearDown() override {
        for (Document* doc : docs) scorefiletest::DisposeDocument(doc);
    }
    Document* Keep(Document* doc) {
        docs.push_back(doc);
        return doc;
    }
    // The bytes read as the file name, through the table of readers as a window opens a file.
    Document* Open(const Bytes& file, const char* name, bool* ok) {
        Document* doc = Keep(scorefiletest::NewDocument());
        SetDocumentFileName(doc, name);
        const OutsideReader* reader = FindReader(file.data(), std::min<size_t>(file.size(), kReaderHeadBytes), name);
        EXPECT_NE(reader, nullptr);
        *ok = reader && OpenDataMemory(file.data(), file.size()) && reader->load(doc);
        CloseDataFile();
        return doc;
    }
    scorefiletest::Environment env;
    testsupport::ScopedAlertRecorder alerts;
    std::vector<Document*> docs;
};

TEST(BiabZeroRuns, AZeroAndACountStandForThatManyZerosBelowTheLimit) {
    const struct Case {
        Bytes in;
        size_t limit, max;
        bool ok;
        Bytes out;
    } cases[] = {
        {{0, 3}, SIZE_MAX, 100, true, {0, 0, 0}},
        {{0, 0}, SIZE_MAX, 100, true, {}},
        {{5, 0, 2, 7}, SIZE_MAX, 100, true, {5, 0, 0, 7}},
        {{7, 0}, SIZE_MAX, 100, true, {7, 0}},           // a last zero has no count
        {{0, 2, 0, 3}, 2, 100, true, {0, 0, 0, 3}},      // beyond the limit bytes are copied
        {{0, 255, 0, 255}, SIZE_MAX, 300, false, {}},    // more than the reader takes
    };
    for (const Case& c : cases) {
        Bytes out = {9};
        EXPECT_EQ(ExpandZeroRuns(c.in.data(), c.in.size(), c.limit, c.max, &out), c.ok);
        EXPECT_EQ(out, c.out);
    }
    EXPECT_EQ(ScaleBiabTicks(600), 480);
}

TEST_F(BiabFileTest, ChordNamesFollowTheNoteNaming) {
    const struct Case {
        uint8_t type, root;
        const char* name;
    } cases[] = {
        {19, 1, "Cm7"},           {2, 1 + 18 * 7, "CMAJ/G"}, {1, 3, "D"},     {64, 13, "C#7"},
        {33, 2 + 18 * 2, "Dbdim/Eb"}, {0, 0, ""},           {2, 18, ""},     {2, 1 + 18 * 13, "CMAJ/Db"},
    };
    for (const Case& c : cases) {
        char text[40];
        BiabChordName(c.type, c.root, text, sizeof text);
        EXPECT_STREQ(text, c.name) << int(c.type) << " " << int(c.root);
    }
    const char* syllables[7] = {"Do", "Re", "Mi", "Fa", "Sol", "La", "Si"};
    SetChordNoteNames(syllables);
    char text[40];
    BiabChordName(19, 1, text, sizeof text);
    EXPECT_STREQ(text, "Dom7");
}

TEST_F(BiabFileTest, TrackGroupsAndConditions) {
    const struct Case {
        bool ending;
        int16_t row, length, section, group;
    } groups[] = {
        {false, 18, 8, 1, 4}, {false, 18, 4, 1, 5}, {false, 18, 8, 2, 8}, {false, 18, 4, 2, 9}, {true, 18, 4, 1, 12},
        {false, 19, 8, 1, 13}, {true, 19, 8, 2, 21}, {false, 20, 8, 1, 22}, {false, 21, 4, 2, 36}, {true, 21, 4, 1, 39},
    };
    for (const Case& c : groups) EXPECT_EQ(BiabTrackGroup(c.ending, c.row, c.length, c.section), c.group) << c.group;
}

TEST_F(BiabFileTest, AStyleBecomesInstrumentsRhythmPatternsAndTracks) {
    Document* doc = Keep(scorefiletest::NewDocument());
    PartHandle part = doc->currentPart;
    DisposeInstrumentTable(part);
    const Bytes file = TestStyle().build();
    ASSERT_TRUE(LoadBiabStyle(part, file.data(), file.size(), "TEST.STY"));
    // Six melodic rows and eighteen drum rows.
    const Instrument* bass = GetAllocatedInstrument(part, BiabRowInstrument(18));
    ASSERT_NE(bass, nullptr);
    EXPECT_STREQ(bass->name, "Bass");
    EXPECT_EQ(bass->program, 33);
    EXPECT_EQ(bass->channel, 1);
    const Instrument* kick = GetAllocatedInstrument(part, BiabRowInstrument(0));
    ASSERT_NE(kick, nullptr);
    EXPECT_TRUE(kick->drum);
    EXPECT_EQ(kick->drumNote, 36);
    EXPECT_EQ(BiabRowInstrument(17) - BiabRowInstrument(18), 23);

    ASSERT_EQ((**part).patternCount, 2);
    const RhythmPattern* a = RecordAt<RhythmPattern>((**part).patterns, 2, 0);
    EXPECT_STREQ(a->name, "A0/TEST.STY");
    ASSERT_EQ(a->voiceCount, 18);
    const PatternVoice* voices = RecordAt<PatternVoice>(a->voices, 18, 0);
    std::string sixteenths;
    for (int i = 0; i < 16; i++) sixteenths += (i ? " " : "") + std::to_string(0) + "@" + std::to_string(24 * i) + "/24";
    EXPECT_EQ(Events(voices[0].events, voices[0].eventCount), sixteenths);
    EXPECT_EQ(Events(voices[1].events, voices[1].eventCount), "");
    EXPECT_STREQ(voices[0].name, "Bass Drum");
    EXPECT_STREQ(RecordAt<RhythmPattern>((**part).patterns, 2, 1)->name, "Ending0/TEST.STY");

    ASSERT_EQ((**part).trackCount, 3);
    const AccompTrack* tracks = RecordAt<AccompTrack>((**part).tracks, 3, 0);
    EXPECT_STREQ(tracks[0].name, "Bass A8 0/TEST.STY");
    // Quantised: the only note reaches the end of the pattern.
    EXPECT_EQ(Events(tracks[0].pattern->events, tracks[0].pattern->eventCount), "28@0/384");
    // 490 ticks in: beyond a pattern of 480 at most, so nothing; the second note at 490 too.
    EXPECT_STREQ(tracks[1].name, "Bass A4 0/TEST.STY");
    EXPECT_EQ(Events(tracks[1].pattern->events, tracks[1].pattern->eventCount), "");
    EXPECT_EQ(tracks[1].instrument, BiabRowInstrument(18));
    EXPECT_STREQ(tracks[2].name, "Piano A4 0/TEST.STY");
    EXPECT_EQ(Events(tracks[2].pattern->events, tracks[2].pattern->eventCount), "55@0/384 59@0/384 62@0/384");
    EXPECT_EQ(tracks[2].pattern->key, 8);
    FreeBiabStyle();
}

TEST_F(BiabFileTest, NotesAreCutAtTheLongestAPatternHolds) {
    StyleBuilder s;
    // A 600-tick note from 0 in a pattern of 480 at most becomes 384 score ticks.
    s.melodic(5, 0, {0, 0x90, 48, 100, 248, 248, 120, 0x80, 48, 0, 0xFC});
    // Deltas 248, 248, 10 put the note at 490 source ticks, 392 score ticks, in a longer pattern.
    s.melodic(4, 0, {248, 248, 10, 0x90, 48, 100, 120, 0x80, 48, 0, 0xFC});
    Document* doc = Keep(scorefiletest::NewDocument());
    PartHandle part = doc->currentPart;
    const Bytes file = s.build();
    ASSERT_TRUE(LoadBiabStyle(part, file.data(), file.size(), "CUT.STY"));
    ASSERT_EQ((**part).trackCount, 2);
    const AccompTrack* tracks = RecordAt<AccompTrack>((**part).tracks, 2, 0);
    // The quantiser then puts 392 on the beat.
    EXPECT_EQ(Events(tracks[0].pattern->events, tracks[0].pattern->eventCount), "36@384/384");
    EXPECT_EQ(Events(tracks[1].pattern->events, tracks[1].pattern->eventCount), "36@0/384");
    FreeBiabStyle();
}

TEST_F(BiabFileTest, TheChoiceTakesAtOnceFittingPatternsElseTheHeaviestByWeight) {
    StyleBuilder s;
    for (int v = 0; v < 3; v++) s.drums(0, v, 0, {0});
    s.image[2518 + 0] = 10;
    s.image[2518 + 1] = 20;
    s.image[2518 + 2] = 30;
    s.drums(0, 3, 0, {0}, 0x20);  // kind 2: odd bars of a section only
    s.drums(1, 0, 0, {0});
    s.drums(1, 1, 0, {0}, 0xB8);  // kind 11, at once: bars that start a section
    Document* doc = Keep(scorefiletest::NewDocument());
    const Bytes file = s.build();
    ASSERT_TRUE(LoadBiabStyle(doc->currentPart, file.data(), file.size(), "W.STY"));
    MakeBiabDemoGrid(doc->currentPart);  // bar 0 starts section A, bar 1 is its second
    randSeed = 1;
    int chosen[4] = {};
    for (int i = 0; i < 300; i++) {
        const int16_t v = SelectBiabPattern(0, 0, 2);
        ASSERT_TRUE(v >= 0 && v < 4);
        chosen[v]++;
    }
    // The lightest of three is dropped; 20 against 30 share the rest; kind 2 never fits bar 0.
    EXPECT_EQ(chosen[0], 0);
    EXPECT_EQ(chosen[3], 0);
    EXPECT_GT(chosen[1], 60);
    EXPECT_GT(chosen[2], chosen[1]);
    EXPECT_EQ(SelectBiabPattern(0, 1, 4), 1);
    EXPECT_EQ(SelectBiabPattern(1, 1, 4), 0);
    EXPECT_EQ(SelectBiabPattern(0, 2, 4), -1);  // no fill-in
    int odd = 0;
    for (int i = 0; i < 50; i++) odd += SelectBiabPattern(1, 0, 4) == 3;
    EXPECT_GT(odd, 0);
    FreeBiabStyle();
}

TEST_F(BiabFileTest, AStyleOpenedAloneGetsTheDemonstrationGrid) {
    bool ok = false;
    Document* doc = Open(TestStyle().build(), "TEST.STY", &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(doc->fileKind, kDocumentScore);
    PartHandle part = doc->currentPart;
    EXPECT_EQ((**part).tempo, 140);
    ASSERT_EQ((**part).gridCount, 15);
    const GridMeasure* grid = RecordAt<GridMeasure>((**part).grid, 15, 0);
    EXPECT_STREQ(grid[0].chords[0].name, "C");
    EXPECT_EQ(grid[0].chords[0].root, 0);
    EXPECT_TRUE(grid[13].chords[0].fixedName);
    EXPECT_TRUE((**part).tracksOn && (**part).patternsOn);
    // Fourteen bars, each with a rhythm: the A pattern, the ending one on bars 12 and 13 and,
    // where a fill-in would go (bars 3, 7, 11), the section's.
    ASSERT_EQ((**part).placementCount, 14);
    const PatternPlacement* places = RecordAt<PatternPlacement>((**part).placements, 14, 0);
    for (int16_t b = 0; b < 14; b++) {
        EXPECT_EQ(places[b].firstMeasure, b);
        EXPECT_EQ(places[b].pattern, b >= 12 ? 1 : 0) << b;
    }
    // Only tracks with notes that play somewhere stay: the bass A8 and the piano A4.
    ASSERT_EQ((**part).trackCount, 2);
    EXPECT_STREQ(RecordAt<AccompTrack>((**part).tracks, 2, 0)->name, "Bass A8 0/TEST.STY");
    EXPECT_GE((**part).staffCount, 1);
}

TEST_F(BiabFileTest, ASongGivesTitleTempoKeyGridPatternsAndLeadLine) {
    env.folder().write("TEST.STY", TestStyle().build());
    SongBuilder song("Blue Song", "test.sty", 7, 96, 4);  // G, 96 a minute
    song.mark(0, 1);
    song.chord(0, 0, 8, 0);          // G
    song.chord(0, 2, 3, 19);         // Dm7
    song.chord(1, 1, 1, 64);         // C7 on the second slot: four slots
    song.chord(4, 0, 8, 0);          // the bar after the last: an ending
    song.lead(1, {{0, 0x90, 67, 100, 480}, {480, 0x90, 69, 90, 480}, {960, 0x80, 71, 90, 480}});
    bool ok = false;
    Document* doc = Open(song.build(), "blue.MGU", &ok);
    ASSERT_TRUE(ok);
    EXPECT_STREQ(doc->title, "Blue Song");
    PartHandle part = doc->currentPart;
    EXPECT_EQ((**part).tempo, 96);
    EXPECT_EQ((**part).initialKey, 1);
    ASSERT_EQ((**part).gridCount, 7);  // four bars, two ending bars, one more
    const GridMeasure* grid = RecordAt<GridMeasure>((**part).grid, 7, 0);
    EXPECT_EQ(grid[0].chordCount, 2);
    EXPECT_STREQ(grid[0].chords[0].name, "G");
    EXPECT_STREQ(grid[0].chords[1].name, "Dm7");
    EXPECT_EQ(grid[1].chordCount, 4);
    EXPECT_STREQ(grid[1].chords[0].name, "Dm7");  // carried
    EXPECT_STREQ(grid[1].chords[1].name, "C7");
    EXPECT_STREQ(grid[1].chords[3].name, "C7");
    EXPECT_EQ(grid[2].chordCount, 1);
    EXPECT_STREQ(grid[2].chords[0].name, "C7");
    // The two ending bars take the ending pattern.
    ASSERT_EQ((**part).placementCount, 6);
    const PatternPlacement* places = RecordAt<PatternPlacement>((**part).placements, 6, 0);
    EXPECT_EQ(places[4].pattern, 1);
    EXPECT_EQ(places[5].pattern, 1);
    EXPECT_EQ(places[0].pattern, 0);
    // The lead line from the chorus bar on, until the record that is no note-on.
    PorteeHandle lead = (**part).staves[(**part).staffCount - 1];
    EXPECT_EQ(miditest::NoteList(lead), "67@384/384 69@768/384");
    EXPECT_EQ(GetAllocatedInstrument(part, (**lead).instrument)->name, std::string("Tavrel"));
}

TEST_F(BiabFileTest, DamagedFilesAreRefusedAndTheScoreIsUntouched) {
    StyleBuilder wrongType = TestStyle();
    wrongType.image[12500 + 1024 + 2] = 0xB0;  // the A drum pattern's block
    StyleBuilder farBlock = TestStyle();
    farBlock.put16(118, 60000);
    env.folder().write("GOOD.STY", TestStyle().build());
    const struct Case {
        const char* what;
        Bytes file;
        const char* name;
        std::vector<std::string> messages;
    } cases[] = {
        {"a drum block of another type", wrongType.build(), "x.sty", {}},
        {"a block past the end", farBlock.build(), "x.sty", {}},
        {"a style shorter than its tables", Bytes(100, 1), "x.sty", {}},
        {"a song shorter than its bars", Bytes(1000, 1), "x.sgu", {}},
        {"a song whose style is missing", SongBuilder("S", "NONE.STY", 0, 120, 2).build(), "x.sgu",
         {"Impossible de trouver 'NONE.STY', aidez-moi a le localiser"}},
        {"a style named with folders", SongBuilder("S", "../GOOD.STY/..", 0, 120, 2).build(), "x.sgu",
         {"Impossible de trouver '', aidez-moi a le localiser"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        alerts.clear();
        Document* doc = Keep(scorefiletest::NewDocument());
        SetDocumentFileName(doc, c.name);
        PartHandle part = doc->currentPart;
        std::strcpy(doc->title, "Mine");
        ASSERT_TRUE(OpenDataMemory(c.file.data(), c.file.size()));
        EXPECT_FALSE(ReadBandInABoxFile(doc));
        CloseDataFile();
        EXPECT_EQ(alerts.messages(), c.messages);
        EXPECT_EQ(doc->currentPart, part);
        EXPECT_EQ(doc->partCount, 1);
        EXPECT_EQ((**part).staffCount, 2);
        EXPECT_STREQ(doc->title, "Mine");
    }
}

TEST_F(BiabFileTest, TheTableOfReadersKnowsBandInABoxNames) {
    const struct Case {
        const char* name;
        bool is;
    } cases[] = {{"a.STY", true}, {"a.sgu", true}, {"a.MG7", true}, {"a.mgx", true},
                 {"a.sty.txt", false}, {"a.SG", false}, {"a.xgu", false}, {"a.sgux", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(IsBandInABoxFile(c.name), c.is) << c.name;
        EXPECT_EQ(DetectDocumentKind(nullptr, 0, c.name) == kDocumentSong, c.is) << c.name;
    }
}

}  // namespace
