// The program as a whole: its start-up, its menu bar and first screen, the model score, and the ways
// it ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "floatwin.h"
#include "menucommands.h"
#include "docfiles.h"
#include "host/headless/headless.h"
#include "sclesol.h"
#include "scorewindow.h"
#include "tests/app/AppFixture.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/startup/Startup.h"

namespace apptest {
namespace {

std::string MenuTitle(int16_t id) {
    MenuHandle menu = GetMenuHandle(id);
    return menu && (**menu).menuTitle ? std::string((**menu).menuTitle) : "<none>";
}

TEST_F(AppTest, StartsWithTheMenuBar) {
    // Relies on the menu ids being consecutive from kMenuApple.
    for (int16_t id = kMenuApple; id < kMenuApple + kMenuCount; id++) EXPECT_NE(GetMenuHandle(id), nullptr) << id;
    EXPECT_EQ(MenuTitle(kMenuFile), "Fichier");
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the
    // "d" would be read as part of the character code.
    EXPECT_EQ(MenuTitle(kMenuEdit), "\x83" "dition");  // in the Macintosh character set
    // Item numbers start at 1, so this equality also makes Quit the last item of the menu.
    EXPECT_EQ(CountMItems(GetMenuHandle(kMenuFile)), kFileQuitItem);
    // The model score in a score window, behind the floating windows.
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->fileName, "");
    EXPECT_EQ(doc->modified, 0);
    ASSERT_EQ(doc->partCount, 1);
    EXPECT_EQ((**doc->currentPart).staffCount, 4);
    EXPECT_TRUE(IsFloatingWindow(FrontWindow()));
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "app-start");
}

// Plain TEST, not the fixture: the test starts a harness of its own, with 1 selecting English.
TEST(ProgramLanguage, EnglishMenus) {
    testsupport::ProgramHarness app(ORVO_STAGE_DIR, 1);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(MenuTitle(kMenuFile), "File");
    EXPECT_EQ(MenuTitle(kMenuConfiguration), "Configuration");
}

TEST_F(AppTest, ModelScoreReadsIntoANewDocument) {
    testsupport::ScopedAlertRecorder alerts;
    // Opened under a name, so that the empty fileName expected below tells a new document from one
    // tied to a file.
    Document* doc = NewScoreWindow("former.mus");
    ASSERT_TRUE(NewDocumentFromModel(doc, kStartupModelName));
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_STREQ(doc->fileName, "");
    EXPECT_EQ(doc->fileKind, 1);
    EXPECT_EQ(doc->saveCount, 0);
    EXPECT_EQ(doc->editSeconds, 0u);
    EXPECT_NE(doc->created, 0u);
    ASSERT_EQ(doc->partCount, 1);
    PartHandle part = doc->currentPart;
    EXPECT_EQ((**part).document, doc);
    EXPECT_EQ((**part).initialKey, 1);
    EXPECT_EQ((**part).numerator, 4);
    EXPECT_EQ((**part).denominator, 4);
    // The reader gives every part its tempo staff.
    ASSERT_EQ((**part).staffCount, 4);
    EXPECT_EQ((**(**part).staves[0]).kind, kPorteeTreble);
    EXPECT_EQ((**(**part).staves[1]).kind, kPorteeBass);
    EXPECT_EQ((**(**part).staves[2]).kind, kPorteeDrum);
    EXPECT_EQ((**(**part).staves[3]).kind, kPorteeTempo);
    // Stops before index 3, the tempo staff, whose event count is left unchecked.
    for (int16_t i = 0; i < 3; i++) EXPECT_GT((**(**part).staves[i]).eventCount, 0) << i;
}

TEST_F(AppTest, MissingModelIsSaidAndRefused) {
    testsupport::ScopedAlertRecorder alerts;
    // Asserted, because with the model still in place the refusal below would not be tested.
    ASSERT_EQ(std::remove((app->Program() + "Models/TAVREL.MUS").c_str()), 0);
    Document* doc = NewScoreWindow("");
    EXPECT_FALSE(NewDocumentFromModel(doc, kStartupModelName));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].text, "Le modele 'TAVREL.MUS' est introuvable.");
}

// The "threadsafe" style runs each death test in a freshly executed copy of the test binary, which
// goes through SetUp again, so the child has its own started program. The flag must be set before
// EXPECT_EXIT is reached.
class ProgramEnd : public AppTest {
protected:
    void SetUp() override {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        AppTest::SetUp();
    }
};

TEST_F(ProgramEnd, QuitCommandEndsTheProgram) {
    // The exit happens in the child process, so the parent's program survives for TearDown. A
    // statement that returns without exiting fails the test, and the empty pattern accepts any
    // error output.
    EXPECT_EXIT(app->ChooseMenu(kMenuFile, kFileQuitItem), testing::ExitedWithCode(0), "");
}

TEST_F(ProgramEnd, QuitKeyEndsTheProgram) {
    EXPECT_EXIT(
        {
            app->Key('q', cmdKey);
            app->RunUntilIdle();
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(ProgramEnd, ClosingTheMainWindowAsksAndEnds) {
    EXPECT_EXIT(
        {
            host::headless::PushCloseRequest();
            app->RunUntilIdle();
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace apptest
