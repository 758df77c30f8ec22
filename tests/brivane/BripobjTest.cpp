/*
 * Checks the life cycle of parts and their staves inside a document: creation defaults, kind
 * changes, deletion, moving, deep copying and removal. Most tests build a small part through the
 * fixture's doc, make one change, then read back the blocks, the indices and the recorded alerts.
 * Ownership is checked by counting live handles before and after a call, so a baseline must be
 * taken once the setup is complete and before the call under test. The out-of-memory tests repeat
 * a call with a growing number of permitted allocations until it succeeds, and expect each failed
 * try to leave no trace.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "accomp.h"
#include "bridiagr.h"
#include "brigrill.h"
#include "briliais.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "measures.h"
#include "scoda.h"
#include "sgenryth.h"
#include "signatures.h"
#include "sinstrum.h"
#include "sselgaff.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/HandleData.h"
#include "tests/support/HandleLeakTest.h"
#include "tests/support/PartFixtures.h"
#include "tests/support/StaffText.h"

using testsupport::Block;
using testsupport::BytesOf;
using testsupport::FailingHeap;
using testsupport::HandleOf;
using testsupport::kEveryComponent;
using testsupport::ListOf;
using testsupport::Note;
using testsupport::Populate;
using testsupport::SetStaffEvents;
using testsupport::Snapshot;
using testsupport::Walk;
using testsupport::ScopedAlertRecorder;
using testsupport::ScopedFailingHeap;

namespace {

// Expected entries of alerts.texts(). They are compared whole, so the number before the colon and
// the exact spelling both count.
const std::string kStaffIndexError = "0: Fichier '\\brivane\\bripobj' : erreur 26";
const std::string kKindError = "0: Fichier '\\brivane\\bripobj' : erreur 28";
const std::string kPartIndexError = "0: Fichier '\\brivane\\bripobj' : erreur 125";
// The escape stands for a single byte and ends at the following m, which is not a hex digit.
// Typing the accented letter directly in a UTF-8 source would give two bytes and the comparison
// would fail.
const std::string kNoStaffMemory = "128: New Portee : plus de place m\x8Emoire";
const std::string kNoCopyMemory = "128: Can't duplicate part because not enough memory...";

// Both helpers go through the handle on each use and return a reference into its present block.
// Ask again after a call that may resize or free that block instead of keeping the reference.
Part& P(PartHandle part) { return **part; }
Portee& S(PorteeHandle staff) { return **staff; }

// Each test gets a fresh fixture, so alert records and document contents do not carry over from
// one test to the next.
class BripobjTest : public testsupport::DocumentTest {
protected:
    // A part of the document holding every kind of list.
    PartHandle FullPart() { return testsupport::NewFullPart(doc); }
    // The name serves as a tag: staff indices shift on deletion, but the name shows which staff
    // ended up where.
    PorteeHandle NamedStaff(PartHandle part, const char* name) {
        PorteeHandle staff = NewPortee(part);
        std::strcpy(S(staff).name, name);
        return staff;
    }
    // Besides collecting names in block order, this checks that each staff's stored index equals
    // its position and that its back pointer names this part. Tests that compare names therefore
    // check the renumbering too. The checks are EXPECTs, so a mismatch is reported and the list is
    // still returned.
    std::vector<std::string> StaffNames(PartHandle part) {
        std::vector<std::string> names;
        for (int i = 0; i < P(part).staffCount; i++) {
            EXPECT_EQ(S(P(part).staves[i]).index, i);
            EXPECT_EQ(S(P(part).staves[i]).part, part);
            names.push_back(S(P(part).staves[i]).name);
        }
        return names;
    }
    // Records from the start of the test, so texts() holds all alerts so far unless clear() is
    // called in between.
    ScopedAlertRecorder alerts;
};

TEST_F(BripobjTest, NewPartDefaults) {
    // The clock is pinned around NewPart so that the document's time stamps can be compared
    // exactly.
    host::headless::SetWallSeconds(1700000000);
    PartHandle part = NewPart(doc);
    host::headless::SetWallSeconds(-1);
    ASSERT_NE(part, nullptr);
    const Part& p = P(part);
    EXPECT_EQ(p.measureCount, 13);
    ASSERT_NE(p.measures, nullptr);
    // The measures live in an untyped handle, hence the cast. All 13 start with the same width
    // factor.
    for (int i = 0; i < 13; i++) EXPECT_EQ(reinterpret_cast<const Measure*>(*p.measures)[i].widthFactor, 1000);
    EXPECT_EQ(p.tempo, 60);
    EXPECT_EQ(p.numerator, 4);
    EXPECT_EQ(p.denominator, 4);
    // Time is counted in 96 ticks to the quarter note, so a 4/4 measure holds 4 * 96 = 384.
    EXPECT_EQ(p.measureLength, 384);
    EXPECT_EQ(p.initialKey, 0);
    EXPECT_EQ(p.zoom, 10);
    EXPECT_EQ(p.selectionMode, 1);
    EXPECT_GE(p.leftMargin, 16);
    EXPECT_EQ(p.instrumentCount, 1);
    ASSERT_NE(p.instruments, nullptr);
    EXPECT_TRUE(p.instruments[0]->allocated);
    EXPECT_STREQ(p.instruments[0]->name, "...");
    EXPECT_EQ(p.staffCount, 0);
    EXPECT_EQ(p.document, doc);

    EXPECT_EQ(doc->partCount, 1);
    EXPECT_EQ(doc->parts[0], part);
    EXPECT_EQ(doc->saveCount, 1);
    // The sum is 3782844800, too big for a signed 32-bit integer, which is why both literals are
    // unsigned.
    EXPECT_EQ(doc->created, 1700000000u + 2082844800u);
    // The first part also starts the document's edit history: change time and edit start equal the
    // creation time, with no seconds spent yet.
    EXPECT_EQ(doc->changed, doc->created);
    EXPECT_EQ(doc->editStart, doc->created);
    EXPECT_EQ(doc->editSeconds, 0u);

    PartHandle loose = NewPart(nullptr);  // import and undo copies live outside a document
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(P(loose).document, nullptr);
    EXPECT_EQ(doc->partCount, 1);
    DisposePart(loose);
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(BripobjTest, NewStaffDefaultsAndSafeCallbacks) {
    PartHandle part = NewPart(doc);
    PorteeHandle staff = NewPortee(part);
    ASSERT_NE(staff, nullptr);
    const Portee& s = S(staff);
    EXPECT_EQ(s.part, part);
    EXPECT_EQ(s.index, 0);
    EXPECT_EQ(s.kind, kPorteeTreble);
    EXPECT_EQ(s.fontSize, 24);
    EXPECT_EQ(s.playOn, 1);
    EXPECT_EQ(s.shown, 1);
    EXPECT_EQ(s.generated, 0);
    EXPECT_EQ(s.print, 0);
    EXPECT_EQ(s.drumDivision, 4);
    EXPECT_EQ(s.objectsShown, 1);
    EXPECT_EQ(s.chordNotes, 3);
    EXPECT_EQ(s.chordSpan, 1);
    EXPECT_EQ(s.textStyle.font, 3);
    EXPECT_EQ(s.textStyle.size, 12);
    ASSERT_NE(s.events, nullptr);
    // A staff without events still owns a handle, of size 0. Code can resize it without first
    // testing for null.
    EXPECT_EQ(GetHandleSize(s.events), 0);
    // -1 marks a free slot in the table of pending note-offs. A zero would not do, as 0 is a valid
    // event index.
    for (int i = 0; i < kPendingNoteOffs; i++) {
        EXPECT_EQ(s.driver.noteOffTimes[i], -1);
        EXPECT_EQ(s.driver.noteOffEvents[i], -1);
    }
    EXPECT_EQ(s.driver.instrument, nullptr);

    // Before it has a kind, a staff answers every callback without drawing, and a drawing loop
    // over its events always advances.
    const PorteeKind& k = s.kindProcs;
    Rect r{0, 0, 100, 100};
    NoteEvent ev = Note(60, 96);
    uint8_t shown = 0;
    k.prepare(staff);
    k.drawBackground(staff, &r, &r, 0);
    ASSERT_NE(k.drawHeader, nullptr);
    k.drawHeader(staff, &r, &r, 0, true);
    k.noteToY(staff, 0, 0, &ev, &shown);
    // -2 is the refusal value, so a click on a staff without a kind yields no pitch.
    EXPECT_EQ(k.yToNote(staff, Point{10, 10}, 0, &ev), -2);
    // Called with 4 and 5, the callback returns 5. A drawing loop that continues from the result
    // has moved past 4; returning 4 would keep it there for ever.
    EXPECT_EQ(k.drawNotes(staff, 0, &ev, 4, 5, 0, 0, 0), 5);
    k.measureStart(staff, 0, 0, Point{0, 0}, true);
    k.addMenuItems(staff, nullptr);
    EXPECT_FALSE(k.menuCommand(staff, 1));
    EXPECT_EQ(P(part).staffCount, 1);
}

TEST_F(BripobjTest, UnknownKindIsRefusedAndChangesNothing) {
    PartHandle part = NewPart(doc);
    PorteeHandle staff = NewPortee(part);
    ASSERT_TRUE(SetPorteeKind(staff, kPorteeBass));
    EXPECT_EQ(S(staff).basePitch, 43);
    // A copy of the whole structure, taken after a valid kind was set, so the comparison below
    // covers the callbacks and measurements as well as the kind number.
    Portee before = S(staff);

    EXPECT_FALSE(SetPorteeKind(staff, 7));
    EXPECT_FALSE(SetPorteeKind(staff, -1));
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{kKindError, kKindError}));
    EXPECT_EQ(std::memcmp(&before, &S(staff), sizeof before), 0);

    alerts.clear();
    // A refused kind must not leave a half-made staff in the part: the count stays 1, and the drum
    // staff made next receives index 1.
    EXPECT_EQ(NewPorteeOfKind(part, 9), nullptr);
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{kKindError}));
    EXPECT_EQ(P(part).staffCount, 1);

    PorteeHandle drum = NewPorteeOfKind(part, kPorteeDrum);
    ASSERT_NE(drum, nullptr);
    EXPECT_EQ(S(drum).kind, kPorteeDrum);
    EXPECT_EQ(S(drum).index, 1);
}

TEST_F(BripobjTest, KindChangeKeepsTheExtraHeight) {
    PartHandle part = NewPart(doc);
    PorteeHandle staff = NewPortee(part);
    S(staff).lineGap = 6;  // as the kind's prepare sets it for size 24
    // The argument is the extra height, not the total: 20 extra on a bare height of 90 gives the
    // 110 expected below.
    SetPorteeHeight(staff, 20);
    EXPECT_EQ(S(staff).height, 110);
    // The bare height may differ between kinds, so the test reads back the extra part instead of
    // the total. Carrying the total over unchanged would turn the difference between two kinds
    // into extra height.
    for (int16_t kind : {kPorteeDrum, kPorteeText, kPorteeTenor}) {
        ASSERT_TRUE(SetPorteeKind(staff, kind));
        EXPECT_EQ(GetPorteeExtraHeight(staff), 20) << kind;
    }
}

TEST_F(BripobjTest, DeletePorteeRenumbersAndFreesTheBlock) {
    PartHandle part = NewPart(doc);
    NamedStaff(part, "Violon");
    NamedStaff(part, "Alto");
    NamedStaff(part, "Violoncelle");
    // Removing the first staff is the case where all the others must move down: Alto goes from
    // index 1 to 0 and Violoncelle from 2 to 1.
    ASSERT_TRUE(DeletePortee(part, 0));
    EXPECT_EQ(StaffNames(part), (std::vector<std::string>{"Alto", "Violoncelle"}));

    // Two staves remain, so 2 is the first index past the end. Both refusals raise the same alert
    // and leave the count alone.
    EXPECT_FALSE(DeletePortee(part, 2));
    EXPECT_FALSE(DeletePortee(part, -1));
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{kStaffIndexError, kStaffIndexError}));
    EXPECT_EQ(P(part).staffCount, 2);

    ASSERT_TRUE(DeletePortee(part, 1));
    ASSERT_TRUE(DeletePortee(part, 0));
    EXPECT_EQ(P(part).staffCount, 0);
    // An emptied part has a null block, not one of size 0, and the deletion that follows must be
    // refused without reading it.
    EXPECT_EQ(P(part).staves, nullptr);
    EXPECT_FALSE(DeletePortee(part, 0));
}

TEST_F(BripobjTest, DeletePorteeKeepsTheSelectionInsideTheBlock) {
    // Each row gives the selection, the deleted index and the selection expected afterwards. Three
    // staves less one leaves indices 0 and 1. In the last row, 0..2 without staff 1 becomes 0..0,
    // because the end drops to the staff before the deleted one.
    struct Case {
        int32_t first, last;
        int16_t deleted;
        int32_t wantFirst, wantLast;
    } cases[] = {
        {2, 2, 2, 1, 1},  // the selected last staff goes: both end on the staff before
        {1, 2, 0, 1, 0},  // the first staff goes: nothing points below 0 or past the block
        {0, 0, 1, 0, 0},  // below the deleted staff: unchanged
        {0, 2, 1, 0, 0},
    };
    for (const Case& c : cases) {
        PartHandle part = NewPart(doc);
        for (int i = 0; i < 3; i++) NewPortee(part);
        P(part).selection.firstStaff = c.first;
        P(part).selection.lastStaff = c.last;
        ASSERT_TRUE(DeletePortee(part, c.deleted));
        EXPECT_EQ(P(part).selection.firstStaff, c.wantFirst) << c.first << ".." << c.last << " - " << c.deleted;
        EXPECT_EQ(P(part).selection.lastStaff, c.wantLast) << c.first << ".." << c.last << " - " << c.deleted;
        // Each case builds its own part, so the previous one is taken out of the document first.
        RemovePart(doc, part);
    }
}

TEST_F(BripobjTest, MoveStavesFromOnePartToAnother) {
    PartHandle a = NewPart(doc);
    PartHandle b = NewPart(doc);
    NewInstrument(b);  // B's table differs from A's
    for (const char* name : {"Flute", "Hautbois", "Basson"}) {
        PorteeHandle staff = NamedStaff(a, name);
        S(staff).instrument = 0;
        // The driver holds a direct pointer into A's instrument table, while the instrument field
        // holds an index. After the move the pointer has to be looked up again in B's table, or
        // the staff would play through an entry that belongs to A.
        S(staff).driver.instrument = P(a).instruments[0];  // bound for playing
    }
    NamedStaff(b, "remplacee");
    P(a).tempo = 96;

    // B's own staff is replaced, not added to, so its name is missing from the list below.
    MovePartComponents(a, b, kPartStaves);
    EXPECT_EQ(P(a).staffCount, 0);
    EXPECT_EQ(P(a).staves, nullptr);
    EXPECT_EQ(StaffNames(b), (std::vector<std::string>{"Flute", "Hautbois", "Basson"}));
    for (int i = 0; i < 3; i++) EXPECT_EQ(S(P(b).staves[i]).driver.instrument, P(b).instruments[0]);
    // The tempo is a plain field of the part and moves along although the flags name just the
    // staves.
    EXPECT_EQ(P(b).tempo, 96);
    EXPECT_NE(P(a).measures, nullptr);  // not named by the flags: stays with A
    EXPECT_NE(P(a).measures, P(b).measures);
}

TEST_F(BripobjTest, DisposeComponentsFreesOnlyWhatTheFlagsName) {
    for (int32_t flag : kEveryComponent) {
        PartHandle part = AppendNewPart(nullptr);
        std::map<int32_t, int32_t> handlesOf;
        for (int32_t each : kEveryComponent) {
            // A component can own several handles, nested ones included. The growth in the live
            // count while it is filled is the exact number that disposal has to give back.
            int32_t before = OrvoCountHandles();
            Populate(part, each);
            handlesOf[each] = OrvoCountHandles() - before;
        }
        int32_t before = OrvoCountHandles();
        DisposePartComponents(part, flag);
        // Fewer handles freed than were made means a leak; more means that another component was
        // touched.
        EXPECT_EQ(before - OrvoCountHandles(), handlesOf[flag]) << std::hex << flag;
        for (int32_t each : kEveryComponent) {
            if (each == flag)
                EXPECT_EQ(ListOf(part, each), nullptr) << std::hex << flag;
            else
                EXPECT_NE(ListOf(part, each), nullptr) << std::hex << flag << " freed " << each;
        }
        DisposePart(part);
    }
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(BripobjTest, DuplicatePartWithoutRepeatMarks) {
    PartHandle part = NewPart(doc);
    // A list that is absent must count as copied, not as a failed allocation, whether it is asked
    // for alone or with all the others.
    for (int32_t flags : {kPartRepeatMarks, kPartAllComponents}) {
        PartHandle copy = DuplicatePart(part, flags);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(P(copy).repeatMarks, nullptr);
        EXPECT_EQ(P(copy).repeatCount, 0);
        EXPECT_EQ(P(copy).document, doc);
        DisposePart(copy);
    }
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(BripobjTest, DuplicatePartCopiesEveryListDeeply) {
    PartHandle part = FullPart();
    P(part).tempo = 112;
    // The block list and its snapshot describe the part before copying. The snapshot is compared
    // three times: with the copy, after the copy is overwritten, and after the copy is freed.
    std::vector<Block> original = Walk(part);
    auto snapshot = Snapshot(original);
    int32_t handles = OrvoCountHandles();

    PartHandle copy = DuplicatePart(part, kPartAllComponents);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(P(copy).tempo, 112);
    std::vector<Block> copied = Walk(copy);
    // The loop below indexes both lists together, so unequal sizes have to stop the test here.
    ASSERT_EQ(copied.size(), original.size());
    std::set<const void*> originalIds;
    // Equal contents do not prove a deep copy, since a shared block would match itself. The ids
    // are therefore checked to be disjoint as well.
    for (const Block& b : original) originalIds.insert(b.id);
    for (size_t i = 0; i < copied.size(); i++) {
        EXPECT_EQ(copied[i].name, original[i].name);
        EXPECT_EQ(originalIds.count(copied[i].id), 0u) << copied[i].name << " is shared";
    }
    EXPECT_EQ(Snapshot(copied), snapshot);
    for (int i = 0; i < P(copy).staffCount; i++) EXPECT_EQ(S(P(copy).staves[i]).part, copy);

    // Writing over every list of the copy and freeing it leaves the original whole.
    for (const Block& b : copied)
        if (b.leaf && b.size > 0) std::memset(const_cast<char*>(b.data), 0x5A, static_cast<size_t>(b.size));
    EXPECT_EQ(Snapshot(Walk(part)), snapshot);
    // The overwrite took in just the blocks flagged as leaves. Blocks that hold handles must stay
    // readable, because this call follows them to find what to free.
    DisposePart(copy);
    EXPECT_EQ(OrvoCountHandles(), handles);
    EXPECT_EQ(Snapshot(Walk(part)), snapshot);

    PartHandle withoutInstruments = DuplicatePart(part, kPartAllButInstruments);
    ASSERT_NE(withoutInstruments, nullptr);
    EXPECT_EQ(P(withoutInstruments).instruments, nullptr);
    // The capacity goes to 0 together with the null table, so that no loop bounded by it reads
    // through the missing block.
    EXPECT_EQ(P(withoutInstruments).instrumentCapacity, 0);
    EXPECT_NE(P(withoutInstruments).staves, nullptr);
    DisposePart(withoutInstruments);
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(BripobjTest, DuplicatePartOutOfMemoryLeavesNothingBehind) {
    PartHandle part = FullPart();
    auto snapshot = Snapshot(Walk(part));
    int32_t handles = OrvoCountHandles();
    bool copied = false;
    // With 0 permitted allocations the first one fails, with 1 the second, and so on, which puts
    // the failure at each step of the copy in turn. The bound of 400 ends the loop if no try ever
    // succeeds, and the check after it then fails.
    for (int successes = 0; successes < 400 && !copied; successes++) {
        alerts.clear();
        PartHandle copy;
        {
            // The failing heap is confined to this scope, so that the snapshot and the alert
            // checks have a working allocator.
            ScopedFailingHeap heap;
            FailingHeap::FailAfter(successes);
            copy = DuplicatePart(part, kPartAllComponents);
        }
        if (copy) {
            copied = true;
            DisposePart(copy);
            EXPECT_TRUE(alerts.alerts().empty());
            break;
        }
        ASSERT_FALSE(alerts.texts().empty());
        // An inner step may report its own failure first, so the last alert is the one checked.
        // The assertion before it is needed because back() on an empty vector is undefined.
        EXPECT_EQ(alerts.texts().back(), kNoCopyMemory) << successes;
        EXPECT_EQ(OrvoCountHandles(), handles) << successes;
        EXPECT_EQ(Snapshot(Walk(part)), snapshot) << successes;
    }
    EXPECT_TRUE(copied);
}

TEST_F(BripobjTest, NewPartAndNewPorteeOutOfMemory) {
    PartHandle first = NewPart(doc);
    NewPortee(first);
    int32_t handles = OrvoCountHandles();
    bool made = false;
    for (int successes = 0; successes < 50 && !made; successes++) {
        PartHandle part;
        {
            ScopedFailingHeap heap;
            FailingHeap::FailAfter(successes);
            part = NewPart(doc);
        }
        made = part != nullptr;
        if (made) break;
        // A failed NewPart must not leave an entry in the document's list either: the count is
        // still 1 and the first part is still in place.
        EXPECT_EQ(doc->partCount, 1) << successes;
        EXPECT_EQ(doc->parts[0], first);
        EXPECT_EQ(OrvoCountHandles(), handles) << successes;
    }
    EXPECT_TRUE(made);

    alerts.clear();
    // The part made above stays in the document and owns handles, so the baseline is taken again
    // for the staff loop.
    handles = OrvoCountHandles();
    made = false;
    for (int successes = 0; successes < 50 && !made; successes++) {
        PorteeHandle staff;
        {
            ScopedFailingHeap heap;
            FailingHeap::FailAfter(successes);
            staff = NewPortee(first);
        }
        made = staff != nullptr;
        if (made) break;
        ASSERT_FALSE(alerts.texts().empty());
        EXPECT_EQ(alerts.texts().back(), kNoStaffMemory);
        EXPECT_EQ(P(first).staffCount, 1);
        EXPECT_EQ(OrvoCountHandles(), handles);
    }
    EXPECT_TRUE(made);
    EXPECT_EQ(P(first).staffCount, 2);

    // Deleting a staff needs no memory: the block keeps its size when it cannot shrink.
    {
        ScopedFailingHeap heap;
        FailingHeap::FailAll();
        EXPECT_TRUE(DeletePortee(first, 0));
    }
    EXPECT_EQ(P(first).staffCount, 1);
    // The staff that remains was at index 1 and is renumbered even though the block could not be
    // reallocated.
    EXPECT_EQ(S(P(first).staves[0]).index, 0);
}

TEST_F(BripobjTest, SelectAndRemoveParts) {
    PartHandle a = NewPart(doc), b = NewPart(doc), c = NewPart(doc);
    SelectPart(doc, 2);
    EXPECT_EQ(doc->currentPart, c);
    // With three parts 3 is just past the end. This call, the one with -1 and the removal of a
    // part that is not in the document raise the same alert, and none of them changes the
    // selection.
    SelectPart(doc, 3);
    SelectPart(doc, -1);
    PartHandle loose = NewPart(nullptr);
    RemovePart(doc, loose);
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{kPartIndexError, kPartIndexError, kPartIndexError}));
    EXPECT_EQ(doc->currentPart, c);
    EXPECT_EQ(doc->partCount, 3);
    DisposePart(loose);

    RemovePart(doc, c);  // the last of the block: the one before becomes current
    EXPECT_EQ(doc->currentPart, b);
    EXPECT_EQ(doc->currentIndex, 1);
    RemovePart(doc, a);  // the current part keeps its place in the window
    EXPECT_EQ(doc->currentPart, b);
    EXPECT_EQ(doc->currentIndex, 0);
    EXPECT_EQ(FindPartIndex(doc, b), 0);
    EXPECT_EQ(FindPartIndex(doc, a), -1);
    RemovePart(doc, b);
    // Removing the last part clears the block and the current part together, so nothing points at
    // a freed part.
    EXPECT_EQ(doc->partCount, 0);
    EXPECT_EQ(doc->parts, nullptr);
    EXPECT_EQ(doc->currentPart, nullptr);
}

TEST_F(BripobjTest, RemovingTheCurrentPartNeverLeavesItShown) {
    PartHandle a = NewPart(doc), b = NewPart(doc);
    NewPart(doc);
    SelectPart(doc, 0);
    // The current index is 0 before and after, but the part at that place is now b. Updating the
    // index alone would leave currentPart on the removed part.
    RemovePart(doc, a);
    EXPECT_EQ(doc->currentPart, b);
    EXPECT_EQ(doc->currentIndex, 0);
}

TEST_F(BripobjTest, DuplicatePorteeBelongsToItsNewPart) {
    PartHandle a = NewPart(doc);
    PartHandle b = NewPart(doc);
    NewInstrument(b);
    PorteeHandle staff = NewPortee(a);
    SetStaffEvents(staff, {Note(60, 96)});
    // The index and the bound pointer disagree on purpose: index 1, pointer to A's entry 0. The
    // copy must point at B's entry 1, which shows that the binding is looked up from the index in
    // the new part and not copied.
    S(staff).instrument = 1;
    S(staff).driver.instrument = P(a).instruments[0];

    PorteeHandle copy = DuplicatePortee(b, staff);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(S(copy).part, b);
    EXPECT_EQ(S(copy).driver.instrument, P(b).instruments[1]);
    EXPECT_NE(S(copy).events, S(staff).events);
    EXPECT_EQ(S(copy).eventCount, 1);
    DisposePortee(copy);
}

TEST_F(BripobjTest, DeleteEmptyPorteesAsksAboutSourceStaves) {
    PartHandle part = NewPart(doc);
    // Negative pitches are rests, so this staff counts as empty despite its two events and goes
    // without a question.
    SetStaffEvents(NamedStaff(part, "silences"), {Note(-1, 96), Note(-2, 288)});
    SetStaffEvents(NamedStaff(part, "melodie"), {Note(-1, 96), Note(67, 96)});
    PorteeHandle words = NamedStaff(part, "paroles");
    // One zeroed text object followed by a zero byte. The staff has no events, but a text is
    // enough to keep it.
    S(words).texts = BytesOf(std::string(sizeof(TextObject) + 1, '\0'));
    S(words).textCount = 1;
    NamedStaff(part, "vide");
    AccompTrack track{};
    // Index 3 is the staff "vide", the one empty staff that a track depends on, so it is the one
    // asked about.
    track.sourceStaff = 3;
    P(part).tracks = HandleOf(std::vector<AccompTrack>{track});
    P(part).trackCount = 1;

    alerts.setAnswer(1);  // keep the staff that a track refits
    DeleteEmptyPortees(part);
    EXPECT_EQ(StaffNames(part), (std::vector<std::string>{"melodie", "paroles", "vide"}));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].alertId, 134);
    EXPECT_EQ(alerts.alerts()[0].text, "vide");

    // Removing "silences" at index 0 moved "vide" from 3 to 2, and the track's index has to
    // follow.
    EXPECT_EQ(reinterpret_cast<AccompTrack*>(*P(part).tracks)[0].sourceStaff, 2);  // still "vide"
    alerts.setAnswer(3);  // let the track go with its staff
    DeleteEmptyPortees(part);
    EXPECT_EQ(StaffNames(part), (std::vector<std::string>{"melodie", "paroles"}));
    EXPECT_EQ(P(part).trackCount, 0);
    EXPECT_EQ(P(part).tracks, nullptr);
}

TEST_F(BripobjTest, TracksKeepTheirSourceStavesAcrossADeletion) {
    PartHandle part = NewPart(doc);
    for (int i = 0; i < 3; i++) NewPortee(part);
    std::vector<AccompTrack> tracks(4);
    const int16_t sources[] = {0, 1, 2, -3};  // -3: a fixed chord, no staff
    for (int i = 0; i < 4; i++) tracks[i].sourceStaff = sources[i];
    P(part).tracks = HandleOf(tracks);
    P(part).trackCount = 4;
    // Sources below the deleted index stay, those above drop by one and the deleted one becomes
    // -1. Negative values are codes, not positions, so -3 must come through as it is. Unlike the
    // deletion of empty staves answered with 3, this keeps the track.
    ASSERT_TRUE(DeletePortee(part, 1));
    const auto* after = reinterpret_cast<const AccompTrack*>(*P(part).tracks);
    EXPECT_EQ(after[0].sourceStaff, 0);
    EXPECT_EQ(after[1].sourceStaff, -1);  // its staff is gone: it follows the grid
    EXPECT_EQ(after[2].sourceStaff, 1);
    EXPECT_EQ(after[3].sourceStaff, -3);
}

TEST_F(BripobjTest, RemoveGeneratedStavesAndTheirTracks) {
    PartHandle part = NewPart(doc);
    NamedStaff(part, "chant");
    PorteeHandle generated = NamedStaff(part, "accompagnement");
    NamedStaff(part, "piano");
    S(generated).generated = 1;
    AccompTrack track{};
    // The track refers to its generated staff by handle, not by index, so renumbering cannot
    // correct it. It has to be set to null when the staff is freed, while the track's own entry
    // remains.
    track.generatedStaff = generated;
    P(part).tracks = HandleOf(std::vector<AccompTrack>{track});
    P(part).trackCount = 1;

    RemoveGeneratedStaves(part);
    EXPECT_EQ(StaffNames(part), (std::vector<std::string>{"chant", "piano"}));
    EXPECT_EQ(reinterpret_cast<AccompTrack*>(*P(part).tracks)[0].generatedStaff, nullptr);
}

TEST_F(BripobjTest, LeftMarginFollowsHeadersAndKeyChanges) {
    PartHandle part = NewPart(doc);
    PorteeHandle shown = NewPortee(part);
    PorteeHandle hidden = NewPortee(part);
    S(shown).headerWidth = 80;
    S(hidden).headerWidth = 120;
    S(hidden).shown = 0;
    SetPartKey(part, 3);
    EXPECT_EQ(P(part).initialKey, 3);
    // The margin is the widest header among the shown staves: 80, not the hidden staff's 120.
    EXPECT_EQ(P(part).leftMargin, 80);
    // Setting the key also resets the staff areas, hidden staves included, so positions worked out
    // for the old margin are not used again.
    EXPECT_EQ(S(shown).area.top, -32767);
    EXPECT_EQ(S(hidden).area.right, -32767);

    Populate(part, kPartSignatures);  // a change needing 40 pixels
    S(shown).headerWidth = 10;
    ComputeLeftMargin(part);
    // The margin is worked out afresh and can shrink: 80 becomes 66. Keeping the larger of the old
    // and new values would fail here.
    EXPECT_EQ(P(part).leftMargin, 66);
}

TEST_F(BripobjTest, FileAndFolderNamesAreBounded) {
    std::string longName(300, 'n');
    // A name that is too long is cut to the field's size less one, leaving room for the
    // terminator, and false reports the cut. A name that fits returns true and is stored whole.
    EXPECT_FALSE(SetDocumentFileName(doc, longName.c_str()));
    EXPECT_EQ(std::strlen(doc->fileName), sizeof doc->fileName - 1);
    EXPECT_TRUE(SetDocumentFolderName(doc, "/home/musique"));
    EXPECT_STREQ(doc->folderName, "/home/musique");
}

}  // namespace
