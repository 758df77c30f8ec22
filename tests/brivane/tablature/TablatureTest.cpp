// Tablature: the fingering chosen for chords and melodies on guitar and bass, the search against an
// exhaustive one, its bound, the record's checks, the string rows of note entry and the .GAF files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#include "briioelt.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "saffinst.h"
#include "sclesol.h"
#include "score.h"
#include "sselgaff.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"

namespace {

// An entry holds the string in the high byte and the fret in the low byte, strings counted from 0
// at the top line: F(3, 2) is 3 * 256 + 2 = 770. The tests take it apart again with >> 8 and &
// 0xFF.
constexpr int16_t F(int16_t string, int16_t fret) { return static_cast<int16_t>(string * 256 + fret); }
constexpr int16_t kRest = kTabRestEntry;
// Given to the notes of a window that has no fingering, even to those playable alone: 64 followed
// by 40 on the guitar gives it twice.
constexpr int16_t kNone = kTabNoEntry;

// Fields not passed here stay zero. The default duration of 96 is long beside the 24 that the let
// ring cases use for their short note.
NoteEvent Note(int8_t pitch, uint8_t flags = 0, uint16_t duration = 96) {
    NoteEvent e{};
    e.pitch = pitch;
    e.flags = flags;
    e.duration = duration;
    return e;
}
NoteEvent Rest() { return Note(kRestPitch); }
// Linked to the note that follows, so a chord is written as Chord, Chord, Note: the last note
// carries no link and closes it.
NoteEvent Chord(int8_t pitch) { return Note(pitch, kEventChordLink); }

// Gives each test a treble staff with a tablature already set to the InitTablature values. Tests
// change that record through GetTablature(staff) and then call Finger.
class Tab : public testsupport::HandleLeakTest {
protected:
    void SetUp() override {
        HandleLeakTest::SetUp();
        part = NewPart(nullptr);
        ASSERT_NE(part, nullptr);
        staff = NewPorteeOfKind(part, kPorteeTreble);
        ASSERT_NE(staff, nullptr);
        ASSERT_TRUE(NewTablature(staff));
        InitTablature(GetTablature(staff));
    }
    void TearDown() override {
        // Goes before the base class finishes, the reverse of the order in SetUp.
        DisposePart(part);
        HandleLeakTest::TearDown();
    }
    // Puts the events on the staff, has the fingering computed and copies it out, one entry for
    // each event, rests included. The copy is made at once because the pointer comes from a
    // relocatable handle. The result is empty when the staff has no fingering.
    std::vector<int16_t> Finger(const std::vector<NoteEvent>& events) {
        EXPECT_TRUE(SetNoteEvents(staff, events.data(), static_cast<int32_t>(events.size())));
        ComputeTabFingering(staff);
        const Tablature* t = GetTablature(staff);
        if (!t->fingering) return {};
        const auto* f = reinterpret_cast<const int16_t*>(*t->fingering);
        return std::vector<int16_t>(f, f + events.size());
    }

    PartHandle part = nullptr;
    PorteeHandle staff = nullptr;
};

// Expected frets worked out by hand from the costs (hand span 5, move 20, open string 0, string 1)
// and the order of the search: strings from the top line down, a later assignment only when
// strictly cheaper.
TEST_F(Tab, FingeringOfChordsAndMelodies) {
    // The last two members may be left out of a row and are then 0: open strings cost nothing and
    // notes don't ring on.
    struct Case {
        const char* what;
        int16_t kind;
        std::vector<NoteEvent> events;
        std::vector<int16_t> frets;
        int16_t openStringCost = 0;
        uint8_t letRing = 0;
    } cases[] = {
        {"E4 alone takes the first string that plays it", kTabGuitar, {Note(64)}, {F(3, 2)}},
        {"C major: three strings, the cheapest changes", kTabGuitar, {Chord(60), Chord(64), Note(67)},
         {F(4, 3), F(3, 2), F(2, 0)}},
        {"B4 then E4: one string change beats the open B", kTabGuitar, {Note(71), Note(64)}, {F(2, 4), F(3, 2)}},
        {"a rest starts the hand again: the open B comes back", kTabGuitar, {Note(71), Rest(), Note(64)},
         {F(1, 0), kRest, F(3, 2)}},
        {"an open string that costs is avoided", kTabGuitar, {Note(71)}, {F(2, 4)}, 5},
        {"below the lowest string: its window has no fingering", kTabGuitar, {Note(64), Note(40), Rest(), Note(64)},
         {kNone, kNone, kRest, F(3, 2)}},
        {"let ring: a short tied note keeps its string", kTabGuitar, {Note(64, kEventTie, 24), Note(64)},
         {F(3, 2), F(4, 7)}, 0, 1},
        {"without let ring the same string serves twice", kTabGuitar, {Note(64, kEventTie, 24), Note(64)},
         {F(3, 2), F(3, 2)}},
        {"bass: E A B stays in one position", kTabBass, {Note(40), Note(45), Note(47)}, {F(1, 2), F(0, 2), F(0, 4)}},
        {"bass: a chord of five on four strings", kTabBass,
         {Chord(40), Chord(45), Chord(50), Chord(55), Note(60)}, {kNone, kNone, kNone, kNone, kNone}},
        {"bass: above the last fret", kTabBass, {Note(43 + 21)}, {kNone}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tablature* t = GetTablature(staff);
        // The preset is put back for each case, and both options are written after it, so a case
        // doesn't inherit the settings of the one before.
        SetTabPreset(t, c.kind);
        t->openStringCost = c.openStringCost;
        t->letRing = c.letRing;
        // The settings have just changed under a fingering computed for the previous case, so that
        // one is dropped before the next is asked for.
        ClearTabFingering(staff);
        EXPECT_EQ(Finger(c.events), c.frets);
        EXPECT_EQ((**staff).fingeringValid, 1);
    }
}

// Six linked notes on six strings leave no string to spare. The low 52 fits only the last string,
// at fret 0, which pushes 59 to string 4 at fret 2, since 57 + 2 = 59.
TEST_F(Tab, AChordNeverSharesAString) {
    SetTabPreset(GetTablature(staff), kTabGuitar);
    const std::vector<int16_t> frets = Finger({Chord(52), Chord(59), Chord(64), Chord(67), Chord(71), Note(76)});
    ASSERT_EQ(frets.size(), 6u);
    uint32_t strings = 0;
    for (int16_t f : frets) {
        // Stops the test at a negative entry, which would otherwise be used as a shift count
        // below.
        ASSERT_GE(f, 0);
        EXPECT_FALSE(strings & (1u << (f >> 8))) << "string " << (f >> 8) << " twice";
        strings |= 1u << (f >> 8);
    }
}

// Frets 2 and 9 with a span of 5: the first note sets low and high to 2, the second raises high to
// 9, and low must follow to 9 - 5 = 4. The hand has moved by 2, which is what passes the span.
TEST(TabWindow, AJumpOnOneStringMovesTheHandByWhatPassesTheSpan) {
    Tablature t;
    InitTablature(&t);
    t.strings = 1;
    t.openPitches[0] = 40;
    const NoteEvent notes[] = {Note(42), Note(49)};
    TabHandState state;
    int16_t out[2];
    ASSERT_TRUE(FingerTabWindow(t, notes, 2, &state, out, nullptr));
    EXPECT_EQ(out[1], F(0, 9));
    EXPECT_EQ(state.low, 4);
    EXPECT_EQ(state.high, 9);

    // No assignment leaves the state as it was.
    const NoteEvent low[] = {Note(39)};
    // Pitch 39 lies below the only open string, 40, so the window can't be played.
    const TabHandState before = state;
    EXPECT_FALSE(FingerTabWindow(t, low, 1, &state, out, nullptr));
    EXPECT_EQ(state.low, before.low);
    EXPECT_EQ(state.previous, before.previous);
}

// The cost of an assignment by the rules, and the first cheapest of all assignments in the
// search's order, for small windows.
int32_t CostOf(const Tablature& t, const NoteEvent* notes, int32_t n, const int16_t* strings) {
    int16_t previous = -1, low = 0, high = 0;
    uint32_t used = 0;
    int32_t cost = 0;
    for (int32_t i = 0; i < n; i++) {
        const int16_t s = strings[i];
        const int32_t f = notes[i].pitch - t.openPitches[s];
        if ((used & (1u << s)) || f < 0 || f >= t.frets) return -1;
        // Keeps the strings taken by the chord so far. A note without the link ends the chord and
        // frees them for the next note.
        used = (notes[i].flags & kEventChordLink) ? used | (1u << s) : 0;
        // The first note places the hand at its fret free of charge, even on an open string, which
        // puts it at 0. Later notes pay for the distance in strings.
        if (previous < 0) low = high = static_cast<int16_t>(f);
        else cost += t.stringCost * std::abs(s - previous);
        // An open string leaves low and high alone, since no finger is needed for it.
        if (f == 0) {
            cost += t.openStringCost;
        } else if (f > high) {
            high = static_cast<int16_t>(f);
            if (f > low + t.handSpan) {
                // Only the part beyond the span is paid: from low 2 with span 5, fret 9 costs 2
                // moves, and fret 7 none.
                cost += t.moveCost * (f - t.handSpan - low);
                low = static_cast<int16_t>(f - t.handSpan);
            }
        } else if (f < low) {
            low = static_cast<int16_t>(f);
            // The same rule downwards: with high at 9 and span 5, fret 2 costs 9 - 2 - 5 = 2 moves
            // and brings high down to 7.
            if (f < high - t.handSpan) {
                cost += t.moveCost * (high - f - t.handSpan);
                high = static_cast<int16_t>(f + t.handSpan);
            }
        }
        previous = s;
    }
    return cost;
}

TEST(TabWindow, TheSearchFindsTheFirstCheapestOfAllAssignments) {
    // The fixed seed gives the same trials on each run, so a failing trial number can be
    // reproduced.
    std::mt19937 random(7);
    for (int trial = 0; trial < 300; trial++) {
        Tablature t;
        InitTablature(&t);
        t.handSpan = static_cast<int16_t>(1 + random() % 8);
        t.moveCost = static_cast<int16_t>(random() % 30);
        t.openStringCost = static_cast<int16_t>(random() % 10);
        t.stringCost = static_cast<int16_t>(random() % 6);
        // At most five notes keep the exhaustive side small: 6 to the power 5 is 7776 assignments.
        const auto n = static_cast<int32_t>(1 + random() % 5);
        std::vector<NoteEvent> notes;
        for (int32_t i = 0; i < n; i++)
            notes.push_back(Note(static_cast<int8_t>(52 + random() % 30), (i + 1 < n && random() % 4 == 0) ? kEventChordLink : 0));
        int32_t best = -1;
        std::vector<int16_t> bestStrings(static_cast<size_t>(n)), strings(static_cast<size_t>(n), 0);
        int32_t total = 1;
        for (int32_t i = 0; i < n; i++) total *= 6;
        for (int32_t code = 0; code < total; code++) {
            // Reads code as a number in base 6 whose last digit is the last note's string, so the
            // first note's string changes slowest. With two notes, code 8 means strings 1 and 2.
            // This is the order in which ties are settled.
            for (int32_t i = n - 1, c = code; i >= 0; i--, c /= 6) strings[static_cast<size_t>(i)] = static_cast<int16_t>(c % 6);
            const int32_t cost = CostOf(t, notes.data(), n, strings.data());
            // Strictly cheaper, so the earliest of several equal assignments stays, as in the
            // search.
            if (cost >= 0 && (best < 0 || cost < best)) {
                best = cost;
                bestStrings = strings;
            }
        }
        TabHandState state;
        int16_t out[8];
        SCOPED_TRACE(trial);
        // Both sides must first agree on whether the window can be played at all; the strings are
        // compared only when it can.
        ASSERT_EQ(FingerTabWindow(t, notes.data(), n, &state, out, nullptr), best >= 0);
        for (int32_t i = 0; best >= 0 && i < n; i++) EXPECT_EQ(out[i] >> 8, bestStrings[static_cast<size_t>(i)]) << "note " << i;
    }
}

TEST(TabWindow, NegativeCostsOnSixteenStringsStillEnd) {
    // Every string plays every note and each change of string pays back: an unbounded search of
    // 128 notes would never end.
    Tablature t;
    InitTablature(&t);
    t.kind = kTabCustom;
    t.strings = kTabMaxStrings;
    for (int16_t& p : t.openPitches) p = 40;
    t.frets = kTabMaxFrets;
    t.stringCost = -100;
    t.moveCost = -100;
    t.openStringCost = -100;
    std::vector<NoteEvent> notes;
    // Steps of 7 modulo 60 visit all the frets from 0 to 59 before repeating.
    for (int i = 0; i < kTabMaxWindow; i++) notes.push_back(Note(static_cast<int8_t>(40 + (i * 7) % 60)));
    TabHandState state;
    int16_t out[kTabMaxWindow];
    ASSERT_TRUE(FingerTabWindow(t, notes.data(), kTabMaxWindow, &state, out, nullptr));
    // Checks that each entry is a real string at the right fret, not that the whole is the
    // cheapest.
    for (int i = 0; i < kTabMaxWindow; i++) {
        EXPECT_LT(out[i] >> 8, kTabMaxStrings);
        EXPECT_EQ(out[i] & 0xFF, notes[static_cast<size_t>(i)].pitch - 40);
    }
}

TEST(TabRecord, ValuesFromOutsideAreBroughtIntoRange) {
    Tablature t{};
    t.kind = kTabCustom;
    t.strings = 40;
    t.frets = 300;
    t.openPitches[3] = -5;
    t.window = 0;
    t.handSpan = 99;
    t.moveCost = -3000;
    t.textSize = 0;
    ASSERT_TRUE(CheckTablature(&t));
    EXPECT_EQ(t.strings, kTabMaxStrings);
    EXPECT_EQ(t.frets, kTabMaxFrets);
    EXPECT_EQ(t.openPitches[3], 0);
    EXPECT_EQ(t.window, 2);
    EXPECT_EQ(t.handSpan, 8);
    EXPECT_EQ(t.moveCost, -100);
    EXPECT_EQ(t.textSize, 1);
    // One row is textSize + 1 high, here 2, and there are two rows more than strings: 18 * 2 = 36.
    EXPECT_EQ(t.height, (kTabMaxStrings + 2) * 2);
    // The kind is not brought into range like the other values: with 3 the record is refused.
    t.kind = 3;
    EXPECT_FALSE(CheckTablature(&t));
}

TEST_F(Tab, AClickOnTheStringsGivesTheStringsPitchAtTheCurrentFret) {
    PorteeObjectHooks saved{};
    // The hooks outlive the test's staff, so they are saved here and put back at the end. The
    // checks between are EXPECT, which lets a failing test still reach that point.
    GetPorteeObjectHooks(&saved);
    // The current fret is 3 throughout, so each expected pitch is the open string plus 3: 76 + 3 =
    // 79 on the top row.
    InstallTablatureHooks([] { return int16_t{3}; });
    (**staff).area = Rect{0, 0, 300, 600};
    SetPorteeHeight(staff, 0);
    Tablature* t = GetTablature(staff);
    t->top = static_cast<int16_t>(GetPorteeReferenceY(staff) + 40);
    // A string's row runs from its top to row - 1 below it. The cases take the first pixel of rows
    // 0 and 1, the last pixel of row 5, and the first one under the strings, which gives -2.
    const int16_t row = static_cast<int16_t>(t->textSize + 1);
    struct Case {
        int16_t v;
        int16_t pitch;
    } cases[] = {
        {t->top, 79}, {static_cast<int16_t>(t->top + row), 74}, {static_cast<int16_t>(t->top + 5 * row + row - 1), 55},
        {static_cast<int16_t>(t->top + 6 * row), -2},
    };
    for (const Case& c : cases) {
        NoteEvent e{};
        EXPECT_EQ((**staff).kindProcs.yToNote(staff, Point{c.v, 100}, 0, &e), c.pitch) << c.v;
        if (c.pitch >= 0) {
            EXPECT_EQ(e.pitch, c.pitch);
            EXPECT_EQ((e.flags & kEventAccidentalMask) >> kEventAccidentalShift, 2);
        }
    }
    // Above the strings the staff's own rule holds.
    NoteEvent e{};
    EXPECT_NE((**staff).kindProcs.yToNote(staff, Point{static_cast<int16_t>(t->top - 1), 100}, 0, &e), -2);
    InstallTablatureHooks(nullptr);
    SetPorteeObjectHooks(&saved);
}

// --- .GAF files ---

std::vector<uint8_t> Gaf(std::initializer_list<int16_t> words) {
    std::vector<uint8_t> bytes;
    for (int16_t w : words) {
        // Made unsigned before the shift, so -1 becomes the bytes FF FF.
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(w) >> 8));
        bytes.push_back(static_cast<uint8_t>(w & 0xFF));
    }
    return bytes;
}

bool ReadGaf(const std::vector<uint8_t>& bytes, Tablature* t) {
    if (!OpenDataMemory(bytes.data(), bytes.size())) return false;
    const bool ok = ReadStringSet(t);
    // Closed whether or not the read succeeded, so a refused image doesn't stay open for the next
    // case.
    CloseDataFile();
    return ok;
}

TEST(StringSetFile, ReadBackAsWrittenUnderAnyCase) {
    testsupport::TempFolder folder;
    ASSERT_TRUE(OrvoEnterFolder(folder.path().c_str()));
    Tablature t;
    InitTablature(&t);
    t.strings = 7;
    t.openPitches[6] = 47;
    t.frets = 24;
    ASSERT_TRUE(SaveStringSetFile("SEPT.GAF", t));
    std::ifstream in(folder.path() + "/SEPT.GAF", std::ios::binary);
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(bytes, Gaf({24, 7, 76, 71, 67, 62, 57, 52, 47}));

    Tablature back;
    InitTablature(&back);
    // A wrong count to begin with, so the 7 found below must come from the file.
    back.strings = 1;
    ASSERT_TRUE(LoadStringSetFile("sept.gaf", &back));
    EXPECT_EQ(back.strings, 7);
    EXPECT_EQ(back.frets, 24);
    // Slots 7 to 15 are not in the file; they match because both records began from InitTablature.
    EXPECT_TRUE(std::equal(t.openPitches, t.openPitches + 16, back.openPitches));
    EXPECT_FALSE(LoadStringSetFile("absent.gaf", &back));
}

TEST(StringSetFile, DamagedFilesAreRefusedAndChangeNothing) {
    struct Case {
        const char* what;
        // Bytes and not words, so that a case can end halfway through a pitch, as the one of seven
        // bytes does.
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"seventeen strings", Gaf({21, 17, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40, 40})},
        {"no string", Gaf({21, 0})},
        {"a negative count", Gaf({21, -1, 40})},
        {"no fret", Gaf({0, 1, 40})},
        {"a fret that reads as the chord mark", Gaf({128, 1, 40})},
        {"a pitch beyond 127", Gaf({21, 2, 40, 128})},
        {"a negative pitch", Gaf({21, 2, -4, 40})},
        {"cut in a pitch", {0, 21, 0, 2, 0, 40, 0}},
        {"fewer pitches than strings", Gaf({21, 3, 40, 45})},
        {"more after the pitches", Gaf({21, 1, 40, 0})},
    };
    for (const Case& c : cases) {
        Tablature t;
        InitTablature(&t);
        const Tablature before = t;
        EXPECT_FALSE(ReadGaf(c.bytes, &t)) << c.what;
        // Compares the whole record, so pitches stored before the damage was met would show up
        // here.
        EXPECT_EQ(std::memcmp(&t, &before, sizeof t), 0) << c.what;
    }
    Tablature t;
    InitTablature(&t);
    // The largest accepted values together: the most frets, sixteen strings, and pitches at both
    // ends, 0 and 127.
    ASSERT_TRUE(ReadGaf(Gaf({kTabMaxFrets, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 127}), &t));
    EXPECT_EQ(t.strings, 16);
    EXPECT_EQ(t.openPitches[15], 127);
}

}  // namespace
