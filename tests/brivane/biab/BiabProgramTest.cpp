// A Band-in-a-Box song opened through the File menu of the whole program, its style beside it: the
// score window shows the lead line, and the part holds the grid and the chosen patterns.
#include <string>

#include "docfiles.h"
#include "floatwin.h"
#include "readers.h"
#include "sclesol.h"
#include "tests/app/AppFixture.h"
#include "tests/app/OpenFileScript.h"
#include "tests/brivane/biab/BiabBuilder.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"

namespace apptest {
namespace {

constexpr const char* kSongName = "Blues.MGU";

class BiabProgramTest : public AppTest {
protected:
    testsupport::TempFolder folder;
};

TEST_F(BiabProgramTest, ASongOpensThroughTheFileMenu) {
    biabtest::StyleBuilder style;
    style.drums(0, 0, 0, {0, 4, 8, 12});
    style.drums(3, 0, 7, {0});
    style.melodic(4, 0, {0, 0x90, 40, 100, 240, 0x80, 40, 0, 0xFC});
    folder.write("JAZZ.STY", style.build());
    biabtest::SongBuilder song("Blues", "jazz.sty", 0, 110, 4);
    song.mark(0, 1);
    song.chord(0, 0, 1, 0);
    song.chord(2, 0, 6, 64);
    song.lead(0, {{0, 0x90, 72, 100, 480}, {480, 0x90, 76, 100, 480}, {960, 0x90, 79, 100, 960}});
    folder.write(kSongName, song.build());
    std::string path;
    ASSERT_TRUE(OrvoFromHostPath(folder.path(), &path));
    ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    OpenThroughFileMenu(*app, kSongName);

    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->fileName, kSongName);
    EXPECT_EQ(doc->fileKind, kDocumentScore);
    EXPECT_STREQ(doc->title, "Blues");
    PartHandle part = doc->currentPart;
    EXPECT_EQ((**part).tempo, 110);
    EXPECT_EQ((**part).gridCount, 5);
    EXPECT_EQ((**part).placementCount, 4);
    EXPECT_EQ((**part).trackCount, 1);
    app->RunUntilIdle();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "biab-song-opened");
    EXPECT_TRUE(CloseScoreWindow(doc));
}

// A song naming no style takes the default of its extension's last character (3: the third).
TEST_F(BiabProgramTest, ASongWithoutAStyleNameTakesItsExtensionsDefault) {
    biabtest::StyleBuilder style;
    style.drums(0, 0, 0, {0, 8});
    folder.write("STYLE03.STY", style.build());
    biabtest::SongBuilder song("Tune", "", 0, 120, 2);
    song.chord(0, 0, 1, 0);
    folder.write("Tune.SG3", song.build());
    std::string path;
    ASSERT_TRUE(OrvoFromHostPath(folder.path(), &path));
    ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    OpenThroughFileMenu(*app, "Tune.SG3");
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->title, "Tune");
    EXPECT_EQ((**doc->currentPart).placementCount, 2);
    EXPECT_TRUE(CloseScoreWindow(doc));
}

}  // namespace
}  // namespace apptest
