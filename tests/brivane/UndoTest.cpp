/*
 * Checks that an edit to a part can be undone and redone exactly, by comparing images of the whole
 * part. A case saves a copy in the document's undo record with PreserveDocument or PreservePortee,
 * edits, then calls DoUndo. That call exchanges the copy with the live data, so the next one
 * redoes the edit. A copy must be made before the edit and belongs to one part or staff; if that
 * is not the current part or is gone, undo drops it. Allocation failures are injected, and alerts
 * are recorded for comparison.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "accomp.h"
#include "bripobj.h"
#include "brigrill.h"
#include "measures.h"
#include "scoda.h"
#include "sgenryth.h"
#include "signatures.h"
#include "sinstrum.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/PartFixtures.h"
#include "tests/support/StaffText.h"
#include "undo.h"

using testsupport::FailingHeap;
using testsupport::HandleOf;
using testsupport::Image;
using testsupport::ImageDifference;
using testsupport::kEveryComponent;
using testsupport::Note;
using testsupport::PartImage;
using testsupport::ScopedAlertRecorder;
using testsupport::ScopedFailingHeap;
using testsupport::SetStaffEvents;

namespace {

// Just a number to recognise: given to PreserveDocument, it must come back from GetUndoAction
// until the first undo.
constexpr int16_t kEditAction = 12;

Part& P(PartHandle part) { return **part; }
Portee& S(PorteeHandle staff) { return **staff; }

// Changes everything of the part that the flags name, and some of its plain fields.
void Edit(PartHandle part, int32_t flags) {
    Part& p = P(part);
    // Changed whatever the flags say, because the plain fields are part of every copy of a part
    // and must come back with it.
    p.tempo = 144;
    p.zoom = 7;
    // Some of these edits add an entry (repeat marks, instruments, staves) and others overwrite
    // one in place, so an undo has to restore both lengths and contents.
    if (flags & kPartRepeatMarks) AddRepeatMark(part, kMarkSign, 0);
    if (flags & kPartAccompTracks) std::strcpy(reinterpret_cast<AccompTrack*>(*p.tracks)[0].name, "Guitare");
    if (flags & kPartInstruments) SetInstrumentName(part, NewInstrument(part), "Orgue");
    if (flags & kPartGrid) std::strcpy(reinterpret_cast<GridMeasure*>(*p.grid)[1].chords[0].name, "G7");
    if (flags & kPartRhythmPatterns) reinterpret_cast<RhythmPattern*>(*p.patterns)[0].name[0] = 'S';
    if (flags & kPartPlacements) reinterpret_cast<PatternPlacement*>(*p.placements)[1].lastMeasure = 12;
    if (flags & kPartSignatures) reinterpret_cast<SignatureChange*>(*p.signatures)[0].measure = 6;
    if (flags & kPartPlayOrder) reinterpret_cast<int16_t*>(*p.playOrder)[2] = 9;
    // Three kinds of change at once: the events of one staff, the name of another and the number
    // of staves.
    if (flags & kPartStaves) {
        SetStaffEvents(p.staves[0], {Note(72, 384)});
        std::strcpy(S(p.staves[1]).name, "Cor");
        NewPortee(part);
    }
    if (flags & kPartMeasures) SetMeasureWidth(part, 3, 500);
}

// The part as the window shows it after an edit: measures counted and laid out (undoing does it too).
Image LaidOut(PartHandle part) {
    // This lays out the live part as well as taking its image. After a DoUndo the cases call
    // PartImage alone, so that a layout left out by the undo would show up as a difference.
    UpdateMeasureCount(part, true);
    ComputeLeftMargin(part);
    return PartImage(part);
}

class UndoTest : public testsupport::DocumentTest {
protected:
    // The current part, holding every kind of list, with its staves bound to its instrument.
    PartHandle FullPart() {
        PartHandle part = testsupport::NewFullPart(doc);
        // A staff refers to its instrument twice, by slot and by a pointer held in its driver. The
        // pointer is what could go wrong when instrument tables are exchanged, so it is filled in
        // here for ExpectBoundToOwnTable to check.
        for (int i = 0; i < P(part).staffCount; i++) {
            S(P(part).staves[i]).instrument = 0;
            S(P(part).staves[i]).driver.instrument = P(part).instruments[0];
        }
        ComputeLeftMargin(part);
        // PreserveDocument copies the selected part, so a part that was only created would not be
        // the one saved.
        SelectPart(doc, FindPartIndex(doc, part));
        return part;
    }
    // The current part with three staves; the second one is returned.
    PorteeHandle ThreeStaves(PartHandle* part) {
        *part = NewPart(doc);
        SelectPart(doc, FindPartIndex(doc, *part));
        NamedStaff(*part, "Flute", 72);
        // The oboe is in the middle, at index 1, so a restore that hit a neighbour would be
        // noticed on either side.
        PorteeHandle oboe = NamedStaff(*part, "Hautbois", 69);
        NamedStaff(*part, "Basson", 48);
        return oboe;
    }
    PorteeHandle NamedStaff(PartHandle part, const char* name, int8_t pitch) {
        PorteeHandle staff = NewPortee(part);
        std::strcpy(S(staff).name, name);
        // Two events, where the cases later put a single one, so the count alone tells a restored
        // staff from an edited one.
        SetStaffEvents(staff, {Note(pitch, 96), Note(pitch, 288)});
        return staff;
    }
    void ExpectBoundToOwnTable(PartHandle part) {
        for (int i = 0; i < P(part).staffCount; i++) {
            const Portee& s = S(P(part).staves[i]);
            EXPECT_EQ(s.part, part);
            EXPECT_EQ(s.index, i);
            // A staff without an instrument has no pointer to check. For the others, a pointer
            // into the copy's table would be left dangling when that copy is freed.
            if (s.driver.instrument) {
                EXPECT_EQ(s.driver.instrument, P(part).instruments[s.instrument]) << i;
            }
        }
    }
    ScopedAlertRecorder alerts;
};

TEST_F(UndoTest, PartCopyRoundTripsByteForByte) {
    // Each component is first saved by itself, then in combinations, as exchanging staves without
    // instruments and exchanging both lead to different bindings.
    std::vector<int32_t> flagSets(std::begin(kEveryComponent), std::end(kEveryComponent));
    flagSets.insert(flagSets.end(), {kPartAllComponents, kPartAllButInstruments, kPartStaves | kPartRepeatMarks});
    for (int32_t flags : flagSets) {
        PartHandle part = FullPart();
        const Image before = LaidOut(part);
        ASSERT_TRUE(PreserveDocument(doc, flags, kEditAction));
        EXPECT_EQ(GetUndoAction(doc), kEditAction);
        Edit(part, flags);
        const Image after = LaidOut(part);
        // If the edit changed nothing, every comparison below would pass without proving anything.
        ASSERT_NE(after, before);

        char text[64];
        // The second round shows that an exchange leaves both sides whole: the copy made by an
        // undo is good enough to redo from, and the reverse.
        for (int round = 0; round < 2; round++) {
            DoUndo(doc);
            EXPECT_EQ(ImageDifference(before, PartImage(part)), "") << std::hex << flags << " undo " << round;
            EXPECT_EQ(GetUndoAction(doc), kUndoRedo);
            EXPECT_TRUE(GetUndoMenuText(doc, text, sizeof text));
            ExpectBoundToOwnTable(part);
            DoUndo(doc);
            EXPECT_EQ(ImageDifference(after, PartImage(part)), "") << std::hex << flags << " redo " << round;
            ExpectBoundToOwnTable(part);
        }
        // Both the live part and the copy must still point to their document after four exchanges.
        EXPECT_EQ(P(part).document, doc);
        EXPECT_EQ(P(doc->undo.partCopy).document, doc);
        ClearUndo(doc);
        RemovePart(doc, part);
    }
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(UndoTest, OnlyTheSavedComponentsGoBack) {
    PartHandle part = FullPart();
    ASSERT_TRUE(PreserveDocument(doc, kPartStaves, kEditAction));
    // Edits more than was saved. The renamed and added staves must go back, while the extra repeat
    // mark and the moved signature stay.
    Edit(part, kPartStaves | kPartRepeatMarks | kPartSignatures);
    DoUndo(doc);
    EXPECT_EQ(P(part).staffCount, 2);
    EXPECT_STRNE(S(P(part).staves[1]).name, "Cor");
    EXPECT_EQ(P(part).tempo, 60);  // plain fields always come back
    EXPECT_EQ(P(part).repeatCount, 3);
    EXPECT_EQ(reinterpret_cast<SignatureChange*>(*P(part).signatures)[0].measure, 6);
}

// Freeing the live staves one by one would have made the tracks forget which staves they follow.
TEST_F(UndoTest, UndoOfTheStavesKeepsTracksOnTheirStaves) {
    PartHandle part = FullPart();
    NewPortee(part);
    // This reference is used across both undos, which works because the tracks are not among the
    // saved components and so are not exchanged.
    AccompTrack& track = reinterpret_cast<AccompTrack*>(*P(part).tracks)[0];
    // A track knows its source by index and its generated staff by handle. After the exchange,
    // index 2 still finds a staff in the same place, but the handle belongs to the other set.
    track.sourceStaff = 2;
    track.generatedStaff = P(part).staves[1];
    ASSERT_TRUE(PreserveDocument(doc, kPartStaves, kEditAction));
    SetStaffEvents(P(part).staves[2], {Note(40, 384)});
    DoUndo(doc);
    EXPECT_EQ(track.sourceStaff, 2);
    // The staff it had generated went to the copy, which will be freed: the track forgets it.
    EXPECT_EQ(track.generatedStaff, nullptr);
    // Redoing exchanges the staves again, and the index must survive that as well.
    DoUndo(doc);
    EXPECT_EQ(track.sourceStaff, 2);
    ClearUndo(doc);
}

TEST_F(UndoTest, StaffCopyRestoresThatStaffOnly) {
    PartHandle part = nullptr;
    PorteeHandle oboe = ThreeStaves(&part);
    const Image before = LaidOut(part);
    ASSERT_TRUE(PreservePortee(doc, oboe, 3));
    EXPECT_EQ(GetUndoAction(doc), 3);
    SetStaffEvents(oboe, {Note(-2, 384)});  // its notes deleted
    std::strcpy(S(oboe).name, "Cor anglais");
    const Image edited = LaidOut(part);

    // Undo, redo and undo again. A staff undo exchanges the contents behind the same handle, so
    // other holders of that handle stay valid.
    DoUndo(doc);
    EXPECT_EQ(ImageDifference(before, PartImage(part)), "");
    EXPECT_EQ(P(part).staves[1], oboe);  // the same staff, not a new one in its place
    EXPECT_EQ(GetUndoAction(doc), kUndoRedo);
    DoUndo(doc);
    EXPECT_EQ(ImageDifference(edited, PartImage(part)), "");
    DoUndo(doc);
    EXPECT_EQ(ImageDifference(before, PartImage(part)), "");
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(UndoTest, StaffCopyFollowsItsStaffWhereverItWent) {
    PartHandle part = nullptr;
    PorteeHandle oboe = ThreeStaves(&part);
    ASSERT_TRUE(PreservePortee(doc, oboe, 3));
    SetStaffEvents(oboe, {Note(-2, 384)});

    // Staves come and go without an undo copy of their own (playback, the tempo staff).
    ASSERT_TRUE(DeletePortee(part, 0));
    PorteeHandle tempo = NewPortee(part);
    std::swap(P(part).staves[0], P(part).staves[2]);
    // The swap only moves handles in the array; this brings the index stored in each staff back in
    // line with its place.
    RenumberPortees(part);
    ASSERT_EQ(S(oboe).index, 2);
    DoUndo(doc);
    EXPECT_EQ(S(oboe).index, 2);
    ASSERT_EQ(S(oboe).eventCount, 2);
    EXPECT_EQ(reinterpret_cast<NoteEvent*>(*S(oboe).events)[0].pitch, 69);
    EXPECT_STREQ(S(P(part).staves[1]).name, "Basson");
    EXPECT_EQ(S(P(part).staves[1]).eventCount, 2);
    EXPECT_EQ(P(part).staves[0], tempo);
    EXPECT_EQ(S(tempo).eventCount, 0);
}

TEST_F(UndoTest, StaffCopyOfADeletedStaffIsDropped) {
    PartHandle part = NewPart(doc);
    SelectPart(doc, 0);
    NamedStaff(part, "Flute", 72);
    PorteeHandle oboe = NamedStaff(part, "Hautbois", 69);
    ASSERT_TRUE(PreservePortee(doc, oboe, 3));
    // Index 1 is freed here and taken again below by a staff that has nothing to do with the copy.
    // Undo must notice this, change nothing and discard the copy.
    ASSERT_TRUE(DeletePortee(part, 1));
    NamedStaff(part, "Trompette", 60);  // takes the deleted staff's index
    const Image before = LaidOut(part);
    DoUndo(doc);
    EXPECT_EQ(ImageDifference(before, PartImage(part)), "");
    EXPECT_FALSE(doc->undo.pending);
    EXPECT_EQ(GetUndoAction(doc), kUndoNothing);
    EXPECT_EQ(doc->undo.staffCopy, nullptr);
}

TEST_F(UndoTest, CopyOfAnotherPartIsNeverRestoredHere) {
    PartHandle a = FullPart();
    PartHandle b = NewPart(doc);
    // The first part is still the selected one although the second is newer, so this copy belongs
    // to the first.
    ASSERT_TRUE(PreserveDocument(doc, kPartAllComponents, kEditAction));
    Edit(a, kPartStaves);
    const Image editedA = LaidOut(a);
    SelectPart(doc, FindPartIndex(doc, b));
    const Image imageB = LaidOut(b);
    // Neither part may change: the selected one is not what was copied, and the one that was
    // copied is not selected.
    DoUndo(doc);
    EXPECT_EQ(ImageDifference(imageB, PartImage(b)), "");
    EXPECT_EQ(ImageDifference(editedA, PartImage(a)), "");
    EXPECT_FALSE(doc->undo.pending);
}

TEST_F(UndoTest, NothingPending) {
    EXPECT_EQ(GetUndoAction(doc), kUndoNothing);  // a new window
    // Starts as "x" to show that the buffer is emptied even when there is no text to give.
    char text[16] = "x";
    EXPECT_FALSE(GetUndoMenuText(doc, text, sizeof text));
    EXPECT_STREQ(text, "");  // the resource files are not open in tests
    ClearUndo(doc);
    EXPECT_EQ(GetUndoAction(doc), kUndoNothing);
    // With nothing pending, this must simply return, even though the document has no part yet.
    DoUndo(doc);
    EXPECT_FALSE(PreserveDocument(doc, kPartAllComponents, kEditAction));  // no part yet
    EXPECT_FALSE(doc->undo.pending);

    PartHandle part = NewPart(doc);
    SelectPart(doc, 0);
    // A part outside the document. Its staff cannot be preserved there, and the refusal raises an
    // alert. The case has to dispose of this part itself.
    PartHandle other = NewPart(nullptr);
    PorteeHandle stranger = NewPortee(other);
    EXPECT_FALSE(PreservePortee(doc, stranger, 3));
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{"128: Impossible de preserver la portee pour annulation"}));
    DisposePart(other);

    // A new copy replaces the pending one, which is freed.
    for (int i = 0; i < 5; i++) {
        ASSERT_TRUE(PreserveDocument(doc, kPartAllComponents, kEditAction));
        ASSERT_TRUE(PreservePortee(doc, NewPortee(part), 2));
    }
    EXPECT_EQ(doc->undo.partCopy, nullptr);
    ClearUndo(doc);
    EXPECT_EQ(doc->undo.staffCopy, nullptr);
    EXPECT_EQ(GetUndoAction(doc), kUndoNothing);
}

TEST_F(UndoTest, CopiesThatCannotBeMadeLeaveNothingPending) {
    PartHandle part = FullPart();
    int32_t handles = OrvoCountHandles();
    bool made = false;
    // The number of allocations allowed to succeed grows by one each time, so the copy fails at
    // each of its allocations in turn until it has enough. The limit of 400 only keeps the loop
    // finite.
    for (int successes = 0; successes < 400 && !made; successes++) {
        alerts.clear();
        {
            // The failing heap covers the call alone; the checks after it run with normal memory.
            ScopedFailingHeap heap;
            FailingHeap::FailAfter(successes);
            made = PreserveDocument(doc, kPartAllComponents, kEditAction);
        }
        if (made) break;
        EXPECT_FALSE(doc->undo.pending);
        EXPECT_EQ(GetUndoAction(doc), kUndoNothing);
        ASSERT_FALSE(alerts.texts().empty());
        EXPECT_EQ(alerts.texts().back(), "128: Impossible de preserver le document");
        // The same number of handles as before means that a copy abandoned halfway has freed what
        // it had already allocated.
        EXPECT_EQ(OrvoCountHandles(), handles) << successes;
    }
    ASSERT_TRUE(made);

    // Undoing and redoing exchange what exists: they need no memory.
    const Image saved = LaidOut(part);
    Edit(part, kPartAllComponents);
    const Image edited = LaidOut(part);
    {
        ScopedFailingHeap heap;
        // Not one allocation may succeed, so an undo that needed a temporary copy would fail here.
        FailingHeap::FailAll();
        DoUndo(doc);
        EXPECT_EQ(ImageDifference(saved, PartImage(part)), "");
        DoUndo(doc);
        EXPECT_EQ(ImageDifference(edited, PartImage(part)), "");
    }

    made = false;
    PorteeHandle staff = P(part).staves[0];
    // The same search for a staff copy. It starts with the part copy above still pending: when an
    // attempt fails, nothing is left to undo, not even that older copy.
    for (int successes = 0; successes < 100 && !made; successes++) {
        alerts.clear();
        {
            ScopedFailingHeap heap;
            FailingHeap::FailAfter(successes);
            made = PreservePortee(doc, staff, 2);
        }
        if (made) break;
        EXPECT_FALSE(doc->undo.pending);
        ASSERT_FALSE(alerts.texts().empty());
        EXPECT_EQ(alerts.texts().back(), "128: Impossible de preserver la portee pour annulation");
    }
    EXPECT_TRUE(made);
}

}  // namespace
