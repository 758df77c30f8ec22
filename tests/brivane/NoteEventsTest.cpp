// The note-event operations of a staff, each case a line: the staff before, the operation, the
// staff after (in the fixture language of tests/support/StaffText.h), the result and the beeps.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bricvt.h"
#include "bripobjEvents.h"
#include "signatures.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Allocators.h"
#include "tests/support/ScoreFixture.h"

using testsupport::Ev;
using testsupport::FailingHeap;
using testsupport::ScopedAlertRecorder;
using testsupport::ScopedFailingHeap;

namespace {

// One row of a table. An empty `after` falls back to `before`, so a row cannot express that a
// non-empty staff becomes empty; such results need a test of their own, as in DeleteSelectedNotes.
// `result` is whatever the operation returns: an index or -1 for insertions and merges, 1 or 0 for
// deletions.
struct EditCase {
    const char* name;
    const char* before;
    int32_t at;          // a time, or an event index
    const char* event;   // the event inserted or merged
    const char* after;   // empty when the staff must be left as it was
    int result;
    int beeps;
    // Stands last and has a default, so a row that omits it runs in fill-rest mode and a trailing
    // `false` selects free mode.
    bool fillRests = true;
};

class NoteEventsTest : public testsupport::ScoreTest {
protected:
    using Op = int (*)(PorteeHandle staff, const EditCase& c);

    // Runs every row on the same staff object. Mode, records and events are set anew for each row,
    // so rows don't depend on their order, and EXPECT rather than ASSERT lets the later rows run
    // after one fails.
    void RunTable(const std::vector<EditCase>& cases, Op op) {
        for (const EditCase& c : cases) {
            SCOPED_TRACE(c.name);
            gPreferences.fillRestMode = c.fillRests;
            host::headless::ClearRecords();
            Set(c.before);
            int result = op(staff, c);
            EXPECT_EQ(result, c.result);
            // Canon gives the expected text the same bar marks and spelling as the printed staff,
            // so a row may leave bar lines out and still match.
            EXPECT_EQ(Staff(), Canon(*c.after ? c.after : c.before));
            EXPECT_EQ(Beeps(), c.beeps);
            // Each event takes 8 bytes and the array is sized in whole hundreds: three events need
            // a handle of 800 bytes, and an empty staff one of 0. Refused operations are held to
            // this too.
            EXPECT_EQ(GetHandleSize((**staff).events), RoundUpToHundred((**staff).eventCount) * 8);
        }
    }
};

int Insert(PorteeHandle staff, const EditCase& c) {
    NoteEvent e = Ev(c.event);
    return InsertNoteAtTime(staff, &e, c.at);
}

int Merge(PorteeHandle staff, const EditCase& c) {
    NoteEvent e = Ev(c.event);
    return MergeNoteAtTime(staff, &e, c.at);
}

// Here `at` is an event index, not a time, and the row's `event` text is never parsed, so it can
// stay empty.
int Delete(PorteeHandle staff, const EditCase& c) { return DeleteNote(staff, static_cast<int16_t>(c.at)); }

TEST_F(NoteEventsTest, InsertNoteAtTime) {
    // The rows are in 4/4, where a measure is 384 ticks. At 96, D4/192 is paid for by the filler:
    // 288 - 192 = 96. The time only picks a place: 200 lies in the filler from 96 to 384, so the
    // note starts at 96, while 383 lies in a whole note and the insertion follows it at 384. In
    // free mode nothing has to fit: 480 ticks of events moved later plus G4/384 end at 864, and a
    // filler of 288 reaches the bar line at 1152.
    RunTable(
        {
            {"a half note at 96 shrinks the filler", "C4/96 _/288", 96, "D4/192", "C4/96 D4/192 _/96", 1, 0},
            {"a dotted half takes the whole filler", "C4/96 _/288", 96, "D4/288", "C4/96 D4/288", 1, 0},
            {"a whole note finds no room", "C4/96 _/288", 96, "D4/384", "", -1, 1},
            {"inside a filler the note takes the filler's start", "C4/96 _/288", 200, "D4/96", "C4/96 D4/96 _/192", 1,
             0},
            {"a click on a bar line goes in front of the next measure", "C4/384 | _/384", 383, "D4/96",
             "C4/384 | D4/96 _/288", 1, 0},
            {"two measures past the end", "C4/384", 3 * 384 + 96, "D4/96",
             "C4/384 | _/384 | _/384 | D4/96 _/288", 3, 0},
            {"at the end of the staff", "C4/384", 384, "D4/96", "C4/384 | D4/96 _/288", 1, 0},
            {"into an empty staff, at the start of the measure", "", 200, "C4/96", "C4/96 _/288", 0, 0},
            {"past the end, longer than the measure", "", 0, "C4/480", "", -1, 1},
            {"past the end, longer than the measure, free", "", 0, "C4/480", "C4/480 _/288", 0, 0, false},
            {"a rest in front", "C4/96 _/288", 96, "r/96", "C4/96 r/96 _/192", 1, 0},
            {"free: what follows moves later", "C4/96 D4/96 E4/192 | G4/384", 95, "F4/96",
             "C4/96 F4/96 D4/96 E4/192 G4/384 _/288", 1, 0, false},
            {"free: a filler later gives its time", "C4/96 _/288 | D4/384", 50, "E4/96", "C4/96 E4/96 _/192 | D4/384", 1,
             0, false},
            {"link and selection of the new event are cleared", "_/384", 0, "C4/96+*", "C4/96 _/288", 0, 0},
        },
        Insert);
}

TEST_F(NoteEventsTest, InsertIntoChord) {
    // A time on the start of a note builds a chord. Members stand longest first and only the last,
    // unlinked one advances time, so adding E4/96 to C4/192 cuts the advance from 192 to 96 and
    // the filler grows from 192 to 288. A longer advance must be paid for: C4/288 over C4/192
    // needs 96 ticks, and with D4 next and no filler it is refused. The limit of ten counts
    // distinct durations, not notes, which is why G3/100 fails where G3/110 is taken.
    RunTable(
        {
            {"a quarter at the start of a half: 96 ticks go back", "C4/192 _/192", 0, "E4/96",
             "C4/192+v E4/96 _/288", 1, 0},
            {"the same pitch shorter", "C4/192 _/192", 0, "C4/96", "C4/96 _/288", 0, 0},
            {"the same pitch longer, with room", "C4/96 _/288", 0, "C4/192", "C4/192 _/192", 0, 0},
            {"the same pitch longer without room leaves every note in place", "C4/192 D4/192 | E4/384", 0, "C4/288",
             "", -1, 1},
            {"a same-pitch last member goes, the chord grows", "C4/192+v E4/96 _/288", 0, "E4/192",
             "E4/192+ C4/192 _/192", 0, 0},
            {"the same pitch longer, free: what follows moves", "C4/192 D4/192 | E4/384", 0, "C4/288",
             "C4/288 D4/192 E4/384 _/288", 0, 0, false},
            {"equal durations stand highest first", "C4/96 _/288", 0, "G4/96", "G4/96+ C4/96 _/288", 0, 0},
            {"a rest becomes the shortest last member", "C4/192 _/192", 0, "r/96", "C4/192+ r/96 _/288", 1, 0},
            {"a rest may not stand first", "C4/96 _/288", 0, "r/192", "", -1, 1},
            {"a rest may not take an existing duration", "C4/96 _/288", 0, "r/96", "", -1, 1},
            {"a note replaces a longer closing rest", "C4/192+ r/192 _/192", 0, "E4/96", "C4/192+v E4/96 _/288", 1, 0},
            {"a note as long as the closing rest replaces it", "C4/192+ r/96 _/288", 0, "E4/96", "C4/192+v E4/96 _/288",
             1, 0},
            {"an eleventh duration is refused",
             "C5/200+ B4/190+ A4/180+ G4/170+ F4/160+ E4/150+ D4/140+ C4/130+ B3/120+ A3/110 _/274", 0, "G3/100", "",
             -1, 1},
            {"an eleventh note of an existing duration is taken, stems split by voice",
             "C5/200+ B4/190+ A4/180+ G4/170+ F4/160+ E4/150+ D4/140+ C4/130+ B3/120+ A3/110 _/274", 0, "G3/110",
             "C5/200+ B4/190+v A4/180+ G4/170+v F4/160+ E4/150+v D4/140+ C4/130+v B3/120+ A3/110+v G3/110v _/274", 10,
             0},
        },
        Insert);
}

TEST_F(NoteEventsTest, AddNoteToChordDirect) {
    Set("C4/96 _/288");
    NoteEvent zero = Ev("E4/0");
    // A note of duration 0 is refused, since it would close the chord without advancing time.
    EXPECT_EQ(AddNoteToChord(staff, &zero, 0), -1);
    NoteEvent rest = Ev("r/48");
    // The rest becomes the closing member, so the chord advances 48 instead of 96 and the filler
    // takes the difference: 288 + 48 = 336.
    EXPECT_EQ(AddNoteToChord(staff, &rest, 0), 1);  // no beep outside the editor's entry
    EXPECT_EQ(Staff(), Canon("C4/96+ r/48 _/336"));
    EXPECT_EQ(Beeps(), 0);
}

TEST_F(NoteEventsTest, DeleteNote) {
    // In fill-rest mode later measures must keep their start. Deleting E4/48 moves C4/500 to 0,
    // where it is cut to 384; D4 stood at 548, so a rest of 548 - 384 = 164 holds it there. A
    // closing chord member is special: without E4/96 the chord would advance 192, and with no
    // filler to give the extra 96 the deletion returns 0 and beeps. An index out of range also
    // returns 0 but stays silent.
    RunTable(
        {
            {"the only note of a middle measure leaves a whole-measure filler", "C4/96 _/288 | D4/384 | E4/384", 2, "",
             "C4/96 _/288 | _/384 | E4/384", 1, 0},
            {"the time goes to the measure's filler", "C4/96 D4/96 _/192 | E4/384", 0, "", "D4/96 _/288 | E4/384", 1, 0},
            {"no filler: one is added at the bar line", "C4/96 D4/96 E4/96 F4/96 | G4/384", 1, "",
             "C4/96 E4/96 F4/96 _/96 | G4/384", 1, 0},
            {"the note of the last measure: the measure goes", "C4/384 | D4/384", 1, "", "C4/384", 1, 0},
            {"a whole-measure filler: the measure goes", "C4/384 | _/384 | D4/384", 1, "", "C4/384 | D4/384", 1, 0},
            {"a filler inside a measure moves to its end", "C4/96 _/96 D4/96 _/96 | E4/384", 1, "",
             "C4/96 D4/96 _/192 | E4/384", 1, 0},
            {"a chord member that does not close it", "C4/192+ E4/192 _/192", 0, "", "E4/192 _/192", 1, 0},
            {"a shorter closing member: the chord grows into the filler", "C4/192+ E4/96 _/288", 1, "",
             "C4/192 _/192", 1, 0},
            {"a shorter closing member without room is refused", "C4/192+ E4/96 D4/96 F4/96 G4/96 | A4/384", 1, "", "",
             0, 1},
            {"an event reaching over the bar line after it is cut back", "E4/48 C4/500 D4/96", 0, "",
             "C4/384 | r/164@64 D4/96 _/124", 1, 0},
            {"the deleted event reached over the bar line", "C4/96 D4/500 E4/96", 1, "",
             "C4/96 _/288 | r/212@64 E4/96 _/76", 1, 0},
            {"the tie to the deleted event goes", "C4/96~ D4/96 _/192", 1, "", "C4/96 _/288", 1, 0},
            {"free: what follows moves earlier", "C4/96 D4/96 E4/96 F4/96 | G4/384", 1, "",
             "C4/96 E4/96 F4/96 G4/384 _/96", 1, 0, false},
            {"free: a filler grows up to its measure, the excess beside it", "C4/192 D4/96 _/288", 0, "",
             "D4/96 _/384 _/96", 1, 0, false},
            {"an index outside the array", "C4/384", 1, "", "", 0, 0},
        },
        Delete);
}

TEST_F(NoteEventsTest, MergeNoteAtTime) {
    // Unlike an insertion, a merge puts the note at exactly the given time and leaves the start of
    // later music alone. Where a note is already sounding, a rest linked to it closes the chord
    // early: with C4/192 at 0 and a merge at 96, C4/192+ r/96 advances 96 and C4 sounds on. The
    // same device lets F4/288 at 96 run over D4 at 288, as r/192 closes its chord. Past the end,
    // r/288 reaches 384 and r/116 reaches 500. Refusals return -1 without a beep.
    RunTable(
        {
            {"a quarter at 96 over a half: a rest linked to the half", "C4/192 D4/96 _/96", 96, "E4/96",
             "C4/192+ r/96 E4/96 D4/96 _/96", 2, 0, false},
            {"a whole note at 192 stands first in the chord there", "C4/192 D4/96 _/96", 192, "E4/384",
             "C4/192 E4/384+ D4/96v _/96", 1, 0, false},
            {"the same pitch already as long: only the velocity rises", "C4/192 _/192", 0, "C4/96@80", "C4/192@80 _/192",
             0, 0, false},
            {"the same pitch already as long, softer: nothing", "C4/192@90 _/192", 0, "C4/96@80", "", 0, 0, false},
            {"shorter than the chord: linked, rests keep what follows", "C4/192 D4/192", 0, "E4/96",
             "C4/192+ E4/96 r/96 D4/192", 1, 0, false},
            {"a filler gives its place", "_/384", 0, "C4/96", "C4/96 r/288", 0, 0, false},
            {"past the end: rests up to the time", "C4/96", 500, "D4/96", "C4/96 r/288 | r/116 D4/96 _/172", 3, 0,
             false},
            {"at the end", "C4/384", 384, "D4/96", "C4/384 | D4/96 _/288", 1, 0, false},
            {"inside the last filler", "C4/96 _/288", 200, "D4/96", "C4/96 r/104 D4/96 _/88", 2, 0, false},
            {"inside a filler before more music", "C4/96 _/288 | D4/384", 200, "E4/96", "C4/96 r/104 E4/96 r/88 | D4/384",
             2, 0, false},
            {"over the rests that follow", "C4/192 r/192 | D4/384", 96, "E4/288", "C4/192+ r/96 E4/288 | D4/384", 2, 0,
             false},
            {"over a note that follows: ev sounds on", "C4/192 r/96 D4/96 | E4/384", 96, "F4/288",
             "C4/192+ r/96 F4/288+ r/192 D4/96 | E4/384", 2, 0, false},
            {"part of a rest is left to end where it ended", "C4/96 r/288 | D4/384", 48, "E4/192",
             "C4/96+ r/48 E4/192 r/144 | D4/384", 2, 0, false},
            {"a rest is refused", "C4/384", 0, "r/96", "", -1, 0, false},
            {"a negative time is refused", "C4/384", -5, "D4/96", "", -1, 0, false},
            {"the mode does not matter", "C4/192 D4/96 _/96", 96, "E4/96", "C4/192+ r/96 E4/96 D4/96 _/96", 2, 0, true},
        },
        Merge);
}

TEST_F(NoteEventsTest, DeleteSelectedNotes) {
    Set("C4/96* _/288 | D4/384* | _/384");
    // Both notes go, and the fillers that would remain go with them, so the staff ends empty. In
    // these cases the result is the index of the first selected event, or -1 when nothing is
    // selected.
    EXPECT_EQ(DeleteSelectedNotes(staff), 0);
    EXPECT_EQ(Staff(), "");

    host::headless::ClearRecords();
    Set("C4/96 _/288 | C4/192+ E4/96* D4/96 F4/96 G4/96* | A4/384");
    EXPECT_EQ(DeleteSelectedNotes(staff), 3);
    // G4/96 leaves a filler of 96, while E4/96 stays because the chord would need 96 more ticks to
    // advance by 192. The kept note has no selection mark any more, so a second call would not try
    // it again.
    EXPECT_EQ(Staff(), Canon("C4/96 _/288 | C4/192+ E4/96 D4/96 F4/96 _/96 | A4/384"));
    EXPECT_EQ(Beeps(), 1);  // the closing member could not be deleted

    Set("C4/96 _/96* _/192 | _/384");  // a filler selected from a file
    EXPECT_EQ(DeleteSelectedNotes(staff), 1);
    // The deleted 96 ticks join the measure's other filler, 96 + 192 = 288, and the whole-measure
    // filler at the end is dropped as well.
    EXPECT_EQ(Staff(), Canon("C4/96 _/288"));
    // The selection was used up by the call before, so there is nothing left to delete.
    EXPECT_EQ(DeleteSelectedNotes(staff), -1);
}

TEST_F(NoteEventsTest, PadAndFill) {
    Set("C4/96");
    PadLastMeasure(staff);
    EXPECT_EQ(Staff(), Canon("C4/96 _/288"));
    // A second call must change nothing: the staff already ends at 384, and another filler there
    // would add an empty measure.
    PadLastMeasure(staff);
    EXPECT_EQ(Staff(), Canon("C4/96 _/288"));
    Set("C4/384");
    PadLastMeasure(staff);
    EXPECT_EQ(Staff(), Canon("C4/384"));
    Set("C4/383");  // one tick short of the bar line: the filler stops there
    PadLastMeasure(staff);
    EXPECT_EQ(Staff(), Canon("C4/383 _/1"));
    Set("C4/384 D4/385");
    PadLastMeasure(staff);
    // The two notes end at 769, one tick past the bar line at 768, so the filler runs to the next
    // one: 1152 - 769 = 383.
    EXPECT_EQ(Staff(), Canon("C4/384 D4/385 _/383"));

    Set("C4/96 D4/0 E4/96");
    // 96 is the start time and 700 a length, not an end. The rests are cut at bar lines, 288 up to
    // 384, a whole 384, then 28, and take the place of the event of length 0 at index 1. The
    // result is the index after the last rest, 1 + 3 = 4, where E4 now stands.
    EXPECT_EQ(FillWithRests(staff, 1, 96, 700), 4);
    EXPECT_EQ(Staff(), Canon("C4/96 r/288 | r/384 | r/28 E4/96"));
    // Two fillers of 48 go in front of index 0. The call does no measure arithmetic: everything
    // after them moves 96 ticks later.
    EXPECT_TRUE(InsertBlankEvents(staff, 0, 2, 48));
    EXPECT_EQ(Staff(), Canon("_/48 _/48 C4/96 r/288 r/384 r/28 E4/96"));
    EXPECT_FALSE(InsertBlankEvents(staff, 99, 1, 48));
}

TEST_F(NoteEventsTest, TakeAndReturnBlankTime) {
    Set("C4/96 _/288");
    EXPECT_TRUE(TakeBlankTime(staff, 0, 96, false));
    EXPECT_EQ(Staff(), Canon("C4/96 _/192"));
    // Only 192 ticks of filler are left, so a request for 288 fails as a whole; nothing is taken
    // in part.
    EXPECT_FALSE(TakeBlankTime(staff, 0, 288, false));
    EXPECT_EQ(Staff(), Canon("C4/96 _/192"));
    EXPECT_TRUE(ReturnTimeAsBlank(staff, 0, 96, true));
    EXPECT_EQ(Staff(), Canon("C4/96 _/288"));

    // A chord reaching over the bar line that shrinks: the rest after it keeps the next measure.
    Set("C4/96 D4/96 E4/288+ F4/96");  // the chord starts at 192 and advanced 192 before F4 shrank it
    // The chord now ends at 192 + 96 = 288, so the 96 returned ticks fit before the bar line at
    // 384 as one filler.
    EXPECT_TRUE(ReturnTimeAsBlank(staff, 3, 96, true));
    EXPECT_EQ(Staff(), Canon("C4/96 D4/96 E4/288+ F4/96 _/96"));
    Set("C4/96 E4/288+ F4/96 G4/96");  // the chord at 96 advanced 384 (to 480) before it shrank
    // The chord now ends at 192 and G4 has to stay at 480. The 288 ticks are therefore split at
    // the bar line: a filler of 192 up to 384, then a rest of 96 in the next measure. One filler
    // of 288 would reach over the bar line.
    EXPECT_TRUE(ReturnTimeAsBlank(staff, 2, 288, true));
    EXPECT_EQ(Staff(), Canon("C4/96 E4/288+ F4/96 _/192 r/96@64 G4/96"));
}

TEST_F(NoteEventsTest, ChordStems) {
    // When all members have one duration, `down` decides for the whole chord, and a stale
    // stem-down flag is cleared as well as set. With two durations of notes the higher pitch gets
    // its stem up and the lower one down, whichever comes first. A rest comes out with the stem
    // flag it had.
    struct StemCase {
        const char* chord;
        bool down;
        const char* after;
    } cases[] = {
        {"C4/96+ E4/96", true, "C4/96+v E4/96v"},
        {"C4/96v+ E4/96v", false, "C4/96+ E4/96"},
        {"G4/192+ C4/96", false, "G4/192+ C4/96v"},
        {"C4/192+ E4/96+ r/48v", false, "C4/192+v E4/96+ r/48v"},
        {"C5/192+ G4/192+ E4/96+ C4/48", false, "C5/192+ G4/192+ E4/96+ C4/48v"},
    };
    for (const StemCase& c : cases) {
        SCOPED_TRACE(c.chord);
        Set(c.chord);
        // The function works on a plain array and not on a staff, so it gets a copy of the events
        // and the result is printed from that copy.
        std::vector<NoteEvent> events = testsupport::StaffEvents(staff);
        ComputeChordStems(events.data(), static_cast<int32_t>(events.size()), c.down);
        EXPECT_EQ(testsupport::PrintStaff(events, part), Canon(c.after));
    }
    // An empty chord with a null pointer must return without reading an event.
    ComputeChordStems(nullptr, 0, true);
}

TEST_F(NoteEventsTest, RecordsAndFlags) {
    NoteEvent e;
    InitNoteEvent(&e, 60, 96);
    EXPECT_EQ(testsupport::PrintStaff({e}, part), "C4/96");
    NoteEvent other = e;
    other.colour = 5;
    other.flags |= kEventSelected | kEventStemDown;
    // Colour, selection and stem direction don't count as a difference, whereas the tie below and
    // the legato value do.
    EXPECT_TRUE(NoteEventsEqual(&e, &other));
    other.flags |= kEventTie;
    EXPECT_FALSE(NoteEventsEqual(&e, &other));
    // Starts again from an equal record, so that legato alone accounts for the next inequality.
    other = e;
    other.legato = 90;
    EXPECT_FALSE(NoteEventsEqual(&e, &other));

    Set("C4/96 _/288");
    SelectNoteEvent(staff, 0);
    // In fill-rest mode a filler can't be selected, and index 7 lies outside the array; both calls
    // leave the staff alone. After the switch to free mode the same filler is accepted.
    SelectNoteEvent(staff, 1);
    SelectNoteEvent(staff, 7);
    EXPECT_EQ(Staff(), Canon("C4/96* _/288"));
    gPreferences.fillRestMode = 0;
    SelectNoteEvent(staff, 1);
    EXPECT_EQ(Staff(), Canon("C4/96* _/288*"));
    DeselectNoteEvent(staff, 0);
    EXPECT_EQ(Staff(), Canon("C4/96 _/288*"));
    EXPECT_EQ(RoundUpToHundred(0), 0);
    EXPECT_EQ(RoundUpToHundred(1), 100);
    EXPECT_EQ(RoundUpToHundred(200), 200);
}

TEST_F(NoteEventsTest, CapacityGrowsAndShrinksInHundreds) {
    // Fills the first block exactly: 100 events in 800 bytes. The next insertion has to grow the
    // array to 1600, and a single removal brings it back to 800.
    for (int i = 0; i < 100; i++) ASSERT_TRUE(InsertEventAt(staff, 0));
    EXPECT_EQ(GetHandleSize((**staff).events), 100 * 8);
    ASSERT_TRUE(InsertEventAt(staff, 100));
    EXPECT_EQ(GetHandleSize((**staff).events), 200 * 8);
    ASSERT_TRUE(RemoveEventAt(staff, 0));
    EXPECT_EQ(GetHandleSize((**staff).events), 100 * 8);
    // With 100 events left, an event can be removed at 0 to 99, while an insertion may also go to
    // 100, the end. Both calls here are one past their range.
    EXPECT_FALSE(RemoveEventAt(staff, 100));
    EXPECT_FALSE(InsertEventAt(staff, 101));
}

// Fingering, chord names and the part's grid names are computed from the events, so a change must
// clear their valid flags or the old results would go on being used. A refused operation must
// leave the flags as they were.
TEST_F(NoteEventsTest, ChangesInvalidateDerivedData) {
    Set("_/384");
    (**staff).fingeringValid = 1;
    (**staff).chordNamesValid = 1;
    (**part).gridNamesValid = 1;
    NoteEvent e = Ev("C4/96");
    ASSERT_EQ(InsertNoteAtTime(staff, &e, 0), 0);
    EXPECT_EQ((**staff).fingeringValid, 0);
    EXPECT_EQ((**staff).chordNamesValid, 0);
    EXPECT_EQ((**part).gridNamesValid, 0);

    (**staff).fingeringValid = 1;
    NoteEvent rest = Ev("r/96");
    EXPECT_EQ(MergeNoteAtTime(staff, &rest, 0), -1);  // nothing changed, nothing invalidated
    EXPECT_EQ((**staff).fingeringValid, 1);
}

TEST_F(NoteEventsTest, MemoryShortageLeavesTheStaffAsItWas) {
    // A hundred events leave no spare slot in the array, so the insertion cannot succeed without
    // more memory.
    std::vector<NoteEvent> full(100, Ev("C4/96"));
    testsupport::SetStaffEvents(staff, full);
    std::string before = Staff();
    NoteEvent e = Ev("D4/96");
    {
        ScopedAlertRecorder alerts;
        ScopedFailingHeap heap;
        // Allocation fails only within this block. Both scope objects end before the staff is
        // printed and compared.
        FailingHeap::FailAll();
        EXPECT_EQ(InsertNoteAtTime(staff, &e, 0), -1);  // the array must grow to 200
        EXPECT_FALSE(alerts.alerts().empty());
    }
    EXPECT_EQ(Staff(), before);
    EXPECT_EQ((**staff).eventCount, 100);
}

TEST_F(NoteEventsTest, AFullStaffRefusesMore) {
    // INT16_MAX is 32767, the most events a staff holds; one more would overflow a signed 16-bit
    // count. Both entry points must refuse before they touch the array.
    testsupport::SetStaffEvents(staff, std::vector<NoteEvent>(INT16_MAX, Ev("C4/6")));
    gPreferences.fillRestMode = 0;
    NoteEvent e = Ev("D4/6");
    EXPECT_EQ(InsertNoteAtTime(staff, &e, 3), -1);
    EXPECT_EQ((**staff).eventCount, INT16_MAX);
    EXPECT_EQ(MergeNoteAtTime(staff, &e, 3), -1);
    EXPECT_EQ((**staff).eventCount, INT16_MAX);
}

TEST_F(NoteEventsTest, FarTimesAreRefusedQuickly) {
    NoteEvent e = Ev("C4/96");
    gPreferences.fillRestMode = 0;
    // 384 * 40000 is 15360000 ticks, 40000 whole measures, more than the 32767 events a staff can
    // hold.
    EXPECT_EQ(InsertNoteAtTime(staff, &e, 384 * 40000), -1);  // more fillers than a staff holds
    // With INT32_MAX, adding even the note's 96 ticks would overflow 32 bits, so the refusal can't
    // depend on a 32-bit sum.
    EXPECT_EQ(InsertNoteAtTime(staff, &e, INT32_MAX), -1);
    EXPECT_EQ(MergeNoteAtTime(staff, &e, INT32_MAX), -1);
    EXPECT_EQ((**staff).eventCount, 0);
}

TEST_F(NoteEventsTest, PartWithoutMeasureTable) {
    // Without the table, measure positions must still come out: the filler of 288 ends at 384 as
    // it does with the table.
    DisposeMeasureTable(part);
    Set("C4/96");
    PadLastMeasure(staff);
    EXPECT_EQ(Staff(), Canon("C4/96 _/288"));
    NoteEvent e = Ev("D4/96");
    EXPECT_EQ(InsertNoteAtTime(staff, &e, 96), 1);
}

// --- Drum staves ---

class DrumTest : public testsupport::ScoreTest {
protected:
    // The base SetUp must run first, since the drum staff is created in the part it provides. The
    // ordinary `staff` remains beside it, so a test can use both kinds.
    void SetUp() override {
        ScoreTest::SetUp();
        drum = NewPorteeOfKind(part, kPorteeDrum);
        ASSERT_NE(drum, nullptr);
    }
    void SetDrum(const std::string& text) { testsupport::SetStaff(drum, text); }
    std::string Drum() { return testsupport::PrintStaff(drum); }
    PorteeHandle drum = nullptr;
};

TEST_F(DrumTest, SnapsToTheNearestGridPoint) {
    // 4/4 with 4 divisions per beat: a step of 24 ticks.
    EXPECT_EQ(SnapToDrumGrid(drum, 11), 0);
    EXPECT_EQ(SnapToDrumGrid(drum, 12), 0);  // halfway goes down
    EXPECT_EQ(SnapToDrumGrid(drum, 13), 24);
    EXPECT_EQ(SnapToDrumGrid(drum, 0), 0);
    (**drum).drumDivision = 32;  // a step of 3
    // The step is 96 / 32 = 3, so 2 is nearer to 3 than to 0.
    EXPECT_EQ(SnapToDrumGrid(drum, 2), 3);
    EXPECT_EQ(SnapToDrumGrid(drum, 1), 0);
    (**drum).drumDivision = 96;  // a step of 1 leaves every time alone
    EXPECT_EQ(SnapToDrumGrid(drum, 0), 0);
    EXPECT_EQ(SnapToDrumGrid(drum, 7), 7);
    (**drum).drumDivision = 0;  // damaged: still a grid
    // A division of 0 must not be divided by. The grid falls back to one step per beat, 96 ticks,
    // and 50 lies past its middle at 48.
    EXPECT_EQ(SnapToDrumGrid(drum, 50), 96);
}

TEST_F(DrumTest, HitsAndRests) {
    NoteEvent hit = Ev("C-1/96");
    // The time 30 snaps to 24 and the hit is stored with 6 ticks, not the 96 it was given. The
    // rest of 24 holds its place, and no filler is added after the last hit.
    EXPECT_EQ(InsertDrumNote(drum, &hit, 30), 1);
    EXPECT_EQ(Drum(), Canon("r/24 C-1/6"));
    // The time 2 snaps to 0, and the 6 ticks of the hit come out of the rest there, 24 - 6 = 18,
    // so the later hit stays at 24.
    EXPECT_EQ(InsertDrumNote(drum, &hit, 2), 0);
    EXPECT_EQ(Drum(), Canon("C-1/6 r/18 C-1/6"));
    EXPECT_EQ(InsertDrumNote(drum, &hit, 96), 4);
    EXPECT_EQ(Drum(), Canon("C-1/6 r/18 C-1/6 r/66 C-1/6"));

    // The cleared hit and the rests on both sides become one rest, 18 + 6 + 66 = 90, and the last
    // hit stays at 96. Index 1 is then that rest, and clearing a rest is refused.
    EXPECT_TRUE(ClearDrumNote(drum, 2));
    EXPECT_EQ(Drum(), Canon("C-1/6 r/90 C-1/6"));
    EXPECT_FALSE(ClearDrumNote(drum, 1));
    EXPECT_EQ(DeleteNote(drum, 2), 1);  // the last hit, and the rests before it, go
    EXPECT_EQ(Drum(), Canon("C-1/6"));

    // A rest of whole grid steps pushes what follows.
    SetDrum("C-1/6 r/90 C-1/6");
    NoteEvent rest = Ev("r/30");
    // 50 snaps to 48 and the length of 30 becomes one step of 24. The new time melts into the rest
    // around it, 90 + 24 = 114, and the hit after it moves from 96 to 120. The result 2 is the
    // index of that hit. The free mode below gives the same.
    EXPECT_EQ(InsertDrumNote(drum, &rest, 50), 2);
    EXPECT_EQ(Drum(), Canon("C-1/6 r/114 C-1/6"));
    gPreferences.fillRestMode = 0;
    SetDrum("C-1/6 r/90 C-1/6");
    EXPECT_EQ(InsertDrumNote(drum, &rest, 50), 2);
    EXPECT_EQ(Drum(), Canon("C-1/6 r/114 C-1/6"));
}

TEST_F(DrumTest, NormalizeSplitsAndMergesRestsAtBarLines) {
    SetDrum("C-1/6 r/500 C-1/6 _/10 r/20 C-1/6 r/30");
    NormalizeDrumStaff(drum, 0, 0);
    // The rest of 500 starts at 6 and is cut at the bar line: 378 + 122. The filler of 10 and the
    // rest of 20 join into one rest of 30, and the rest after the last hit is dropped.
    EXPECT_EQ(Drum(), Canon("C-1/6 r/378 | r/122 C-1/6 r/30 C-1/6"));

    ScopedAlertRecorder alerts;
    // Drum staves hold no chords: the link is removed and reported through an alert instead of
    // being kept.
    SetDrum("C-1/6+ r/18 C-1/6");
    NormalizeDrumStaff(drum, 0, 0);
    EXPECT_EQ(Drum(), Canon("C-1/6 r/18 C-1/6"));
    EXPECT_EQ(alerts.texts(), std::vector<std::string>{"0: Fichier '\\brivane\\bripobj' : erreur 1"});
}

TEST_F(DrumTest, DrumOperationsOnOtherKindsAreReported) {
    ScopedAlertRecorder alerts;
    NoteEvent hit = Ev("C-1/6");
    Set("C4/384");
    // Both drum operations refuse an ordinary staff and each reports its own error number, while
    // the staff stays as it was. The general InsertNoteEvent instead looks at the kind of staff
    // and takes the drum path itself.
    EXPECT_EQ(InsertDrumNote(staff, &hit, 0), -1);
    EXPECT_FALSE(ClearDrumNote(staff, 0));
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{"0: Fichier '\\brivane\\bripobj' : erreur 12",
                                                        "0: Fichier '\\brivane\\bripobj' : erreur 13"}));
    EXPECT_EQ(Staff(), Canon("C4/384"));
    EXPECT_EQ(InsertNoteEvent(drum, &hit, 0), 0);  // drum staves take the drum path
    EXPECT_EQ(Drum(), Canon("C-1/6"));
}

// --- Random edits ---

// Random insertions and deletions (and merges, in free mode), each followed by the invariants of
// the model: no event of length 0, chords linked from notes only and longest first, start times
// that sum, capacity in hundreds, and the staff ending on a bar line unless with a filler. With
// fill-rest entry every advance also stays inside its measure, an edit leaves every event after
// its measure's bar line where it was, and a refused edit leaves the staff as it was.
class RandomEditsTest : public testsupport::ScoreTest {
protected:
    void SetUp() override {
        ScoreTest::SetUp();
        // 3/4 from measure 3 on, so that measures differ.
        SignatureChange change{3, -1, 0, 288, 3, 4};
        (**part).signatures = NewHandle(sizeof change);
        std::memcpy(*(**part).signatures, &change, sizeof change);
        (**part).signatureCount = 1;
        // The measure positions are derived from the signatures, so they must be computed again
        // after the change is stored; otherwise every bar line would still be 384 ticks apart.
        ComputeMeasurePositions(part);
    }

    // The first bar line strictly after t: a time on a bar line gives the next one, so 0 and 383
    // both give 384, and 384 gives 768.
    int64_t NextBar(int64_t t) {
        return MeasureToTime(part, TimeToMeasure(part, static_cast<int32_t>(t)) + 1);
    }
    bool OnBar(int64_t t) { return MeasureToTime(part, TimeToMeasure(part, static_cast<int32_t>(t))) == t; }

    struct Timed {
        int64_t start;
        NoteEvent event;
    };
    // Lists the events that start at or after `from`, with their start times. A linked event
    // doesn't advance the time, so all members of a chord get the same start and are listed or
    // left out together.
    std::vector<Timed> From(const std::vector<NoteEvent>& events, int64_t from) {
        std::vector<Timed> out;
        int64_t t = 0;
        for (const NoteEvent& e : events) {
            if (t >= from) out.push_back({t, e});
            if (!(e.flags & kEventChordLink)) t += e.duration;
        }
        return out;
    }
    // Compares whole records byte for byte, including colour, selection and stems, which
    // NoteEventsEqual ignores: an edit must not touch anything in later measures.
    static bool Same(const std::vector<Timed>& a, const std::vector<Timed>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); i++)
            if (a[i].start != b[i].start || std::memcmp(&a[i].event, &b[i].event, sizeof(NoteEvent)) != 0) return false;
        return true;
    }

    // The operation under test, described only when an assertion fails.
    struct LastOp {
        const char* kind = "";
        NoteEvent event{};
        int32_t at = 0;
        std::vector<NoteEvent> before;
    } last;
    // Must be called before the operation, as it copies the staff that Unchanged, Describe and the
    // comparison of later measures use afterwards.
    void Record(const char* kind, const NoteEvent& event, int32_t at) {
        last.kind = kind;
        last.event = event;
        last.at = at;
        last.before = testsupport::StaffEvents(staff);
    }
    std::string Describe() {
        std::string text = std::string(last.kind) + " ";
        if (std::strcmp(last.kind, "delete") != 0) text += testsupport::PrintStaff({last.event}, part) + " at ";
        return text + std::to_string(last.at) + " in " + testsupport::PrintStaff(last.before, part) + " gave " + Staff();
    }
    // The size is tested first, and an empty staff never reaches memcmp, since data() of an empty
    // vector may be null.
    bool Unchanged() {
        std::vector<NoteEvent> now = testsupport::StaffEvents(staff);
        return now.size() == last.before.size() &&
               (now.empty() || std::memcmp(now.data(), last.before.data(), now.size() * sizeof(NoteEvent)) == 0);
    }

    // Walks the staff once, summing the advances. A fatal assertion only leaves this helper, so
    // callers must wrap it in ASSERT_NO_FATAL_FAILURE to stop the test at the first bad edit.
    void CheckInvariants(bool fill) {
        std::vector<NoteEvent> events = testsupport::StaffEvents(staff);
        int64_t t = 0, chordStart = 0;
        bool inChord = false;
        for (size_t i = 0; i < events.size(); i++) {
            const NoteEvent& e = events[i];
            ASSERT_GT(e.duration, 0) << Describe() << ": event " << i;
            bool linked = e.flags & kEventChordLink;
            if (linked) {
                // A rest may only close a chord, so a linked event has to be a note. It also needs
                // a successor that is no longer than itself, because the shortest member sets the
                // advance.
                ASSERT_GE(e.pitch, 0) << Describe() << ": a linked rest at " << i;
                ASSERT_LT(i + 1, events.size()) << Describe() << ": the last event is linked";
                ASSERT_GE(e.duration, events[i + 1].duration) << Describe() << ": chord order at " << i;
            }
            if (!inChord) chordStart = t;
            inChord = linked;
            if (linked) continue;
            if (fill) {
                // Only the closing member is tested, because it alone advances time; longer
                // members may sound past the bar line. A chord at 192 in a 384-tick measure may
                // advance at most 192.
                ASSERT_LE(chordStart + e.duration, NextBar(chordStart)) << Describe() << ": over a bar line at " << i;
            }
            t += e.duration;
        }
        ASSERT_EQ(NoteIndexToTime(staff, static_cast<int16_t>(events.size())), t) << Describe();
        // Holds in both modes: a staff may end off a bar line only if its last event is a filler.
        // Fill-rest mode is stricter below and demands a bar line in any case.
        if (!events.empty() && events.back().pitch != kFillerRestPitch) {
            ASSERT_TRUE(OnBar(t)) << Describe();
        }
        if (fill) {
            ASSERT_TRUE(events.empty() || OnBar(t)) << Describe() << ": ends at " << t;
        }
        ASSERT_EQ(GetHandleSize((**staff).events), RoundUpToHundred(static_cast<int32_t>(events.size())) * 8);
    }

    // The narrow pitch range makes equal pitches in a chord likely, and every duration is a
    // multiple of 24, matching the grid of the random times. About one event in ten becomes a
    // rest, which chords and merges treat differently.
    NoteEvent RandomEvent(std::mt19937& rng) {
        static const uint16_t kDurations[] = {24, 48, 72, 96, 144, 192, 288, 384};
        NoteEvent e;
        InitNoteEvent(&e, static_cast<int16_t>(std::uniform_int_distribution<>(55, 72)(rng)),
                      kDurations[std::uniform_int_distribution<>(0, 7)(rng)]);
        if (std::uniform_int_distribution<>(0, 9)(rng) == 0) e.pitch = kRestPitch;
        return e;
    }

    // A time on an event's start half of the time (chords), else anywhere on a 24-tick grid up to
    // two measures past the end, within the first 12 measures.
    int32_t RandomTime(std::mt19937& rng) {
        std::vector<NoteEvent> events = testsupport::StaffEvents(staff);
        if (!events.empty() && std::uniform_int_distribution<>(0, 1)(rng)) {
            int n = std::uniform_int_distribution<>(0, static_cast<int>(events.size()) - 1)(rng);
            return NoteIndexToTime(staff, static_cast<int16_t>(n));
        }
        int64_t limit = std::min<int64_t>(NoteIndexToTime(staff, static_cast<int16_t>(events.size())) + 768,
                                          MeasureToTime(part, 12));
        return static_cast<int32_t>(std::uniform_int_distribution<int64_t>(0, limit / 24)(rng) * 24);
    }
};

TEST_F(RandomEditsTest, FillRestEntryKeepsMeasuresWhole) {
    // A fixed seed makes a failure repeatable, but only with the same standard library: the
    // generator's sequence is fixed by the C++ standard, while the results of the distributions
    // are not.
    std::mt19937 rng(1105);
    int inserted = 0, refused = 0, deleted = 0;
    for (int op = 0; op < 3000; op++) {
        int count = (**staff).eventCount;
        if (count > 0 && std::uniform_int_distribution<>(0, 9)(rng) < 4) {
            int n = std::uniform_int_distribution<>(0, count - 1)(rng);
            NoteEvent e = testsupport::StaffEvents(staff)[static_cast<size_t>(n)];
            // The editor never deletes a filler in this mode: it cannot be selected.
            if (e.pitch == kFillerRestPitch) continue;
            // Must be read before the deletion; afterwards index n may name another event or none.
            int64_t start = NoteIndexToTime(staff, static_cast<int16_t>(n));
            Record("delete", e, n);
            int done = DeleteNote(staff, static_cast<int16_t>(n));
            ASSERT_NO_FATAL_FAILURE(CheckInvariants(true));
            if (!done) {
                ASSERT_TRUE(Unchanged()) << Describe();
                continue;
            }
            deleted++;
            // Deleting the note of the last measure takes the measure away; nothing follows it.
            ASSERT_TRUE(Same(From(last.before, NextBar(start)), From(testsupport::StaffEvents(staff), NextBar(start))))
                << Describe();
        } else {
            NoteEvent e = RandomEvent(rng);
            int32_t time = RandomTime(rng);
            Record("insert", e, time);
            int index = InsertNoteAtTime(staff, &e, time);
            ASSERT_NO_FATAL_FAILURE(CheckInvariants(true));
            if (index < 0) {
                refused++;
                ASSERT_TRUE(Unchanged()) << Describe();
                continue;
            }
            inserted++;
            // Uses the start of the returned index and not the requested time, since the insertion
            // may move the note: a time of 383 in a whole note places it at 384, and the measure
            // to leave out is then the next one.
            int64_t start = NoteIndexToTime(staff, static_cast<int16_t>(index));
            ASSERT_TRUE(Same(From(last.before, NextBar(start)), From(testsupport::StaffEvents(staff), NextBar(start))))
                << Describe();
        }
    }
    // The run reached every path: insertions taken and refused, and deletions.
    EXPECT_GT(inserted, 300);
    // Without these minimum counts the loop could pass while nearly every edit was refused or
    // skipped.
    EXPECT_GT(refused, 100);
    EXPECT_GT(deleted, 300);
}

TEST_F(RandomEditsTest, FreeEntryAndMergesKeepTheModelWellFormed) {
    gPreferences.fillRestMode = 0;
    std::mt19937 rng(2106);
    for (int op = 0; op < 3000; op++) {
        int count = (**staff).eventCount;
        int kind = std::uniform_int_distribution<>(0, 9)(rng);
        if (kind < 3 && count > 0) {
            int n = std::uniform_int_distribution<>(0, count - 1)(rng);
            Record("delete", NoteEvent{}, n);
            // In free mode nothing has to fit a measure, so any valid index can be deleted,
            // fillers included.
            EXPECT_EQ(DeleteNote(staff, static_cast<int16_t>(n)), 1) << Describe();
        } else if (kind < 6) {
            NoteEvent e = RandomEvent(rng);
            int32_t time = RandomTime(rng);
            Record("insert", e, time);
            if (InsertNoteAtTime(staff, &e, time) < 0) {
                // After a successful insertion later events are not compared, because free mode is
                // allowed to move them; only the invariants are checked.
                ASSERT_TRUE(Unchanged()) << Describe();
            }
        } else {
            NoteEvent e = RandomEvent(rng);
            int32_t time = RandomTime(rng);
            Record("merge", e, time);
            int index = MergeNoteAtTime(staff, &e, time);
            if (e.pitch < 0) {
                ASSERT_EQ(index, -1) << Describe();
            } else {
                ASSERT_GE(index, 0) << Describe();
                // A merge must accept any note and put it at exactly the requested time, and the
                // returned index must name that note even when rests were added in front of it.
                ASSERT_EQ(NoteIndexToTime(staff, static_cast<int16_t>(index)), time) << Describe();
                ASSERT_EQ(testsupport::StaffEvents(staff)[static_cast<size_t>(index)].pitch, e.pitch) << Describe();
            }
        }
        ASSERT_NO_FATAL_FAILURE(CheckInvariants(false));
        // Keeps the staff far below its limit of 32767 events, where a merge would be refused and
        // the assertions above would fail.
        if ((**staff).eventCount > 400) ClearNoteEvents(staff);
    }
}

// --- The fixture language itself ---

TEST(StaffTextTest, ParsesAndPrintsBack) {
    const char* texts[] = {
        "C#4/96 Db4/96 Cn4/96 C4/96",
        "C#4/96a2 E4/96a1 A#3/48a0",
        "r/96@64%100a2 _/288 C-1/6 G9/1",
        "C4/192+~*v@80%90c3 E4/96",
    };
    for (const char* text : texts) {
        std::vector<NoteEvent> events;
        std::string error;
        ASSERT_TRUE(testsupport::ParseStaff(text, nullptr, &events, &error)) << error;
        // Printing without a part writes no bar marks, so the third text keeps its 96 + 288 = 384
        // ticks without one after them.
        EXPECT_EQ(testsupport::PrintStaff(events, nullptr), text);
    }
    std::vector<NoteEvent> events;
    std::string error;
    // A pitch may also be given as a number; it is printed as a name, so this text does not come
    // back as it went in.
    ASSERT_TRUE(testsupport::ParseStaff("61/96", nullptr, &events, &error));
    EXPECT_EQ(events[0].pitch, 61);
    EXPECT_EQ(testsupport::PrintStaff(events, nullptr), "C#4/96a2");
    // In turn: no duration, an unknown note letter, a duration that is no number, an unknown
    // suffix, a pitch above G9 (127), and a duration too large for 16 bits.
    for (const char* bad : {"C4", "H4/96", "C4/x", "C4/96q", "C10/96", "C4/70000"})
        EXPECT_FALSE(testsupport::ParseStaff(bad, nullptr, &events, &error)) << bad;
}

TEST_F(NoteEventsTest, BarMarkersAreChecked) {
    std::vector<NoteEvent> events;
    std::string error;
    EXPECT_TRUE(testsupport::ParseStaff("C4/384 | D4/96", part, &events, &error));
    // A bar mark is a check and not an instruction: it must stand where a measure ends, and 96 is
    // not 384. Canon works the other way and adds the marks a text leaves out.
    EXPECT_FALSE(testsupport::ParseStaff("C4/96 | D4/96", part, &events, &error));
    EXPECT_EQ(Canon("C4/192 C4/192 C4/384"), "C4/192 C4/192 | C4/384");
}

}  // namespace
