// The chord editor and the chord-name line in the whole program: the dialog driven by scripted keys
// and clicks, and a staff of the model score showing its chord names.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "briconv.h"
#include "bridial.h"
#include "chordline.h"
#include "bricvt.h"
#include "floatwin.h"
#include "measures.h"
#include "palettes.h"
#include "sinstrum.h"
#include "sclesol.h"
#include "host/headless/headless.h"
#include "preferences.h"
#include "score.h"
#include "scorewindow.h"
#include "tests/app/AppFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/StaffText.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace apptest {
namespace {

std::function<void()> gStep;
int gDry = 0;

// Once the typing is spent: gStep runs once with the dialog in front; after that the loop is
// cancelled with Escape should the script leave it waiting.
void Idle() {
    EventRecord e;
    constexpr EventMask kInput = mDownMask | mUpMask | keyDownMask | keyUpMask | autoKeyMask;
    if (host::headless::PendingInput() > 0 || EventAvail(kInput, &e)) return;
    if (gStep) {
        std::function<void()> step = gStep;
        gStep = nullptr;
        step();
        return;
    }
    if (++gDry > 200) {
        gDry = 0;
        host::headless::PushCharacter(0x1b);
    }
}
void ScriptDialog() {
    gStep = nullptr;
    gDry = 0;
    SetModalIdleHook(Idle);
}
void EndScript() {
    SetModalIdleHook(nullptr);
    gStep = nullptr;
}

void ClickItem(int16_t item) {
    DialogPtr dialog = FrontNonFloatingWindow();
    Rect r{};
    ASSERT_TRUE(GetItemRect(dialog, item, &r));
    const Rect k = OrvoWindowContentRect(dialog);
    const int16_t h = static_cast<int16_t>(k.left + r.left + 6), v = static_cast<int16_t>(k.top + (r.top + r.bottom) / 2);
    host::headless::PushMouseButton(h, v, 1, true);
    host::headless::PushMouseButton(h, v, 1, false);
}
std::string ItemText(int16_t item) {
    char text[256];
    GetItemText(FrontNonFloatingWindow(), item, text);
    return text;
}

class ChordsAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure()) return;
        ScriptDialog();
    }
    void TearDown() override {
        EndScript();
        AppTest::TearDown();
    }
    // The first staff of the model score given the notes, with its chord names shown one a measure
    // from four notes, and drawn.
    PorteeHandle ShowChordNames(Document* doc, const char* notes) {
        PorteeHandle staff = (**doc->currentPart).staves[0];
        testsupport::SetStaff(staff, notes);
        (**staff).chordLineFlags = kChordLineNames;
        (**staff).chordSpan = 1;
        (**staff).chordNotes = 4;
        (**staff).chordNamesValid = 0;
        RelayoutAndRedrawWindow(doc);
        app->RunUntilIdle();
        return staff;
    }
    void Type(const char* text) {
        for (const char* c = text; *c; c++) app->Key(static_cast<uint8_t>(*c));
    }
};

std::vector<int> Fields(const Chord& c) { return {c.root, c.alteration, c.third, c.fifth, c.seventh, c.ninth}; }

// A name typed over the selected one is parsed into the buttons and kept as the chord's name.
TEST_F(ChordsAppTest, TypedNameIsTheChord) {
    Chord chord{};
    InitChord(&chord);
    chord.octave = 4;
    Type("Lam7\r");
    EXPECT_TRUE(EditChord(&chord));
    EXPECT_EQ(Fields(chord), (std::vector<int>{5, 2, -1, 0, -1, 2}));
    EXPECT_STREQ(chord.name, "Lam7");
    EXPECT_EQ(chord.fixedName, 0);
    EXPECT_EQ(chord.octave, 4);
    EXPECT_NE(ScoreDocumentOfWindow(FrontNonFloatingWindow()), nullptr);
}

// Each button rebuilds the name; Cancel gives the chord back as it was.
TEST_F(ChordsAppTest, ButtonsRebuildTheNameAndCancelRestores) {
    Chord chord{};
    InitChord(&chord);
    Type("Do");
    std::string shown;
    gStep = [&shown] {
        ClickItem(11);  // sharp
        gStep = [&shown] {
            ClickItem(14);  // minor third
            gStep = [&shown] {
                ClickItem(22);  // minor seventh
                gStep = [&shown] {
                    shown = ItemText(30);
                    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "chords-editor-fr");
                    host::headless::PushCharacter('\r');
                };
            };
        };
    };
    EXPECT_TRUE(EditChord(&chord));
    EXPECT_EQ(shown, "Do#m7");
    EXPECT_EQ(Fields(chord), (std::vector<int>{0, 1, -1, 0, -1, 2}));
    EXPECT_STREQ(chord.name, "Do#m7");

    const Chord before = chord;
    Type("Sol\x1b");
    EXPECT_FALSE(EditChord(&chord));
    EXPECT_EQ(std::memcmp(&chord, &before, sizeof chord), 0);
}

// With the fixed-name box checked the typed text stands as it is and the buttons keep the chord.
TEST_F(ChordsAppTest, FixedNameKeepsTheTypedText) {
    Chord chord{};
    InitChord(&chord);
    ParseChordName("Fa", &chord);
    gStep = [] {
        ClickItem(29);
        gStep = [] {
            for (const char* c = "Mon accord\r"; *c; c++) host::headless::PushCharacter(static_cast<uint8_t>(*c));
        };
    };
    EXPECT_TRUE(EditChord(&chord));
    EXPECT_EQ(chord.fixedName, 1);
    EXPECT_STREQ(chord.name, "Mon accord");
    EXPECT_EQ(Fields(chord), (std::vector<int>{3, 2, 0, 0, 2, 2}));
}

// A staff of the model score with its chord names over it, and accidentals that later notes of the
// measure cancel.
TEST_F(ChordsAppTest, StaffShowsItsChordNames) {
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    PartHandle part = doc->currentPart;
    // In G: G major, D seventh, then F natural, F sharp and F natural again around F sharp's
    // half-diminished seventh.
    PorteeHandle staff =
        ShowChordNames(doc, "G4/96 B4/96 D5/96 G5/96 | D4/96 F#4/96 A4/96 C5/96 | F4/96 F#4/96 F4/96 E4/96 |");
    ASSERT_NE((**staff).chordLine, nullptr);
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "chords-line");

    // The hit test finds the second name where the line draws it and gives its chord's pitches.
    SetPort(Window(doc));
    const int32_t x0 = (**staff).area.left + (**part).leftMargin;
    const int32_t x = x0 + TimeToX(part, GetChordSpanTime(part, staff, 1)) - TimeToStartX(part, 0);
    const int32_t baseline = GetPorteeReferenceY(staff) - 4 * (**staff).lineGap - 8;
    int16_t pitches[6] = {};
    Rect rect{};
    const Point on = {static_cast<int16_t>(baseline - 4), static_cast<int16_t>(x + 3)};
    ASSERT_TRUE(DrawChordLine(true, part, staff, x0, 0, 4 * 384, on, pitches, &rect));
    EXPECT_EQ(std::vector<int16_t>(pitches, pitches + 5), (std::vector<int16_t>{50, 54, 57, 60, -1}));
    EXPECT_EQ(rect.left, x);
    EXPECT_EQ(rect.bottom, baseline);
    const Point above = {static_cast<int16_t>(baseline - 14), static_cast<int16_t>(x + 3)};
    EXPECT_FALSE(DrawChordLine(true, part, staff, x0, 0, 4 * 384, above, pitches, &rect));

    // Data that claims more than it holds is read no further than its end.
    for (const char* bytes : {"\0\5\3Do", "\x7F\xFF", "\0\2\1G"}) {
        DisposeChordNames(staff);
        const Size n = static_cast<Size>(std::strlen(bytes + 2) + 2);
        (**staff).chordLine = NewHandle(n);
        std::memcpy(*(**staff).chordLine, bytes, static_cast<size_t>(n));
        (**staff).chordNamesValid = 1;
        EXPECT_FALSE(DrawChordLine(true, part, staff, x0, 0, 4 * 384, above, pitches, &rect));
        DrawChordLine(false, part, staff, x0, 0, 4 * 384, above, pitches, &rect);
    }
}

// The listening tool on a chord name sounds its chord with the staff's instrument.
TEST_F(ChordsAppTest, ListeningToAChordName) {
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    PartHandle part = doc->currentPart;
    PorteeHandle staff = ShowChordNames(doc, "G4/96 B4/96 D5/96 G5/96 | D4/96 F#4/96 A4/96 C5/96 |");
    const Instrument* in = GetAllocatedInstrument(part, (**staff).instrument);
    ASSERT_NE(in, nullptr);
    const int32_t x = (**staff).area.left + (**part).leftMargin + TimeToX(part, GetChordSpanTime(part, staff, 1)) -
                      TimeToStartX(part, GetHScrollTime(doc));
    const int32_t baseline = GetPorteeReferenceY(staff) - 4 * (**staff).lineGap - 8;
    host::headless::ClearMidiLog();
    SetToolMode(kToolModeListen);
    const Rect content = OrvoWindowContentRect(Window(doc));
    app->AdvanceTicks(GetDblTime() + 1);
    app->Click(static_cast<int16_t>(content.left + x + 3), static_cast<int16_t>(content.top + baseline - 4));
    app->RunUntilIdle();
    SetToolMode(kToolModeSelection);
    std::vector<int> on;
    for (const auto& r : host::headless::MidiLog())
        if (r.kind == host::headless::MidiRecord::kShort && r.bytes.size() == 3 && (r.bytes[0] & 0xF0) == 0x90 && r.bytes[2])
            on.push_back(r.bytes[1] - in->transpose);
    EXPECT_EQ(on, (std::vector<int>{50, 54, 57, 60}));
}

// With letter names the root buttons are labelled with them and a typed name is read with them.
TEST_F(ChordsAppTest, LetterNamingLabelsTheRoots) {
    const uint8_t saved = gPreferences.letterNoteNames;
    gPreferences.letterNoteNames = 1;
    LoadChordNoteNames();
    Chord chord{};
    InitChord(&chord);
    std::string label;
    Type("Bb7");
    gStep = [&label] {
        label = ItemText(35) + ItemText(41);
        host::headless::PushCharacter('\r');
    };
    EXPECT_TRUE(EditChord(&chord));
    EXPECT_EQ(label, "CB");
    EXPECT_EQ(Fields(chord), (std::vector<int>{6, 3, 0, 0, -1, 2}));
    gPreferences.letterNoteNames = saved;
    LoadChordNoteNames();
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The dialog in English, its roots labelled with the letter names an English start chooses.
TEST(ChordsEnglish, EditorInEnglish) {
    testsupport::ProgramHarness app(ORVO_STAGE_DIR, 1);
    ASSERT_TRUE(app.Start());
    ScriptDialog();
    Chord chord{};
    InitChord(&chord);
    ParseChordName("Am7", &chord);
    gStep = [] {
        testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "chords-editor-us");
        host::headless::PushCharacter('\r');
    };
    EXPECT_TRUE(EditChord(&chord));
    EndScript();
    EXPECT_STREQ(chord.name, "Am7");
    EXPECT_EQ(Fields(chord), (std::vector<int>{5, 2, -1, 0, -1, 2}));
}

}  // namespace
}  // namespace apptest
