// Folder numbers, drive-letter paths and the special folders, in a temporary folder mapped as C:.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "host/files.h"
#include "host/headless/headless.h"
#include "host/host.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/files/Files.h"
#include "toolbox/resources/Resources.h"

namespace {

// Holds the paths handed to the document opener. The opener lambda captures nothing and reaches
// the list through this function; SetUp empties it, so no test sees another's paths.
std::vector<std::string>& Opened() {
    static std::vector<std::string> v;
    return v;
}

// Gives each test its own C: drive in a temporary folder. The drive roots, hooks and settings
// folder are process-wide, so TearDown has to put them back for the tests that follow.
class Folders : public ::testing::Test {
protected:
    void SetUp() override {
        // Drives are numbered from 0 for A:, so 2 is C: and 4 is E:.
        host::SetDriveRoot(2, tmp.path());
        testsupport::ResetToolbox();
        OrvoResourceHooks hooks{};
        hooks.fatalPathError = [](const char*) {};
        OrvoSetResourceHooks(hooks);
        OrvoSetProgramFolder((tmp.path() + "prog/").c_str());
        tmp.mkdir("prog");
        // Only named here, not created: the FindFolder test needs it absent at first to see
        // fnfErr.
        host::SetSettingsFolder(tmp.path() + "settings");
        host::headless::SetQuiet(true);
        host::headless::ClearRecords();
        Opened().clear();
    }
    void TearDown() override {
        host::SetDriveRoot(2, "/");
        // Reset here rather than in the one test that maps drive 4, since a failed ASSERT would
        // leave that test early.
        host::SetDriveRoot(4, "");
        host::SetSettingsFolder("");
        host::SetDocumentOpener(nullptr);
        OrvoSetProgramFolder(nullptr);
        OrvoSetResourceHooks({});
        testsupport::ResetToolbox();
        host::headless::SetQuiet(false);
    }
    static int16_t Here() {
        int16_t n = 0;
        GetVol(nullptr, &n);
        return n;
    }
    // A null path becomes readable text, because building a std::string from a null pointer is
    // undefined.
    static std::string Path(int16_t n) {
        const char* p = OrvoVolumePath(n);
        return p ? p : "(none)";
    }

    testsupport::TempFolder tmp;
};

TEST_F(Folders, NumbersFollowTheFolderWhateverItsCase) {
    tmp.mkdir("Data/Sub");
    ASSERT_EQ(SetVol("C:\\Data\\Sub\\", 0), noErr);
    int16_t first = Here();
    ASSERT_EQ(SetVol("c:/DATA/sub", 0), noErr);
    EXPECT_EQ(Here(), first);
    EXPECT_EQ(Path(first), "C:\\Data\\Sub\\");  // the spelling on disk

    char path[kOrvoPathMax];
    // The buffer goes in through the block. The same folder number comes back in both ioVRefNum
    // and ioDirID, so a caller may keep either.
    HParamBlockRec pb{0, 0, path};
    EXPECT_EQ(PBHGetVol(&pb, false), noErr);
    EXPECT_STREQ(path, "C:\\Data\\Sub\\");
    EXPECT_EQ(pb.ioVRefNum, first);
    EXPECT_EQ(pb.ioDirID, first);

    // Two folders that differ only in case are two folders.
    tmp.mkdir("abc");
    // Needs a case-sensitive disk. An exact match has to win over one that ignores case, or both
    // names would lead to the same number.
    tmp.mkdir("ABC");
    ASSERT_EQ(SetVol("C:\\abc", 0), noErr);
    int16_t lower = Here();
    ASSERT_EQ(SetVol("C:\\ABC", 0), noErr);
    EXPECT_NE(Here(), lower);
}

TEST_F(Folders, SetVolForms) {
    tmp.mkdir("Data/Sub/Inner");
    ASSERT_EQ(SetVol("C:\\Data", 0), noErr);
    int16_t data = Here();
    ASSERT_EQ(SetVol("C:\\", 0), noErr);

    // A name relative to a numbered folder, then to the current one, then a number alone.
    EXPECT_EQ(SetVol("sub\\inner", data), noErr);
    EXPECT_EQ(Path(Here()), "C:\\Data\\Sub\\Inner\\");
    // From C:\Data\Sub\Inner two steps up give C:\Data. The next path goes down two folders and up
    // three, which ends at the root.
    EXPECT_EQ(SetVol("..\\..", 0), noErr);
    EXPECT_EQ(Here(), data);
    EXPECT_EQ(SetVol("Sub/Inner/../../..", 0), noErr);
    EXPECT_EQ(Path(Here()), "C:\\");
    EXPECT_EQ(SetVol("..", 0), noErr);  // the root is as far up as it goes
    EXPECT_EQ(Path(Here()), "C:\\");
    HParamBlockRec byDir{0, data, nullptr};
    EXPECT_EQ(PBHSetVol(&byDir, false), noErr);
    EXPECT_EQ(Here(), data);

    // Refused: a folder that is not there, a number never given (even with a name), no number.
    EXPECT_EQ(SetVol("missing", 0), fnfErr);
    EXPECT_EQ(Here(), data);
    // Sub does exist in the current folder, so falling back to that folder for an unknown number
    // would wrongly succeed.
    EXPECT_EQ(SetVol("Sub", 999), fnfErr);
    EXPECT_EQ(Here(), data);
    // Cleared so that the single message counted below belongs to this call.
    host::headless::ClearRecords();
    HParamBlockRec none{0, 0, nullptr};
    EXPECT_EQ(PBHSetVol(&none, false), 1);
    ASSERT_EQ(host::headless::Messages().size(), 1u);
    EXPECT_EQ(host::headless::Messages()[0].text, "PBHSetVol: Mauvais path");
    EXPECT_EQ(SetVol("D:\\", 0), fnfErr);  // an unmapped drive
    EXPECT_EQ(Here(), data);
}

TEST_F(Folders, DrivesMapToFolders) {
    testsupport::TempFolder other;
    other.mkdir("Music");
    host::SetDriveRoot(4, other.path());
    // The count runs from A: through the highest mapped drive, E: (4 + 1 = 5), and includes D:
    // although it is not usable.
    EXPECT_EQ(OrvoCountDrives(), 5);
    EXPECT_TRUE(OrvoIsDriveUsable(2));
    EXPECT_TRUE(OrvoIsDriveUsable(4));
    EXPECT_FALSE(OrvoIsDriveUsable(3));
    ASSERT_EQ(SetVol("e:\\music", 0), noErr);
    EXPECT_EQ(OrvoGetDrive(), 4);
    EXPECT_EQ(Path(Here()), "E:\\Music\\");
    char dir[kOrvoPathMax];
    OrvoGetCurDir(dir);
    EXPECT_STREQ(dir, "Music");
    EXPECT_EQ(OrvoNextUsableDrive(), 2);  // wraps past Z: to C:
    EXPECT_EQ(OrvoGetDrive(), 2);
    OrvoSetDrive(4);
    EXPECT_EQ(Path(Here()), "E:\\Music\\");  // each drive keeps its folder
    EXPECT_TRUE(OrvoSetCurDir(""));
    EXPECT_EQ(Path(Here()), "E:\\");
}

TEST_F(Folders, NamesFromFilesStayInTheirFolder) {
    tmp.write("Data/Song.MUS", std::string("x"));
    // The file really exists one level above Data, so the refusals below come from the rule on
    // names and not from a missing file.
    tmp.write("secret", std::string("s"));
    ASSERT_EQ(SetVol("C:\\Data", 0), noErr);
    std::string host;
    EXPECT_TRUE(OrvoHostPathInFolder("song.mus", &host));
    EXPECT_EQ(host, tmp.path() + "Data/Song.MUS");
    FILE* f = OrvoOpenInFolder("SONG.mus", "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    // Covers both slashes, a climb hidden behind a subfolder, paths from the root, and drive
    // letters with and without a slash. Both functions must refuse each name.
    for (const char* bad : {"..\\secret", "../secret", "a\\..\\..\\secret", "\\secret", "/secret", "C:\\secret", "c:secret",
                            "", ".", "x/./y"}) {
        EXPECT_FALSE(OrvoHostPathInFolder(bad, &host)) << bad;
        EXPECT_EQ(OrvoOpenInFolder(bad, "rb"), nullptr) << bad;
    }
    // A new file takes the name as given.
    f = OrvoOpenInFolder("New.dat", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(host::IsFile(tmp.path() + "Data/New.dat"));
}

TEST_F(Folders, FindFolder) {
    ASSERT_EQ(SetVol("C:\\prog", 0), noErr);
    int16_t here = Here();
    int16_t vRef = -1, dir = -1;
    // 5 is not a known folder type. Here and after the creating calls below, the current folder
    // must stay where it was.
    EXPECT_EQ(FindFolder(0, 5, true, &vRef, &dir), paramErr);
    EXPECT_EQ(Here(), here);

    // The preferences folder lies inside the settings folder, made when asked.
    EXPECT_EQ(FindFolder(0, kOrvoPreferencesFolderType, false, &vRef, &dir), fnfErr);
    EXPECT_EQ(FindFolder(0, kOrvoPreferencesFolderType, true, &vRef, &dir), noErr);
    EXPECT_EQ(vRef, 0);
    EXPECT_EQ(Path(dir), "C:\\settings\\ORVOPREF\\");
    EXPECT_EQ(Here(), here);

    // The system folder may be made, when asked.
    EXPECT_EQ(FindFolder(0, kOrvoSystemFolderType, false, &vRef, &dir), fnfErr);
    EXPECT_EQ(FindFolder(0, kOrvoSystemFolderType, true, &vRef, &dir), noErr);
    EXPECT_EQ(Path(dir), "C:\\settings\\System\\");
    EXPECT_EQ(Here(), here);
    HParamBlockRec pb{vRef, dir, nullptr};
    EXPECT_EQ(PBHSetVol(&pb, false), noErr);  // found again through dirID
    EXPECT_EQ(Path(Here()), "C:\\settings\\System\\");

    const char* temp = std::getenv("TEMP");
    const char* tmpdir = std::getenv("TMPDIR");
    // Copied before the environment changes, since the pointers from getenv may not stay valid
    // afterwards; later they are only tested for null.
    std::string savedTemp = temp ? temp : "", savedTmpdir = tmpdir ? tmpdir : "";
    unsetenv("TEMP");
    unsetenv("TMPDIR");
    EXPECT_EQ(FindFolder(0, kOrvoTemporaryFolderType, false, &vRef, &dir), noErr);
    EXPECT_EQ(Path(dir), "C:\\prog\\");  // the program's folder
    tmp.mkdir("t");
    // TEMP holds a host path; as it lies under the root of C:, it is reported in drive-letter
    // form.
    setenv("TEMP", (tmp.path() + "t").c_str(), 1);
    EXPECT_EQ(FindFolder(0, kOrvoTemporaryFolderType, false, &vRef, &dir), noErr);
    EXPECT_EQ(Path(dir), "C:\\t\\");
    if (temp) setenv("TEMP", savedTemp.c_str(), 1); else unsetenv("TEMP");
    if (tmpdir) setenv("TMPDIR", savedTmpdir.c_str(), 1);
}

TEST_F(Folders, MakingFolders) {
    EXPECT_FALSE(OrvoCreatePath("Q:\\a\\b\\"));  // no such drive
    EXPECT_TRUE(OrvoCreatePath("C:\\a\\b\\c\\"));
    EXPECT_TRUE(host::IsFolder(tmp.path() + "a/b/c"));
    ASSERT_EQ(SetVol("C:\\a", 0), noErr);
    int16_t a = Here();
    EXPECT_EQ(DirCreate(0, a, "New\\Deeper", nullptr), noErr);
    EXPECT_TRUE(host::IsFolder(tmp.path() + "a/New/Deeper"));
    // The parent folder exists, so it is the step upwards that is refused, and nothing may be left
    // on disk.
    EXPECT_EQ(DirCreate(0, a, "..\\escape", nullptr), dirNFErr);
    EXPECT_FALSE(host::IsFolder(tmp.path() + "escape"));
    EXPECT_EQ(DirCreate(0, 999, "x", nullptr), dirNFErr);

    char path[16] = "C:\\a";
    // Adds the separator missing before the name as well as the one after it. The result has 7
    // characters; 11 more for the next name would pass the 16 of the buffer, so that call must
    // fail and leave the path whole.
    EXPECT_TRUE(OrvoAppendFolderName(path, sizeof path, "b"));
    EXPECT_STREQ(path, "C:\\a\\b\\");
    EXPECT_FALSE(OrvoAppendFolderName(path, sizeof path, "toolongname"));
    EXPECT_STREQ(path, "C:\\a\\b\\");
}

TEST_F(Folders, ShellFoldersAndOpeningDocuments) {
    const char* home = std::getenv("HOME");
    std::string savedHome = home ? home : "";
    // With HOME at the root of C:, the shell folders come out as short drive-letter paths.
    // XDG_DATA_HOME would otherwise take the place of .local/share for the fonts.
    setenv("HOME", tmp.path().c_str(), 1);
    unsetenv("XDG_DATA_HOME");
    const char* key = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
    char value[255];
    EXPECT_TRUE(OrvoReadRegistryValue(kOrvoRegistryCurrentUser, key, "Desktop", value));
    EXPECT_STREQ(value, "C:\\Desktop");
    EXPECT_TRUE(OrvoReadRegistryValue(kOrvoRegistryCurrentUser, key, "Fonts", value));
    EXPECT_STREQ(value, "C:\\.local\\share\\fonts");
    EXPECT_FALSE(OrvoReadRegistryValue(kOrvoRegistryCurrentUser, key, "Personal", value));
    EXPECT_FALSE(OrvoReadRegistryValue(kOrvoRegistryCurrentUser, "Software", "Desktop", value));
    if (home) setenv("HOME", savedHome.c_str(), 1);

    // Records the path before deciding, so a refused document is listed too.
    host::SetDocumentOpener([](const std::string& path) {
        Opened().push_back(path);
        return path.find("fails") == std::string::npos;
    });
    tmp.write("Docs/Aide.html", std::string("<p>"));
    tmp.write("Docs/fails.html", std::string("<p>"));
    ASSERT_EQ(SetVol("C:\\Docs", 0), noErr);
    EXPECT_TRUE(OrvoOpenWithShell("aide.html"));
    EXPECT_FALSE(OrvoOpenWithShell("fails.html"));
    EXPECT_FALSE(OrvoOpenWithShell("missing.html"));
    // Two entries, in call order: the missing file never reached the opener, and aide.html arrived
    // as a full host path with the spelling on disk.
    EXPECT_EQ(Opened(), (std::vector<std::string>{tmp.path() + "Docs/Aide.html", tmp.path() + "Docs/fails.html"}));
}

}  // namespace
