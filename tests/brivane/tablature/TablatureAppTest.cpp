// The tablature dialog in the whole program: opened from the treble staff's header icon on the
// model score, a preset or a string set of one's own put on the staff and drawn under it, its
// numbers checked, Cancel losing nothing and the change undone.
#include <filesystem>
#include <string>
#include <vector>

#include "application.h"
#include "bricvt.h"
#include "menucommands.h"
#include "palettes.h"
#include "windowclick.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "sclesol.h"
#include "sselgaff.h"
#include "sselgaffDialog.h"
#include "tests/app/AppFixture.h"
#include "tests/app/DialogScript.h"
#include "toolbox/files/Files.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/standardfile/StandardFile.h"

namespace apptest {
namespace {

using Step = DialogStep;
constexpr auto Click = ClickStep;
constexpr auto Keys = KeysStep;
constexpr auto Golden = GoldenStep;
const Step kOk = Keys("\r");
const Step kCancel = Keys("\x1b");

class TablatureApp : public AppTest {
protected:
    explicit TablatureApp(int16_t language = 0) : language_(language) {}
    void SetUp() override {
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR, language_);
        ASSERT_TRUE(app->Start());
        doc = GetFrontScoreDocument();
        ASSERT_NE(doc, nullptr);
        TheDialogScript().Start({});
        SetModalIdleHook(PlayDialogScript);
        gPreferences.headerIcons = 1;
        // The file dialogs run their own loop: the script plays there too.
        OrvoSetSFExtraFilter([](DialogPtr, EventRecord* event, int16_t*) -> Boolean {
            if (event->what == nullEvent) PlayDialogScript();
            return false;
        });
        *GetWorkingTablature() = Tablature{};
        InitTablature(GetWorkingTablature());
    }
    void TearDown() override {
        SetModalIdleHook(PlaybackIdle);
        OrvoResetStandardFile();
        AppTest::TearDown();
    }
    template <typename F>
    void Run(std::vector<Step> script, F&& start) {
        TheDialogScript().Start(std::move(script));
        start();
        app->RunUntilIdle();
        EXPECT_TRUE(TheDialogScript().Spent()) << "script steps left";
    }
    // The fourth icon of the staff's header strip.
    void ClickTablatureIcon() {
        Rect area;
        ASSERT_TRUE(GetPorteeRect(doc, 0, &area));
        GrafPtr saved;
        GetPort(&saved);
        SetPort(Window(doc));
        Point icon = {static_cast<int16_t>(area.top + 4 * 12 + 4), static_cast<int16_t>(doc->viewRect.left + 2)};
        LocalToGlobal(&icon);
        SetPort(saved);
        app->Click(icon.h, icon.v);
    }
    PorteeHandle Treble() const { return (**doc->currentPart).staves[0]; }

    Document* doc = nullptr;

private:
    int16_t language_;
};

class TablatureAppEnglish : public TablatureApp {
protected:
    TablatureAppEnglish() : TablatureApp(1) {}
};


TEST_F(TablatureApp, APresetIsPutUnderTheStaffAndUndone) {
    Run({Click(6), kCancel}, [&] { ClickTablatureIcon(); });
    EXPECT_EQ(GetTablature(Treble()), nullptr);
    EXPECT_FALSE(doc->modified);

    const int16_t extra = GetPorteeExtraHeight(Treble());
    const int16_t base = GetPorteeBaseHeight(Treble());
    Run({Golden("tablature-1022-fr"), Click(6), kOk}, [&] { ClickTablatureIcon(); });
    const Tablature* t = GetTablature(Treble());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, kTabBass);
    EXPECT_EQ(t->strings, 4);
    EXPECT_EQ(t->openPitches[3], 28);
    EXPECT_EQ(GetPorteeBaseHeight(Treble()), base + t->height);
    EXPECT_EQ(GetPorteeExtraHeight(Treble()), extra);
    EXPECT_TRUE(doc->modified);

    // Guitar, drawn: the frets of the model's melody under its notes.
    Run({Click(4), kOk}, [&] { ClickTablatureIcon(); });
    ASSERT_NE(GetTablature(Treble()), nullptr);
    EXPECT_EQ(GetTablature(Treble())->strings, 6);
    app->RunUntilIdle();
    EXPECT_EQ((**Treble()).fingeringValid, 1);
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "tablature-staff");

    // The rhythm shown, from the display options (item 18, its check box 15): stems over the frets.
    Run({Click(18), Click(15), kOk, kOk}, [&] { ClickTablatureIcon(); });
    ASSERT_NE(GetTablature(Treble()), nullptr);
    EXPECT_EQ(GetTablature(Treble())->option & 1, 1);
    app->RunUntilIdle();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "tablature-rhythm");

    // A fingering shorter than the staff's events (an edit that forgot to mark it) draws '?'
    // past its end instead of reading beyond it.
    SetHandleSize(GetTablature(Treble())->fingering, 2);
    InvalMusicArea(doc);
    app->RunUntilIdle();

    // Undo gives the tablature back without its rhythm.
    app->ChooseMenu(kMenuEdit, 1);
    app->RunUntilIdle();
    ASSERT_NE(GetTablature(Treble()), nullptr);
    EXPECT_EQ(GetTablature(Treble())->option & 1, 0);
}

TEST_F(TablatureApp, AClickOnAStringEntersItsOpenPitchAtTheCurrentFret) {
    Run({kOk}, [&] { ClickTablatureIcon(); });
    app->RunUntilIdle();
    const Tablature* t = GetTablature(Treble());
    ASSERT_NE(t, nullptr);
    // The model's treble staff rests at event 5 (tick 576); the B string, fret 3.
    constexpr int kRest = 5;
    ASSERT_LT(GetNoteEvent(Treble(), kRest)->pitch, 0);
    SetToolMode(kToolNoteEntry);
    SetToolDuration(96);
    SetCurrentFret(3);
    const Rect content = OrvoWindowContentRect(Window(doc));
    const auto h = static_cast<int16_t>(content.left + NoteToWindowX(doc, Treble(), kRest));
    const auto v = static_cast<int16_t>(content.top + t->top + (t->textSize + 1) + 2);
    app->AdvanceTicks(GetDblTime() + 1);
    app->Click(h, v);
    app->RunUntilIdle();
    const NoteEvent* e = GetNoteEvent(Treble(), kRest);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->pitch, 71 + 3);
    EXPECT_EQ((e->flags & kEventAccidentalMask) >> kEventAccidentalShift, 2);
    // The new note has its fingering at the next drawing.
    EXPECT_EQ((**Treble()).fingeringValid, 1);
}

TEST_F(TablatureApp, ANumberOutOfRangeKeepsTheDialogOpen) {
    struct Case {
        std::vector<Step> script;
        int16_t handSpan, window;
    } cases[] = {
        // The hand span field is selected at opening.
        {{Keys("9\r"), Keys("4\r")}, 4, 16},
        {{Keys("\t\t\t\t300\r"), Keys("12\r")}, 5, 12},
    };
    for (const Case& c : cases) {
        Run(c.script, [&] { ClickTablatureIcon(); });
        const Tablature* t = GetTablature(Treble());
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->handSpan, c.handSpan);
        EXPECT_EQ(t->window, c.window);
        DisposeTablature(Treble());
        InitTablature(GetWorkingTablature());
    }
}

TEST_F(TablatureApp, AStringSetOfOnesOwnIsChosenOnItsStaffAndSaved) {
    // Slot 0 a semitone up, slot 5 given up, 19 frets.
    Run({Click(8), Golden("stringset-1025-fr"), Click(8), Click(7 + 3 * 5), Keys("19\r"), kOk},
        [&] { ClickTablatureIcon(); });
    const Tablature* t = GetTablature(Treble());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->kind, kTabCustom);
    EXPECT_EQ(std::vector<int16_t>(t->openPitches, t->openPitches + t->strings), (std::vector<int16_t>{77, 71, 67, 62, 57}));
    EXPECT_EQ(t->frets, 19);

    // Giving the string set up leaves no tablature at all.
    Run({Click(8), kCancel, kOk}, [&] { ClickTablatureIcon(); });
    EXPECT_EQ(GetTablature(Treble()), nullptr);

    // Saved from the string set dialog under the name typed, with the .GAF extension.
    Run({Click(8), Click(5), Keys("SEPT\r"), kCancel, kCancel}, [&] { ClickTablatureIcon(); });
    std::vector<std::string> found;
    for (const std::string& root : {app->Program(), app->Settings()})
        for (const auto& e : std::filesystem::recursive_directory_iterator(root))
            if (e.path().filename() == "SEPT.GAF") found.push_back(e.path());
    ASSERT_EQ(found.size(), 1u);
    Tablature back;
    InitTablature(&back);
    ASSERT_TRUE(OrvoEnterFolder(std::filesystem::path(found[0]).parent_path().c_str()));
    ASSERT_TRUE(LoadStringSetFile("sept.gaf", &back));
    EXPECT_EQ(back.strings, 5);
    EXPECT_EQ(back.frets, 19);
}

TEST_F(TablatureAppEnglish, BothDialogsInEnglish) {
    Run({Golden("tablature-1022-us"), Click(8), Golden("stringset-1025-us"), kCancel, kCancel},
        [&] { ClickTablatureIcon(); });
    EXPECT_EQ(GetTablature(Treble()), nullptr);
}

}  // namespace
}  // namespace apptest
