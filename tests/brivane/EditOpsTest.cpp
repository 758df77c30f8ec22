// The edit operations on a part's selection: the scrap's notes and instruments, ties, transposing,
// joining repeated notes and the split of a staff by pitch. Staves are written in the fixture
// language of tests/support/StaffText.h.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bricvt.h"
#include "bripobjEvents.h"
#include "editops.h"
#include "sinstrum.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ScoreFixture.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/scrap/Scrap.h"

using testsupport::Ev;
using testsupport::PrintStaff;
using testsupport::ScopedAlertRecorder;
using testsupport::SetStaff;

namespace {

// The scrap lies outside the part, so the fixture empties it before and after each test; notes
// left by one test could otherwise be pasted by the next. A typical test writes a staff as text,
// selects a range in ticks, runs one operation and compares the staff or the scrap as text again.
class EditOpsTest : public testsupport::ScoreTest {
protected:
    void SetUp() override {
        ScoreTest::SetUp();
        ZeroScrap();
    }
    void TearDown() override {
        ZeroScrap();
        ScoreTest::TearDown();
    }

    // The first staff added gets index 1, beside the fixture's own staff 0, and the selections
    // below rely on that number. EXPECT does not stop a test, so a null handle is reported and
    // still returned.
    PorteeHandle AddStaff(int16_t kind) {
        PorteeHandle s = NewPorteeOfKind(part, kind);
        EXPECT_NE(s, nullptr);
        return s;
    }
    // A range selection from time t0 up to t1 over staves first..last.
    void Select(int32_t t0, int32_t t1, int16_t first, int16_t last) {
        (**part).selectionMode = 1;
        (**part).measureSelection = 0;
        (**part).selection = SelectionRange{TimeToX(part, t0), TimeToX(part, t1), first, last};
    }
    // The note scrap's entries, one staff text per offset.
    std::vector<std::string> Scrap() {
        // The outer index is the staff offset, counted from the first copied staff: a copy of
        // staff 1 alone comes back as one text at index 0. The scrap has to be opened before the
        // loop reads its entries.
        std::vector<std::vector<NoteEvent>> staves;
        OpenNoteScrap();
        NoteEvent e{};
        int16_t offset = 0;
        while (ReadNoteScrapEntry(&e, &offset)) {
            // Tested before the cast to size_t, which would turn -1 into a huge index for the
            // resize below. The returned text equals no expected staff, so the caller's comparison
            // fails and shows it.
            if (offset < 0) return {"negative offset"};
            // A skipped offset leaves an empty staff in between, so wrongly numbered staves change
            // the length of the result and not only its texts.
            if (static_cast<size_t>(offset) >= staves.size()) staves.resize(static_cast<size_t>(offset) + 1);
            staves[static_cast<size_t>(offset)].push_back(e);
        }
        std::vector<std::string> out;
        for (const auto& events : staves) out.push_back(PrintStaff(events, part));
        return out;
    }
    // Expected texts go through Canon so that they are compared in the same spelling that
    // PrintStaff gives to the events read back.
    std::vector<std::string> Canons(const std::vector<std::string>& texts) {
        std::vector<std::string> out;
        for (const std::string& t : texts) out.push_back(Canon(t));
        return out;
    }
};

// --- Copy ---

TEST_F(EditOpsTest, CopyTakesTheRangeOfEachStaff) {
    struct Case {
        const char* name;
        const char* staff;
        int32_t from, to;
        const char* copied;
    };
    // The range is half open and judged by where a note starts. From 40 to 192, C4 starts at 0 and
    // is left out, D4 at 96 is taken, and E4 at 192 already lies outside. A tie whose partner is
    // outside would point at nothing after a paste, so the last note or chord loses it.
    const Case cases[] = {
        {"a range ending inside a tied note loses the tie", "C4/96~ C4/96 D4/96 E4/96", 0, 96, "C4/96"},
        {"ties inside the range stay", "C4/96~ C4/96~ C4/96 E4/96", 0, 192, "C4/96~ C4/96"},
        {"a chord is copied whole", "E4/96+ C4/96~ G4/96 A4/96", 0, 96, "E4/96+ C4/96"},
        {"a range from inside a note starts at the next", "C4/96 D4/96 E4/96 F4/96", 40, 192, "D4/96"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The staff is replaced for each case but the scrap is not emptied, so the comparison also
        // requires a copy to replace the notes of the copy before it.
        Set(c.staff);
        Select(c.from, c.to, 0, 0);
        ASSERT_TRUE(CopySelection(part));
        EXPECT_EQ(Scrap(), Canons({c.copied}));
    }
}

TEST_F(EditOpsTest, DrumCopyKeepsTheHitsOnTheGrid) {
    PorteeHandle drum = AddStaff(kPorteeDrum);
    // A step of 24 ticks: hits at 0, 48 and 96, the staff ending at 102.
    SetStaff(drum, "C-1/6 r/42 C-1/6 r/42 C-1/6");
    struct Case {
        const char* name;
        int32_t from, to;
        const char* copied;
    };
    // The range ends are moved to the nearest step of 24 before copying. A start at 30 becomes 24,
    // which leaves a rest of 24 before the hit at 48; a start at 40 becomes 48, so that hit comes
    // first. In the last case 6 + 42 + 6 + 90 makes 144, the distance from 48 to 192.
    const Case cases[] = {
        {"a range starting between grid steps begins with a rest to the first hit", 30, 96, "r/24@64%100a2 C-1/6 r/42"},
        {"a range on the grid copies its hits", 0, 96, "C-1/6 r/42 C-1/6 r/42"},
        {"a range past the staff's end ends with a rest", 40, 192, "C-1/6 r/42 C-1/6 r/90@64%100a2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.from, c.to, 1, 1);
        ASSERT_TRUE(CopySelection(part));
        EXPECT_EQ(Scrap(), Canons({c.copied}));
    }
}

TEST_F(EditOpsTest, CopyOfSeveralStavesKeepsTheirOffsets) {
    PorteeHandle second = AddStaff(kPorteeTreble);
    Set("C4/96 D4/96 _/192");
    SetStaff(second, "G4/192 _/192");
    // Both staves are copied over the same 192 ticks, the first as offset 0 and the second as
    // offset 1. The bar-filling rests start at 192 and stay behind.
    Select(0, 192, 0, 1);
    ASSERT_TRUE(CopySelection(part));
    EXPECT_EQ(Scrap(), Canons({"C4/96 D4/96", "G4/192"}));
}

// --- Cut and paste ---

TEST_F(EditOpsTest, CutLeavesOnePixelAtItsStartAndPasteOneAfterThePastedNotes) {
    Set("C4/96 D4/96 E4/96 F4/96");
    Select(96, 192, 0, 0);
    // Kept before the cut, because CutSelection rewrites the selection in the part.
    const int32_t start = (**part).selection.startX;
    ASSERT_TRUE(CutSelection(part));
    EXPECT_EQ((**part).selection.startX, start);
    EXPECT_EQ((**part).selection.endX, start + 1);
    EXPECT_EQ(Scrap(), Canons({"D4/96"}));
    // The notes after the cut close the gap: E4 moves from 192 to 96 and F4 from 288 to 192. A
    // filling rest of 96 keeps the bar at 384 ticks.
    EXPECT_EQ(Staff(), Canon("C4/96 E4/96 F4/96 _/96"));

    PasteScrap(part);
    // The paste inserts at the start of the one-pixel range, tick 96, and pushes E4 and F4 back.
    // The filling rest gives up its 96 ticks, so the bar is as it was before the cut.
    EXPECT_EQ(Staff(), Canon("C4/96 D4/96 E4/96 F4/96"));
    // D4 was pasted at 96 and lasts 96 ticks, so the range now stands at 192 and a second paste
    // would follow the first.
    EXPECT_EQ((**part).selection.startX, TimeToX(part, 192));
    EXPECT_EQ((**part).selection.endX, TimeToX(part, 192) + 1);
}

TEST_F(EditOpsTest, AChordThenANoteStayAChordThenANote) {
    PorteeHandle target = AddStaff(kPorteeTreble);
    Set("E4/96+ C4/96 G4/96 _/192");
    Select(0, 192, 0, 0);
    ASSERT_TRUE(CopySelection(part));
    EXPECT_EQ(Scrap(), Canons({"E4/96+ C4/96 G4/96"}));

    // The two paste functions share a signature, so a function pointer lets one loop run both
    // against the same scrap.
    struct Paste {
        const char* name;
        void (*paste)(PartHandle);
        const char* after;  // the merge fills with plain rests
    };
    const Paste pastes[] = {{"paste", PasteScrap, "E4/96+ C4/96 G4/96 _/192"},
                            {"paste merged", PasteMerge, "E4/96+ C4/96 G4/96 r/192"}};
    for (const Paste& p : pastes) {
        SCOPED_TRACE(p.name);
        // Without this the second round would merge into the notes that the first one pasted.
        ClearNoteEvents(target);
        // Only the start and the staff matter here: the target is staff 1, and the pasted music is
        // longer than the selected tick.
        Select(0, 1, 1, 1);
        p.paste(part);
        EXPECT_EQ(PrintStaff(target), Canon(p.after));
    }
    // Merged, the range covers what was merged.
    EXPECT_EQ((**part).selection.startX, TimeToX(part, 0));
    // The members of the chord start together and count once, so the merged music is 96 for the
    // chord and 96 for G4, 192 in all and not 288.
    EXPECT_EQ((**part).selection.endX, TimeToX(part, 192));
}

TEST_F(EditOpsTest, NotesPastedOnADrumStaffSoundItsDrumNote) {
    PorteeHandle drum = AddStaff(kPorteeDrum);
    Set("C4/96 r/96 E4/96 _/96");
    // The range takes in the whole bar, yet the result below ends with the second hit: the filling
    // rest at its end brings nothing to the drum staff.
    Select(0, 384, 0, 0);
    ASSERT_TRUE(CopySelection(part));
    Select(0, 1, 1, 1);
    PasteScrap(part);
    // Rests only move the time on; every note becomes the hit, pitch 0.
    EXPECT_EQ(PrintStaff(drum), Canon("C-1/6 r/186 C-1/6"));
}

TEST_F(EditOpsTest, PasteWithoutNotesLeavesTheStaffAlone) {
    Set("C4/96 D4/96 _/192");
    // SetUp left the scrap empty. C4 is selected so that a paste which removed the range before
    // looking for notes would show as a change in the staff.
    Select(0, 96, 0, 0);
    PasteScrap(part);
    PasteMerge(part);
    EXPECT_EQ(Staff(), Canon("C4/96 D4/96 _/192"));
}

TEST_F(EditOpsTest, ACopyThatCannotPutItsDataFailsAndCutKeepsTheNotes) {
    // Collects the alerts raised while it exists, so that their number and text can be checked at
    // the end.
    ScopedAlertRecorder alerts;
    Set("C4/96 D4/96 _/192");
    Select(0, 96, 0, 0);
    (**part).measureSelection = 1;
    // Without an instrument table there is nothing to put as 'INST'.
    Instrument** table = (**part).instruments;
    // Table and capacity are both kept and put back after the two calls, since the part still owns
    // the table and is used again below.
    int16_t capacity = (**part).instrumentCapacity;
    (**part).instruments = nullptr;
    (**part).instrumentCapacity = 0;
    EXPECT_FALSE(CopySelection(part));
    // The cut has to copy first and delete only when that succeeded; otherwise the notes would be
    // gone from the staff and missing from the scrap too.
    EXPECT_FALSE(CutSelection(part));
    (**part).instruments = table;
    (**part).instrumentCapacity = capacity;
    EXPECT_EQ(Staff(), Canon("C4/96 D4/96 _/192"));
    EXPECT_EQ(OpenNoteScrap(), 0);
    // Opening gives 0 for a scrap with no entries as well, so this asks for the type itself: the
    // failed copy must not leave its notes behind without the instruments.
    EXPECT_EQ(GetScrap(nullptr, kNoteScrapType, nullptr), noTypeErr);
    // One alert comes from the copy and one from the cut, which fails in the same way.
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_EQ(alerts.alerts()[0].text, "Can't copy instruments");
}

// --- The scrap's data ---

std::vector<uint8_t> NoteScrapBytes(uint32_t count, const std::vector<NoteEvent>& events) {
    // The data is a count of 4 bytes followed by 10 bytes for each event, low byte first. The
    // count is passed apart from the events so that a test can claim more entries than it writes.
    OrvoWriter w;
    w.u32le(count);
    for (const NoteEvent& e : events) {
        w.u16le(0);
        w.s8(e.pitch);
        w.u8(e.velocity);
        w.u8(e.colour);
        w.u8(e.flags);
        w.u16le(e.duration);
        w.u16le(e.legato);
    }
    return w.bytes();
}

TEST_F(EditOpsTest, DamagedNoteScrapIsRefused) {
    NoteEvent note = Ev("C4/96");
    NoteEvent rest = Ev("r/96");
    // Both damaged events start as a sound note and differ from it in one field, so a refusal can
    // only come from that field.
    NoteEvent badPitch = note;
    badPitch.pitch = -3;
    NoteEvent noLength = note;
    noLength.duration = 0;
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int32_t entries;
    };
    // Two entries make 4 + 2 * 10 = 24 bytes. With 23 the first entry is still whole, but the
    // scrap is refused altogether and not read up to the damage.
    std::vector<uint8_t> cut = NoteScrapBytes(2, {note, rest});
    cut.pop_back();
    // The count 0x10001 cut to 16 bits would be 1 and would fit the single entry written, so it
    // shows that the full 65537 is compared with the data.
    const Case cases[] = {
        {"sound", NoteScrapBytes(2, {note, rest}), 2},
        {"a count beyond the data", NoteScrapBytes(3, {note, rest}), 0},
        {"the last entry cut short", cut, 0},
        {"a count past 16 bits is taken whole", NoteScrapBytes(0x10001, {note}), 0},
        {"a pitch below the bar-filling rest", NoteScrapBytes(1, {badPitch}), 0},
        {"an event without duration", NoteScrapBytes(1, {noLength}), 0},
        {"no entries", NoteScrapBytes(0, {}), 0},
        {"shorter than its count", {1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ZeroScrap();
        ASSERT_EQ(PutScrap(static_cast<int32_t>(c.bytes.size()), kNoteScrapType, c.bytes.data()), 0);
        EXPECT_EQ(OpenNoteScrap(), c.entries);
        // Null pointers make the loop count entries without fetching them. A refused scrap must
        // give none here, even if the caller ignored the result of OpenNoteScrap.
        int n = 0;
        while (ReadNoteScrapEntry(nullptr, nullptr)) n++;
        EXPECT_EQ(n, c.entries);
        Set("C4/96 _/288");
        Select(96, 97, 0, 0);
        PasteScrap(part);
        // Pasting runs for each case, but only refused data has one fixed outcome: the staff stays
        // as it was.
        if (c.entries == 0) {
            EXPECT_EQ(Staff(), Canon("C4/96 _/288"));
        }
    }
}

TEST_F(EditOpsTest, EveryCutShortNoteScrapIsRefused) {
    // Three entries make 34 bytes, so the loop tries the lengths 0 to 33. From 4 bytes on the
    // count still says 3; at 14 bytes one entry is whole and is refused all the same.
    const std::vector<uint8_t> whole = NoteScrapBytes(3, {Ev("C4/96"), Ev("r/96"), Ev("E4/96")});
    for (size_t size = 0; size < whole.size(); size++) {
        SCOPED_TRACE(size);
        ZeroScrap();
        ASSERT_EQ(PutScrap(static_cast<int32_t>(size), kNoteScrapType, whole.data()), 0);
        EXPECT_EQ(OpenNoteScrap(), 0);
        EXPECT_FALSE(ReadNoteScrapEntry(nullptr, nullptr));
    }
}

TEST_F(EditOpsTest, InstrumentsTravelThroughTheScrap) {
    int16_t second = NewInstrument(part);
    ASSERT_GE(second, 0);
    Instrument* in = GetAllocatedInstrument(part, second);
    ASSERT_NE(in, nullptr);
    // The values touch different kinds of field: text, a negative number, and bytes well inside
    // the arrays. A field written and read at different places would shift those after it.
    std::strcpy(in->name, "Cello");
    in->soundId = 4210;
    in->transpose = -12;
    in->channel = 5;
    in->pan = 40;
    in->reverbOn = 1;
    in->reverb = 30;
    in->adlibPatch[17] = 0x5A;
    in->waveTable[511] = 0xA5;
    in->sampleIds[5] = 77;
    in->releaseRate = 9;
    // Read now, because the table is thrown away before the comparison.
    const int16_t capacity = (**part).instrumentCapacity;
    const int16_t count = (**part).instrumentCount;

    ASSERT_TRUE(PutInstrumentsScrap(part));
    EXPECT_TRUE(HasInstrumentScrap());
    // The size follows the capacity and not the number of instruments in use. Free slots are
    // written too, which lets each instrument return to its old slot, the number by which staves
    // refer to it.
    EXPECT_EQ(GetScrap(nullptr, kInstrumentScrapType, nullptr), capacity * kInstrumentScrapRecord);

    // With the old table gone, what is found below can only have come out of the scrap.
    DisposeInstrumentTable(part);
    ASSERT_TRUE(GetInstrumentsScrap(part));
    EXPECT_EQ((**part).instrumentCapacity, capacity);
    EXPECT_EQ((**part).instrumentCount, count);
    const Instrument* back = GetAllocatedInstrument(part, second);
    ASSERT_NE(back, nullptr);
    EXPECT_STREQ(back->name, "Cello");
    EXPECT_EQ(back->slotIndex, second);
    EXPECT_EQ(back->soundId, 4210);
    EXPECT_EQ(back->transpose, -12);
    EXPECT_EQ(back->channel, 5);
    EXPECT_EQ(back->pan, 40);
    EXPECT_EQ(back->reverbOn, 1);
    EXPECT_EQ(back->reverb, 30);
    EXPECT_EQ(back->adlibPatch[17], 0x5A);
    EXPECT_EQ(back->waveTable[511], 0xA5);
    EXPECT_EQ(back->sampleIds[5], 77);
    EXPECT_EQ(back->releaseRate, 9);
    // Loaded samples do not travel: the record brings their ids, while the handles come back null
    // and the instrument counts as not loaded.
    EXPECT_EQ(back->samplesLoaded, 0);
    for (Handle h : back->rawSamples) EXPECT_EQ(h, nullptr);
}

TEST_F(EditOpsTest, InstrumentScrapOfPartRecordsIsRefused) {
    std::vector<uint8_t> record(kInstrumentScrapRecord, 0);
    record[6] = 1;  // allocated
    record[102] = 200;  // a channel far outside 0..15
    // Nothing at all, one byte too few and one byte too many: the size has to be a whole number of
    // records, and at least one.
    for (size_t size : {size_t{0}, size_t{kInstrumentScrapRecord - 1}, size_t{kInstrumentScrapRecord + 1}}) {
        SCOPED_TRACE(size);
        std::vector<uint8_t> bytes(size, 0);
        ZeroScrap();
        ASSERT_EQ(PutScrap(static_cast<int32_t>(size), kInstrumentScrapType, bytes.data()), 0);
        EXPECT_FALSE(HasInstrumentScrap());
        // The same pointer afterwards shows that a refused scrap leaves the part's instruments in
        // place.
        Instrument** table = (**part).instruments;
        EXPECT_FALSE(GetInstrumentsScrap(part));
        EXPECT_EQ((**part).instruments, table);
    }
    // A whole record is taken, its values brought into range.
    ZeroScrap();
    ASSERT_EQ(PutScrap(kInstrumentScrapRecord, kInstrumentScrapType, record.data()), 0);
    ASSERT_TRUE(GetInstrumentsScrap(part));
    ASSERT_EQ((**part).instrumentCapacity, 1);
    const Instrument* in = GetAllocatedInstrument(part, 0);
    ASSERT_NE(in, nullptr);
    // Taken as a signed byte, 200 would be -56, so both ends of the range are checked.
    EXPECT_GE(in->channel, 0);
    EXPECT_LE(in->channel, 15);
}

// --- Selection queries ---

TEST_F(EditOpsTest, SelectionHasNotesOnlyWhereARangeHoldsEvents) {
    PorteeHandle text = AddStaff(kPorteeText);
    ASSERT_NE(text, nullptr);
    Set("C4/96 _/288");
    Select(0, 96, 1, 1);
    EXPECT_FALSE(SelectionHasNotes(part)) << "text staves only";
    // Staff 0 now belongs to the range, and its C4 is enough although the text staff has no notes.
    Select(0, 96, 0, 1);
    EXPECT_TRUE(SelectionHasNotes(part));
    Select(96, 96, 0, 0);
    EXPECT_FALSE(SelectionHasNotes(part)) << "an empty range";
    Select(0, 96, 5, 7);
    EXPECT_FALSE(SelectionHasNotes(part)) << "staves that do not exist";
    Select(0, 96, 0, 0);
    (**part).selectionMode = 0;
    EXPECT_FALSE(SelectionHasNotes(part)) << "object selection";

    Set("C4/96 _/288 | D4/384");
    UpdateMeasureCount(part, true);
    SelectWholeStaff(part, 0);
    int16_t first = -1, end = -1;
    // The range is given as event indexes with the end excluded. The staff holds C4, the filling
    // rest and D4, and the bar line is no event, so the end is 3.
    EXPECT_EQ(GetSelectionRange(part, 0, &first, &end), staff);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(end, 3);
    // Staves 0 and 1 exist, so 2 has no range. The outputs must then be equal, so that a loop from
    // first to end does nothing even if the null result is overlooked.
    EXPECT_EQ(GetSelectionRange(part, 2, &first, &end), nullptr);
    EXPECT_EQ(end - first, 0);
}

// --- Ties, transposition, legato, colour ---

TEST_F(EditOpsTest, ToggleTies) {
    struct Case {
        const char* name;
        const char* before;
        int32_t to;
        const char* after;
        bool result;
    };
    // The first note decides for the whole range: untied means tie, tied means untie. The last
    // note or chord ends without a tie in either case, so D4 loses its tie to the E4 at 192. A
    // rest in the range stops the operation before anything is changed.
    const Case cases[] = {
        {"untied notes are tied up to the last", "C4/96 D4/96 E4/96 F4/96", 384, "C4/96~ D4/96~ E4/96~ F4/96", true},
        {"a tied first note unties them all", "C4/96~ D4/96 E4/96~ F4/96", 384, "C4/96 D4/96 E4/96 F4/96", true},
        {"the last chord keeps no tie", "C4/96 E4/96+ G4/96 _/192", 192, "C4/96~ E4/96+ G4/96 _/192", true},
        {"the tie after the range goes too", "C4/96 D4/96~ E4/96 _/96", 192, "C4/96~ D4/96 E4/96 _/96", true},
        {"a rest refuses", "C4/96 r/96 E4/96 _/96", 288, "C4/96 r/96 E4/96 _/96", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count below starts at zero.
        ScopedAlertRecorder alerts;
        Set(c.before);
        Select(0, c.to, 0, 0);
        EXPECT_EQ(ToggleTies(part), c.result);
        EXPECT_EQ(Staff(), Canon(c.after));
        EXPECT_EQ(alerts.alerts().size(), c.result ? 0u : 1u);
    }
}

TEST_F(EditOpsTest, TransposeKeepsNotesInsidePitchRange) {
    PorteeHandle drum = AddStaff(kPorteeDrum);
    SetStaff(drum, "C-1/6 r/90");
    Set("127/96 0/96 r/96 60/96");
    // Both staves are selected, so the drum staff stays as it is because of its kind and not
    // because it lies outside the range.
    Select(0, 384, 0, 1);
    TransposeSelection(part, 1);
    // Each note is judged by itself: 127 + 1 leaves the range and keeps its pitch, while 0 and 60
    // move up. The next call starts from these pitches, so 127 becomes 125 and not 126.
    EXPECT_EQ(Staff(), Canon("127/96 1/96 r/96 61/96"));
    TransposeSelection(part, -2);
    EXPECT_EQ(Staff(), Canon("125/96 1/96 r/96 59/96")) << "1 - 2 would be a rest";
    EXPECT_EQ(PrintStaff(drum), Canon("C-1/6 r/90"));
}

TEST_F(EditOpsTest, LegatoAndColourReachEveryEventOfTheRange) {
    Set("C4/96 D4/96 E4/96 _/96");
    Select(96, 288, 0, 0);
    SetSelectionLegato(part, 50);
    EXPECT_EQ(Staff(), Canon("C4/96 D4/96%50 E4/96%50 _/96"));

    EXPECT_FALSE(ColourSelection(part)) << "no dialog yet: cancelled";
    // Static, because the dialog procedure is a plain function pointer: a lambda converts to one
    // only if it captures nothing.
    static uint8_t offered = 0;
    SetColourDialogProc([](uint8_t kinds, uint8_t* chosen, uint8_t* colour) {
        offered = kinds;
        *chosen = kColourNotes | kColourTexts;
        *colour = 7;
        return true;
    });
    EXPECT_TRUE(ColourSelection(part));
    // The procedure is global and would otherwise answer for later tests.
    SetColourDialogProc(nullptr);
    // The range has no text staff, so only notes are offered. The procedure chose texts as well,
    // which must do no harm.
    EXPECT_EQ(offered, kColourNotes);
    EXPECT_EQ(Staff(), Canon("C4/96 D4/96%50c7 E4/96%50c7 _/96"));
}

// --- Joining repeated notes ---

TEST_F(EditOpsTest, JoinTies) {
    struct Case {
        const char* name;
        const char* before;
        int32_t to;
        const char* after;
    };
    // Only direct repeats that start inside the range are joined. In the chord case C4 grows to
    // 192 and E4 stays at 96. The longer note is put first, so the time moves on by E4's 96, and a
    // rest of 96 leads to the end of C4.
    const Case cases[] = {
        {"three repeated notes become one", "C4/96 C4/96 C4/96 _/96", 288, "C4/288 _/96"},
        {"the repeat stops at another note", "C4/96 C4/96 D4/96 C4/96", 384, "C4/192 D4/96 C4/96"},
        {"only the repeated member of a chord grows", "E4/96+ C4/96 C4/96 _/192", 192, "C4/192+ E4/96 r/96@64%100 _/192"},
        {"nothing repeats", "C4/96 D4/96 E4/96 _/96", 288, "C4/96 D4/96 E4/96 _/96"},
        {"beyond the range nothing joins", "C4/96 C4/96 C4/96 _/96", 96, "C4/96 C4/96 C4/96 _/96"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Set(c.before);
        Select(0, c.to, 0, 0);
        JoinTies(part);
        EXPECT_EQ(Staff(), Canon(c.after));
    }
}

// --- Rests ---

TEST_F(EditOpsTest, RestTidying) {
    // The two bars holding nothing but rests go, while the rest that fills the bar of the last
    // note stays.
    Set("C4/96 _/288 | r/384 | r/384");
    TrimTrailingRests(part);
    EXPECT_EQ(Staff(), Canon("C4/96 _/288"));

    Set("C4/96* _/288 | r/384");
    TrimTrailingRests(part);
    EXPECT_EQ(Staff(), Canon("C4/96* _/288")) << "a selected note is neither deleted nor deselected";

    Set("C4/96 _/288 | D4/96 _/288");
    ClearPartFillRests(part);
    // Filling rests become plain ones of the same length, so no note moves.
    EXPECT_EQ(Staff(), Canon("C4/96 r/288 | D4/96 r/288"));
}

TEST_F(EditOpsTest, StemsFollowTheKindsHint) {
    // The stems start out wrong in both directions: C4 carries a mark it must lose, and C6 lacks
    // one it must get. The two members of the chord have to end up alike.
    Set("C4/96v C6/96 r/96 A5/96+ F5/96");
    RecomputeStems(staff);
    EXPECT_EQ(Staff(), Canon("C4/96 C6/96v r/96 A5/96v+ F5/96v"));
}

// --- Split by pitch ---

TEST_F(EditOpsTest, SplitByPitchMakesOneDrumStaffPerPitch) {
    std::strcpy((**staff).name, "Drums");
    // The notes start at 0, 96, 192 and 288 and have three different pitches, with 36 used twice.
    Set("36/96 38/96 36/96 42/96");
    ASSERT_TRUE(SplitPorteeByPitch(part, staff));
    staff = nullptr;  // deleted
    ASSERT_EQ((**part).staffCount, 3);
    struct Expected {
        const char* name;
        int16_t note;
        const char* hits;
    };
    // Each hit keeps its time and the gaps become rests. Pitch 36 sounds at 0 and 192, which gives
    // 6 + 186 before its second hit; 42 waits 288 ticks for its only one.
    const Expected expected[] = {
        {"Drums (1)", 36, "C-1/6 r/186 C-1/6"},
        {"Drums (2)", 38, "r/96 C-1/6"},
        {"Drums (3)", 42, "r/288 C-1/6"},
    };
    for (int16_t i = 0; i < 3; i++) {
        SCOPED_TRACE(expected[i].name);
        PorteeHandle s = (**part).staves[i];
        EXPECT_STREQ((**s).name, expected[i].name);
        EXPECT_EQ((**s).kind, kPorteeDrum);
        // The pitch is no longer in the notes, which are plain hits now; it lives on as the drum
        // note of the staff's own instrument.
        const Instrument* in = GetAllocatedInstrument(part, (**s).instrument);
        ASSERT_NE(in, nullptr);
        EXPECT_EQ(in->drumNote, expected[i].note);
        EXPECT_EQ(in->drum, 1);
        EXPECT_EQ(PrintStaff(s), Canon(expected[i].hits));
    }
    staff = (**part).staves[0];  // the fixture disposes of the part, not of a staff
}

TEST_F(EditOpsTest, SplitStaffNamesKeepTheirNumberWithinTheName) {
    // The name is filled to its last usable character, so there is no room left for a number.
    std::memset((**staff).name, 'x', sizeof((**staff).name) - 1);
    (**staff).name[sizeof((**staff).name) - 1] = 0;
    Set("36/96 38/96 _/192");
    ASSERT_TRUE(SplitPorteeByPitch(part, staff));
    ASSERT_EQ((**part).staffCount, 2);
    std::string name = (**(**part).staves[1]).name;
    // The number takes the place of the last four characters: the name keeps its full length and
    // still ends with a zero byte inside the field.
    EXPECT_EQ(name.size(), sizeof(Portee::name) - 1);
    EXPECT_EQ(name.substr(name.size() - 4), " (2)");
    // The split deleted the old staff, so the fixture's handle is pointed at one that exists.
    staff = (**part).staves[0];
}

}  // namespace
