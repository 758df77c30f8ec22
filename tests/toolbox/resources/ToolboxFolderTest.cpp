// The search for the toolbox's folder, the one holding WINIT.RSR.
#include <gtest/gtest.h>

#include <cstdlib>

#include "host/host.h"
#include "tests/toolbox/resources/ResFixture.h"
#include "toolbox/system/Ini.h"

using namespace restest;

namespace {

class ToolboxFolder : public ResFixture {
protected:
    void SetUp() override {
        ResFixture::SetUp();
        // A variable set on the machine running the tests would otherwise steer the search.
        unsetenv("WORVO");
        start = tmp.mkdir("start");
        // The slash is added by hand so that expected paths can be built by appending to this one;
        // start goes without it.
        program = tmp.mkdir("prog") + "/";
        OrvoSetProgramFolder(program.c_str());
        Enter(start);
    }
    void TearDown() override {
        unsetenv("WORVO");
        ResFixture::TearDown();
    }
    // The host folder of an entry of the table.
    static std::string Folder(int index) {
        // A table entry leads to a volume, and that to a path. Either the path or its conversion
        // may be missing, which gives "(none)", and a closing slash makes results comparable.
        const char* p = OrvoVolumePath(OrvoToolboxFolder(index));
        std::string host;
        if (!p || !OrvoToHostPath(p, &host)) return "(none)";
        if (!host.empty() && host.back() != '/') host += '/';
        return host;
    }
    void Winit(const std::string& relative) { tmp.write(relative + "WINIT.RSR", Build({Res("TEST", 1, relative)})); }

    std::string start, program;
};

TEST_F(ToolboxFolder, TheProgramsWorvoFolderComesFirst) {
    Winit("prog/worvo/");  // any letter case
    // This folder would do as well, so the result shows precedence and not just a lone match.
    Winit("env/");
    setenv("WORVO", (tmp.path() + "env").c_str(), 1);
    orvo_init_path_ressource();
    // Entry 0 is the folder current at the start, 1 the program's and 2 the toolbox's. The search
    // then leaves the program's folder current.
    EXPECT_EQ(Folder(0), start + "/");
    EXPECT_EQ(Folder(1), program);
    EXPECT_EQ(Folder(2), program + "worvo/");
    EXPECT_EQ(OrvoCurrentFolder(), OrvoVolumePath(OrvoToolboxFolder(1)));
    EXPECT_TRUE(FatalMessages().empty());
}

TEST_F(ToolboxFolder, ThenTheEnvironmentThenTheProgramFolder) {
    Winit("prog/");
    tmp.mkdir("env");
    setenv("WORVO", (tmp.path() + "env").c_str(), 1);
    orvo_init_path_ressource();
    EXPECT_EQ(Folder(2), tmp.path() + "env/");  // taken without looking for the file

    // The search runs once, so it takes a reset to see the next choice.
    OrvoResetResources();
    unsetenv("WORVO");
    orvo_init_path_ressource();
    EXPECT_EQ(Folder(2), program);
}

TEST_F(ToolboxFolder, ThenTheFolderTheIniFileNames) {
    host::SetSettingsFolder(tmp.path() + "settings");
    Winit("elsewhere/");
    Winit("prog/a/");  // the search of the program's tree comes later
    std::string path;
    // The setting holds a path in the toolbox's own form, so the host path is converted first.
    ASSERT_TRUE(OrvoFromHostPath(tmp.path() + "elsewhere", &path));
    ASSERT_TRUE(OrvoWriteIniString("Chemin", "WORVO", path.c_str()));
    orvo_init_path_ressource();
    // Put back before the checks, so that a failure does not leave the setting to later tests.
    host::SetSettingsFolder("");
    EXPECT_EQ(Folder(2), tmp.path() + "elsewhere/");
}

TEST_F(ToolboxFolder, TheLastResortSearchesTheProgramsTree) {
    Winit("prog/a/b/");
    tmp.mkdir("prog/.hidden");
    // This copy is nearer the top of the tree, yet a folder whose name starts with a dot is passed
    // over.
    Winit("prog/.hidden/");
    orvo_init_path_ressource();
    EXPECT_EQ(Folder(2), program + "a/b/");
}

TEST_F(ToolboxFolder, NotFoundIsFatal) {
    orvo_init_path_ressource();
    ASSERT_EQ(FatalMessages().size(), 1u);
    // Searching backwards from position 0 can match only there, so this tests how the message
    // begins.
    EXPECT_EQ(FatalMessages()[0].rfind("Impossible de trouver le repertoire contenant les fichiers du systeme W-ORVO\n", 0),
              0u);
    EXPECT_NE(FatalMessages()[0].find("If all seems correct, reinstall the software\n"), std::string::npos);
    EXPECT_EQ(OrvoToolboxFolder(2), -1);
    // A failed search counts as done too: the second call adds no message.
    orvo_init_path_ressource();  // runs once
    EXPECT_EQ(FatalMessages().size(), 1u);
}

}  // namespace
