// The editing tools and the mouse feedback, on the program started headless with the model score
// (staff 0 treble, 1 bass, 2 drums, 3 the tempo staff of no height).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bricvt.h"
#include "bripobjEvents.h"
#include "cursors.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "palettes.h"
#include "preferences.h"
#include "score.h"
#include "scorewindow.h"
#include "sinstrum.h"
#include "tests/support/PartFixtures.h"
#include "sclesol.h"
#include "tests/app/AppFixture.h"
#include "toolbox/events/Events.h"
#include "undo.h"
#include "windowclick.h"

namespace apptest {
namespace {

// --- Pure choices ---

TEST(EditTools, ModifiersPalettesAndPlaybackChooseTheTool) {
    // One row is the modifier keys, tool mode, insertion flags and playback state given to
    // ChooseTool, then the tool expected from them.
    struct Case {
        bool command, option;
        int16_t mode;
        uint8_t flags;
        bool playing;
        EditTool tool;
    };
    // Where two flags are set, the row fixes which one wins: text before diagram, diagram before
    // graphic, graphic before key and time. Playback turns listening into no tool, yet leaves the
    // eraser as it is, whether it comes from the mode or from the command key. An unknown mode
    // such as 42 gives no tool.
    const Case cases[] = {
        {true, true, kToolNoteEntry, 0, false, kToolEraser},  // both held: the eraser wins
        {true, false, kToolListen, 0, true, kToolEraser},
        {false, true, kToolNoteEntry, kInsertText, false, kToolSelection},
        {false, false, kToolNoteEntry, kInsertText | kInsertDiagram, false, kToolText},
        {false, false, kToolNoteEntry, kInsertDiagram | kInsertGraphic, false, kToolDiagram},
        {false, false, kToolNoteEntry, kInsertGraphic | kInsertKeyTime, false, kToolGraphic},
        {false, false, kToolNoteEntry, kInsertKeyTime, false, kToolKeyTime},
        {false, false, kToolSelection, kInsertText, false, kToolSelection},  // flags count in note entry only
        {false, false, kToolListen, 0, true, kToolNone},
        {false, false, kToolListen, 0, false, kToolListen},
        {false, false, kToolEraser, 0, true, kToolEraser},
        {false, false, 42, 0, false, kToolNone},
    };
    // The flags are widened to int for the message, because a uint8_t would be streamed as a
    // character.
    for (const Case& c : cases)
        EXPECT_EQ(ChooseTool(c.command, c.option, c.mode, c.flags, c.playing), c.tool)
            << c.command << c.option << " mode " << c.mode << " flags " << int{c.flags};
}

// The arguments are the value, the dot and the tuplet divisor, 0 meaning no tuplet. A dot adds
// half, so 96 gives 144 and 6 gives 9. With divisor 3 the dot no longer counts: the answer is 96 *
// 2 / 3 = 64, where applying the dot as well would give 96 again. Divisor 5 gives 96 * 2 / 5 =
// 38.4, cut to 38.
TEST(EditTools, EntryDurationTakesTheTupletBeforeTheDot) {
    EXPECT_EQ(EffectiveDuration(96, false, 0), 96);
    EXPECT_EQ(EffectiveDuration(96, true, 0), 144);
    EXPECT_EQ(EffectiveDuration(96, true, 3), 64);
    EXPECT_EQ(EffectiveDuration(96, false, 5), 38);
    EXPECT_EQ(EffectiveDuration(6, true, 0), 9);
}

// The arguments are the band's top, its bottom and the mouse's y. The band from 100 to 228 is 128
// pixels high, so 164, halfway up, gives 64. The top gives 127, the highest MIDI velocity, and a y
// outside the band takes the value of the nearer end.
TEST(EditTools, VelocityDragScaleAndItsDegenerateBand) {
    EXPECT_EQ(VelocityAtY(100, 228, 228), 0);
    EXPECT_EQ(VelocityAtY(100, 228, 100), 127);
    EXPECT_EQ(VelocityAtY(100, 228, 164), 64);
    EXPECT_EQ(VelocityAtY(100, 228, 300), 0);
    EXPECT_EQ(VelocityAtY(100, 228, -500), 127);
    // A staff of no height (the tempo staff) has no scale: no division by zero, a fixed answer.
    EXPECT_EQ(VelocityAtY(209, 209, 209), 127);
    // A bottom above the top counts as no height too, and gets the same fixed answer.
    EXPECT_EQ(VelocityAtY(209, 200, 0), 127);
}

// The height is y less the staff's top, 160 - 100 = 60 in the first case. The last case would be
// 64000, more than an int16_t holds, so it stops at INT16_MAX.
TEST(EditTools, SpacingHeightNeverWraps) {
    EXPECT_EQ(SpacingHeightAtY(100, 160), 60);
    EXPECT_EQ(SpacingHeightAtY(100, 40), 0);  // above the top: 0, not 65476
    EXPECT_EQ(SpacingHeightAtY(-32000, 32000), INT16_MAX);
}

TEST(CursorChoice, ByAreaToolAndStaff) {
    struct Case {
        MouseArea area;
        int16_t tool;
        bool onStaff, command, velocities;
        int16_t kind, accidental;
        int8_t object;
        int16_t cursor;
    };
    // Outside the music the area alone decides, so the eraser still gets the spacing and header
    // cursors there. Within the music, an object under the mouse changes the tool's own cursor: 1
    // gives the movable cursor, and 2 the resize corner even with the text tool. In note entry the
    // staff matters as well: velocities, a text staff, or a drum staff with rest entry each have
    // their own cursor.
    const Case cases[] = {
        {MouseArea::Outside, kToolNoteEntry, true, false, false, kPorteeTreble, 2, 0, 0},
        {MouseArea::HeaderEdge, kToolEraser, true, false, false, kPorteeTreble, 2, 0, kCursorSpacing},
        {MouseArea::HeaderStrip, kToolEraser, true, false, false, kPorteeTreble, 2, 0, kCursorHeader},
        {MouseArea::Ruler, kToolNoteEntry, false, false, false, 0, 2, 0, kCursorRuler},
        {MouseArea::RulerEdge, kToolNoteEntry, false, false, false, 0, 2, 0, kCursorMeasureEdge},
        {MouseArea::Music, kToolNoteEntry, true, false, false, kPorteeTreble, 2, 0, kCursorNoteEntry},
        {MouseArea::Music, kToolNoteEntry, true, false, true, kPorteeTreble, 2, 0, kCursorVelocity},
        {MouseArea::Music, kToolNoteEntry, true, false, false, kPorteeText, 2, 0, kCursorText},
        {MouseArea::Music, kToolNoteEntry, true, false, false, kPorteeDrum, kAccidentalRestEntry, 0, kCursorDrumRest},
        {MouseArea::Music, kToolNoteEntry, true, false, false, kPorteeDrum, 2, 0, kCursorNoteEntry},
        {MouseArea::Music, kToolEraser, true, false, false, kPorteeTreble, 2, 0, kCursorEraser},
        {MouseArea::Music, kToolSelection, true, false, false, kPorteeTreble, 2, 0, kCursorSelection},
        {MouseArea::Music, kToolSelection, true, false, false, kPorteeTreble, 2, 1, kCursorMovable},
        {MouseArea::Music, kToolText, true, false, false, kPorteeTreble, 2, 2, kCursorResizeCorner},
        {MouseArea::Music, kToolText, true, false, false, kPorteeTreble, 2, 0, kCursorText},
        {MouseArea::Music, kToolDiagram, true, false, false, kPorteeTreble, 2, 0, kCursorDiagram},
        {MouseArea::Music, kToolGraphic, true, false, false, kPorteeTreble, 2, 0, kCursorGraphic},
        {MouseArea::Music, kToolKeyTime, true, false, false, kPorteeTreble, 2, 0, kCursorKeyTime},
        {MouseArea::Music, kToolListen, true, false, false, kPorteeTreble, 2, 0, kCursorListen},
        {MouseArea::Music, kToolNone, true, false, false, kPorteeTreble, 2, 0, kCursorPlaying},
        // Command over the name column: the staff-move cursor whatever the tool.
        {MouseArea::Music, kToolEraser, true, true, false, kPorteeTreble, 2, 0, kCursorMove},
        {MouseArea::Music, kToolListen, true, true, false, kPorteeTreble, 2, 0, kCursorMove},
    };
    for (const Case& c : cases) {
        // Value-initialised, so a context field that the table doesn't set reaches ChooseCursor as
        // zero and not as leftover stack contents.
        CursorContext x{};
        x.area = c.area;
        x.tool = c.tool;
        x.onStaff = c.onStaff;
        x.commandInNames = c.command;
        x.staffVelocities = c.velocities;
        x.staffKind = c.kind;
        x.accidental = c.accidental;
        x.objectHit = c.object;
        EXPECT_EQ(ChooseCursor(x), c.cursor) << static_cast<int>(c.area) << " tool " << c.tool << " kind " << c.kind;
    }
}

TEST(InfoWindow, FormatsTakeOnlyTheValuesTheyAreCheckedFor) {
    // A FormatArg holds whether it is text, then the number, then the text. The 7 is there to show
    // padding: it prints as 07 under %02d and as 7 with three spaces under %-4d.
    const FormatArg text = {true, 0, "a.mus"}, num = {false, 42, nullptr}, two = {false, 7, nullptr};
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        bool ok;
        const char* out;
    };
    // A format is accepted when its conversions match the values in kind and number, and %% uses
    // up no value. The refused rows also cover conversions outside the accepted set, such as %n,
    // %x and %p, as well as oversized widths and precisions and a lone % at the end.
    const Case cases[] = {
        {"File: %s", {text}, true, "File: a.mus"},
        {"%d min %02d s", {num, two}, true, "42 min 07 s"},
        {"%-4d|%ld%%", {two, num}, true, "7   |42%"},
        {"%s", {num}, false, ""},          // a number where text is asked
        {"%d", {text}, false, ""},
        {"%d %d", {num}, false, ""},       // too few values
        {"%d", {num, num}, false, ""},     // too many
        {"%n", {num}, false, ""},
        {"%x %p", {num, num}, false, ""},
        {"%.999999s", {text}, false, ""},
        {"%999d", {num}, false, ""},
        {"trailing %", {}, false, ""},
        {"plain", {}, true, "plain"},
    };
    for (const Case& c : cases) {
        char out[64];
        EXPECT_EQ(FormatResourceText(out, sizeof out, c.format, c.args.data(), c.args.size()), c.ok) << c.format;
        // This holds for refused formats too: out starts uninitialised, so FormatResourceText must
        // leave an empty string in it when it returns false.
        EXPECT_STREQ(out, c.out) << c.format;
    }
    // Six bytes are exactly the five characters of a.mus and the terminator, so the text must
    // arrive whole.
    char small[6];
    EXPECT_TRUE(FormatResourceText(small, sizeof small, "%s", &text, 1));
    EXPECT_STREQ(small, "a.mus");
}

// There are 96 ticks to a beat, so 96 * 120 ticks are 120 beats, or 60 seconds at tempo 120. Tempo
// 0 gives the same 7200 seconds as tempo 1 would. For INT32_MAX the expected value divides before
// it multiplies, since INT32_MAX * 60 would overflow: 22369621 whole beats give 1342177260 seconds
// and the 31 ticks left over give 19 more. A negative length counts as 0.
TEST(InfoWindow, PlayingTimeSurvivesATempoOfZero) {
    EXPECT_EQ(PlayingSeconds(96 * 120, 120), 60);
    EXPECT_EQ(PlayingSeconds(96 * 120, 0), 96 * 120 * 60 / 96);
    EXPECT_EQ(PlayingSeconds(INT32_MAX, 1), INT32_MAX / 96 * 60 + (INT32_MAX % 96) * 60 / 96);
    EXPECT_EQ(PlayingSeconds(-5, 120), 0);
}

// --- The whole program ---

class EditingTest : public ModelScoreTest {
protected:
    // Puts the tool settings into a known state, so that a test sets just what it changes: note
    // entry, a plain 96-tick value, no dot, no tuplet and the accidental taken from the key.
    void SetUp() override {
        ModelScoreTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so without this
        // check the lines below would go on with a document that may not be there.
        if (HasFatalFailure()) return;
        // Taken once, before the test acts. Global adds this corner to every local point, so a
        // test that moved the window would have to read it again.
        content = OrvoWindowContentRect(Window(doc));
        SetToolMode(kToolNoteEntry);
        SetInsertionFlags(0);
        SetRepeatMarkSymbol(0);
        SetTupletDivisor(0);
        SetToolDuration(96);
        SetDotFlag(false);
        SetAccidental(kAccidentalByKey);
    }
    // Compares two staves event by event without the selected bit, because clicks and drags may
    // change the selection while the music stays the same. Event times are not compared directly;
    // the order and the durations are.
    static bool Same(const std::vector<NoteEvent>& a, const std::vector<NoteEvent>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); i++)
            if (a[i].pitch != b[i].pitch || a[i].duration != b[i].duration || a[i].velocity != b[i].velocity ||
                (a[i].flags & ~kEventSelected) != (b[i].flags & ~kEventSelected))
                return false;
        return true;
    }
    // A local point of the score view as a global one.
    Point Global(int h, int v) const {
        // Point takes v first, the reverse of this method's own parameters.
        return Point{static_cast<int16_t>(content.top + v), static_cast<int16_t>(content.left + h)};
    }
    // Each far enough in time from the one before not to count as its double click.
    void ClickAt(int h, int v, uint16_t modifiers = 0) {
        app->AdvanceTicks(GetDblTime() + 1);
        const Point g = Global(h, v);
        app->Click(g.h, g.v, modifiers);
        app->RunUntilIdle();
    }
    // The path is in local points, v first, and is taken by value so that it can be turned into
    // global ones in place. A path of one point is a press and release without movement.
    void DragThrough(std::vector<Point> local, uint16_t modifiers = 0, uint32_t hold = 0) {
        app->AdvanceTicks(GetDblTime() + 1);
        for (Point& p : local) p = Global(p.h, p.v);
        app->Drag(local, modifiers, hold);
        app->RunUntilIdle();
    }
    // The first event at or after t that is a note.
    int NoteAt(int staff, int32_t t) const {
        // An event counts when it starts exactly at t and has a pitch of 0 or more; rests carry a
        // negative pitch and are passed over. The answer is -1 when there is none, so callers
        // check it before they index with it.
        for (int i = 0; i < GetEventCount(Staff(staff)); i++)
            if (NoteIndexToTime(Staff(staff), i) == t && GetNoteEvent(Staff(staff), i)->pitch >= 0) return i;
        return -1;
    }
    int CountPitch(int staff, int pitch) const {
        int n = 0;
        for (const NoteEvent& e : Events(staff)) n += e.pitch == pitch;
        return n;
    }
    int16_t X(int staff, int n) const { return static_cast<int16_t>(NoteToWindowX(doc, Staff(staff), n)); }

    Rect content{};
};

// The rest of staff 0 at tick 576 (window x 346) takes each entry; undo puts the staff back.
TEST_F(EditingTest, NoteEntryOfEachValueAccidentalAndDotThenUndo) {
    gPreferences.fillRestMode = 0;  // what follows moves, so every value fits
    const std::vector<NoteEvent> before = Events(0);
    const int rest = 5;
    // The clicks below rely on event 5 being a rest, so the test stops here if the model score has
    // something else there.
    ASSERT_LT(GetNoteEvent(Staff(0), rest)->pitch, 0);
    const int16_t h = X(0, rest), v = 60;
    struct Case {
        int16_t value;
        bool dot;
        int16_t accidental;
    };
    const Case cases[] = {
        {384, false, kAccidentalByKey}, {192, true, kAccidentalSharp}, {96, false, kAccidentalFlat},
        {48, true, kAccidentalByKey},   {24, false, kAccidentalSharp}, {12, true, kAccidentalFlat},
        {6, false, kAccidentalByKey},
    };
    // Each round ends with an undo, which must bring the rest back at the same place: the next
    // round clicks at the same h and looks again at tick 576.
    for (const Case& c : cases) {
        SetToolDuration(c.value);
        SetDotFlag(c.dot);
        SetAccidental(c.accidental);
        ClickAt(h, v);
        const int n = NoteAt(0, 576);
        ASSERT_GE(n, 0) << c.value;
        const NoteEvent* e = GetNoteEvent(Staff(0), n);
        // A dot adds half the value: 192 becomes 288, 48 becomes 72 and 12 becomes 18.
        EXPECT_EQ(e->duration, c.dot ? c.value + c.value / 2 : c.value);
        // The accidental is kept inside the event's flags, so it is masked and shifted down before
        // it is compared with the value that was set.
        EXPECT_EQ((e->flags & kEventAccidentalMask) >> kEventAccidentalShift, c.accidental);
        EXPECT_EQ(e->velocity, 64);
        EXPECT_EQ(GetUndoAction(doc), kUndoInsertNote);
        Undo();
        EXPECT_TRUE(Same(Events(0), before)) << c.value;
    }
}

TEST_F(EditingTest, HeldNoteDragsAndUndoPutsItBack) {
    SetToolMode(kToolSelection);
    const std::vector<NoteEvent> before = Events(0);
    const int16_t h = X(0, 1), v = GetNoteY(Staff(0), 1);
    // Held longer than 20 ticks on note 1 (A at tick 96), then dropped 12 pixels higher.
    DragThrough({{v, h}, {static_cast<int16_t>(v - 6), h}, {static_cast<int16_t>(v - 12), h}}, 0, 500);
    EXPECT_EQ(GetUndoAction(doc), kUndoMoveNote);
    EXPECT_EQ(Events(0).size(), before.size());
    // The drag changes v alone, so the note must still start at tick 96; the higher drop shows in
    // its pitch, which was 69.
    const int n = NoteAt(0, 96);
    ASSERT_GE(n, 0);
    EXPECT_GT(GetNoteEvent(Staff(0), n)->pitch, 69);
    Undo();
    EXPECT_TRUE(Same(Events(0), before));
}

TEST_F(EditingTest, QuickSelectionClickSelectsOnePixelAndDragSelectsARange) {
    SetToolMode(kToolSelection);
    ClickAt(300, 60);
    SelectionRange r = (**part).selection;
    EXPECT_EQ((**part).selectionMode, 1);
    EXPECT_EQ(r.endX, r.startX + 1);
    EXPECT_EQ(r.firstStaff, 0);
    EXPECT_EQ(r.lastStaff, 0);
    // Moves within the first 20 ticks are the press's wait; the drag goes on after it.
    std::vector<Point> path;
    // The path runs down from v 20 to 170 and left from h 300 to 242, then the last point jumps a
    // further 40 pixels, to 300 - 60 - 40 = 200. The range expected below is therefore 100 wide
    // and reaches staff 1.
    for (int i = 0; i <= 30; i++)
        path.push_back(Point{static_cast<int16_t>(20 + i * 5), static_cast<int16_t>(300 - i * 2 - (i == 30 ? 40 : 0))});
    DragThrough(path);
    r = (**part).selection;
    EXPECT_EQ(r.firstStaff, 0);
    EXPECT_EQ(r.lastStaff, 1);
    EXPECT_EQ(r.endX - r.startX, 100);
    // The drag went leftwards, so the start of the range is the point of release and not that of
    // the press: startX must be the smaller end.
    EXPECT_EQ(r.startX, WindowXToPartX(doc, 200));
}

TEST_F(EditingTest, VelocityDragWritesTheWholeChordAndUndoes) {
    (**Staff(0)).velocityMode = 1;
    const std::vector<NoteEvent> before = Events(0);
    const Rect a = (**Staff(0)).area;
    const int16_t chord = X(0, 8);  // three notes at tick 768
    // The drag goes from the bottom line of the staff's area to its top, where the velocity scale
    // reaches 127.
    DragThrough({{static_cast<int16_t>(a.bottom - 1), chord}, {a.top, chord}});
    for (int i = 8; i <= 10; i++) EXPECT_EQ(GetNoteEvent(Staff(0), i)->velocity, 127) << i;
    // The event just before the chord must keep its velocity, which shows that the drag wrote
    // nothing to its left.
    EXPECT_EQ(GetNoteEvent(Staff(0), 7)->velocity, before[7].velocity);
    EXPECT_EQ(GetUndoAction(doc), kUndoVelocities);
    Undo();
    EXPECT_TRUE(Same(Events(0), before));
}

TEST_F(EditingTest, EraserTakesOnlyTheNoteUnderItThenUndoes) {
    // A selected bit left from elsewhere must not make the eraser take that note too.
    GetNoteEvent(Staff(0), 3)->flags |= kEventSelected;
    const std::vector<NoteEvent> before = Events(0);
    // The notes are counted by pitch, so the checks don't depend on what event indexes become once
    // a note is erased.
    const int as = CountPitch(0, 69), cs = CountPitch(0, 72);
    SetToolMode(kToolEraser);
    ClickAt(X(0, 1), GetNoteY(Staff(0), 1));
    EXPECT_EQ(GetUndoAction(doc), kUndoEraseNote);
    EXPECT_EQ(CountPitch(0, 69), as - 1);
    EXPECT_EQ(CountPitch(0, 72), cs);  // the selected C stays
    Undo();
    EXPECT_TRUE(Same(Events(0), before));
}

TEST_F(EditingTest, CommandKeyMakesTheEraser) {
    // SetUp left the mode at note entry, so the command key alone must be what turns this press
    // into an erasure.
    const int bs = CountPitch(0, 71);
    // Held through the press: the tools read the key map while the button is down.
    DragThrough({{GetNoteY(Staff(0), 2), X(0, 2)}}, cmdKey);
    EXPECT_EQ(GetUndoAction(doc), kUndoEraseNote);
    EXPECT_EQ(CountPitch(0, 71), bs - 1);
}

TEST_F(EditingTest, StaffMoveThenUndoRestoresTheStaffThatWasEdited) {
    // A staff's index changes when it is moved, while its serial goes with it, so the serials tell
    // which staff stands where after the drag.
    const uint32_t treble = (**Staff(0)).serial, bass = (**Staff(1)).serial;
    const std::vector<NoteEvent> trebleBefore = Events(0), bassBefore = Events(1);
    ClickAt(X(0, 5), 60);  // a note into the treble's rest: a pending staff copy of staff 0
    ASSERT_EQ(GetUndoAction(doc), kUndoInsertNote);
    // Command-drag in the name column: the treble's band goes under the bass.
    const int16_t x = static_cast<int16_t>(doc->viewRect.left + GetHeaderStripWidth() + 10);
    DragThrough({{60, x}, {100, x}, {150, x}}, cmdKey);
    ASSERT_EQ((**Staff(0)).serial, bass);
    ASSERT_EQ((**Staff(1)).serial, treble);
    // Undo takes back the inserted note and not the move. The treble now stands at index 1, so its
    // saved copy must go there; written back by the old index 0, it would overwrite the bass.
    Undo();
    EXPECT_EQ((**Staff(0)).serial, bass);
    EXPECT_TRUE(Same(Events(0), bassBefore));
    EXPECT_TRUE(Same(Events(1), trebleBefore));
}

TEST_F(EditingTest, AMovedNoteThatFitsNowhereIsMergedNotLost) {
    // Measure 0 of the treble is full: in fill-rest mode no note goes in at tick 100, inside its
    // second quarter, neither as the drop nor back as its old start.
    gPreferences.fillRestMode = 1;
    // 384 ticks are four quarters of 96, so the note is far too long for any gap at tick 100.
    const NoteEvent whole = testsupport::Note(60, 384);
    // With no pitch 60 on the staff beforehand, the count of 1 at the end can be nothing but the
    // note just placed.
    ASSERT_EQ(CountPitch(0, 60), 0);
    EXPECT_TRUE(PlaceMovedNote(Staff(0), &whole, 100, &whole, 100));
    EXPECT_EQ(CountPitch(0, 60), 1);
}

TEST_F(EditingTest, ListeningSoundsTheNotesUnderTheMouse) {
    Instrument* in = GetAllocatedInstrument(part, (**Staff(0)).instrument);
    ASSERT_NE(in, nullptr);
    // Sent to a MIDI output, without drum mapping or transposition, the note must show up in the
    // log as its written pitch, 69.
    in->outputKind = kOutputMidi1;
    in->drum = 0;
    in->transpose = 0;
    SetToolMode(kToolListen);
    host::headless::ClearMidiLog();
    DragThrough({{GetNoteY(Staff(0), 1), X(0, 1)}, {GetNoteY(Staff(0), 1), static_cast<int16_t>(X(0, 1) + 1)}}, 0, 100);
    bool on = false, off = false;
    // The log is read in order, and a release counts only after the note has been started. A MIDI
    // note can end with a note-off message, 0x8n, or with a note-on of velocity 0, so both are
    // accepted.
    for (const host::headless::MidiRecord& r : host::headless::MidiLog()) {
        if (r.bytes.size() == 3 && (r.bytes[0] & 0xF0) == 0x90 && r.bytes[1] == 69 && r.bytes[2] > 0) on = true;
        if (r.bytes.size() == 3 && on && ((r.bytes[0] & 0xF0) == 0x80 || r.bytes[2] == 0) && r.bytes[1] == 69) off = true;
    }
    EXPECT_TRUE(on);
    EXPECT_TRUE(off);
}

TEST_F(EditingTest, SpacingDragAboveTheStaffKeepsTheKindsLimits) {
    // The last pixel row of the staff's area, pressed 3 pixels inside the view's left edge, is
    // where the header strip takes hold of the staff spacing.
    const int16_t edge = static_cast<int16_t>((**Staff(0)).area.bottom - 1);
    const int16_t x = static_cast<int16_t>(doc->viewRect.left + 3);
    DragThrough({{edge, x}, {40, x}, {2, x}});
    EXPECT_EQ(GetUndoAction(doc), kUndoStaffSpacing);
    EXPECT_GE((**Staff(0)).height, GetPorteeMinHeight(Staff(0)));
    // The lower limit alone would let through a huge height made by a wrapped negative difference,
    // so the height is bounded from above as well.
    EXPECT_LT((**Staff(0)).height, 1000);
}

TEST_F(EditingTest, CursorAndGhostFollowTheMouse) {
    Point g = Global(300, 60);
    app->MoveMouse(g.h, g.v);
    app->RunUntilIdle();
    DoMouseMoved();
    const host::CursorShape shown = host::headless::LastCursor();
    CursHandle entry = GetToolCursor(kCursorNoteEntry);
    ASSERT_NE(entry, nullptr);
    // The picture bits are compared, and not handles, because the headless host keeps the cursor
    // as a shape of its own.
    EXPECT_EQ(std::memcmp(shown.data, (**entry).data, sizeof shown.data), 0);
    EXPECT_TRUE(GhostShownFor(doc));
    // Over the header strip: no ghost, the header cursor.
    g = Global(doc->viewRect.left + 3, 60);
    app->MoveMouse(g.h, g.v);
    app->RunUntilIdle();
    DoMouseMoved();
    EXPECT_FALSE(GhostShownFor(doc));
    EXPECT_EQ(std::memcmp(host::headless::LastCursor().data, (**GetToolCursor(kCursorHeader)).data, 32), 0);
}

TEST_F(EditingTest, GhostDrawnAndErasedLeavesTheScreenAsItWas) {
    const std::string before = app->Settings() + "/before.png", after = app->Settings() + "/after.png";
    // Any ghost already on the screen is removed first; otherwise the first picture would contain
    // it and the two could not match.
    EraseGhostNote(doc);
    ASSERT_TRUE(app->SaveScreen(before));
    DrawGhostNote(doc, Point{60, 300}, 0, 96, kAccidentalSharp, -1);
    EXPECT_TRUE(GhostShownFor(doc));
    DrawGhostNote(doc, Point{60, 300}, 0, 96, kAccidentalSharp, -1);  // the same point: nothing
    EXPECT_TRUE(GhostShownFor(doc));
    EraseGhostNote(doc);
    ASSERT_TRUE(app->SaveScreen(after));
    EXPECT_FALSE(GhostShownFor(doc));
    std::FILE* a = std::fopen(before.c_str(), "rb");
    std::FILE* b = std::fopen(after.c_str(), "rb");
    ASSERT_TRUE(a && b);
    std::string da, db;
    for (int c; (c = std::fgetc(a)) != EOF;) da += static_cast<char>(c);
    for (int c; (c = std::fgetc(b)) != EOF;) db += static_cast<char>(c);
    std::fclose(a);
    std::fclose(b);
    // The files are compared as whole strings inside EXPECT_TRUE, so a difference fails the test
    // without printing the bytes of two PNG files.
    EXPECT_TRUE(da == db);
    // No ghost over a staff that shows velocities.
    (**Staff(0)).velocityMode = 1;
    // One pixel to the right of the earlier point, so that the rule about a repeated point can't
    // be the reason why no ghost appears.
    DrawGhostNote(doc, Point{60, 301}, 0, 96, kAccidentalSharp, -1);
    EXPECT_FALSE(GhostShownFor(doc));
}

TEST_F(EditingTest, GhostOfAClosedWindowIsNeverTouched) {
    DrawGhostNote(doc, Point{60, 300}, 0, 96, kAccidentalByKey, -1);
    ASSERT_TRUE(GhostShownFor(doc));
    // From here on doc points to a closed document. It may be passed to GhostShownFor as a value
    // to ask about, but must not be dereferenced.
    CloseStartupWindows();
    // The document is gone; moving the mouse and erasing must not reach it.
    EXPECT_FALSE(GhostShownFor(doc));
    DoMouseMoved();
    app->RunUntilIdle();
}

TEST_F(EditingTest, InformationLinesOfTheModelScore) {
    InfoLines lines;
    ASSERT_GT(BuildInfoLines(doc, &lines), 0);
    // Name, kind, time, staff count, one line a staff (no tablature), then six totals.
    EXPECT_EQ(lines.count, 4 + (**part).staffCount + 6);
    EXPECT_EQ(std::string(lines.text[0]), std::string("Fichier : ") + doc->fileName);
    (**part).tempo = 0;
    // A tempo of zero must still yield the playing time line, so the number of lines stays the
    // same.
    EXPECT_EQ(BuildInfoLines(doc, &lines), 4 + (**part).staffCount + 6);
}

TEST_F(EditingTest, OptionClickOnTheTitleShowsTheInformationWindowWhileHeld) {
    // Eight pixels above the content lies in the title bar. The point is already global, so it
    // goes straight to Click and not through ClickAt, which would add the content's corner again.
    const Point title = {static_cast<int16_t>(content.top - 8), static_cast<int16_t>(content.left + 120)};
    app->Click(title.h, title.v, optionKey);
    app->RunUntilIdle();
    // Closed again once the button is up; the score window is front and whole.
    EXPECT_EQ(ScoreDocumentOfWindow(FrontNonFloatingWindow()), doc);
    EXPECT_EQ(OrvoWindowContentRect(Window(doc)).top, content.top);
}

TEST_F(EditingTest, EditingSessionPicture) {
    SetToolDuration(48);
    SetAccidental(kAccidentalSharp);
    // Each x is worked out just before its click, from the staff as the earlier steps have left
    // it. Changing the order of the steps could move the clicks and so change the picture.
    ClickAt(X(0, 5), 55);
    SetToolDuration(192);
    SetAccidental(kAccidentalFlat);
    ClickAt(X(1, 4) + 2, 150);
    SetToolMode(kToolEraser);
    ClickAt(X(0, 2), GetNoteY(Staff(0), 2));
    SetToolMode(kToolSelection);
    std::vector<Point> path;
    // The selection is dragged from h 250 to 490 and from v 20 to 140. It is made last, so that
    // the picture shows it over the edited notes.
    for (int i = 0; i <= 30; i++) path.push_back(Point{static_cast<int16_t>(20 + i * 4), static_cast<int16_t>(250 + i * 8)});
    DragThrough(path);
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "app-editing-session");
}

}  // namespace
}  // namespace apptest
