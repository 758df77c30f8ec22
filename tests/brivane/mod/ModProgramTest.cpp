// A module opened through the File menu of the whole program: the open dialog's kinds are stepped to
// the modules', the file chosen, and a score window shows it.
#include <string>

#include "docfiles.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "menucommands.h"
#include "sclesol.h"
#include "tests/app/AppFixture.h"
#include "tests/brivane/mod/ModBuilder.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"
#include "toolbox/standardfile/StandardFile.h"

namespace apptest {
namespace {

constexpr const char* kModuleName = "Chanson.mod";

bool ModuleListed() {
    char name[64];
    for (int16_t i = 0; i < OrvoSFCountEntries(); i++)
        if (OrvoSFGetEntry(i, nullptr, nullptr, name, sizeof name) && std::string(name) == kModuleName) return true;
    return false;
}

// The user clicks the kind box until the module shows, then opens the first entry with Return.
Boolean ChooseTheModule(DialogPtr, EventRecord* event, int16_t* item) {
    static int steps = 0;
    static bool typed = false;
    if (event->what != nullEvent || host::headless::PendingInput() > 0) return false;
    if (++steps > 40) {
        *item = sfItemCancel;
        return true;
    }
    if (!ModuleListed()) {
        *item = sfItemFilter;
        return true;
    }
    if (!typed) {
        // Its first letter selects it.
        PostEvent(keyDown, 'C');
        PostEvent(keyDown, '\r');
        typed = true;
    }
    return false;
}

// The folder outlives the program, which keeps it current to the end.
class ModProgramTest : public AppTest {
protected:
    testsupport::TempFolder folder;
};

TEST_F(ModProgramTest, AModuleOpensThroughTheFileMenu) {
    modtest::ModBuilder b("M.K.", 4);
    for (int s = 1; s <= 3; s++) b.sample(s) = {"Voix " + std::to_string(s), 20};
    b.note(0, 0, 0, 1, 428);
    b.note(0, 4, 1, 2, 214);
    b.note(0, 8, 2, 3, 856);
    folder.write(kModuleName, b.build());
    std::string path;
    ASSERT_TRUE(OrvoFromHostPath(folder.path(), &path));
    ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    OrvoSetSFExtraFilter(ChooseTheModule);
    app->ChooseMenu(kMenuFile, 2);  // Open
    app->RunUntilIdle();
    OrvoSetSFExtraFilter(nullptr);
    OrvoResetStandardFile();

    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->fileName, kModuleName);
    EXPECT_EQ(Title(doc), kModuleName);
    // Three sample staves and the tempo staff.
    EXPECT_EQ((**doc->currentPart).staffCount, 4);
    EXPECT_STREQ((**(**doc->currentPart).staves[1]).name, "Voix 1");
    app->RunUntilIdle();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "mod-opened");
    EXPECT_TRUE(CloseScoreWindow(doc));
}

}  // namespace
}  // namespace apptest
