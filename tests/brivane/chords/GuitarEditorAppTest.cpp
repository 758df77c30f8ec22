// The guitar chord dictionary's editor in the whole program, opened from the Display menu and
// driven by scripted clicks and keys: OK writes the dictionary to the preferences folder, Cancel
// gives back the dictionary as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "briioelt.h"
#include "cursors.h"
#include "guitarchordfile.h"
#include "guitarchords.h"
#include "menucommands.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "previews.h"
#include "score.h"
#include "scorewindow.h"
#include "floatwin.h"
#include "sinstrum.h"
#include "toolbox/time/Time.h"
#include "tests/app/AppFixture.h"
#include "tests/app/DialogScript.h"

namespace apptest {
namespace {

using Step = DialogStep;

std::vector<Step> gScript;
size_t gAt = 0;
int gDry = 0;

// The script's next step at each idle modal step; once it is spent, Return closes what is open
// (the editor's OK, a question's Yes), so that a test fails rather than hangs.
void Idle() {
    if (DialogInputPending()) return;
    if (gAt < gScript.size()) {
        if (RunDialogStep(gScript[gAt])) gAt++;
    } else if (++gDry > 200) {
        gDry = 0;
        host::headless::PushCharacter('\r');
    }
}

// A grid cell's centre from the grid's top-left (the grid item is 120 x 134: 20 x 26 cells).
Step ClickCell(int16_t string, int16_t row) {
    return ClickAtStep(15, static_cast<int16_t>(string * 20 + 10), static_cast<int16_t>(row * 26 + 13));
}

std::vector<std::vector<int16_t>> AllPitches() {
    std::vector<std::vector<int16_t>> all;
    for (int32_t n = 0; n < GetGuitarChordCount(); n++) {
        int16_t p[kGuitarStrings + 1];
        GetGuitarChordPitches(n, 0, p);
        int16_t k = 0;
        while (p[k] >= 0) k++;
        all.emplace_back(p, p + k);
    }
    return all;
}

bool PrefsFileExists(const char* name) {
    SaveCurrentFolder();
    const bool found = GoToPrefsFolder() == noErr && FileExists(name);
    RestoreCurrentFolder();
    return found;
}

class GuitarEditorAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure()) return;
        gScript.clear();
        gAt = 0;
        gDry = 0;
        SetModalIdleHook(Idle);
        // The dictionary is loaded once a process: each test starts from the staged one.
        ASSERT_TRUE(LoadGuitarChordFile());
    }
    void TearDown() override {
        SetModalIdleHook(nullptr);
        AppTest::TearDown();
    }
    void RunEditor(std::vector<Step> script) {
        gScript = std::move(script);
        gAt = 0;
        app->ChooseMenu(kMenuDisplay, 3);
        app->RunUntilIdle();
        EXPECT_EQ(gAt, gScript.size());
    }
};

// A dot added on the high string and the base fret typed as 2, then OK: the C shape sounds one
// fret higher with its new note, and the dictionary written to the preferences folder says so.
TEST_F(GuitarEditorAppTest, EditsAreWrittenOnOk) {
    ASSERT_GT(GetGuitarChordCount(), 90);
    EXPECT_FALSE(PrefsFileExists(kGuitarChordFileName));
    RunEditor({GoldenStep("guitar-editor-fr"), ClickCell(5, 2), ClickStep(16), KeysStep("\b2\r")});
    EXPECT_EQ(AllPitches()[GetCurrentGuitarChord()], (std::vector<int16_t>{61, 65, 67, 73, 80}));
    ASSERT_TRUE(PrefsFileExists(kGuitarChordFileName));

    const int16_t current = GetCurrentGuitarChord();
    const std::vector<std::vector<int16_t>> saved = AllPitches();
    SaveCurrentFolder();
    ASSERT_EQ(GoToPrefsFolder(), noErr);
    EXPECT_TRUE(ReadGuitarChordFile(kGuitarChordFileName));
    RestoreCurrentFolder();
    EXPECT_EQ(AllPitches(), saved);
    EXPECT_EQ(GetGuitarChord(current)->baseFret, 2);
}

std::vector<int16_t> NotesSent(uint8_t status) {
    std::vector<int16_t> pitches;
    for (const auto& r : host::headless::MidiLog())
        if (r.kind == host::headless::MidiRecord::kShort && r.bytes.size() == 3 && (r.bytes[0] & 0xF0) == status &&
            (status == 0x80 || r.bytes[2] > 0))
            pitches.push_back(r.bytes[1]);
    return pitches;
}

// The sound button plays the entry on the instrument of the score's first staff heard, every
// string at once, and lets them go a moment later.
TEST_F(GuitarEditorAppTest, TheSoundButtonPlaysTheEntry) {
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    const Instrument* in = GetAllocatedInstrument(doc->currentPart, (**(**doc->currentPart).staves[0]).instrument);
    ASSERT_NE(in, nullptr);
    host::headless::ClearMidiLog();
    const int32_t start = TickCount();
    RunEditor({ClickStep(3), KeysStep("\r")});
    std::vector<int16_t> expected = AllPitches()[GetCurrentGuitarChord()];
    ASSERT_FALSE(expected.empty());
    for (int16_t& p : expected) p = static_cast<int16_t>(p + in->transpose);
    EXPECT_EQ(NotesSent(0x90), expected);
    std::vector<int16_t> off = NotesSent(0x80);
    for (const auto& r : host::headless::MidiLog())  // a note-on at velocity 0 ends a note as well
        if (r.kind == host::headless::MidiRecord::kShort && r.bytes.size() == 3 && (r.bytes[0] & 0xF0) == 0x90 && !r.bytes[2])
            off.push_back(r.bytes[1]);
    EXPECT_EQ(off.size(), expected.size());
    EXPECT_GE(TickCount() - start, 40);
    // Nothing sounds while a score plays.
    host::headless::ClearMidiLog();
    SetPlayState(kPlayStatePlaying);
    const int16_t pitches[] = {60, 64, 67, -1};
    EXPECT_FALSE(PreviewChord(doc->currentPart, (**(**doc->currentPart).staves[0]).instrument, pitches));
    SetPlayState(kPlayStateStopped);
    EXPECT_TRUE(NotesSent(0x90).empty());
}

// Over the grid the cursor says what a click would do: add over an empty cell, move over a dot,
// widen near its right end, erase in erase mode; the arrow elsewhere.
struct CursorProbe {
    int16_t item;
    int16_t h, v;    // from the item's top-left
    int16_t cursor;  // 0 the arrow
};
std::vector<CursorProbe> gProbes;
std::vector<int16_t> gSeen;
size_t gProbe = 0;
int gWaited = 0;

int16_t CursorShown() {
    const host::CursorShape shown = host::headless::LastCursor();
    for (int16_t id : {kCursorEraser, kCursorVelocity, kCursorMove, kCursorWidenDot})
        if (CursHandle c = GetToolCursor(id); c && std::memcmp(shown.data, (**c).data, 32) == 0) return id;
    return 0;
}

void ProbeIdle() {
    if (DialogInputPending()) return;
    if (gProbe < gProbes.size()) {
        // A move, then a few idle steps for the loop to see it.
        if (gWaited == 0) {
            const Point at{gProbes[gProbe].v, gProbes[gProbe].h};
            const Point p = DialogItemPoint(gProbes[gProbe].item, &at);
            host::headless::PushMouseMove(p.h, p.v, 0);
        }
        if (++gWaited < 4) return;
        gWaited = 0;
        gSeen.push_back(CursorShown());
        if (gProbes[gProbe].item == 18) {  // the erase mode's button clicked
            const Point p = DialogItemPoint(18);
            host::headless::PushMouseButton(p.h, p.v, 1, true);
            host::headless::PushMouseButton(p.h, p.v, 1, false);
        }
        gProbe++;
        return;
    }
    Idle();
}

TEST_F(GuitarEditorAppTest, TheCursorOverTheGridSaysWhatAClickDoes) {
    // The first entry (C): a dot at string 4 of row 0, 20 pixels a string.
    gProbes = {{15, 10, 13, kCursorVelocity}, {15, 85, 13, kCursorMove}, {15, 97, 13, kCursorWidenDot},
               {8, 10, 10, 0},                {18, 4, 4, 0},            {15, 10, 13, kCursorEraser}};
    gSeen.clear();
    gProbe = 0;
    gWaited = 0;
    SetModalIdleHook(ProbeIdle);
    RunEditor({KeysStep("\x1b")});
    std::vector<int16_t> expected;
    for (const CursorProbe& p : gProbes) expected.push_back(p.cursor);
    EXPECT_EQ(gSeen, expected);
}

// Dots erased and a string muted, then Cancel and Yes to the question: every entry is back.
TEST_F(GuitarEditorAppTest, CancelRestoresTheDictionary) {
    const std::vector<std::vector<int16_t>> before = AllPitches();
    RunEditor({ClickStep(18), ClickCell(4, 0), ClickCell(2, 1), ClickStep(14), KeysStep("\bX"), ClickStep(5), KeysStep("\r"),
               KeysStep("\x1b\r")});
    EXPECT_EQ(AllPitches(), before);
    EXPECT_FALSE(AreGuitarChordsModified());
    EXPECT_FALSE(PrefsFileExists(kGuitarChordFileName));
}

// Names follow the note naming: the letter-named starter file reads in syllables, and a file written
// in syllables reads back in letters, Ré7 becoming D7.
TEST_F(GuitarEditorAppTest, NamesFollowTheNoteNaming) {
    ASSERT_EQ(gPreferences.letterNoteNames, 0);
    std::vector<std::string> names;
    for (int32_t n = 0; n < GetGuitarChordCount(); n++) names.push_back(GetGuitarChord(n)->chord.name);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.begin() + 3), (std::vector<std::string>{"Do", "Dom", "Do7"}));
    SaveCurrentFolder();
    ASSERT_EQ(GoToPrefsFolder(), noErr);
    ASSERT_TRUE(WriteGuitarChordFile("SYLLABES.DAT"));
    gPreferences.letterNoteNames = 1;
    LoadChordNoteNames();
    EXPECT_TRUE(ReadGuitarChordFile("SYLLABES.DAT"));
    RestoreCurrentFolder();
    std::vector<std::string> back;
    for (int32_t n = 0; n < GetGuitarChordCount(); n++) back.push_back(GetGuitarChord(n)->chord.name);
    EXPECT_EQ(std::vector<std::string>(back.begin() + 16, back.begin() + 19), (std::vector<std::string>{"D", "Dm", "D7"}));
    gPreferences.letterNoteNames = 0;
    LoadChordNoteNames();
}

}  // namespace
}  // namespace apptest
