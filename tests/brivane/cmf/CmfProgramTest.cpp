// A CMF file opened through the File menu of the whole program: the open dialog's kinds are stepped
// to one that lists it, the file chosen, and a score window shows its staves.
#include <string>

#include "docfiles.h"
#include "floatwin.h"
#include "readers.h"
#include "sclesol.h"
#include "sinstrum.h"
#include "tests/app/AppFixture.h"
#include "tests/app/OpenFileScript.h"
#include "tests/brivane/cmf/CmfBuilder.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"

namespace apptest {
namespace {

constexpr const char* kFileName = "Ballade.cmf";

// The folder outlives the program, which keeps it current to the end.
class CmfProgramTest : public AppTest {
protected:
    testsupport::TempFolder folder;
};

TEST_F(CmfProgramTest, ACmfFileOpensThroughTheFileMenu) {
    cmftest::CmfBuilder b;
    b.addInstruments(2);
    b.title = "Ballade";
    b.remarks = "Pour FM";
    b.music = cmftest::SmallMusic();
    folder.write(kFileName, b.build());
    std::string path;
    ASSERT_TRUE(OrvoFromHostPath(folder.path(), &path));
    ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    OpenThroughFileMenu(*app, kFileName);

    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->fileName, kFileName);
    EXPECT_EQ(doc->fileKind, kDocumentCmf);
    EXPECT_STREQ(doc->title, "Ballade");
    EXPECT_STREQ(doc->author, "Pour FM");
    PartHandle part = doc->currentPart;
    // A staff for each channel: the melody and the bass line.
    ASSERT_EQ((**part).staffCount, 2);
    const Instrument* low = GetAllocatedInstrument(part, (**(**part).staves[1]).instrument);
    ASSERT_NE(low, nullptr);
    EXPECT_EQ(low->program, 5);
    EXPECT_EQ(low->adlibPatch[16], 0x40);  // the table has no record 5: the first one's patch
    app->RunUntilIdle();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "cmf-opened");
    EXPECT_TRUE(CloseScoreWindow(doc));
}

}  // namespace
}  // namespace apptest
