// The event loop's click counting and keys, the title, the save reminder and the hooks, on the
// program started headless.
#include <gtest/gtest.h>

#include <string>

#include "bridial.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "palettes.h"
#include "preferences.h"
#include "sdomuse.h"
#include "tests/support/ScriptedMouse.h"
#include "tests/app/AppFixture.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/system/HandOver.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/time/Time.h"

namespace apptest {
namespace {

// Calls CountClick directly with made-up times, without starting the program.
TEST(ClickCounter, CountsRepeatsCloseInPlaceAndTime) {
    ResetApplicationState();
    const uint32_t dbl = GetDblTime();
    // The count is the number of repeats before this click: 0 for a single click, 1 for the second
    // of a double click. In the last run, 2 - 0xFFFFFFFF is 3 in unsigned 32-bit arithmetic, well
    // within the double-click time.
    struct Step {
        int16_t h, v;
        uint32_t when;
        int16_t count;
    };
    // Each run starts from no previous click; a repeat must come before previous + GetDblTime and
    // lie less than 5 pixels away on both axes.
    const std::vector<std::vector<Step>> runs = {
        {{100, 100, 1000, 0}, {104, 104, 1001, 1}, {100, 100, 1002, 2}, {100, 100, 1003, 3}},
        {{100, 100, 1000, 0}, {105, 100, 1001, 0}},
        {{100, 100, 1000, 0}, {100, 95, 1001, 0}},
        {{100, 100, 1000, 0}, {96, 96, 1000 + dbl - 1, 1}},
        {{100, 100, 1000, 0}, {100, 100, 1000 + dbl, 0}},
        // A tick count that wrapped still compares by the time elapsed.
        {{10, 10, 0xFFFFFFFFu, 0}, {10, 10, 2, 1}},
    };
    for (size_t r = 0; r < runs.size(); r++) {
        // Without this, the last click of one run could make the first of the next count as a
        // repeat.
        ResetApplicationState();
        for (size_t i = 0; i < runs[r].size(); i++) {
            const Step& s = runs[r][i];
            // A Point holds the vertical coordinate first, the reverse of the table's order.
            EXPECT_EQ(CountClick(Point{s.v, s.h}, s.when), s.count) << "run " << r << " click " << i;
        }
    }
}

// The second click lies 4 pixels away and still counts as a repeat. The third is in place but
// comes a full double-click time later, so counting starts again from 0.
TEST_F(AppTest, ClicksReachTheCounterThroughTheLoop) {
    Document* doc = NewScoreWindow("a.mus");
    const Rect content = OrvoWindowContentRect(Window(doc));
    const int16_t h = static_cast<int16_t>(content.left + 50), v = static_cast<int16_t>(content.top + 50);
    app->Click(h, v);
    app->Click(static_cast<int16_t>(h + 4), v);
    app->RunUntilIdle();
    EXPECT_EQ(GetClickCount(), 1);
    app->AdvanceTicks(GetDblTime());
    app->Click(h, v);
    app->RunUntilIdle();
    EXPECT_EQ(GetClickCount(), 0);
}

EventRecord KeyEvent(uint8_t c, uint16_t modifiers = 0) {
    EventRecord e{};
    e.what = keyDown;
    e.message = c;
    e.modifiers = modifiers;
    e.when = TickCount();
    return e;
}

// Hands the keys straight to DoKeyDown, past the event queue. The front window is asked for at
// each key, because a key such as Tab can change it.
void Press(const std::string& keys) {
    for (char c : keys) {
        const EventRecord e = KeyEvent(static_cast<uint8_t>(c));
        DoKeyDown(FrontWindow(), &e);
    }
}

TEST_F(AppTest, KeysOfTheScoreWindow) {
    NewScoreWindow("a.mus");
    struct Case {
        const char* keys;
        int16_t duration;  // before the keys
        int16_t wantDuration, wantAccidental, wantFret;
    };
    // A digit sets the fret, and \x1d and \x1c move it up and down by one, stopping at 0. Plus and
    // > double the duration up to 384; minus and < halve it, and 6 stays 6. The letters d and b
    // switch sharp and flat on, or off when repeated in either case; n returns to the key's own
    // accidental and x changes nothing.
    const Case cases[] = {
        {"9", 96, 96, kAccidentalByKey, 9},
        {"9\x1d", 96, 96, kAccidentalByKey, 10},
        {"1\x1c\x1c\x1c", 96, 96, kAccidentalByKey, 0},
        {"+", 384, 384, kAccidentalByKey, 0},
        {"+", 96, 192, kAccidentalByKey, 0},
        {">>", 48, 192, kAccidentalByKey, 0},
        {"-", 6, 6, kAccidentalByKey, 0},
        {"<", 96, 48, kAccidentalByKey, 0},
        {"d", 96, 96, kAccidentalSharp, 0},
        {"dD", 96, 96, kAccidentalByKey, 0},
        {"b", 96, 96, kAccidentalFlat, 0},
        {"Bb", 96, 96, kAccidentalByKey, 0},
        {"dn", 96, 96, kAccidentalByKey, 0},
        {"db", 96, 96, kAccidentalFlat, 0},
        {"x", 96, 96, kAccidentalByKey, 0},
    };
    for (const Case& c : cases) {
        // The reset clears the fret left by the row before; duration and accidental are then set
        // explicitly, so no row depends on the order of the table.
        ResetApplicationState();
        SetToolDuration(c.duration);
        SetAccidental(kAccidentalByKey);
        Press(c.keys);
        EXPECT_EQ(GetToolDuration(), c.wantDuration) << c.keys;
        EXPECT_EQ(GetNoteAccidental(), c.wantAccidental) << c.keys;
        EXPECT_EQ(GetCurrentFret(), c.wantFret) << c.keys;
    }
    // The comma is a toggle, so the starting state has to be known.
    SetDotFlag(false);
    Press(",");
    EXPECT_TRUE(GetDotFlag());
    Press(",");
    EXPECT_FALSE(GetDotFlag());
}

// Tablature entry adds the fret to the open pitch: neither the fret nor the pitch leaves its range.
TEST_F(AppTest, FretAndItsPitchStayInRange) {
    NewScoreWindow("a.mus");
    ResetApplicationState();
    Press("9");
    // From fret 9, 200 steps up would reach 209 if nothing held the fret at its maximum.
    for (int i = 0; i < 200; i++) Press("\x1d");
    EXPECT_EQ(GetCurrentFret(), kMaxCurrentFret);
    EXPECT_EQ(PitchAtCurrentFret(64), 127);
    Press("5");
    // In range the fret is simply added: 64 + 5 = 69. Below, -10 + 5 would be -5 and is raised to
    // 0.
    EXPECT_EQ(PitchAtCurrentFret(64), 69);
    EXPECT_EQ(PitchAtCurrentFret(-10), 0);
}

TEST_F(AppTest, KeysNeedAScoreWindowInFront) {
    // The model score opened at the start would otherwise take the keys.
    CloseStartupWindows();
    ResetApplicationState();
    Press("7\x1d");
    EXPECT_EQ(GetCurrentFret(), 0);
    // Typed through the loop, they reach the score window once there is one.
    Document* doc = NewScoreWindow("a.mus");
    app->Key('7');
    app->RunUntilIdle();
    EXPECT_EQ(GetCurrentFret(), 7);
    EXPECT_EQ(FrontWindow(), Window(doc));
}

TEST_F(AppTest, TabKeepsASingleScoreWindowInFront) {
    CloseStartupWindows();
    Document* doc = NewScoreWindow("a.mus");
    Press("\t");
    EXPECT_EQ(FrontNonFloatingWindow(), Window(doc));
    // The new window opens in front, so Tab now has another one to bring forward.
    Document* second = NewScoreWindow("b.mus", 1, 80, 90);
    Press("\t");
    EXPECT_EQ(FrontNonFloatingWindow(), Window(doc));
    EXPECT_NE(FrontNonFloatingWindow(), Window(second));
}

// The part shown counts from 1, so index 1 of three parts reads [2/3]. The character \x12 marks a
// modified document and stands between the name and the part; a document with a single part shows
// no brackets.
TEST_F(AppTest, TitleShowsNameMarkAndPart) {
    Document* doc = NewScoreWindow("Sonate.mus", 3);
    SelectPart(doc, 1);
    UpdateWindowTitle(doc);
    EXPECT_EQ(Title(doc), "Sonate.mus [2/3]");
    SetDocumentModified(doc);
    EXPECT_EQ(Title(doc), "Sonate.mus\x12 [2/3]");
    // The time of the first change is nonzero while the document is modified; clearing the mark
    // sets it back to 0.
    EXPECT_NE(doc->firstChangeTicks, 0u);
    ClearDocumentModified(doc);
    EXPECT_EQ(Title(doc), "Sonate.mus [2/3]");
    EXPECT_EQ(doc->firstChangeTicks, 0u);

    Document* untitled = NewScoreWindow("");
    // The harness starts in French here, hence this name for a document without one.
    EXPECT_EQ(Title(untitled), "Sans titre");
    // Null documents are accepted and ignored by all three calls.
    SetDocumentModified(nullptr);
    ClearDocumentModified(nullptr);
    UpdateWindowTitle(nullptr);
}

TEST_F(AppTest, TitleStaysInsideItsBuffer) {
    Document* doc = NewScoreWindow("", 3);
    // A name with no terminator in its field, as a damaged record could leave it.
    std::memset(doc->fileName, 'n', sizeof doc->fileName);
    doc->modified = 1;
    doc->partCount = 3;
    doc->currentIndex = 2;
    char title[kWindowTitleMax];
    BuildWindowTitle(doc, title, sizeof title);
    // The name is read up to the size of its field and no further, and the mark and part still
    // follow it.
    EXPECT_EQ(std::string(title), std::string(sizeof doc->fileName, 'n') + "\x12 [3/3]");
    char small[8];
    std::memset(small, 'x', sizeof small);
    BuildWindowTitle(doc, small, sizeof small);
    // Eight bytes hold seven characters and the terminator.
    EXPECT_EQ(std::string(small), "nnnnnnn");
    char tiny[1] = {'x'};
    BuildWindowTitle(doc, tiny, sizeof tiny);
    // With room for one byte, that byte is the terminator.
    EXPECT_EQ(tiny[0], 0);
}

// Turns the reminder on with an interval of 600 ticks. The preferences are a global, so the
// previous values are put back for the tests that follow.
class SaveReminder : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        saved = gPreferences;
        gPreferences.saveReminder = 1;
        gPreferences.reminderInterval = 600;
    }
    void TearDown() override {
        gPreferences = saved;
        AppTest::TearDown();
    }
    Preferences saved{};
};

// The clean window stays silent throughout; the single alert carries the title of the changed one.
TEST_F(SaveReminder, FiresOncePerIntervalForModifiedWindowsOnly) {
    testsupport::ScopedAlertRecorder alerts;
    Document* clean = NewScoreWindow("clean.mus");
    Document* changed = NewScoreWindow("changed.mus", 1, 80, 90);
    SetDocumentModified(changed);
    // 590 ticks fall short of the interval of 600; the 20 added below pass it.
    app->AdvanceTicks(590);
    app->RunUntilIdle();
    EXPECT_TRUE(alerts.alerts().empty());
    app->AdvanceTicks(20);
    app->RunUntilIdle();
    // A second run at the same time must not raise the alert again.
    app->RunUntilIdle();
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].alertId, kSaveReminderAlert);
    EXPECT_EQ(alerts.alerts()[0].helpTopic, kSaveReminderHelp);
    EXPECT_EQ(alerts.alerts()[0].text, Title(changed));
    EXPECT_EQ(alerts.flushCount(), 1);
    // The interval starts afresh after the alert: another 590 ticks are quiet, and 20 more bring
    // the second one.
    app->AdvanceTicks(590);
    app->RunUntilIdle();
    EXPECT_EQ(alerts.alerts().size(), 1u);
    app->AdvanceTicks(20);
    app->RunUntilIdle();
    EXPECT_EQ(alerts.alerts().size(), 2u);
    EXPECT_EQ(clean->firstChangeTicks, 0u);

    gPreferences.saveReminder = 0;
    // Ten intervals pass without an alert once the preference is off.
    app->AdvanceTicks(6000);
    app->RunUntilIdle();
    EXPECT_EQ(alerts.alerts().size(), 2u);
}

// The alert holds the loop; the next interval counts from when it closed.
TEST_F(SaveReminder, RestartsWhenTheAlertCloses) {
    // A lambda used as a plain function pointer can capture nothing, so the harness is reached
    // through a static.
    static testsupport::ProgramHarness* harness;
    harness = app.get();
    AlertHooks hooks{};
    hooks.alert = [](int16_t, int16_t, const char*) -> int16_t {
        // Makes the clock run on for 300 ticks while the alert is open.
        harness->AdvanceTicks(300);
        return 1;
    };
    hooks.flushUpdates = [] {};
    SetAlertHooks(&hooks);
    Document* doc = NewScoreWindow("changed.mus");
    SetDocumentModified(doc);
    app->AdvanceTicks(600);
    CheckSaveReminder();
    // If the change was at tick T, the alert opens at T + 600 and closes at T + 900. The document
    // must carry the later time, or the next reminder would come 300 ticks early.
    EXPECT_EQ(doc->firstChangeTicks, TickCount());
    // The hook uses the harness, which TearDown deletes, so it must not stay installed.
    SetAlertHooks(nullptr);
}

TEST_F(AppTest, HighLevelRequestsOpenNothing) {
    testsupport::ScopedAlertRecorder alerts;
    const std::string path = app->Program() + "Models/TAVREL.MUS";
    ASSERT_TRUE(OrvoPostOpenDocument(path.c_str(), false));
    ASSERT_TRUE(OrvoPostOpenDocument(path.c_str(), true));
    EventRecord e;
    // Shows that the requests really wait in the queue; without this check the test could pass
    // with nothing posted.
    ASSERT_TRUE(EventAvail(highLevelEventMask, &e));
    const WindowPtr front = FrontWindow();
    const WindowPtr frontDocument = FrontNonFloatingWindow();
    app->RunUntilIdle();
    // The loop has to take the requests out of the queue even though it opens nothing for them.
    EXPECT_FALSE(EventAvail(everyEvent, &e));
    EXPECT_EQ(FrontWindow(), front);
    EXPECT_EQ(FrontNonFloatingWindow(), frontDocument);
    EXPECT_TRUE(alerts.alerts().empty());
}

TEST_F(AppTest, HooksAreInstalled) {
    EXPECT_EQ(OrvoGetAppHooks().confirmQuit, ConfirmQuit);
    EXPECT_EQ(OrvoGetAppHooks().allowScrapExport, AllowScrapExport);
    EXPECT_EQ(OrvoGetAppHooks().allowScrapImport, AllowScrapImport);
    EXPECT_TRUE(AllowScrapExport());
    EXPECT_TRUE(AllowScrapImport());
    EXPECT_EQ(DragHook, PlaybackIdle);
    EXPECT_EQ(OrvoWindowUpdateHook, DragUpdateHook);
    EXPECT_EQ(GetWindowsVersion(), 0x400);
    EXPECT_FALSE(HandleAppMessage(nullptr, 0x3BC, 0, 0));
    EXPECT_EQ(GetCurrentTMTask(nullptr), nullptr);
    // Starts from a non-null value, to show that the call writes null rather than leaving the
    // variable alone. The call before it shows that a null argument is accepted too.
    TMTaskPtr task = reinterpret_cast<TMTaskPtr>(intptr_t{1});
    GetCurrentTMTask(&task);
    EXPECT_EQ(task, nullptr);
}

TEST_F(AppTest, SuspendAndResumeSetTheInFrontFlag) {
    host::headless::PushActivation(false);
    app->RunUntilIdle();
    EXPECT_FALSE(IsInFront());
    host::headless::PushActivation(true);
    app->RunUntilIdle();
    EXPECT_TRUE(IsInFront());
}

// Sends activate events by hand to a window given two scroll bars. A hilite of 255 draws a control
// inactive and 0 draws it normally.
TEST_F(AppTest, ActivationHilitesTheScrollBars) {
    Document* doc = NewScoreWindow("a.mus");
    const Rect bar = {10, 10, 26, 200};
    doc->hScroll = NewControl(Window(doc), &bar, "", true, 0, 0, 10, scrollBarProc, 0);
    const Rect side = {30, 10, 150, 26};
    doc->vScroll = NewControl(Window(doc), &side, "", true, 0, 0, 10, scrollBarProc, 0);
    EventRecord e{};
    e.what = activateEvt;
    // The event names its window by the pointer in the message; activeFlag in the modifiers tells
    // activation from deactivation.
    e.message = reinterpret_cast<uintptr_t>(Window(doc));
    e.modifiers = 0;
    EXPECT_TRUE(DoActivateEvent(&e));
    EXPECT_EQ((**doc->hScroll).contrlHilite, 255);
    EXPECT_EQ((**doc->vScroll).contrlHilite, 255);
    e.modifiers = activeFlag;
    DoActivateEvent(&e);
    EXPECT_EQ((**doc->hScroll).contrlHilite, 0);
    EXPECT_EQ((**doc->vScroll).contrlHilite, 0);
    // Another window's activation is left alone.
    e.message = 0;
    EXPECT_TRUE(DoActivateEvent(&e));
}

TEST_F(AppTest, ATitleBarClickBringsItsWindowForward) {
    Document* first = NewScoreWindow("a.mus");
    Document* second = NewScoreWindow("b.mus", 1, 200, 120);
    app->RunUntilIdle();
    ASSERT_EQ(FrontWindow(), Window(second));
    // The structure region includes the frame and title bar, so a point 5 pixels below its top
    // lies in the title bar.
    const Rect title = (**reinterpret_cast<WindowPeek>(Window(first))->strucRgn).rgnBBox;
    // The title bar of the window behind: it comes to the front (without moving, the mouse still).
    app->Click(static_cast<int16_t>(title.left + 30), static_cast<int16_t>(title.top + 5));
    app->RunUntilIdle();
    EXPECT_EQ(FrontWindow(), Window(first));
    // 40 is the left edge NewScoreWindow gives by default: a click without a drag must not shift
    // the window.
    EXPECT_EQ(OrvoWindowContentRect(Window(first)).left, 40);
}

TEST_F(AppTest, DraggingATitleBarMovesTheWindowWithItsContents) {
    Document* doc = NewScoreWindow("a.mus");
    app->RunUntilIdle();
    const Rect before = OrvoWindowContentRect(Window(doc));
    const Rect frame = (**reinterpret_cast<WindowPeek>(Window(doc))->strucRgn).rgnBBox;
    const int16_t h = static_cast<int16_t>(frame.left + 60), v = static_cast<int16_t>(frame.top + 5);
    std::vector<Point> path;
    // Six points, 10 pixels apart across and 6 down: the last is 50 and 30 away from the first,
    // which is how far the window must move.
    for (int16_t i = 0; i <= 5; i++) path.push_back(Point{static_cast<int16_t>(v + 6 * i), static_cast<int16_t>(h + 10 * i)});
    testsupport::ScriptDrag(path);
    app->RunUntilIdle();
    const Rect after = OrvoWindowContentRect(Window(doc));
    EXPECT_EQ(after.left - before.left, 50);
    EXPECT_EQ(after.top - before.top, 30);
    EXPECT_EQ(FrontWindow(), Window(doc));
}

// A window that is not a dialog gets its update served once, not asked for at every pass.
TEST_F(AppTest, AnUpdateNoDialogClaimsIsServed) {
    const Rect r = {80, 80, 200, 300};
    WindowPtr plain = NewWindow(nullptr, &r, "Plain", true, 0, reinterpret_cast<WindowPtr>(intptr_t{-1}), true, 0);
    ASSERT_NE(plain, nullptr);
    // An update left pending would be reported again at each pass and keep the loop from becoming
    // idle, so the number of passes is bounded.
    EXPECT_LT(app->RunUntilIdle(), 100);
    EXPECT_TRUE(EmptyRgn(reinterpret_cast<WindowPeek>(plain)->updateRgn));
    // This window is not in the fixture's list of documents, so the test disposes of it itself.
    DisposeWindow(plain);
}

}  // namespace
}  // namespace apptest
