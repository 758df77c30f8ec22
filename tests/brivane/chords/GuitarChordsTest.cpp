// The guitar chord dictionary: its entries' frets and pitches, its order, its file read back as
// written and refused when damaged, and the starter dictionary the build makes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "briconv.h"
#include "briioelt.h"
#include "guitarchordfile.h"
#include "guitarchords.h"
#include "preferences.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"
#include "tools/chordgen/ChordDictionary.h"

namespace {

class GuitarChords : public testsupport::HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        ASSERT_TRUE(OrvoEnterFolder(folder.path().c_str()));
        gPreferences.letterNoteNames = 1;
    }
    void TearDown() override {
        DisposeGuitarChords();
        HandleLeakTest::TearDown();
    }
    void Add(const char* line) {
        std::string error;
        ASSERT_TRUE(chordgen::AddChordLine(line, &error)) << error;
    }
    std::vector<int> Pitches(int32_t n, int16_t transposition = 0) {
        int16_t out[kGuitarStrings + 1];
        GetGuitarChordPitches(n, transposition, out);
        std::vector<int> v;
        for (int16_t* p = out; *p >= 0; p++) v.push_back(*p);
        return v;
    }
    std::vector<uint8_t> Written() {
        EXPECT_TRUE(WriteGuitarChordFile("ACCGUIT.DAT"));
        return testsupport::ReadFile(folder.path() + "/ACCGUIT.DAT");
    }
    testsupport::TempFolder folder;
    testsupport::ScopedAlertRecorder alerts;
};

// Open and barre shapes sound what the strings give; a dot above a barre wins on its string.
TEST_F(GuitarChords, ShapesSoundTheirStrings) {
    Add("C x32010 p");     // open: row 0 string 4, row 1 string 2, row 2 string 1
    Add("G 355433 m");     // a barre over every string at base fret 3
    Add("F x8aa98 m");     // base fret 8, strings 1-5 barred
    EXPECT_EQ(Pitches(0), (std::vector<int>{60, 64, 67, 72, 76}));
    EXPECT_EQ(Pitches(1), (std::vector<int>{55, 62, 67, 71, 74, 79}));
    EXPECT_EQ(Pitches(1, 2), (std::vector<int>{57, 64, 69, 73, 76, 81}));
    EXPECT_EQ(Pitches(2), (std::vector<int>{65, 72, 77, 80, 84}));
    const GuitarChord& g = *GetGuitarChord(1);
    EXPECT_EQ(g.baseFret, 3);
    ASSERT_EQ(g.dotCount, 4);
    const auto* dots = reinterpret_cast<const GuitarChordDot*>(*g.dots);
    EXPECT_EQ((std::vector<int>{dots[0].row, dots[0].firstString, dots[0].lastString}), (std::vector<int>{0, 0, 5}));
    EXPECT_EQ(GetGuitarChordFretOf(*GetGuitarChord(0), 0), -1);
    EXPECT_EQ(GetGuitarChordFretOf(*GetGuitarChord(0), 5), 0);
    EXPECT_EQ(GetGuitarChordFretOf(g, 6), -1);
    EXPECT_EQ(Pitches(3), std::vector<int>{});
}

// Roots C to B, then the name after its first two characters; the current entry goes with it.
TEST_F(GuitarChords, SortByRootThenName) {
    for (const char* line : {"Bm x24432", "Cmaj7 x32000", "C7 x32310", "Am x02210", "C x32010"}) Add(line);
    SetCurrentGuitarChord(0);
    SortGuitarChords();
    std::vector<std::string> names;
    for (int32_t i = 0; i < GetGuitarChordCount(); i++) names.push_back(GetGuitarChord(i)->chord.name);
    // C7 and C tie (nothing after two characters) and keep their order.
    EXPECT_EQ(names, (std::vector<std::string>{"C7", "C", "Cmaj7", "Am", "Bm"}));
    EXPECT_EQ(GetCurrentGuitarChord(), 4);

    DeleteGuitarChord(4);
    EXPECT_EQ(GetGuitarChordCount(), 4);
    EXPECT_EQ(GetCurrentGuitarChord(), 3);
    const int16_t n = NewGuitarChord();
    ASSERT_EQ(n, 4);
    EXPECT_EQ(GetGuitarChord(n)->chord.root, 0);
    EXPECT_EQ(GetGuitarChord(n)->baseFret, 1);
    EXPECT_EQ(GetGuitarChord(n)->chord.seventh, 2);
    EXPECT_TRUE(AreGuitarChordsModified());
}

// The file holds the header, each entry in the score's chord form and the trailer, and reads back
// into the same dictionary.
TEST_F(GuitarChords, FileRoundTrip) {
    Add("C x32010 p");
    Add("Bbm7 x13121 m");
    GetGuitarChord(1)->chord.fixedName = 1;
    const std::vector<uint8_t> bytes = Written();
    ASSERT_GT(bytes.size(), 8u);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6), (std::vector<uint8_t>{1, 0, 0, 2, 0, 1}));
    EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 2, bytes.end()), (std::vector<uint8_t>{1, 0}));

    std::vector<std::vector<uint8_t>> before;
    for (int32_t i = 0; i < GetGuitarChordCount(); i++) {
        const GuitarChord& e = *GetGuitarChord(i);
        before.push_back(std::vector<uint8_t>(e.marks, e.marks + 6));
    }
    const Chord bbm7 = GetGuitarChord(1)->chord;
    ASSERT_TRUE(ReadGuitarChordFile("ACCGUIT.DAT"));
    ASSERT_EQ(GetGuitarChordCount(), 2);
    EXPECT_TRUE(EqualChords(&GetGuitarChord(1)->chord, &bbm7));
    EXPECT_EQ(GetGuitarChord(1)->movable, 1);
    EXPECT_EQ(GetGuitarChord(0)->preferred, 1);
    EXPECT_EQ(std::vector<uint8_t>(GetGuitarChord(0)->marks, GetGuitarChord(0)->marks + 6), before[0]);
    EXPECT_EQ(Pitches(0), (std::vector<int>{60, 64, 67, 72, 76}));
    EXPECT_EQ(Pitches(1), (std::vector<int>{58, 65, 68, 73, 77}));
    EXPECT_EQ(Written(), bytes);
}

// Damaged files read as failure with nothing leaked: every cut of a good file, a wrong version or
// trailer, a count beyond the data, and a dot off the grid.
TEST_F(GuitarChords, DamagedFilesAreRefused) {
    Add("C x32010 p");
    Add("G 355433 m");
    const std::vector<uint8_t> good = Written();
    struct Case {
        size_t at;
        uint8_t value;
    } cases[] = {
        {0, 2},                 // version
        {good.size() - 1, 1},   // trailer
        {2, 0x7F},              // count far beyond the bytes
        {3, 3},                 // one entry more than written
        {good.size() - 5, 9},   // the last dot's row
        {good.size() - 4, 6},   // the last dot's string
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.at] = c.value;
        folder.write("BAD.DAT", bad);
        EXPECT_FALSE(ReadGuitarChordFile("BAD.DAT")) << c.at;
    }
    for (size_t n = 0; n < good.size(); n++) {
        folder.write("CUT.DAT", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(n)));
        EXPECT_FALSE(ReadGuitarChordFile("CUT.DAT")) << n;
    }
    EXPECT_FALSE(ReadGuitarChordFile("MISSING.DAT"));
    folder.write("GOOD.DAT", good);
    EXPECT_TRUE(ReadGuitarChordFile("GOOD.DAT"));
    EXPECT_EQ(GetGuitarChordCount(), 2);
}

// A source line that does not describe a shape is refused with its reason.
TEST_F(GuitarChords, SourceLinesOutsideTheGridAreRefused) {
    std::string error;
    for (const char* line : {"C x3201", "C x3201z", "H x32010", "C 1x900x"}) {
        EXPECT_FALSE(chordgen::AddChordLine(line, &error)) << line;
        EXPECT_FALSE(error.empty());
    }
    EXPECT_TRUE(chordgen::AddChordLine("# a comment", &error));
    EXPECT_TRUE(chordgen::AddChordLine("   ", &error));
    EXPECT_EQ(GetGuitarChordCount(), 0);
}

// The dictionary the program ships: every root in the common qualities, found exactly.
TEST_F(GuitarChords, StarterDictionaryHasEveryRoot) {
    ASSERT_TRUE(OrvoEnterFolder(ORVO_STAGE_DIR "/Data"));
    ASSERT_TRUE(ReadGuitarChordFile(kGuitarChordFileName));
    for (const char* root : {"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"}) {
        for (const char* quality : {"", "m", "7", "maj7", "m7", "sus4", "dim", "aug"}) {
            const std::string name = std::string(root) + quality;
            Chord c{};
            InitChord(&c);
            ASSERT_TRUE(ParseChordName(name.c_str(), &c));
            int16_t distance = -1;
            const int16_t n = FindGuitarChord(&c, &distance);
            ASSERT_GE(n, 0) << name;
            EXPECT_EQ(distance, 0) << name;
            EXPECT_STREQ(GetGuitarChord(n)->chord.name, name.c_str());
        }
    }
    Chord c{};
    InitChord(&c);
    ParseChordName("C", &c);
    int16_t distance = 0;
    EXPECT_EQ(Pitches(FindGuitarChord(&c, &distance)), (std::vector<int>{60, 64, 67, 72, 76}));
    EXPECT_TRUE(alerts.texts().empty());
}

}  // namespace
