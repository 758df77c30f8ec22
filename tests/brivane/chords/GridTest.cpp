// The chord grid: its entries with the measures, transposition, the automatic slots and its row.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briconv.h"
#include "brigrill.h"
#include "sclesol.h"
#include "score.h"
#include "services.h"
#include "scorehooks.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ScoreFixture.h"

namespace {

using testsupport::Ev;
using testsupport::SetStaff;
using testsupport::SetStaffEvents;

// A fixed or empty slot shows its name field, an automatic one the name its fields build.
std::string Shown(const Chord& c) {
    if (c.fixedName || c.root < 0) return c.name;
    char text[kChordTextSize];
    BuildChordName(&c, text, sizeof text);
    return text;
}

class Grid : public testsupport::ScoreTest {
protected:
    void SetUp() override {
        ScoreTest::SetUp();
        (**part).usedMeasures = 4;
        SetGridMeasureCount(part, 4);
    }
    GridMeasure& At(int16_t i) { return reinterpret_cast<GridMeasure*>(*(**part).grid)[i]; }
    // A chord typed by the user into slot j of measure i.
    void Fix(int16_t i, int16_t j, const char* text) {
        Chord& c = At(i).chords[j];
        ParseChordName(text, &c);
        c.fixedName = 0;
        SetChordName(&c);
        c.fixedName = 1;
    }
    // The first slot of every entry, as shown.
    std::vector<std::string> Row() {
        std::vector<std::string> row;
        for (int16_t i = 0; i < (**part).gridCount; i++) row.push_back(Shown(At(i).chords[0]));
        return row;
    }
};

TEST_F(Grid, NewEntriesAreOneEmptySlot) {
    EXPECT_EQ((**part).gridCount, 4);
    for (const Chord& c : At(3).chords) {
        EXPECT_STREQ(c.name, "...");
        EXPECT_EQ(c.root, -1);
        EXPECT_EQ(c.octave, 4);
    }
    EXPECT_EQ(At(3).chordCount, 1);
}

TEST_F(Grid, TransposeRespellsAndCarriesOctaves) {
    struct Case {
        const char* chord;
        int16_t semitones;
        const char* result;
        int16_t octave;
    };
    const Case kCases[] = {
        {"B", 1, "C", 5},      {"C", -1, "B", 3},      {"Eb", 0, "D#", 4},    {"Am7", 2, "Bm7", 4},
        {"C", 25, "C#", 6},    {"C", -13, "B", 2},     {"F#", -30, "C", 2},   {"Bb7", 12, "A#7", 5},
        {"Cb", 0, "B", 3},     {"B#", 0, "C", 5},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.chord) + " by " + std::to_string(c.semitones));
        Fix(1, 0, c.chord);
        TransposeGrid(part, 1, 1, c.semitones);
        EXPECT_EQ(Shown(At(1).chords[0]), c.result);
        EXPECT_EQ(At(1).chords[0].octave, c.octave);
        EXPECT_EQ(At(1).chords[0].fixedName, 1);
    }
}

TEST_F(Grid, TransposeKeepsToItsMeasuresAndSlots) {
    for (int16_t i = 0; i < 4; i++) Fix(i, 0, "C");
    At(2).chordCount = 2;
    Fix(2, 1, "G");
    Fix(2, 2, "D");  // beyond the slots in use
    TransposeGrid(part, 2, 40, 2);
    EXPECT_EQ(Row(), (std::vector<std::string>{"C", "C", "D", "D"}));
    EXPECT_EQ(Shown(At(2).chords[1]), "A");
    EXPECT_EQ(Shown(At(2).chords[2]), "D");
    TransposeGrid(part, -5, 0, 1);
    EXPECT_EQ(Row(), (std::vector<std::string>{"C#", "C", "D", "D"}));
    // A text typed as it stands keeps its words while its chord moves.
    Fix(3, 0, "C");
    CopyBoundedText(At(3).chords[0].name, sizeof At(3).chords[0].name, "Intro");
    TransposeGrid(part, 3, 3, 2);
    RebuildGridChordNames(part);
    EXPECT_STREQ(At(3).chords[0].name, "Intro");
    EXPECT_EQ(At(3).chords[0].root, 1);
    // An empty slot has no root to move.
    InitGridMeasure((**part).grid, 1);
    TransposeGrid(part, 0, 3, 5);
    EXPECT_EQ(Shown(At(1).chords[0]), "...");
    EXPECT_EQ(At(1).chords[0].octave, 4);
}

TEST_F(Grid, FollowsInsertedAndDeletedMeasures) {
    struct Case {
        const char* what;
        bool insert;
        int16_t m, n;
        std::vector<std::string> row;
    };
    const Case kCases[] = {
        {"insert inside", true, 1, 2, {"C", "...", "...", "D", "E", "F"}},
        {"insert past the end", true, 6, 1, {"C", "D", "E", "F", "...", "...", "..."}},
        {"delete inside", false, 1, 2, {"C", "F"}},
        {"delete to the end cuts", false, 2, 9, {"C", "D"}},
        {"delete past the end", false, 4, 1, {"C", "D", "E", "F"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SetGridMeasureCount(part, 4);
        const char* names[] = {"C", "D", "E", "F"};
        for (int16_t i = 0; i < 4; i++) Fix(i, 0, names[i]);
        if (c.insert)
            InsertGridMeasures(part, c.m, c.n);
        else
            DeleteGridMeasures(part, c.m, c.n);
        EXPECT_EQ(Row(), c.row);
        DisposeGrid(part);
    }
}

TEST_F(Grid, LastFixedMeasure) {
    EXPECT_EQ(FindLastFixedGridMeasure(part), 0);
    Fix(0, 0, "C");
    EXPECT_EQ(FindLastFixedGridMeasure(part), 0);
    Fix(2, 0, "G");
    EXPECT_EQ(FindLastFixedGridMeasure(part), 2);
    // A fixed chord in a slot not in use does not count.
    At(3).chords[1].fixedName = 1;
    EXPECT_EQ(FindLastFixedGridMeasure(part), 2);
    SetGridChordsFixed(part, 0);
    EXPECT_EQ(FindLastFixedGridMeasure(part), 0);
}

TEST_F(Grid, SlotTimesAndCountsOutOfRange) {
    struct Case {
        int16_t numerator, denominator, measure, slot, slots;
        int32_t start;
    };
    const Case kCases[] = {
        {4, 4, 0, 1, 2, 192}, {4, 4, 0, 2, 3, 256}, {4, 4, 3, 1, 4, 3 * 384 + 96},
        {3, 4, 2, 1, 2, 2 * 288 + 144}, {6, 8, 1, 0, 1, 288},
        {4, 4, 0, 1, 0, 384},  // no slots counts as one
        {4, 0, 1, 0, 1, 384},  // no denominator: a whole note a measure
    };
    for (const Case& c : kCases) {
        (**part).numerator = c.numerator;
        (**part).denominator = c.denominator;
        EXPECT_EQ(GridSlotStart(part, c.measure, c.slot, c.slots), c.start);
    }
    GridMeasure m{};
    for (uint8_t n : {0, 1, 4, 5, 255}) {
        m.chordCount = n;
        EXPECT_EQ(GridSlotCount(m), n == 0 ? 1 : n > 4 ? 4 : n);
    }
}

// Two clef staves and a drum staff, which recognition never hears.
class GridDetection : public Grid {
protected:
    void SetUp() override {
        Grid::SetUp();
        bass = NewPorteeOfKind(part, kPorteeBass);
        drums = NewPorteeOfKind(part, kPorteeDrum);
        ASSERT_TRUE(bass && drums);
        (**part).usedMeasures = 2;
        SetGridMeasureCount(part, 2);
        Set("C4/384 | r/128 D4/128 r/128 |");
        SetStaff(bass, "E3/96 G3/96 F3/96 A3/96 | r/128 F3/128+ A3/128 r/128 |");
        SetStaff(drums, "51/384 | 51/384 |");
        At(0).chordCount = 2;
        At(1).chordCount = 3;
        Fix(1, 0, "Bb7");
        (**part).gridNamesValid = 0;
    }
    std::vector<std::string> Slots() {
        std::vector<std::string> all;
        for (int16_t i = 0; i < (**part).gridCount; i++)
            for (int16_t j = 0; j < GridSlotCount(At(i)); j++) all.push_back(Shown(At(i).chords[j]));
        return all;
    }
    PorteeHandle bass = nullptr, drums = nullptr;
};

TEST_F(GridDetection, AutomaticSlotsFromThePitchedStaves) {
    At(1).chords[2].root = 4;  // a stale chord where nothing sounds now
    EXPECT_TRUE(DetectGridChords(part));
    // The held C4 sounds in both halves of measure 1; the last slot hears only rests.
    EXPECT_EQ(Slots(), (std::vector<std::string>{"C", "F", "Bb7", "Dm", "..."}));
    EXPECT_EQ((**part).gridNamesValid, 1);
    EXPECT_EQ(At(0).chords[1].fixedName, 0);

    // Nothing changed since: the slots stay as they are.
    At(0).chords[0].root = 6;
    EXPECT_FALSE(DetectGridChords(part));
    EXPECT_EQ(At(0).chords[0].root, 6);

    // Detection again on the same notes puts the slot back.
    RefreshGridRow(part);
    EXPECT_EQ((**part).gridNamesValid, 0);
    EXPECT_TRUE(DetectGridChords(part));
    EXPECT_EQ(Slots()[0], "C");
    RefreshGridRow(part);
    EXPECT_FALSE(DetectGridChords(part));

    // The grid follows the used measures even when nothing is detected.
    (**part).usedMeasures = 3;
    EXPECT_FALSE(DetectGridChords(part));
    EXPECT_EQ((**part).gridCount, 3);
}

TEST_F(GridDetection, AFullPitchBufferIsReportedAndRestarts) {
    std::vector<NoteEvent> events(1100, Ev("C4/384+"));
    events.back() = Ev("C4/384");
    events[1099] = Ev("G4/384");
    events[1098] = Ev("E4/384+");
    SetStaffEvents(staff, events);
    SetStaff(bass, "r/384 | r/384 |");
    At(0).chordCount = 1;
    testsupport::ScopedAlertRecorder alerts;
    DetectGridChords(part);
    EXPECT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(Shown(At(0).chords[0]), "C");
}

TEST(GridRow, PlaceUnderTheRuler) {
    Document doc{};
    doc.viewRect = Rect{40, 10, 300, 500};
    // Over the music column: the header strip is the shell's.
    const int16_t left = static_cast<int16_t>(10 + ScoreShell().getHeaderStripWidth());
    struct Case {
        uint8_t ruler;
        int16_t height;
        Rect row;
    };
    const Case kCases[] = {
        {1, 16, Rect{55, left, 70, 500}},
        {0, 16, Rect{40, left, 55, 500}},
        {1, 64, Rect{55, left, 118, 500}},
    };
    for (const Case& c : kCases) {
        doc.rulerShown = c.ruler;
        doc.gridRowHeight = c.height;
        Rect r;
        GetGridRowRect(&doc, &r);
        EXPECT_EQ(std::vector<int>({r.top, r.left, r.bottom, r.right}),
                  std::vector<int>({c.row.top, c.row.left, c.row.bottom, c.row.right}));
    }
    EXPECT_EQ(GetGridBandHeight(&doc), 0);
}

}  // namespace
