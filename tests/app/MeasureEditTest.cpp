// The measure, duration, velocity and note-property dialogs on the model score (staff 0 treble,
// 1 bass, 2 drums, 3 the tempo staff), each driven by the keys typed into it from its menu item
// and undone; their functions as tables of notes.
// ORVO_UPDATE_GOLDEN=1 writes tests/golden/velocities-1014-fr.png and durations-1020-fr.png again
// (look at them before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bricvt.h"
#include "bridial.h"
#include "brigrill.h"
#include "bripobjEvents.h"
#include "editops.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "measuredit.h"
#include "measures.h"
#include "menucommands.h"
#include "palettes.h"
#include "playbackhooks.h"
#include "score.h"
#include "scorewindow.h"
#include "sdomuse.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Golden.h"
#include "toolbox/events/Events.h"
#include "undo.h"
#include "windowclick.h"

namespace apptest {
namespace {

// --- The functions alone ---

TEST(MeasureEditFunctions, VelocitiesStayWithinAMidiDataByte) {
    struct Case {
        VelocityFunction f;
        int32_t position, total;
        uint8_t in, out;
    };
    const Case cases[] = {
        {{kVelocitySet, 100, 0, 0, 0, 0}, 0, 0, 64, 100},
        {{kVelocitySet, 200, 0, 0, 0, 0}, 0, 0, 64, 127},
        {{kVelocitySet, -3, 0, 0, 0, 0}, 0, 0, 64, 0},
        {{kVelocityScale, 0, 200, 0, 0, 0}, 0, 0, 70, 127},
        {{kVelocityScale, 0, 200, 0, 0, 0}, 0, 0, 50, 100},
        {{kVelocityScale, 0, -50, 0, 0, 0}, 0, 0, 50, 0},
        {{kVelocityAdd, 0, 0, 0, 0, 20}, 0, 0, 120, 127},
        {{kVelocityAdd, 0, 0, 0, 0, -20}, 0, 0, 10, 0},
        {{kVelocityCrescendo, 0, 0, 40, 100, 0}, 0, 384, 1, 40},
        {{kVelocityCrescendo, 0, 0, 40, 100, 0}, 383, 384, 1, 99},
        {{kVelocityCrescendo, 0, 0, 100, 40, 0}, 191, 384, 1, 71},  // truncated toward zero
        {{kVelocityCrescendo, 0, 0, 40, 100, 0}, 0, 0, 1, 40},      // an empty range divides by nothing
        {{kVelocityCrescendo, 0, 0, 200, 300, 0}, 10, 20, 1, 127},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyVelocity(c.f, c.position, c.total, c.in), c.out)
            << "kind " << c.f.kind << " in " << int{c.in} << " at " << c.position << "/" << c.total;
}

TEST(MeasureEditFunctions, DurationsAreNeverZeroNorBeyond32767) {
    struct Case {
        DurationFunction f;
        uint16_t in, out;
    };
    const Case cases[] = {
        {{kDurationSet, 10, 0, 0}, 96, 192},
        {{kDurationSet, 13, 0, 0}, 96, 576},
        {{kDurationSet, 99, 0, 0}, 96, 576},
        {{kDurationDivide, 0, 0, 0}, 96, 96},  // a divisor of 0 counts as 1
        {{kDurationDivide, 0, 3, 0}, 96, 32},
        {{kDurationDivide, 0, 1000, 0}, 96, 1},
        {{kDurationMultiply, 0, 0, 100}, 384, 32767},
        {{kDurationMultiply, 0, 0, 0}, 96, 96},
        {{kDurationMultiply, 0, 0, -3}, 96, 96},
        {{kDurationDivide, 0, 1, 0}, 40000, 32767},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ApplyDuration(c.f, c.in), c.out) << "kind " << c.f.kind << " in " << c.in;
}

// --- The whole program ---

std::string gGolden;  // checked once the dialog is drawn, which Escape then closes
int gIdle = 0;
int gCancelled = 0;

// A dialog the typed keys did not close is cancelled rather than left to hang the test.
void Idle() {
    PlaybackIdle();
    EventRecord e;
    constexpr EventMask kInput = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;
    if (host::headless::PendingInput() > 0 || EventAvail(kInput, &e)) return;
    if (!gGolden.empty()) {
        if (testsupport::CheckGoldenWindowOnceDrawn(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, gGolden)) {
            gGolden.clear();
            host::headless::PushCharacter(27);
        }
        return;
    }
    if (++gIdle > 200) {
        gCancelled++;
        gIdle = 0;
        host::headless::PushCharacter(27);
    }
}

struct Note {
    int8_t pitch;
    uint16_t duration;
    bool chord;  // chained to the next
    uint8_t velocity;
};

class MeasureEditTest : public ModelScoreTest {
protected:
    void SetUp() override {
        ModelScoreTest::SetUp();
        if (HasFatalFailure()) return;
        gGolden.clear();
        gIdle = gCancelled = 0;
        SetModalIdleHook(Idle);
    }
    void TearDown() override {
        SetModalIdleHook(PlaybackIdle);
        EXPECT_EQ(gCancelled, 0) << "a dialog was left open";
        AppTest::TearDown();
    }
    void SetNotes(int i, const std::vector<Note>& notes) {
        std::vector<NoteEvent> events;
        for (const Note& n : notes) {
            NoteEvent e;
            InitNoteEvent(&e, n.pitch, n.duration);
            e.velocity = n.velocity;
            if (n.chord) e.flags |= kEventChordLink;
            events.push_back(e);
        }
        ASSERT_TRUE(SetNoteEvents(Staff(i), events.data(), static_cast<int32_t>(events.size())));
    }
    void SelectStaves(int16_t from, int16_t to) {
        SelectWholeStaff(part, from);
        (**part).selection.lastStaff = to;
    }
    // Measure m alone on staff i.
    void SelectMeasure(int16_t i, int32_t m) {
        (**part).selectionMode = 1;
        (**part).selection = SelectionRange{MeasureToX(part, m), MeasureToX(part, m + 1) - 1, i, i};
    }
    // The keys are typed, then the Edit menu's item chosen: its dialog takes them.
    void Run(int16_t item, const char* keys) {
        for (const char* k = keys; *k; k++) app->Key(static_cast<uint8_t>(*k));
        gIdle = 0;
        app->ChooseMenu(kMenuEdit, item);
        app->RunUntilIdle();
    }
    static bool SameMusic(const std::vector<NoteEvent>& a, const std::vector<NoteEvent>& b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); i++)
            if (a[i].pitch != b[i].pitch || a[i].duration != b[i].duration || a[i].velocity != b[i].velocity)
                return false;
        return true;
    }
    int32_t FirstFrom(int i, int32_t t) const {
        int32_t n = 0;
        while (n < GetEventCount(Staff(i)) && NoteIndexToTime(Staff(i), n) < t) n++;
        return n;
    }
};

// First, while every dialog shows its settings as the program starts with them.
TEST_F(MeasureEditTest, TheVelocityAndDurationDialogsAsDrawn) {
    SelectStaves(0, 0);
    const std::vector<NoteEvent> before = Events(0);
    gGolden = "velocities-1014-fr";
    Run(23, "");
    EXPECT_TRUE(gGolden.empty());
    gGolden = "durations-1020-fr";
    Run(24, "");
    EXPECT_TRUE(gGolden.empty());
    EXPECT_TRUE(SameMusic(Events(0), before));
}

TEST_F(MeasureEditTest, VelocitiesOfChordsAndTwoStaves) {
    // The crescendo runs over the time the range plays, each staff from `from`; a chord's members
    // share their position, so the last chord reaches the end of the ramp.
    struct Case {
        VelocityFunction f;
        std::vector<Note> treble, bass;
        std::vector<int> trebleOut, bassOut;
    };
    const Case cases[] = {
        {{kVelocityCrescendo, 0, 0, 40, 100, 0},
         {{60, 96, true, 64}, {64, 96, false, 64}, {67, 96, false, 64}, {60, 96, true, 64}, {64, 96, false, 64}},
         {{-1, 192, false, 0}, {48, 96, false, 64}},
         {40, 40, 60, 80, 80},
         {40, 80}},
        {{kVelocityScale, 0, 200, 0, 0, 0},
         {{60, 96, true, 70}, {64, 96, false, 50}, {67, 96, false, 127}},
         {{48, 96, false, 0}, {50, 96, false, 63}},
         {127, 100, 127},
         {0, 126}},
    };
    for (const Case& c : cases) {
        SetNotes(0, c.treble);
        SetNotes(1, c.bass);
        SelectStaves(0, 1);
        EXPECT_TRUE(ApplyVelocityFunction(part, c.f));
        std::vector<int> treble, bass;
        for (size_t k = 0; k < c.trebleOut.size(); k++) treble.push_back(Events(0)[k].velocity);
        for (size_t k = 0; k < c.bassOut.size(); k++) bass.push_back(Events(1)[k].velocity);
        EXPECT_EQ(treble, c.trebleOut) << "kind " << c.f.kind;
        EXPECT_EQ(bass, c.bassOut) << "kind " << c.f.kind;
    }
}

TEST_F(MeasureEditTest, DurationsOfNotesClampAndTheRestsRefit) {
    SetNotes(0, {{60, 384, false, 64}, {62, 6, false, 64}});
    SelectStaves(0, 0);
    EXPECT_TRUE(ApplyDurationFunction(part, {kDurationMultiply, 0, 0, 100}));
    const std::vector<NoteEvent> e = Events(0);
    ASSERT_GE(e.size(), 3u);
    EXPECT_EQ(e[0].duration, 32767);
    EXPECT_EQ(e[1].duration, 600);
    // The last measure is padded to its bar line again.
    int32_t end = 0;
    for (const NoteEvent& n : e) end += n.duration;
    EXPECT_EQ(e.back().pitch, kFillerRestPitch);
    EXPECT_EQ(MeasureToTime(part, TimeToMeasure(part, end - 1)), end);
}

TEST_F(MeasureEditTest, VelocityDialogScalesTheSelectionAndUndoes) {
    SelectStaves(0, 0);
    const std::vector<NoteEvent> before = Events(0);
    doc->modified = 0;
    Run(23, "\x1b");
    EXPECT_TRUE(SameMusic(Events(0), before));
    EXPECT_EQ(doc->modified, 0) << "Escape changes nothing";
    // Tab reaches the per cent, which chooses scaling.
    Run(23, "\t200\r");
    std::vector<NoteEvent> after = Events(0);
    ASSERT_EQ(after.size(), before.size());
    for (size_t k = 0; k < after.size(); k++)
        EXPECT_EQ(after[k].velocity, std::min(127, before[k].velocity * 2)) << k;
    EXPECT_NE(doc->modified, 0);
    EXPECT_EQ(GetUndoAction(doc), kUndoVelocityDialog);
    Undo();
    EXPECT_TRUE(SameMusic(Events(0), before));
    // The dialog remembers what was typed: scaling by 200 again is chosen with Return alone.
    Run(23, "\t\r");
    EXPECT_EQ(Events(0)[0].velocity, std::min(127, before[0].velocity * 2));
}

TEST_F(MeasureEditTest, DurationDialogDividesAndUndoes) {
    SelectStaves(0, 0);
    const std::vector<NoteEvent> before = Events(0);
    // The divisor is the first field: typing in it chooses division.
    // The notes' durations over divisor; the bar-filling rests are refitted around them.
    auto notes = [](const std::vector<NoteEvent>& events, int divisor) {
        std::vector<int> out;
        for (const NoteEvent& e : events)
            if (e.pitch != kFillerRestPitch) out.push_back(std::max(1, e.duration / divisor));
        return out;
    };
    Run(24, "0\r");
    EXPECT_EQ(GetUndoAction(doc), kUndoDurations);
    EXPECT_EQ(notes(Events(0), 1), notes(before, 1));
    Run(24, "3\r");
    EXPECT_EQ(notes(Events(0), 1), notes(before, 3));
    EXPECT_NE(doc->modified, 0);
    Undo();
    EXPECT_TRUE(SameMusic(Events(0), before));
}

TEST_F(MeasureEditTest, InsertMeasuresDialogOpensBarsOfRestsAndUndoes) {
    SelectMeasure(0, 1);
    const int16_t used = (**part).usedMeasures;
    const int32_t t = MeasureToTime(part, 1), length = GetMeasureLength(part, 1);
    const std::vector<NoteEvent> before = Events(0);
    const int32_t at = FirstFrom(0, t);
    ASSERT_LT(at, static_cast<int32_t>(before.size()));
    // Before measure 2, the selection's, by default.
    Run(9, "3\r");
    EXPECT_EQ((**part).usedMeasures, used + 3);
    EXPECT_EQ(GetUndoAction(doc), kUndoInsertMeasures);
    const std::vector<NoteEvent> after = Events(0);
    ASSERT_EQ(after.size(), before.size() + 3);
    for (int32_t k = at; k < at + 3; k++) {
        EXPECT_EQ(after[k].pitch, kFillerRestPitch);
        EXPECT_EQ(after[k].duration, length);
    }
    EXPECT_EQ(NoteIndexToTime(Staff(0), at + 3), t + 3 * length) << "the music after moves on";
    Undo();
    EXPECT_TRUE(SameMusic(Events(0), before));
    EXPECT_EQ((**part).usedMeasures, used);
}

TEST_F(MeasureEditTest, InsertingPastTheLimitInsertsWhatFitsAndSaysHowMany) {
    testsupport::ScopedAlertRecorder alerts;
    SelectMeasure(0, 0);
    const int32_t room = kMaxMeasures - std::max<int32_t>((**part).measureCount, (**part).usedMeasures);
    ASSERT_GT(room, 0);
    Run(9, "8000\r");
    EXPECT_EQ((**part).measureCount, kMaxMeasures);
    EXPECT_EQ(CountMeasuresOverLimit(part), 0);
    ASSERT_EQ(alerts.texts().size(), 1u);
    EXPECT_NE(alerts.texts()[0].find("7999"), std::string::npos) << alerts.texts()[0];
    EXPECT_NE(alerts.texts()[0].find(std::to_string(room)), std::string::npos) << alerts.texts()[0];
    // Full: nothing more goes in, and nothing already there goes out.
    const std::vector<NoteEvent> full = Events(0);
    alerts.clear();
    doc->modified = 0;
    Run(9, "5\r");
    EXPECT_TRUE(SameMusic(Events(0), full));
    EXPECT_EQ(doc->modified, 0);
    ASSERT_EQ(alerts.texts().size(), 1u);
}

TEST_F(MeasureEditTest, DeleteMeasuresDialogClampsTheCount) {
    SelectMeasure(0, 1);
    const int16_t used = (**part).usedMeasures;
    const std::vector<NoteEvent> before = Events(0);
    const int32_t from = FirstFrom(0, MeasureToTime(part, 1)), to = FirstFrom(0, MeasureToTime(part, 2));
    // From measure 2, the selection's, by default.
    Run(10, "1\r");
    EXPECT_EQ((**part).usedMeasures, used - 1);
    EXPECT_EQ(GetUndoAction(doc), kUndoDeleteMeasures);
    EXPECT_EQ(Events(0).size(), before.size() - (to - from));
    Undo();
    EXPECT_TRUE(SameMusic(Events(0), before));
    // Counts of nothing and first measures before 1 do nothing; a count past the end stops there.
    doc->modified = 0;
    Run(10, "0\r");
    Run(10, "3\t0\r");
    EXPECT_EQ(doc->modified, 0);
    EXPECT_TRUE(SameMusic(Events(0), before));
    Run(10, "9999\t2\r");
    EXPECT_EQ((**part).usedMeasures, 1);
    EXPECT_EQ(GetEventCount(Staff(0)), from);
}

TEST_F(MeasureEditTest, MeasuresOfTheStavesTheFilterTakesAndOfTheGridAlways) {
    const int32_t length = GetMeasureLength(part, 0);
    SetNotes(0, {{60, static_cast<uint16_t>(length), false, 64}});
    SetNotes(1, {});
    SetGridMeasureCount(part, (**part).usedMeasures);
    const int16_t grid = (**part).gridCount, records = (**part).measureCount;
    SelectStaves(0, 0);
    // Before measure 1: the empty bass gets no rests, the table grows all the same.
    EXPECT_EQ(InsertMeasures(part, 0, 2, {1, 1, 1, 1, 1}), 2);
    EXPECT_EQ(GetEventCount(Staff(0)), 3);
    EXPECT_EQ(GetEventCount(Staff(1)), 0);
    EXPECT_EQ((**part).measureCount, records + 2);
    EXPECT_EQ((**part).gridCount, grid + 2);
    const int32_t drums = GetEventCount(Staff(2));
    // The other staves only: the treble keeps its rests.
    EXPECT_TRUE(DeleteMeasures(part, 1, 2, {0, 1, 0, 0, 1}));
    EXPECT_EQ(GetEventCount(Staff(0)), 3);
    EXPECT_LT(GetEventCount(Staff(2)), drums);
    EXPECT_EQ((**part).gridCount, grid);
    EXPECT_FALSE(DeleteMeasures(part, 0, 2, {1, 1, 1, 1, 1}));
    EXPECT_FALSE(DeleteMeasures(part, 1, 0, {1, 1, 1, 1, 1}));
    EXPECT_FALSE(DeleteMeasures(part, (**part).measureCount + (**part).usedMeasures + 1, 1, {1, 1, 1, 1, 1}));
    EXPECT_EQ(InsertMeasures(part, 0, 0, {1, 1, 1, 1, 1}), 0);
}

TEST_F(MeasureEditTest, ColourDialogColoursTheSelectedNotesAndUndoes) {
    SelectStaves(0, 0);
    for (int16_t k = 0; k < GetEventCount(Staff(0)); k++) GetNoteEvent(Staff(0), k)->colour = 5;
    doc->modified = 0;
    Run(7, "\x1b");
    EXPECT_EQ(doc->modified, 0);
    EXPECT_EQ(GetNoteEvent(Staff(0), 0)->colour, 5);
    // The notes are offered checked; the remembered colour is the palette's first.
    Run(7, "\r");
    for (const NoteEvent& e : Events(0)) EXPECT_EQ(e.colour, 0);
    EXPECT_NE(doc->modified, 0);
    EXPECT_EQ(GetUndoAction(doc), kUndoColour);
    Undo();
    EXPECT_EQ(GetNoteEvent(Staff(0), 0)->colour, 5);
}

TEST_F(MeasureEditTest, NotePropertiesRefuseOutOfRangeAndKeepTheEditedNote) {
    SetNotes(0, {{60, 96, false, 64}, {62, 96, false, 64}});
    // Left selected, the edited note would have deleted itself in the tidying.
    GetNoteEvent(Staff(0), 0)->flags |= kEventSelected;
    for (const char* k = "200\r72\r"; *k; k++) app->Key(static_cast<uint8_t>(*k));
    ASSERT_TRUE(EditNoteProperties(part, 0, 0));
    ASSERT_GE(GetEventCount(Staff(0)), 2);
    EXPECT_EQ(GetNoteEvent(Staff(0), 0)->pitch, 72);
    EXPECT_EQ(GetNoteEvent(Staff(0), 1)->pitch, 62);
    EXPECT_EQ(GetNoteEvent(Staff(0), 0)->flags & kEventSelected, 0);
}

TEST_F(MeasureEditTest, ADoubleClickOnANoteOpensItsPropertiesAndUndoes) {
    const int16_t mode = GetToolMode();
    SetToolMode(kToolSelection);
    RelayoutAndRedrawWindow(doc);
    int16_t n = 0;
    while (n < GetEventCount(Staff(0)) && GetNoteEvent(Staff(0), n)->pitch < 0) n++;
    ASSERT_LT(n, GetEventCount(Staff(0)));
    const int8_t pitch = GetNoteEvent(Staff(0), n)->pitch;
    const Rect content = OrvoWindowContentRect(Window(doc));
    const auto h = static_cast<int16_t>(content.left + NoteToWindowX(doc, Staff(0), n));
    const auto v = static_cast<int16_t>(content.top + GetNoteY(Staff(0), n));
    doc->modified = 0;
    app->AdvanceTicks(GetDblTime() + 1);
    app->Click(h, v);
    app->Click(h, v);
    // Tab to the velocity is three fields on: the pitch stays.
    for (const char* k = "\t\t\t99\r"; *k; k++) app->Key(static_cast<uint8_t>(*k));
    app->RunUntilIdle();
    EXPECT_EQ(GetNoteEvent(Staff(0), n)->velocity, 99);
    EXPECT_EQ(GetNoteEvent(Staff(0), n)->pitch, pitch);
    EXPECT_EQ(GetUndoAction(doc), kUndoNoteProperties);
    EXPECT_NE(doc->modified, 0);
    Undo();
    EXPECT_NE(GetNoteEvent(Staff(0), n)->velocity, 99);
    SetToolMode(mode);
}

}  // namespace
}  // namespace apptest
