// The quantiser's worked cases, and what it does to a staff.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briioelt.h"
#include "quantize.h"
#include "score.h"
#include "tests/brivane/midi/MidiSupport.h"
#include "tests/support/StaffText.h"

namespace {

// The quantiser's list ends with a zero, which is not copied.
std::vector<int32_t> Grids() {
    std::vector<int32_t> out;
    for (const int32_t* g = GetQuantizeGrids(); *g; g++) out.push_back(*g);
    return out;
}

class QuantizeTest : public ::testing::Test {
protected:
    // The quantiser's settings are global, so they are put back after each test; otherwise the
    // result of one would depend on which ran before it.
    void TearDown() override { ResetQuantizeSettings(); }
};

TEST_F(QuantizeTest, CandidateGridsAndRefusedRanges) {
    // Straight grids double from the smallest, 12, to the largest, 96. The triplet grids come
    // after them and are two thirds of a straight one: 16, 32 and 64 from 24, 48 and 96. Two
    // thirds of 12 would be 8, below the smallest, and is not in the list.
    ASSERT_TRUE(SetQuantizeGrids(true, 96, 12, 1, 32.0, 0.6));
    EXPECT_EQ(Grids(), (std::vector<int32_t>{12, 24, 48, 96, 16, 32, 64}));
    // Smallest above largest leaves the grids in force; the limits hold at both ends.
    EXPECT_FALSE(SetQuantizeGrids(false, 12, 96, 1, 32.0, 0.6));
    EXPECT_EQ(Grids(), (std::vector<int32_t>{12, 24, 48, 96, 16, 32, 64}));
    // 100000 is taken as 384 and 0 as 6, so the straight grids run from 6 to 384 and the triplets
    // from 8 to 256.
    ASSERT_TRUE(SetQuantizeGrids(true, 100000, 0, 1, 32.0, 0.6));
    EXPECT_EQ(Grids(), (std::vector<int32_t>{6, 12, 24, 48, 96, 192, 384, 8, 16, 32, 64, 128, 256}));
    // Indexes from a settings file outside their tables are taken within them.
    gQuantizeSettings = QuantizeSettings{1, 99, -5, 77, 500, -1};
    EXPECT_TRUE(ApplyQuantizeSettings());
    // The smallest-grid index of -5 is taken as 0, whose grid is 6.
    EXPECT_EQ(Grids().front(), 6);
}

TEST_F(QuantizeTest, QuantizeValueTable) {
    struct Case {
        bool triplets;
        int32_t d, value;
    };
    // Past a measure, multiples of 384 are used: 1000 is 152 from 1152 but 232 from 768, so it
    // becomes 1152. A triplet value needs an exact match: with triplets on, 64 stays 64 while 65
    // drops to 48.
    const Case cases[] = {{false, 1000, 1152}, {false, 100, 96}, {false, 5, 6},   {true, 64, 64},
                          {true, 65, 48},      {false, 64, 48},  {false, 768, 768}, {false, 9, 9}};
    for (const Case& c : cases) {
        SetQuantizeGrids(c.triplets, 96, 12, 1, 32.0, 0.6);
        EXPECT_EQ(QuantizeValue(c.d), c.value) << c.d << (c.triplets ? " with triplets" : "");
    }
}

// Each row: the settings, the performance (start, played) in a 4/4 part, and the notation that
// results (start/notated).
TEST_F(QuantizeTest, WorkedExamples) {
    struct Case {
        const char* name;
        bool triplets;
        double tolerance1, tolerance2;
        std::vector<std::pair<int32_t, int32_t>> played;
        std::string notated;
    };
    // The last note is given a value that can be written, not all the room left: after 64 there
    // are 320 units to the end of the measure, and it gets 288. The third and fourth rows differ
    // only in the first tolerance: at 32 a note played for 20 is written as 96, up to the next
    // onset, and at 1.5 as 24.
    const Case cases[] = {
        {"triplet grid 32 wins", true, 32.0, 0.6, {{0, 32}, {32, 32}, {64, 32}}, "0/32 32/32 64/288"},
        {"first grid of 33 per cent wins", false, 32.0, 0.6, {{0, 24}, {32, 24}, {64, 24}}, "0/36 36/24 60/288"},
        {"short note reaches the onset", false, 32.0, 0.6, {{0, 20}, {96, 96}}, "0/96 96/288"},
        {"tolerance 1.5 keeps it short", false, 1.5, 0.6, {{0, 20}, {96, 96}}, "0/24 96/96"},
        {"a long note sounds past a near onset", false, 32.0, 0.6, {{0, 96}, {12, 96}, {192, 96}},
         "0/192 12/144 192/192"},
    };
    for (const Case& c : cases) {
        SetQuantizeGrids(c.triplets, 96, 12, 1, c.tolerance1, c.tolerance2);
        std::vector<PlayedNote> notes;
        // The list is quantised in place: start is overwritten with the notated start, and
        // notated, zero on the way in, receives the length.
        for (const auto& [start, played] : c.played) notes.push_back(PlayedNote{start, 60, 64, played, 0, 0});
        QuantizeNoteList(notes.data(), static_cast<int32_t>(notes.size()), 384, 4);
        std::string out;
        for (const PlayedNote& n : notes)
            out += (out.empty() ? "" : " ") + std::to_string(n.start) + "/" + std::to_string(n.notated);
        EXPECT_EQ(out, c.notated) << c.name;
    }
}

// Segments that could never advance, and measures of no length, still end.
TEST_F(QuantizeTest, DegenerateSegmentsEnd) {
    for (int16_t type = 0; type < kGridTypeCount; type++) {
        SetQuantizeGrids(true, 384, 6, type, 32.0, 0.6);
        // The starts lie a million units apart and the call below passes a measure length of 0
        // with 512 beats. Coming back from the call at all is the main check; the lengths must
        // also be at least the smallest grid, 6.
        std::vector<PlayedNote> notes = {{0, 60, 64, 10, 0, 0}, {1000000, 62, 64, 65000, 0, 0}, {1000001, 64, 64, 1, 0, 0}};
        QuantizeNoteList(notes.data(), 3, 0, 512);
        for (const PlayedNote& n : notes) EXPECT_GE(n.notated, 6) << type;
    }
}

TEST_F(QuantizeTest, QuantizingAStaffKeepsChordsAndVelocities) {
    scorefiletest::Environment env;
    Document* doc = scorefiletest::NewDocument();
    PartHandle part = doc->currentPart;
    PorteeHandle staff = (**part).staves[0];
    // The first measure is played unevenly but adds up to 384: 5 + 90 + 1 + 288. The chord
    // starting at 5 moves to 0 and grows to 96, which closes the gap before D4 at 96.
    testsupport::SetStaff(staff, "r/5 C4/90@99+ E4/90+ G4/90 r/1 D4/288 | C4/384");
    ApplyQuantizeSettings();
    ASSERT_TRUE(QuantizeStaff(part, staff));
    EXPECT_EQ(miditest::NoteList(staff), "60@0/96 64@0/96 67@0/96 62@96/288 60@384/384");
    // With the opening rest gone, event 0 is the C4 of the chord and still has its velocity of 99.
    EXPECT_EQ(reinterpret_cast<const NoteEvent*>(*(**staff).events)[0].velocity, 99);
    scorefiletest::DisposeDocument(doc);
}

TEST_F(QuantizeTest, SettingsGoThroughTheDataFile) {
    scorefiletest::Environment env;
    gQuantizeSettings = QuantizeSettings{1, 5, 2, 3, 4, 6};
    ASSERT_TRUE(OpenDataFile("q.cfg", "wb"));
    EXPECT_TRUE(WriteQuantizeSettings());
    ASSERT_TRUE(CloseDataFile());
    // The reset between writing and reading makes sure the values checked below come from the
    // file.
    ResetQuantizeSettings();
    ASSERT_TRUE(OpenDataFile("q.cfg", "rb"));
    ReadQuantizeSettings();
    CloseDataFile();
    EXPECT_EQ(gQuantizeSettings.largestIndex, 5);
    EXPECT_EQ(gQuantizeSettings.tolerance2Index, 6);
    // Indexes 2 and 5 stand for 24 and 192. Nothing here calls ApplyQuantizeSettings, so this also
    // shows that reading puts the grids in force.
    EXPECT_EQ(Grids(), (std::vector<int32_t>{24, 48, 96, 192, 32, 64, 128}));
    // A short file leaves the defaults.
    const uint8_t shortFile[] = {1, 0};
    ASSERT_TRUE(OpenDataMemory(shortFile, sizeof shortFile));
    // Without this reset largestIndex would still be 5 from the first file, and the default of 4
    // could not be told from it.
    ResetQuantizeSettings();
    ReadQuantizeSettings();
    CloseDataFile();
    EXPECT_EQ(gQuantizeSettings.largestIndex, 4);
}

}  // namespace
