/*
 * Checks the list of key and time changes a part carries, first through direct calls, then through
 * the command that a document runs on its current part. The first fixture edits the list and reads
 * it back as measure lengths, keys and header widths; its Lengths helper recomputes the measures
 * before it reads them. The second links a document to the part and also checks what happens to
 * the music on the staves, undo included. A quarter note counts 96, so 4/4 is 384 long and 3/4 is
 * 288.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bricvt.h"
#include "bripobj.h"
#include "measures.h"
#include "sclesol.h"
#include "sclebat.h"
#include "signatures.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/HandleData.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/ScoreFixture.h"
#include "tests/support/StaffText.h"
#include "undo.h"

using testsupport::FailingHeap;
using testsupport::HandleOf;
using testsupport::ScopedAlertRecorder;
using testsupport::ScopedFailingHeap;

namespace {

Part& P(PartHandle part) { return **part; }

// Returns a copy, which stays valid while later calls alter or dispose of the list. signatureCount
// must match the block, so the damaged list is read this way only after UpdateSignatureChanges has
// corrected the count.
std::vector<SignatureChange> ChangesOf(PartHandle part) {
    const Part& p = P(part);
    if (!p.signatures) return {};
    const auto* list = reinterpret_cast<const SignatureChange*>(*p.signatures);
    return std::vector<SignatureChange>(list, list + p.signatureCount);
}

std::vector<int16_t> MeasuresOf(PartHandle part) {
    std::vector<int16_t> out;
    for (const SignatureChange& c : ChangesOf(part)) out.push_back(c.measure);
    return out;
}

class SignaturesTest : public testsupport::ScoreTest {
protected:
    void SetUp() override {
        ScoreTest::SetUp();
        (**part).usedMeasures = 13;
        ComputeMeasurePositions(part);
    }
    std::vector<int32_t> Lengths(int n) {
        ComputeMeasurePositions(part);
        std::vector<int32_t> out;
        for (int i = 0; i < n; i++) out.push_back(GetMeasureLength(part, i));
        return out;
    }
    ScopedAlertRecorder alerts;
};

TEST_F(SignaturesTest, ChangesShapeTheMeasuresAfterThem) {
    // The result is the index of the change in the list, or -1 when it is refused. With
    // kNoKeyChange only the time changes: from measure 4 on, 3 * 96 = 288.
    ASSERT_EQ(SetSignatureChange(part, 4, kNoKeyChange, 3, 4), 0);
    EXPECT_EQ(Lengths(8), (std::vector<int32_t>{384, 384, 384, 384, 288, 288, 288, 288}));
    EXPECT_EQ(MeasureToTime(part, 6), 4 * 384 + 2 * 288);

    // A change of key alone keeps the time in force.
    ASSERT_EQ(SetSignatureChange(part, 6, 5, 4, 0), 1);
    EXPECT_EQ(Lengths(8), (std::vector<int32_t>{384, 384, 384, 384, 288, 288, 288, 288}));
    int16_t key = -9, num = 0, den = 0;
    EXPECT_EQ(GetTimeSignatureAt(part, 7, &key, &num, &den), 288);
    EXPECT_EQ(key, 5);
    EXPECT_EQ(num, 3);
    EXPECT_EQ(den, 4);
    EXPECT_EQ(GetKeyAt(part, 5), 0);
    EXPECT_EQ(GetKeyAt(part, 6), 5);
    // Before every change: the part's own signature.
    EXPECT_EQ(GetTimeSignatureAt(part, 3, &key, &num, &den), 384);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(num, 4);
    EXPECT_EQ(GetKeyAtStart(part), 0);

    // The change at a measure is reused; the list stays sorted.
    EXPECT_EQ(SetSignatureChange(part, 4, 2, 6, 8), 0);
    EXPECT_EQ(SetSignatureChange(part, 1, kNoKeyChange, 2, 2), 0);
    EXPECT_EQ(MeasuresOf(part), (std::vector<int16_t>{1, 4, 6}));
    EXPECT_EQ(Lengths(8), (std::vector<int32_t>{384, 384, 384, 384, 288, 288, 288, 288}));
    EXPECT_EQ(reinterpret_cast<const Measure*>(*P(part).measures)[4].key, 2);
    EXPECT_EQ(FindSignatureChange(part, 4), 1);
    EXPECT_EQ(FindSignatureChange(part, 5), -1);
    // Looks onward from the measure instead of wanting an exact match: from 5 it reaches the
    // change at 6, which has index 2.
    EXPECT_EQ(FindSignatureChangeFrom(part, 5), 2);
    EXPECT_EQ(FindSignatureChangeFrom(part, 7), -1);
    EXPECT_EQ(GetLastSignatureMeasure(part), 6);

    // A new time for the whole part leaves the changes in force.
    ASSERT_TRUE(SetPartTimeSignature(part, 3, 8));
    EXPECT_EQ(P(part).measureLength, 144);
    // Only measure 0 shows the 3/8 of 3 * 48 = 144, since the 2/2 at measure 1 takes over from
    // there.
    EXPECT_EQ(Lengths(8), (std::vector<int32_t>{144, 384, 384, 384, 288, 288, 288, 288}));

    RemoveSignatureChange(part, 0);
    RemoveSignatureChange(part, 5);  // no such change
    EXPECT_EQ(MeasuresOf(part), (std::vector<int16_t>{4, 6}));
    // Highest index first, as a removal shifts the later entries down. Taking out the last entry
    // leaves a null handle, not an empty list.
    RemoveSignatureChange(part, 1);
    RemoveSignatureChange(part, 0);
    EXPECT_EQ(P(part).signatures, nullptr);
    EXPECT_EQ(GetLastSignatureMeasure(part), 0);
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(SignaturesTest, MeasuresInsertedAndDeletedMoveTheChanges) {
    SetSignatureChange(part, 4, kNoKeyChange, 3, 4);
    SetSignatureChange(part, 8, 1, 0, 0);
    // A change at the insertion point moves with its measure, so 4 becomes 6. The insertion at 11
    // further down lies after both changes and moves neither.
    InsertMeasuresInSignatures(part, 4, 2);
    EXPECT_EQ(MeasuresOf(part), (std::vector<int16_t>{6, 10}));
    InsertMeasuresInSignatures(part, 11, 2);
    EXPECT_EQ(MeasuresOf(part), (std::vector<int16_t>{6, 10}));
    DeleteMeasuresInSignatures(part, 0, 2);
    EXPECT_EQ(MeasuresOf(part), (std::vector<int16_t>{4, 8}));
    // The change at 4 lies in the deleted range and goes, and its 3/4 with it; the one at 8 moves
    // to 8 - 3 = 5. That one holds a key alone, so the lengths return to the part's 384.
    DeleteMeasuresInSignatures(part, 3, 3);  // measures 3 to 5
    EXPECT_EQ(MeasuresOf(part), (std::vector<int16_t>{5}));
    EXPECT_EQ(Lengths(6), (std::vector<int32_t>{384, 384, 384, 384, 384, 384}));
    EXPECT_EQ(GetKeyAt(part, 5), 1);
    DeleteMeasuresInSignatures(part, 0, 13);
    EXPECT_EQ(P(part).signatures, nullptr);
}

TEST_F(SignaturesTest, ValuesNoSignatureCanHaveAreRefused) {
    SetSignatureChange(part, 2, 3, 4, 4);
    const std::vector<SignatureChange> before = ChangesOf(part);
    // The last two rows try both ends of the length: 200/1 would be 200 * 384 = 76800, too long
    // for 16 bits, and 1/400 would be 384 / 400, which rounds down to nothing.
    struct Case {
        int16_t measure, key, numerator, denominator;
    } refused[] = {
        {-1, 0, 4, 4},   {7999, 0, 4, 4}, {3, 15, 4, 4},  {3, -2, 4, 4},    {3, 0, 0, 4},
        {3, 0, -3, 4},   {3, 0, 4, -4},   {3, 0, 200, 1}, {3, 0, 1, 400},
    };
    for (const Case& c : refused)
        EXPECT_EQ(SetSignatureChange(part, c.measure, c.key, c.numerator, c.denominator), -1)
            << c.measure << " " << c.key << " " << c.numerator << "/" << c.denominator;
    EXPECT_EQ(ChangesOf(part).size(), before.size());
    // Refused here, while SetSignatureChange takes a denominator of 0: the part's own time is what
    // applies before the first change, so there is none to fall back on.
    EXPECT_FALSE(SetPartTimeSignature(part, 4, 0));
    EXPECT_FALSE(SetPartTimeSignature(part, 0, 4));
    EXPECT_EQ(P(part).measureLength, 384);
    // A length has to fit a signed 16-bit value: 85 * 384 = 32640 does, 86 * 384 = 33024 does not.
    // A denominator of 0 gives 0 and not an error, and 5 * 384 / 7 = 274.28 is cut to 274.
    EXPECT_EQ(TimeSignatureLength(85, 1), 32640);
    EXPECT_EQ(TimeSignatureLength(86, 1), -1);
    EXPECT_EQ(TimeSignatureLength(7, 0), 0);
    EXPECT_EQ(TimeSignatureLength(5, 7), 274);

    // Out of memory: the list keeps what it had.
    {
        // Allocation fails only within this block. Here a list exists and cannot take another
        // entry; the second block, after the disposal, covers the very first allocation.
        ScopedFailingHeap heap;
        FailingHeap::FailAll();
        EXPECT_EQ(SetSignatureChange(part, 9, 1, 4, 4), -1);
    }
    EXPECT_EQ(MeasuresOf(part), (std::vector<int16_t>{2}));
    DisposeSignatureChanges(part);
    {
        ScopedFailingHeap heap;
        FailingHeap::FailAll();
        EXPECT_EQ(SetSignatureChange(part, 9, 1, 4, 4), -1);
    }
    EXPECT_EQ(P(part).signatures, nullptr);
    EXPECT_EQ(P(part).signatureCount, 0);
}

// A list as a damaged file may hold it: out of order, impossible keys and times, a count beyond it.
TEST_F(SignaturesTest, DamagedListsAreReadSafelyAndRepaired) {
    P(part).signatures = HandleOf(std::vector<SignatureChange>{
        {6, 99, 0, 300, 0, 0},  // no key, a time of 0/0
        {2, kNoKeyChange, 0, 288, 3, 4},
        {4, 3, 0, -5, -2, 4},   // a negative time
        {8, -7, 0, 0, 0, 0},
    });
    P(part).signatureCount = 900;
    // Applied in list order; the table makes what it can of a damaged time (here 1/4), never a
    // division by 0.
    EXPECT_EQ(Lengths(9), (std::vector<int32_t>{384, 384, 288, 288, 96, 96, 96, 96, 96}));
    // Keys 99 and -7 count as no change of key, so the 3 set at measure 4 still holds at 8.
    EXPECT_EQ(GetKeyAt(part, 8), 3);
    EXPECT_EQ(GetLastSignatureMeasure(part), 8);

    // Sorts the entries and puts count and values right. The negative time at measure 4 becomes no
    // time at all, so the 3/4 from measure 2 now runs to the end where the unrepaired list gave
    // 96.
    UpdateSignatureChanges(part);
    EXPECT_EQ(P(part).signatureCount, 4);
    std::vector<SignatureChange> c = ChangesOf(part);
    EXPECT_EQ(MeasuresOf(part), (std::vector<int16_t>{2, 4, 6, 8}));
    EXPECT_EQ(c[0].length, 288);
    EXPECT_EQ(c[1].length, 0);
    EXPECT_EQ(c[1].key, 3);
    EXPECT_EQ(c[2].key, kNoKeyChange);
    EXPECT_EQ(c[2].length, 0);
    EXPECT_EQ(c[3].key, kNoKeyChange);
    EXPECT_EQ(Lengths(9), (std::vector<int32_t>{384, 384, 288, 288, 288, 288, 288, 288, 288}));
}

TEST_F(SignaturesTest, KeyWidthsFollowTheShownStaves) {
    (**staff).shown = 0;
    SetSignatureChange(part, 3, 7, 0, 0);
    EXPECT_EQ(ChangesOf(part)[0].keyWidth, 0);  // no staff shown
    // The hidden staff gets the largest font, so it would decide the widths if it were counted. Of
    // the shown ones the large staff does.
    PorteeHandle small = NewPortee(part);
    PorteeHandle large = NewPortee(part);
    PorteeHandle hidden = NewPortee(part);
    (**small).fontSize = 14;
    (**large).fontSize = 24;
    (**hidden).fontSize = 36;
    (**hidden).shown = 0;
    SetSignatureChange(part, 5, 1, 0, 0);
    // Font sizes and shown were written straight into the staves, so the widths have to be worked
    // out again before they are read.
    UpdateSignatureChanges(part);
    std::vector<SignatureChange> c = ChangesOf(part);
    EXPECT_EQ(c[0].keyWidth, std::max(GetKeyHeaderWidth(large, 7) - 35, 0));
    EXPECT_EQ(c[1].keyWidth, std::max(GetKeyHeaderWidth(large, 1) - 35, 0));
    EXPECT_GT(c[0].keyWidth, c[1].keyWidth);
    EXPECT_EQ(GetMaxKeyWidth(part), c[0].keyWidth);
    EXPECT_EQ(GetSignatureHeaderWidth(part, 3), c[0].keyWidth);
    EXPECT_EQ(GetSignatureHeaderWidth(part, 4), 0);
    // The left margin has to hold the widest key change as well as the headers of the shown
    // staves, and is at least 16.
    EXPECT_EQ(P(part).leftMargin, std::max<int>({16, c[0].keyWidth + 26, (**large).headerWidth, (**small).headerWidth}));
    ComputeMeasurePositions(part);
    EXPECT_EQ(reinterpret_cast<const Measure*>(*P(part).measures)[3].headerWidth, c[0].keyWidth + 16);
}

TEST_F(SignaturesTest, KeyTimeFields) {
    // The numerator is judged first, so 0/0 is a bad numerator; the cases put its bounds at 2 and
    // 16. A denominator in range must still divide 384: 12 gives 32 and passes, 10 gives 38.4 and
    // is inexact. TimeSignatureLength would just round such a time down.
    struct Case {
        int16_t numerator, denominator;
        KeyTimeCheck result;
    } cases[] = {
        {4, 4, kKeyTimeOk},           {2, 1, kKeyTimeOk},           {16, 16, kKeyTimeOk},
        {7, 12, kKeyTimeOk},          {6, 3, kKeyTimeOk},           {5, 6, kKeyTimeOk},
        {1, 4, kKeyTimeBadNumerator}, {17, 4, kKeyTimeBadNumerator}, {0, 0, kKeyTimeBadNumerator},
        {4, 0, kKeyTimeBadDenominator}, {4, 17, kKeyTimeBadDenominator}, {4, -2, kKeyTimeBadDenominator},
        {4, 10, kKeyTimeInexact},     {3, 5, kKeyTimeInexact},      {9, 7, kKeyTimeInexact},
        {2, 9, kKeyTimeInexact},      {2, 11, kKeyTimeInexact},     {2, 13, kKeyTimeInexact},
        {2, 14, kKeyTimeInexact},     {2, 15, kKeyTimeInexact},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckKeyTimeFields(c.numerator, c.denominator), c.result) << c.numerator << "/" << c.denominator;
}

TEST_F(SignaturesTest, TranspositionIntervals) {
    // Going up takes the distance between the two tonics, going down that distance less 12: from 0
    // to 1 is 7 up, hence -5 down.
    struct Case {
        int16_t from, to, mode, semitones;
    } cases[] = {
        {0, 2, kTransposeUp, 2},     {0, 2, kTransposeDown, -10}, {0, 2, kTransposeNone, 0},
        {2, 0, kTransposeUp, 10},    {2, 0, kTransposeDown, -2},  {3, 3, kTransposeUp, 0},
        {3, 3, kTransposeDown, 0},   {8, 13, kTransposeUp, 1},    {8, 13, kTransposeDown, -11},
        {0, 1, kTransposeDown, -5},  {0, 14, kTransposeUp, 11},   {0, 14, kTransposeDown, -1},
        // Keys of one tonic: the same music, never an octave lower.
        {6, 13, kTransposeUp, 0},    {6, 13, kTransposeDown, 0},  {13, 6, kTransposeDown, 0},
        {7, 12, kTransposeUp, 0},    {7, 12, kTransposeDown, 0},  {12, 7, kTransposeDown, 0},
        {5, 14, kTransposeUp, 0},    {5, 14, kTransposeDown, 0},  {14, 5, kTransposeDown, 0},
        {0, 15, kTransposeUp, 0},    {-1, 2, kTransposeUp, 0},    {0, 2, 3, 0},
    };
    // The last row of the table has keys outside 0 to 14 and an unknown mode: they give 0, so no
    // note would move.
    for (const Case& c : cases)
        EXPECT_EQ(KeyChangeInterval(c.from, c.to, c.mode), c.semitones) << c.from << " to " << c.to << " mode " << c.mode;
}

}  // namespace

namespace {

// The key and time command on the current part of a score window, once its dialog has answered.
class KeyTimeCommandTest : public testsupport::ScoreTest {
protected:
    void SetUp() override {
        ScoreTest::SetUp();
        doc = AllocDocument();
        ASSERT_NE(doc, nullptr);
        doc->viewRect = Rect{0, 0, 300, 600};
        doc->currentPart = part;
        (**part).document = doc;
        (**part).usedMeasures = 8;
        ComputeMeasurePositions(part);
    }
    void TearDown() override {
        // The undo copies go before the document they were saved for, and the part lets go of the
        // document before the base teardown runs.
        ClearUndo(doc);
        (**part).document = nullptr;
        DisposePtr(reinterpret_cast<Ptr>(doc));
        ScoreTest::TearDown();
    }
    std::vector<int32_t> HitTimes(PorteeHandle drum) {
        std::vector<NoteEvent> events = testsupport::StaffEvents(drum);
        std::vector<int32_t> out;
        for (size_t i = 0; i < events.size(); i++)
            if (events[i].pitch >= 0) out.push_back(EventStartTime(events.data(), static_cast<int32_t>(events.size()), i));
        return out;
    }
    ScopedAlertRecorder alerts;
    Document* doc = nullptr;
};

TEST_F(KeyTimeCommandTest, ChangeOfTimeRefitsTheBarsAndCanBeUndone) {
    Set("C4/96 _/288 | D4/192 _/192 | E4/384 |");
    const std::string before = Staff();
    ASSERT_TRUE(ApplyKeyTimeChange(doc, 1, 0, kTransposeNone, 3, 4));
    // Bar 1 gives up 96 of its rest to fit into 288. E4 is not cut: it keeps its 384, runs on into
    // bar 3, and a rest of 192 fills up the two bars of 2 * 288 = 576.
    EXPECT_EQ(Staff(), Canon("C4/96 _/288 | D4/192 _/96 | E4/384 _/192 |"));
    EXPECT_EQ(GetMeasureLength(part, 0), 384);
    EXPECT_EQ(GetMeasureLength(part, 1), 288);
    EXPECT_EQ(GetMeasureLength(part, 7), 288);
    EXPECT_EQ(MeasureToTime(part, 3), 384 + 2 * 288);
    EXPECT_EQ(doc->modified, 1);

    // Undoing puts the saved staves in place of the live ones.
    EXPECT_EQ(GetUndoAction(doc), kUndoKeyTimeChange);
    DoUndo(doc);
    // The fixture's handle still names the staff that was swapped out, so it has to be fetched
    // again after DoUndo. The second DoUndo swaps back and so acts as a redo.
    staff = (**part).staves[0];
    EXPECT_EQ(Staff(), before);
    EXPECT_EQ((**part).signatures, nullptr);
    EXPECT_EQ(GetMeasureLength(part, 1), 384);
    DoUndo(doc);
    staff = (**part).staves[0];
    EXPECT_EQ(Staff(), Canon("C4/96 _/288 | D4/192 _/96 | E4/384 _/192 |"));
    EXPECT_TRUE(alerts.alerts().empty());

    EXPECT_FALSE(ApplyKeyTimeChange(doc, 2, 0, kTransposeNone, 3, 0));
    EXPECT_FALSE(ApplyKeyTimeChange(doc, 2, 15, kTransposeNone, 3, 4));
    EXPECT_FALSE(ApplyKeyTimeChange(doc, 7999, 0, kTransposeNone, 3, 4));
    EXPECT_EQ(GetUndoAction(doc), kUndoRedo);  // nothing was done, not even an undo copy
}

TEST_F(KeyTimeCommandTest, KeyChangeTransposesUpToTheNextChangeOfKey) {
    PorteeHandle bass = NewPorteeOfKind(part, kPorteeBass);
    PorteeHandle drum = NewPorteeOfKind(part, kPorteeDrum);
    SetSignatureChange(part, 4, 5, 0, 0);
    const std::string music = "C4/384 | D4/384 | E4/192+ G4/192 _/192 | r/384 | F4/384 | A4/384 |";
    // From key 0 to 2 is 2 semitones up or 2 - 12 = -10 down, so E4, which is 64, becomes 66 or
    // 54. The new key holds from measure 2 until the change at 4, and measure 3 has no note, so
    // only the chord in measure 2 may move.
    struct Case {
        int16_t key, mode;
        const char* expected;
    } cases[] = {
        {2, kTransposeUp, "C4/384 | D4/384 | 66/192+ 69/192 _/192 | r/384 | F4/384 | A4/384 |"},
        {2, kTransposeDown, "C4/384 | D4/384 | 54/192+ 57/192 _/192 | r/384 | F4/384 | A4/384 |"},
        {0, kTransposeUp, "C4/384 | D4/384 | E4/192+ G4/192 _/192 | r/384 | F4/384 | A4/384 |"},
        {2, kTransposeNone, "C4/384 | D4/384 | E4/192+ G4/192 _/192 | r/384 | F4/384 | A4/384 |"},
    };
    for (const Case& c : cases) {
        Set(music);
        testsupport::SetStaff(bass, music);
        testsupport::SetStaff(drum, "C-1/6 r/378");
        const std::string drumBefore = testsupport::PrintStaff(drum);
        (**part).initialKey = 0;
        // Clears the change that the previous pass left at measure 2, so each case starts from key
        // 0.
        DisposeSignatureChanges(part);
        SetSignatureChange(part, 4, 5, 0, 0);
        ASSERT_TRUE(ApplyKeyTimeChange(doc, 2, c.key, c.mode, 4, 4));
        EXPECT_EQ(Staff(), Canon(c.expected)) << c.key << " " << c.mode;
        EXPECT_EQ(testsupport::PrintStaff(bass), Canon(c.expected)) << c.key << " " << c.mode;
        EXPECT_EQ(testsupport::PrintStaff(drum), drumBefore);
        EXPECT_EQ(GetKeyAt(part, 2), c.key);
        EXPECT_EQ(GetKeyAt(part, 4), 5);
    }
}

// Keys of one tonic spell the same music: changing between them never moves it, up or down.
TEST_F(KeyTimeCommandTest, EnharmonicKeyChangeKeepsTheMusicInItsOctave) {
    const int16_t pairs[][2] = {{6, 13}, {13, 6}, {7, 12}, {12, 7}, {5, 14}, {14, 5}};
    for (const auto& pair : pairs)
        for (int16_t mode : {kTransposeUp, kTransposeDown}) {
            Set("C4/384 | E4/384 |");
            const std::string before = Staff();
            (**part).initialKey = pair[0];
            // A key can come from initialKey or from the list; with the list emptied, pair[0] is
            // surely the key the change starts from.
            DisposeSignatureChanges(part);
            ASSERT_TRUE(ApplyKeyTimeChange(doc, 0, pair[1], mode, 4, 4));
            EXPECT_EQ(Staff(), before) << pair[0] << " to " << pair[1] << " mode " << mode;
        }
}

TEST_F(KeyTimeCommandTest, TransposedPitchesStayInRange) {
    // Up 2 would take 126 to 128, past the highest MIDI pitch of 127, so the note drops an octave
    // to 116.
    Set("126/384 | 2/384 |");
    ASSERT_TRUE(ApplyKeyTimeChange(doc, 0, 2, kTransposeUp, 4, 4));
    EXPECT_EQ(Staff(), Canon("116/384 | 4/384 |"));
    (**part).initialKey = 0;
    DisposeSignatureChanges(part);
    Set("126/384 | 2/384 |");
    // Down 10 takes 126 to 116, while 2 - 10 = -8 is raised an octave to 4, so both directions end
    // on the same notes.
    ASSERT_TRUE(ApplyKeyTimeChange(doc, 0, 2, kTransposeDown, 4, 4));
    EXPECT_EQ(Staff(), Canon("116/384 | 4/384 |"));
}

TEST_F(KeyTimeCommandTest, DrumStaffMovesToAGridItsHitsFallOn) {
    PorteeHandle onBeats = NewPorteeOfKind(part, kPorteeDrum);
    PorteeHandle triplets = NewPorteeOfKind(part, kPorteeDrum);
    // The second hits start at 6 + 90 = 96 and 6 + 26 = 32. As 32 is a third of 96 and no multiple
    // of 96 / 4 = 24, that staff needs division 3.
    testsupport::SetStaff(onBeats, "C-1/6 r/90 C-1/6");
    testsupport::SetStaff(triplets, "C-1/6 r/26 C-1/6");
    ASSERT_TRUE(ApplyKeyTimeChange(doc, 0, 0, kTransposeNone, 2, 4));
    EXPECT_EQ((**onBeats).drumDivision, 4);
    EXPECT_EQ((**triplets).drumDivision, 3);
    EXPECT_EQ(HitTimes(triplets), (std::vector<int32_t>{0, 32}));
    EXPECT_EQ(HitTimes(onBeats), (std::vector<int32_t>{0, 96}));
    ASSERT_EQ(alerts.alerts().size(), 1u);  // the user is told that a drum staff changed
    EXPECT_TRUE(alerts.alerts()[0].messageBox);
    EXPECT_EQ(GuessDrumGridDivision(triplets), 3);
}

TEST_F(KeyTimeCommandTest, InitialKey) {
    EXPECT_FALSE(SetInitialKey(part, 15));
    EXPECT_FALSE(SetInitialKey(part, -1));
    (**part).selection.startX = 500;
    (**part).selection.endX = 900;
    // The selection is stored as x positions, and a key signature can take up room before the
    // notes. The positions must follow, so that the same times stay selected.
    int32_t start = 0, end = 0;
    GetSelectionTimes(part, &start, &end);
    ASSERT_TRUE(SetInitialKey(part, 10));
    EXPECT_EQ((**part).initialKey, 10);
    EXPECT_EQ(GetMeasureKey(part, 5), 10);
    EXPECT_EQ(GetKeyAtStart(part), 10);
    int32_t startAfter = 0, endAfter = 0;
    GetSelectionTimes(part, &startAfter, &endAfter);
    EXPECT_EQ(startAfter, start);
    EXPECT_EQ(endAfter, end);
}

TEST_F(KeyTimeCommandTest, ChangeUnderTheMouse) {
    SetSignatureChange(part, 3, 7, 0, 0);
    ComputeMeasurePositions(part);
    int16_t width = ChangesOf(part)[0].keyWidth;
    ASSERT_GT(width, 0);
    // The change answers in the space just left of its measure's first note, keyWidth plus 16
    // wide: from notes - width - 16 up to notes - 1.
    int32_t notes = MeasureToWindowX(doc, 3);
    EXPECT_EQ(FindSignatureChangeAt(doc, notes - 1), 0);
    EXPECT_EQ(FindSignatureChangeAt(doc, notes - width - 16), 0);
    EXPECT_EQ(FindSignatureChangeAt(doc, notes - width - 17), -1);
    EXPECT_EQ(FindSignatureChangeAt(doc, notes), -1);
    EXPECT_EQ(FindSignatureChangeAt(doc, MeasureToWindowX(doc, 2) - 1), -1);
    EXPECT_EQ(GetKeyAtWindowX(doc, notes + 10), 7);
    EXPECT_EQ(GetKeyAtWindowX(doc, notes - width - 20), 0);
}

}  // namespace
