// A module opened through the File menu of the whole program: the open dialog's kinds are stepped to
// the modules', the file chosen, and a score window shows it.
#include <string>

#include "docfiles.h"
#include "floatwin.h"
#include "host/headless/headless.h"
#include "menucommands.h"
#include "sclesol.h"
#include "tests/app/AppFixture.h"
#include "tests/app/OpenFileScript.h"
#include "tests/brivane/mod/ModBuilder.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"
#include "toolbox/standardfile/StandardFile.h"

namespace apptest {
namespace {

constexpr const char* kModuleName = "Chanson.mod";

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
    OpenThroughFileMenu(*app, kModuleName);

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
