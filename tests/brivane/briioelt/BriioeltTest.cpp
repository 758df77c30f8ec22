// The program's folders, the data-file layer and the start-up stage, in a temporary program folder.
#include <gtest/gtest.h>

#include <cstring>

#include "bridial.h"
#include "briioelt.h"
#include "host/files.h"
#include "host/headless/headless.h"
#include "host/host.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/files/Files.h"
#include "toolbox/resources/Resources.h"

namespace {

// One alert as the hook saw it; tests compare the number and the text, so both are kept by value
// after the call that raised it has ended.
struct Shown {
    int16_t alertId;
    std::string text;
};
// The alert hook is a lambda without captures and cannot reach the fixture, so its record lives in
// a function static. It outlives a test, which is why SetUp empties it.
std::vector<Shown>& Alerts() {
    static std::vector<Shown> v;
    return v;
}
// Returned by reference so that a test can choose the button the next alert reports by plain
// assignment; SetUp puts it back to 1.
int16_t& Answer() {
    static int16_t a = 1;
    return a;
}

class Briioelt : public ::testing::Test {
protected:
    // The order matters: the toolbox is reset first, the alert hook is in place before any call
    // that may raise an alert, and the folders exist and the temporary folder is current before
    // InitFolders looks for them.
    void SetUp() override {
        testsupport::ResetToolbox();
        host::SetSettingsFolder(tmp.path() + "settings");
        AlertHooks hooks{};
        hooks.alert = [](int16_t id, int16_t, const char* text) {
            // An alert without a text of its own is recorded with the first parameter text, so the
            // tests read the message in the same field either way.
            Alerts().push_back({id, text ? text : OrvoGetParamText(0)});
            return Answer();
        };
        SetAlertHooks(&hooks);
        Alerts().clear();
        Answer() = 1;
        // With -1 no language is chosen yet, which makes the start-up stage ask for one; a test
        // that sets 0 gets no such question.
        SetLanguage(-1);
        tmp.mkdir("Data");
        tmp.mkdir("rsrc");  // found whatever its case
        tmp.mkdir("Models");
        tmp.mkdir("Docs");
        Enter(tmp.path());
        InitFolders();
    }
    void TearDown() override {
        // A test stopped by a failed ASSERT may leave its file open. It is closed while the hook
        // still stands, so an alert raised by the close is recorded as well.
        CloseDataFile();
        SetAlertHooks(nullptr);
        host::SetSettingsFolder("");
        testsupport::ResetToolbox();
    }
    // ASSERT needs a function returning void and leaves only that function: after a failure here
    // the caller still goes on, with the test marked as failed.
    static void Enter(const std::string& host) {
        std::string path;
        ASSERT_TRUE(OrvoFromHostPath(host, &path));
        ASSERT_TRUE(OrvoEnterFolder(path.c_str()));
    }
    // The host path comes back without a final slash while tmp.path() ends with one, so the
    // comparisons either cut that slash or add one here.
    std::string Here() const {
        std::string host;
        OrvoToHostPath(OrvoCurrentFolder().c_str(), &host);
        return host;
    }
    // Reads the disk directly instead of through the data-file layer, so a mistake made alike in
    // its writer and its reader still shows.
    std::vector<uint8_t> Written(const std::string& name) { return testsupport::ReadFile(tmp.path() + "Data/" + name); }

    testsupport::TempFolder tmp;
};

TEST_F(Briioelt, FoldersAndTheBracket) {
    EXPECT_EQ(Here(), tmp.path().substr(0, tmp.path().size() - 1));
    EXPECT_EQ(GoToDataFolder(), noErr);
    EXPECT_EQ(Here(), tmp.path() + "Data");
    EXPECT_EQ(GoToRsrcFolder(), noErr);
    EXPECT_EQ(Here(), tmp.path() + "rsrc");
    GoToGMDigitFolder();  // missing: its record names the application folder
    EXPECT_EQ(Here() + "/", tmp.path());
    // The fixture never makes this folder under the settings folder, yet going there has to
    // succeed.
    EXPECT_EQ(GoToPrefsFolder(), noErr);
    EXPECT_EQ(Here(), tmp.path() + "settings/ORVOPREF/PelrPref");
    int16_t vRefNum = 0, dirID = 0;
    EXPECT_TRUE(GetCurrentFolder(&vRefNum, nullptr, &dirID));
    EXPECT_EQ(vRefNum, kAppVolume);

    // The bracket saves Models, moves to Docs and comes back; used in pairs like this it raises no
    // alert.
    GoToModelsFolder();
    SaveCurrentFolder();
    GoToDocsFolder();
    RestoreCurrentFolder();
    EXPECT_EQ(Here(), tmp.path() + "Models");
    EXPECT_TRUE(Alerts().empty());

    // The bracket holds a single folder. A restore with nothing saved reports error 2, the first
    // save is accepted, and the second, made before a restore, reports error 1. The restore after
    // the checks closes the bracket left open.
    RestoreCurrentFolder();
    SaveCurrentFolder();
    SaveCurrentFolder();
    ASSERT_EQ(Alerts().size(), 2u);
    EXPECT_EQ(Alerts()[0].alertId, 0);
    EXPECT_EQ(Alerts()[0].text, "Fichier '\\brivane\\briioelt' : erreur 2");
    EXPECT_EQ(Alerts()[1].text, "Fichier '\\brivane\\briioelt' : erreur 1");
    RestoreCurrentFolder();

    Alerts().clear();
    // A directory number that was never given out is refused with an alert, and the current folder
    // stays where it was.
    EXPECT_NE(SetCurrentFolder(kAppVolume, 999), noErr);
    ASSERT_FALSE(Alerts().empty());
    EXPECT_EQ(Alerts().back().text, "Impossible de fixer le chemin");
    EXPECT_EQ(Here(), tmp.path() + "Models");
}

TEST_F(Briioelt, Names) {
    // The comparison ignores case, while the forced extension keeps the case it is given. The name
    // is cut at its first dot, not its last: "song.old.mus" forced to "mid" becomes "song.mid".
    struct Case {
        const char* name;
        const char* ext;
        bool has;
        const char* forced;
    } cases[] = {{"song.mus", "MUS", true, "song.MUS"},
                 {"song", "mus", false, "song.mus"},
                 {"song.old.mus", "mid", false, "song.mid"},
                 {"a.b", "midi", false, "a.mid"}};
    for (const Case& c : cases) {
        EXPECT_EQ(HasExtension(c.name, c.ext), c.has) << c.name;
        char buf[32];
        std::strcpy(buf, c.name);
        ForceExtension(buf, sizeof buf, c.ext);
        EXPECT_STREQ(buf, c.forced) << c.name;
    }
    // "abcde" and its terminator already fill the six bytes, and ".mus" would need ten, so the
    // name is left as it was rather than cut.
    char tiny[6] = "abcde";
    ForceExtension(tiny, sizeof tiny, "mus");
    EXPECT_STREQ(tiny, "abcde");
    int16_t a = 1, b = 2;
    SwapShorts(&a, &b);
    EXPECT_EQ(a, 2);
}

TEST_F(Briioelt, DataFileRoundTrip) {
    GoToDataFolder();
    ASSERT_TRUE(OpenDataFile("round.dat", "wb"));
    EXPECT_TRUE(WriteFileShort(7));  // a version word
    EXPECT_TRUE(WriteFileLong(0x12345678));
    EXPECT_TRUE(WriteFileShortLE(0x1234));
    EXPECT_TRUE(WriteFilePString(""));
    EXPECT_TRUE(WriteFilePString("abc"));
    EXPECT_TRUE(WriteFileCString("zz"));
    EXPECT_TRUE(WriteFileByte(255));
    EXPECT_TRUE(WriteFileShort(-2));
    // 2 + 4 + 2 for the numbers, 1 + 4 for the counted strings, 3 for "zz" with its terminator,
    // then 1 + 2, which makes 19.
    EXPECT_EQ(GetFileWriteOffset(), 19);
    EXPECT_TRUE(CloseDataFile());
    EXPECT_EQ(GetFileError(), 0);
    EXPECT_EQ(Written("round.dat"), (std::vector<uint8_t>{0, 7, 0x12, 0x34, 0x56, 0x78, 0x34, 0x12, 0, 3, 'a', 'b', 'c',
                                                         'z', 'z', 0, 255, 0xFF, 0xFE}));

    // Opened in capitals although it was written in small letters: the name is found whatever its
    // case.
    ASSERT_TRUE(OpenDataFile("ROUND.DAT", "rb"));
    EXPECT_TRUE(CheckFileVersion(7));
    EXPECT_EQ(ReadFileLong(), 0x12345678);
    EXPECT_EQ(ReadFileShortLE(), 0x1234);
    char buf[256] = "keep";
    EXPECT_TRUE(ReadFilePString(buf));
    EXPECT_STREQ(buf, "");
    EXPECT_TRUE(ReadFilePString(buf));
    EXPECT_STREQ(buf, "abc");
    // Room for one character and the terminator, so "zz" cannot fit.
    char small[2];
    EXPECT_FALSE(ReadFileCString(small, sizeof small));  // cut, but read to its end
    EXPECT_STREQ(small, "z");
    std::strcpy(buf, "keep");
    // The lone byte 255 written above is taken here as a length. The buffer keeps its old text,
    // but the byte is consumed, so the position goes from 16 to 17.
    EXPECT_FALSE(ReadFilePString(buf));  // length byte 255: no text
    EXPECT_STREQ(buf, "keep");
    EXPECT_EQ(TellFile(), 17);
    // Neither refused string counts as missing data; only a read beyond the last byte marks the
    // file short.
    EXPECT_FALSE(IsFileShort());
    EXPECT_EQ(ReadFileShort(), -2);
    EXPECT_EQ(ReadFileByte(), -1);
    EXPECT_TRUE(IsFileShort());
    EXPECT_TRUE(IsFileEnd());
    EXPECT_TRUE(SeekFile(2));
    uint8_t block[4];
    EXPECT_TRUE(ReadFileBlock(block, 4));
    EXPECT_EQ(block[0], 0x12);
    // The position is 6 after the block; the byte given back is read before the one stored there.
    UngetFileByte(0x99);
    EXPECT_EQ(ReadFileByte(), 0x99);
    // Three of the 19 bytes are left from 16, one fewer than asked for.
    EXPECT_TRUE(SeekFile(16));
    EXPECT_FALSE(ReadFileBlock(block, 4));  // a short read fails
    EXPECT_TRUE(CloseDataFile());

    EXPECT_TRUE(FileExists("round.dat"));
    EXPECT_FALSE(FileExists("none.dat"));
    EXPECT_FALSE(OpenDataFile("..\\round.dat", "rb"));  // names stay inside the folder
    EXPECT_FALSE(OpenDataFile("/etc/passwd", "rb"));
    ASSERT_TRUE(OpenDataFile("empty.dat", "wb"));
    CloseDataFile();
    ASSERT_TRUE(OpenDataFile("empty.dat", "rb"));
    EXPECT_FALSE(CheckFileVersion(0));  // too short to hold one
    CloseDataFile();
}

// The 20004 bytes exceed the 16384 of the write buffer, so the length at the start is filled in
// after its first bytes have left the buffer.
TEST_F(Briioelt, LargeWritesAndSeeksBack) {
    GoToDataFolder();
    ASSERT_TRUE(OpenDataFile("big.dat", "wb"));
    WriteFileLong(0);  // a length filled in afterwards
    for (int i = 0; i < 20000; i++) ASSERT_TRUE(WriteFileByte(static_cast<uint8_t>(i)));
    EXPECT_EQ(GetFileWriteOffset(), 20004);
    // The offset follows the position and not the size: it is 4 after the length is rewritten, and
    // closing there must not cut the file to four bytes.
    EXPECT_TRUE(SeekFileWrite(0));
    EXPECT_TRUE(WriteFileLong(20000));
    EXPECT_EQ(GetFileWriteOffset(), 4);
    EXPECT_TRUE(CloseDataFile());
    std::vector<uint8_t> data = Written("big.dat");
    ASSERT_EQ(data.size(), 20004u);
    // 20000 is 0x4E20, stored high byte first as 00 00 4E 20.
    EXPECT_EQ(data[2], 0x4E);
    EXPECT_EQ(data[3], 0x20);
    EXPECT_EQ(data[20003], static_cast<uint8_t>(19999));
}

TEST_F(Briioelt, SavesReplaceTheFileOnlyWhenComplete) {
    GoToDataFolder();
    ASSERT_TRUE(OpenDataFile("prefs.cfg", "wb"));
    WriteFileCString("old");
    ASSERT_TRUE(CloseDataFile());
    ASSERT_TRUE(OpenDataFile("prefs.cfg", "wb"));
    WriteFileCString("new");
    // Before the close the former file is still whole.
    EXPECT_EQ(Written("prefs.cfg"), (std::vector<uint8_t>{'o', 'l', 'd', 0}));
    ASSERT_TRUE(CloseDataFile());
    EXPECT_EQ(Written("prefs.cfg"), (std::vector<uint8_t>{'n', 'e', 'w', 0}));
    EXPECT_EQ(Written("prefs.cfg.bak"), (std::vector<uint8_t>{'o', 'l', 'd', 0}));

    // "r+" edits a copy, which replaces the file at the close.
    ASSERT_TRUE(OpenDataFile("prefs.cfg", "r+b"));
    // Only the byte at 1 changes; the others must come from the copy, which shows that this mode
    // does not start from an empty file.
    ASSERT_TRUE(SeekFileWrite(1));
    WriteFileByte('E');
    ASSERT_TRUE(CloseDataFile());
    EXPECT_EQ(Written("prefs.cfg"), (std::vector<uint8_t>{'n', 'E', 'w', 0}));

    // A second open gives up the first file unwritten, and opens normally.
    ASSERT_TRUE(OpenDataFile("prefs.cfg", "wb"));
    // These bytes must never reach prefs.cfg, since the next open abandons them; the alert reports
    // it, and the second file is written as usual.
    WriteFileCString("half");
    ASSERT_TRUE(OpenDataFile("other.cfg", "wb"));
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].text, "Fichier '\\brivane\\briioelt' : erreur 4");
    WriteFileByte(1);
    EXPECT_TRUE(CloseDataFile());
    EXPECT_EQ(Written("prefs.cfg"), (std::vector<uint8_t>{'n', 'E', 'w', 0}));
    EXPECT_EQ(Written("other.cfg"), (std::vector<uint8_t>{1}));
}

// Every width of number written with its first byte at each place before the write buffer's end,
// so that the buffer fills before, inside and after it; read back from the file (whose reader's
// window ends at the same place) and from memory.
struct Width {
    const char* name;
    std::vector<uint8_t> bytes;  // as stored
    // Plain function pointers, so the lambdas of the table may capture nothing and each carries
    // its own value.
    bool (*write)();
    bool (*read)();  // true when the number came back
};
// The values have different bytes and, in the numbers, the top bit set: -32510 is 0x8102. A
// swapped order or a lost sign therefore changes the result.
const Width kWidths[] = {
    {"byte", {0xA5}, [] { return WriteFileByte(0xA5); }, [] { return ReadFileByte() == 0xA5; }},
    {"short", {0x81, 0x02}, [] { return WriteFileShort(-32510); }, [] { return ReadFileShort() == -32510; }},
    {"long", {0x81, 0x02, 0x03, 0x04}, [] { return WriteFileLong(static_cast<int32_t>(0x81020304)); },
     [] { return ReadFileLong() == static_cast<int32_t>(0x81020304); }},
    {"short LE", {0x02, 0x81}, [] { return WriteFileShortLE(-32510); }, [] { return ReadFileShortLE() == -32510; }},
    {"C string", {'a', 'b', 'c', 'd', 'e', 0}, [] { return WriteFileCString("abcde"); },
     [] {
         char buf[8];
         return ReadFileCString(buf, sizeof buf) && std::strcmp(buf, "abcde") == 0;
     }},
    {"P string", {4, 'w', 'x', 'y', 'z'}, [] { return WriteFilePString("wxyz"); },
     [] {
         // ReadFilePString is given no size, so the buffer must hold the longest text a length
         // byte can announce, with its terminator.
         char buf[256];
         return ReadFilePString(buf) && std::strcmp(buf, "wxyz") == 0;
     }},
    {"block", {9, 8, 7, 6, 5, 4, 3}, [] {
         const uint8_t b[] = {9, 8, 7, 6, 5, 4, 3};
         return WriteFileBlock(b, sizeof b);
     },
     [] {
         uint8_t b[7];
         return ReadFileBlock(b, sizeof b) && b[0] == 9 && b[6] == 3;
     }},
};
// Must equal the size of the layer's own buffer. With another value the checks would still pass,
// but no number would cross the edge.
constexpr int32_t kWriteBuffer = 16384;

TEST_F(Briioelt, NumbersAcrossTheBufferEnd) {
    GoToDataFolder();
    const std::vector<uint8_t> filler(kWriteBuffer, 0x11);
    for (const Width& w : kWidths) {
        auto width = static_cast<int32_t>(w.bytes.size());
        // From 0, where the buffer is exactly full and the number starts after it, to the full
        // width, where the number ends exactly at the edge. A long with before = 1 starts at
        // 16383, with one byte on this side and three beyond.
        for (int32_t before = 0; before <= width; before++) {
            SCOPED_TRACE(std::string(w.name) + ", bytes before the end: " + std::to_string(before));
            int32_t at = kWriteBuffer - before;
            ASSERT_TRUE(OpenDataFile("edge.dat", "wb"));
            ASSERT_TRUE(WriteFileBlock(filler.data(), at));
            EXPECT_TRUE(w.write());
            EXPECT_EQ(GetFileWriteOffset(), at + width);
            // A byte after the number shows that the next write, and later the next read,
            // continues right behind it.
            EXPECT_TRUE(WriteFileByte(0x77));
            ASSERT_TRUE(CloseDataFile());
            std::vector<uint8_t> expected(filler.begin(), filler.begin() + at);
            expected.insert(expected.end(), w.bytes.begin(), w.bytes.end());
            expected.push_back(0x77);
            const std::vector<uint8_t> file = Written("edge.dat");
            ASSERT_EQ(file, expected);

            for (bool memory : {false, true}) {
                ASSERT_TRUE(memory ? OpenDataMemory(file.data(), file.size()) : OpenDataFile("edge.dat", "rb"));
                std::vector<uint8_t> skipped(static_cast<size_t>(at));
                EXPECT_TRUE(ReadFileBlock(skipped.data(), at));
                EXPECT_TRUE(w.read()) << (memory ? "memory" : "file");
                EXPECT_EQ(ReadFileByte(), 0x77);
                EXPECT_FALSE(IsFileShort());
                // Reading the last byte does not mark the file short; the attempt after it does.
                EXPECT_EQ(ReadFileByte(), -1);
                EXPECT_TRUE(IsFileShort());
                CloseDataFile();
            }
        }
    }
}

// A memory block keeps every rule of a file: missing bytes are 0xFF and mark it short until the
// next open, seeks go anywhere, a byte given back comes first.
TEST_F(Briioelt, AMemoryBlockReadsAsAFile) {
    const uint8_t data[] = {0x12, 0x34, 0x56};
    // The same checks run on a real file first and then on memory, so the two cannot drift apart.
    for (bool memory : {false, true}) {
        SCOPED_TRACE(memory ? "memory" : "file");
        if (memory) {
            ASSERT_TRUE(OpenDataMemory(data, sizeof data));
        } else {
            GoToDataFolder();
            tmp.write("Data/three.dat", std::vector<uint8_t>(data, data + sizeof data));
            ASSERT_TRUE(OpenDataFile("three.dat", "rb"));
        }
        EXPECT_EQ(GetFileLength(), 3);
        EXPECT_EQ(ReadFileShortLE(), 0x3412);
        EXPECT_FALSE(IsFileEnd());
        EXPECT_EQ(ReadFileLong(), static_cast<int32_t>(0x56FFFFFF));  // one byte left
        EXPECT_TRUE(IsFileShort());
        EXPECT_TRUE(IsFileEnd());
        EXPECT_EQ(TellFile(), 3);
        EXPECT_TRUE(SeekFile(1));
        EXPECT_FALSE(IsFileEnd());
        EXPECT_TRUE(IsFileShort());  // sticky
        // After the seek to 1 the returned byte moves the position back to 0 and takes the place
        // of 0x12, so the next short is 0x99 followed by the stored 0x34.
        UngetFileByte(0x99);
        EXPECT_EQ(TellFile(), 0);
        EXPECT_EQ(ReadFileShort(), static_cast<int16_t>(0x9934));
        EXPECT_TRUE(SeekFile(10));  // past the end, as a file allows
        EXPECT_EQ(TellFile(), 10);
        EXPECT_EQ(ReadFileByte(), -1);
        EXPECT_TRUE(SeekFile(0));
        // 0xEE marks the fourth byte: unlike a number, a block that comes up short is not filled
        // with 0xFF, and the rest of the buffer stays untouched.
        uint8_t block[4] = {0, 0, 0, 0xEE};
        EXPECT_FALSE(ReadFileBlock(block, 4));  // what there is arrives
        EXPECT_EQ(block[2], 0x56);
        EXPECT_EQ(block[3], 0xEE);
        EXPECT_TRUE(CloseDataFile());
        EXPECT_EQ(GetFileLength(), -1);

        ASSERT_TRUE(memory ? OpenDataMemory(data, sizeof data) : OpenDataFile("three.dat", "rb"));
        EXPECT_FALSE(IsFileShort());  // cleared by the open
        CloseDataFile();
    }
    // An empty block may have a null address and opens as an empty file; a null address with a
    // length is refused.
    EXPECT_TRUE(OpenDataMemory(nullptr, 0));
    EXPECT_FALSE(CheckFileVersion(0));
    CloseDataFile();
    EXPECT_FALSE(OpenDataMemory(nullptr, 4));
}

// A save makes the backup as a second name of the former file and replaces the name in one rename;
// a temporary file a killed save left behind goes at the next save.
TEST_F(Briioelt, ASaveReplacesTheNameInOneStep) {
    GoToDataFolder();
    tmp.write("Data/song.dat", std::string("old"));
    // The name must be the one the layer gives its temporary file, or the last check would prove
    // nothing about leftovers.
    tmp.write("Data/song.dat.tmp~", std::string("left by a crash"));
    ASSERT_TRUE(OpenDataFile("song.dat", "wb"));
    WriteFileBlock("new", 3);
    ASSERT_TRUE(CloseDataFile());
    EXPECT_EQ(Written("song.dat"), (std::vector<uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(Written("song.dat.bak"), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_FALSE(host::IsFile(tmp.path() + "Data/song.dat.tmp~"));
}

// Writes past a file-size limit fail like a full disk.
using testsupport::FileSizeLimit;

TEST_F(Briioelt, WriteErrorsAreStickyAndReported) {
    GoToDataFolder();
    ASSERT_TRUE(OpenDataFile("keep.dat", "wb"));
    WriteFileCString("kept");
    ASSERT_TRUE(CloseDataFile());

    struct Case {
        int bytes;
        bool failsBeforeClose;
    } cases[] = {{100, false}, {40000, true}};  // failing in the close's flush, then in a full buffer
    for (const Case& c : cases) {
        Alerts().clear();
        {
            FileSizeLimit limit(50);
            ASSERT_TRUE(OpenDataFile("keep.dat", "wb"));
            bool all = true;
            // The write stands before "&& all" so that it still runs after a failure; the other
            // way round the loop would stop writing and the sticky error would go untested.
            for (int i = 0; i < c.bytes; i++) all = WriteFileByte(1) && all;
            EXPECT_EQ(!all, c.failsBeforeClose);
            EXPECT_FALSE(CloseDataFile());
        }
        // The error outlasts the close, so a caller can still ask for it.
        EXPECT_NE(GetFileError(), 0);
        EXPECT_FALSE(WriteFileByte(1));
        // One alert for the whole save, however many writes failed after the first.
        ASSERT_EQ(Alerts().size(), 1u) << c.bytes;
        EXPECT_EQ(Alerts()[0].text.rfind("Write error 27 on '", 0), 0u) << Alerts()[0].text;
        // The former content, with its terminator, survives the failed save, and the temporary
        // file is gone.
        EXPECT_EQ(Written("keep.dat"), (std::vector<uint8_t>{'k', 'e', 'p', 't', 0}));
        EXPECT_FALSE(host::IsFile(tmp.path() + "Data/keep.dat.tmp~"));
    }
}

// Adds copies of the real resource files to the temporary program folder, so that a test can
// delete some without touching the originals.
class StartupStage : public Briioelt {
protected:
    void SetUp() override {
        Briioelt::SetUp();
        for (const char* name : {"GrafBank.rsr", "Tavrel.rsr", "PelTavun.rsr", "TavrelFr.rsr", "TavrelUs.rsr",
                                 "PelTavFr.rsr", "PelTavUs.rsr"})
            Copy(name);
        OrvoSetProgramFolder(tmp.path().c_str());
        OrvoResourceHooks hooks{};
        hooks.fatalPathError = [](const char*) {};
        OrvoSetResourceHooks(hooks);
        Enter(tmp.path());
    }
    // Undoes the resource settings before the base class resets the toolbox, the reverse of SetUp.
    void TearDown() override {
        OrvoSetResourceHooks({});
        OrvoSetProgramFolder(nullptr);
        Briioelt::TearDown();
    }
    void Copy(const char* name) {
        tmp.write(std::string("rsrc/") + name, testsupport::ReadFile(std::string(ORVO_STAGE_DIR "/Rsrc/") + name));
    }
};

TEST_F(StartupStage, OpensTheFilesOfTheChosenLanguage) {
    // Answers count from 1 and languages from 0, so the second button gives language 1.
    Answer() = 2;
    ASSERT_TRUE(OpenStartupResources());
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].alertId, 1);
    EXPECT_EQ(GetLanguage(), 1);
    EXPECT_EQ(CurResFile(), GetLanguageResFile());
    // Opening a file that is already open gives back its number, which proves that the language
    // file is the one ending in Us.
    EXPECT_EQ(OpenResFile("PelTavUs.rsr"), GetLanguageResFile());
    EXPECT_GT(GetGraphicsBankResFile(), 0);
    EXPECT_EQ(Here() + "/", tmp.path());
    int16_t other = GetGraphicsBankResFile();
    // Another file is made current so that the last check can show GetVersionText puts it back.
    UseResFile(other);
    char version[64];
    EXPECT_TRUE(GetVersionText(version, sizeof version));
    EXPECT_STREQ(version, "1.0");
    EXPECT_EQ(CurResFile(), other);
}

TEST_F(StartupStage, MissingFilesEndIt) {
    std::remove((tmp.path() + "rsrc/PelTavFr.rsr").c_str());
    // A language is already set, so nothing is asked and the only alert is the one for the missing
    // file.
    SetLanguage(0);
    EXPECT_FALSE(OpenStartupResources());
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(Alerts()[0].text, "Resource File not found, please reinstall this software !");

    // Drops what the failed attempt opened, so the second one starts afresh.
    OrvoResetResources();
    Alerts().clear();
    // PelTavFr.rsr is still missing too, so the silence also shows that Tavrel.rsr is needed
    // before it.
    std::remove((tmp.path() + "rsrc/Tavrel.rsr").c_str());
    EXPECT_FALSE(OpenStartupResources());
    EXPECT_TRUE(Alerts().empty());  // without a message
}

}  // namespace
