// New, Open, Save, Save As, Close and Revert through the whole program, the save and open dialogs
// answered by scripted keys over a temporary folder.
#include <cstring>
#include <string>

#include "briioelt.h"
#include "docfiles.h"
#include "floatwin.h"
#include "menucommands.h"
#include "host/files.h"
#include "host/headless/headless.h"
#include "readers.h"
#include "tests/app/AppFixture.h"
#include "tests/support/TempFolder.h"
#include "toolbox/files/Files.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/standardfile/StandardFile.h"

namespace apptest {
namespace {

// Runs each test in a fresh temporary folder made the current one, so bare file names and the
// dialogs both resolve there. Keys are queued before a command is called, because its dialog does
// not return until it is answered; CancelWhenDry keeps a wrong script from hanging the test.
class DocFilesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // The folder is kept in two forms: folder_.path() for checks on the host's disk, and
        // folderPath_ for comparison with the names the program stores.
        ASSERT_TRUE(OrvoFromHostPath(folder_.path(), &folderPath_));
        ASSERT_TRUE(OrvoEnterFolder(folderPath_.c_str()));
        gDry = 0;
        OrvoSetSFExtraFilter(CancelWhenDry);
    }
    void TearDown() override {
        // Removes the filter before the base class is torn down, so it does not stay installed for
        // later dialogs.
        OrvoResetStandardFile();
        AppTest::TearDown();
    }
    // Characters for the dialogs, in the Macintosh set, as the keyboard posts them.
    static void Type(const std::string& text) {
        // The cast through uint8_t matters for accented letters: where char is signed, 0x8E would
        // otherwise be sign-extended and set the upper bits of the event message.
        for (char c : text) PostEvent(keyDown, static_cast<uint8_t>(c));
    }
    // Keys typed once the dialog has taken those before (the event queue is short); a dialog
    // whose script ran dry is cancelled.
    static Boolean CancelWhenDry(DialogPtr, EventRecord* event, int16_t* item) {
        // Returning false lets the dialog handle the event itself. A real event, or input still
        // pending, restarts the count of idle passes.
        if (event->what != nullEvent || host::headless::PendingInput() > 0) {
            gDry = 0;
            return false;
        }
        if (!gLater.empty()) {
            // Sent when the dialog first falls idle, then cleared so that it is typed once.
            Type(gLater);
            gLater.clear();
            return false;
        }
        // Twenty idle passes in a row are needed before cancelling, which leaves the dialog time
        // to act on the last key. Returning true with the Cancel item then ends it.
        if (++gDry < 20) return false;
        *item = sfItemCancel;
        return true;
    }
    // Adds up the events of the staves in the current part; other parts are not counted. The part
    // and its staves are handles, hence the double dereference.
    static int32_t EventCount(Document* doc) {
        int32_t n = 0;
        PartHandle part = doc->currentPart;
        for (int16_t i = 0; i < (**part).staffCount; i++) n += (**(**part).staves[i]).eventCount;
        return n;
    }
    static inline int gDry = 0;
    static inline std::string gLater;
    testsupport::TempFolder folder_;
    std::string folderPath_;
};

TEST_F(DocFilesTest, NewEditSaveCloseAndReopenGiveTheSameScore) {
    testsupport::ScopedAlertRecorder alerts;
    Document* doc = DoNewCommand();
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->fileName, "");
    std::strcpy(doc->title, "Chanson d'essai");
    SetDocumentModified(doc);
    // Both counts are taken now because the document no longer exists once it is closed; the
    // reopened score is compared with them.
    const int32_t events = EventCount(doc);
    const int16_t staves = (**doc->currentPart).staffCount;
    // Save on an untitled score asks for a name; the format's extension is forced on it.
    Type("Essai\r");
    ASSERT_TRUE(DoSaveCommand(doc));
    EXPECT_STREQ(doc->fileName, "Essai.MUS");
    EXPECT_EQ(doc->modified, 0);
    EXPECT_TRUE(host::IsFile(folder_.path() + "Essai.MUS"));
    EXPECT_TRUE(IsDocumentOpen(folderPath_.c_str(), "essai.mus"));  // any letter case
    ASSERT_TRUE(DoCloseCommand(doc));
    EXPECT_FALSE(IsDocumentOpen(folderPath_.c_str(), "Essai.MUS"));

    // Open through the dialog: the typed prefix selects the file.
    Type("ess\r");
    Document* again = DoOpenCommand();
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->fileName, "Essai.MUS");
    EXPECT_EQ(again->fileKind, kDocumentScore);
    EXPECT_STREQ(again->title, "Chanson d'essai");
    EXPECT_EQ((**again->currentPart).staffCount, staves);
    EXPECT_EQ(EventCount(again), events);
    EXPECT_EQ(again->modified, 0);
    // The text after << is evaluated only when the check fails, that is when there is at least one
    // alert, so index 0 exists.
    EXPECT_TRUE(alerts.alerts().empty()) << alerts.texts()[0];
    EXPECT_TRUE(DoCloseCommand(again));
}

TEST_F(DocFilesTest, SaveAsGoesIntoANewFolderAndRevertReadsItBack) {
    folder_.mkdir("Partitions d'\xC3\xA9t\xC3\xA9");  // "été", UTF-8 on disk
    testsupport::ScopedAlertRecorder alerts;
    Document* doc = DoNewCommand();
    ASSERT_NE(doc, nullptr);
    // A folder's name typed enters it; then the score's name.
    Type("Partitions d'\x8Et\x8E\r");
    // Held back until the dialog has taken the folder's name and gone idle, so that "Valse" is
    // typed inside the new folder and not in the one above.
    gLater = "Valse\r";
    ASSERT_TRUE(DoSaveAsCommand(doc));
    EXPECT_TRUE(host::IsFile(folder_.path() + "Partitions d'\xC3\xA9t\xC3\xA9/Valse.MUS"));
    // The stored folder name ends with a backslash, and folderPath_ does too, which is why the two
    // parts join without a separator.
    EXPECT_EQ(std::string(doc->folderName), folderPath_ + "Partitions d'\x8Et\x8E\\");
    // The edit is forgotten by Revert.
    const std::string title = doc->title;
    // The title was copied into a string first, because this overwrites the buffer in place.
    std::strcpy(doc->title, "Changé");
    SetDocumentModified(doc);
    ASSERT_TRUE(DoRevertCommand(doc));
    EXPECT_EQ(std::string(doc->title), title);
    EXPECT_EQ(doc->modified, 0);
    // Reverting must replace the contents of the score; adding the parts read from disk to the old
    // ones would give 2 here.
    EXPECT_EQ(doc->partCount, 1);
    // Saving again keeps the former file as the backup.
    SetDocumentModified(doc);
    ASSERT_TRUE(DoSaveCommand(doc));
    std::vector<host::FolderEntry> entries;
    ASSERT_TRUE(host::ListFolder(folder_.path() + "Partitions d'\xC3\xA9t\xC3\xA9", &entries));
    bool backup = false;
    // Accepts the backup's extension in either case; its exact name is checked in the backup test
    // further down.
    for (const auto& e : entries) backup |= e.name.find(".bak") != std::string::npos || e.name.find(".BAK") != std::string::npos;
    EXPECT_TRUE(backup);
    EXPECT_TRUE(alerts.alerts().empty());
    EXPECT_TRUE(DoCloseCommand(doc));
}

TEST_F(DocFilesTest, CancelledSaveAsKeepsTheNameAndThePassword) {
    Document* doc = DoNewCommand();
    ASSERT_NE(doc, nullptr);
    Type("Secret\r");
    ASSERT_TRUE(DoSaveCommand(doc));
    // Protection is set after the save, directly in the fields, so that it exists in memory alone.
    // Save As must not drop it, or change the name or folder, before the dialog has been
    // confirmed.
    doc->isProtected = 1;
    doc->passwordHash = 0x12345678;
    Type("\x1b");
    EXPECT_FALSE(DoSaveAsCommand(doc));
    EXPECT_STREQ(doc->fileName, "Secret.MUS");
    EXPECT_EQ(doc->isProtected, 1);
    EXPECT_EQ(doc->passwordHash, 0x12345678u);
    EXPECT_EQ(std::string(doc->folderName), folderPath_);
    // With the flag clear, closing asks no question; no alert answer is scripted in this test.
    doc->modified = 0;
    EXPECT_TRUE(DoCloseCommand(doc));
}

TEST_F(DocFilesTest, AForcedExtensionOverAnotherFileAsksFirst) {
    folder_.write("Morceau.MID", std::string("other"));
    testsupport::ScopedAlertRecorder alerts;
    alerts.setAnswer(2);  // keep the other file
    Document* doc = DoNewCommand();
    ASSERT_NE(doc, nullptr);
    // The name and folder are filled in by hand so that Save does not open its dialog. As the kind
    // is MIDI, the .MUS name is forced to Morceau.MID, which is the file already there.
    SetDocumentFileName(doc, "Morceau.MUS");
    doc->vRefNum = 0;
    GetVol(nullptr, &doc->vRefNum);
    doc->dirID = doc->vRefNum;
    SetDocumentFolderName(doc, folderPath_.c_str());
    doc->fileKind = kDocumentMidi1;
    EXPECT_FALSE(DoSaveCommand(doc));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    // Refusing the question makes Save return false and leaves the other file's five bytes as they
    // were.
    EXPECT_EQ(testsupport::ReadFile(folder_.path() + "Morceau.MID"), std::vector<uint8_t>({'o', 't', 'h', 'e', 'r'}));
    doc->modified = 0;
    EXPECT_TRUE(DoCloseCommand(doc));
}

TEST_F(DocFilesTest, EachKindSavesWithItsExtensionAndReadsBackAsItself) {
    struct Case {
        int16_t kind;
        const char* file;
    } cases[] = {
        {kDocumentExportScore, "Chant.MUX"},
        {kDocumentMidi1, "Chant.MID"},
        {kDocumentKaraoke, "Chant.KAR"},
    };
    testsupport::ScopedAlertRecorder alerts;
    Document* doc = DoNewCommand();
    ASSERT_NE(doc, nullptr);
    GetVol(nullptr, &doc->vRefNum);
    doc->dirID = doc->vRefNum;
    SetDocumentFolderName(doc, folderPath_.c_str());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Going back to .MUS before each save makes every kind replace an extension that is not
        // its own, for example Chant.MUS to Chant.KAR. The three results have different names, so
        // none overwrites another.
        SetDocumentFileName(doc, "Chant.MUS");
        doc->fileKind = c.kind;
        ASSERT_TRUE(DoSaveCommand(doc));
        EXPECT_STREQ(doc->fileName, c.file);
        // OpenDataFile hands back no file object: GetFileKind works on the file now open, and it
        // must be closed before the next case opens its own.
        ASSERT_TRUE(OpenDataFile(c.file, "rb"));
        EXPECT_EQ(GetFileKind(c.file), c.kind);
        CloseDataFile();
    }
    // Reports each unexpected alert as a failure of its own, with its text, instead of a bare
    // count.
    for (const std::string& t : alerts.texts()) ADD_FAILURE() << t;
    doc->modified = 0;
    EXPECT_TRUE(DoCloseCommand(doc));
}

TEST_F(DocFilesTest, CloseAsksForAChangedScoreAndSavesOnYes) {
    testsupport::ScopedAlertRecorder alerts;
    Document* doc = DoNewCommand();
    ASSERT_NE(doc, nullptr);
    SetDocumentModified(doc);
    alerts.setAnswer(3);  // Cancel: the window stays
    EXPECT_FALSE(DoCloseCommand(doc));
    EXPECT_EQ(ScoreDocumentOfWindow(FrontNonFloatingWindow()), doc);
    alerts.setAnswer(1);  // Save: the save dialog names it, then the window goes
    // Typed before the close, since the save dialog comes up inside DoCloseCommand once the alert
    // is answered.
    Type("Ferme\r");
    EXPECT_TRUE(DoCloseCommand(doc));
    EXPECT_TRUE(host::IsFile(folder_.path() + "Ferme.MUS"));
    // One question for each of the two closes; saving under the new name raises none.
    EXPECT_EQ(alerts.alerts().size(), 2u);
}

TEST_F(DocFilesTest, ChooseFileListsOnlyItsExtension) {
    folder_.write("Jazz.STY", std::string("x"));
    // Blues.mus comes before Jazz.STY in the alphabet, so Return would pick it if the list were
    // not filtered.
    folder_.write("Blues.mus", std::string("x"));
    Type("\r");  // the first entry listed
    SFReply reply{};
    ASSERT_TRUE(ChooseFile(&reply, "STY"));
    EXPECT_STREQ(reply.fName, "Jazz.STY");
}

TEST_F(DocFilesTest, FileKindsByContent) {
    struct Case {
        const char* name;
        // The length is given explicitly where the bytes contain zeros, because a plain C string
        // would stop at the first one. The .kar and .mid cases hold the same MIDI header, so there
        // the extension decides the kind.
        std::string bytes;
        int16_t kind;
    } cases[] = {
        {"a.mus", std::string("BRIV\0\0", 6), kDocumentScore},
        {"a.mux", std::string("EXPO\0\0", 6), kDocumentExportScore},
        {"a.kar", std::string("MThd\0\0\0\6", 8), kDocumentKaraoke},
        {"a.mid", std::string("MThd\0\0\0\6", 8), kDocumentMidi1},
        {"a.txt", "texte", kDocumentUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        folder_.write(c.name, c.bytes);
        ASSERT_TRUE(OpenDataFile(c.name, "rb"));
        EXPECT_EQ(GetFileKind(c.name), c.kind);
        CloseDataFile();
    }
}

TEST_F(DocFilesTest, AnUnknownFileIsRefusedWithItsMessage) {
    folder_.write("notes.txt", std::string("texte"));
    testsupport::ScopedAlertRecorder alerts;
    EXPECT_EQ(OpenStdFile("notes.txt"), nullptr);
    ASSERT_EQ(alerts.alerts().size(), 1u);
    // A file that does not exist is also refused with an alert, and this one must name it.
    EXPECT_EQ(OpenStdFile("absent.mus"), nullptr);
    ASSERT_EQ(alerts.alerts().size(), 2u);
    EXPECT_NE(alerts.alerts()[1].text.find("absent.mus"), std::string::npos);
}

// The recent scores sit between the fixed items and Quit: item 15 on, a separator, Quit last.
TEST_F(DocFilesTest, SavedScoresComeInTheFileMenuAndReopenFromThere) {
    testsupport::ScopedAlertRecorder alerts;
    Document* doc = DoNewCommand();
    ASSERT_NE(doc, nullptr);
    Type("Essai\r");
    ASSERT_TRUE(DoSaveCommand(doc));
    ASSERT_TRUE(DoCloseCommand(doc));
    UpdateMenus();
    MenuHandle file = GetMenuHandle(kMenuFile);
    // With one recent score the list adds that score at kFileRecentFirstItem and a separator after
    // it, and Quit comes last at kFileQuitItem + 2.
    ASSERT_EQ(CountMItems(file), kFileQuitItem + 2);
    char text[256];
    GetItem(file, kFileRecentFirstItem, text);
    EXPECT_NE(std::string(text).find("Essai.MUS"), std::string::npos) << text;
    GetItem(file, kFileRecentFirstItem + 1, text);
    EXPECT_EQ(text[0], '-');
    GetItem(file, kFileQuitItem + 2, text);
    EXPECT_TRUE(std::strstr(text, "Quit") || std::strstr(text, "Quitter")) << text;

    app->ChooseMenu(kMenuFile, kFileRecentFirstItem);
    app->RunUntilIdle();
    Document* again = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(again, nullptr);
    EXPECT_STREQ(again->fileName, "Essai.MUS");
    EXPECT_TRUE(alerts.alerts().empty()) << alerts.texts()[0];
    // Closed before the file is deleted, so that the next choice from the menu has to go to the
    // disk.
    ASSERT_TRUE(DoCloseCommand(again));

    // A file gone from its folder is reported and leaves the list; Quit is back after the separator.
    ASSERT_EQ(std::remove((folder_.path() + "Essai.MUS").c_str()), 0);
    // The menu still shows the score, since it has not been updated since the deletion. Choosing
    // it raises the alert and drops the entry, so the updated menu is one item shorter than
    // before.
    app->ChooseMenu(kMenuFile, kFileRecentFirstItem);
    app->RunUntilIdle();
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_NE(alerts.alerts()[0].text.find("Essai.MUS"), std::string::npos);
    UpdateMenus();
    EXPECT_EQ(CountMItems(file), kFileQuitItem + 1);
}

TEST_F(DocFilesTest, TheFormerFileIsTheBackupAndANameThatCannotBeTakenLeavesTheRescueFile) {
    testsupport::ScopedAlertRecorder alerts;
    Document* doc = DoNewCommand();
    ASSERT_NE(doc, nullptr);
    Type("Suite\r");
    ASSERT_TRUE(DoSaveCommand(doc));
    // Keeps the bytes of the first save. The title is changed before the second, so a backup made
    // from the new contents would not match them.
    const std::vector<uint8_t> first = testsupport::ReadFile(folder_.path() + "Suite.MUS");
    std::strcpy(doc->title, "Seconde");
    SetDocumentModified(doc);
    ASSERT_TRUE(DoSaveCommand(doc));
    EXPECT_EQ(testsupport::ReadFile(folder_.path() + "Suite.BAK"), first);
    // The backup replaces the extension, giving Suite.BAK, and does not add a second one to the
    // full name.
    EXPECT_FALSE(host::IsFile(folder_.path() + "Suite.MUS.bak"));

    // The name is taken by a folder: the new contents are kept aside, the score stays modified.
    ASSERT_EQ(std::remove((folder_.path() + "Suite.MUS").c_str()), 0);
    // A folder with the score's own name keeps the finished file from taking that name, so this
    // save fails at its last step.
    folder_.mkdir("Suite.MUS");
    std::strcpy(doc->title, "Troisième");
    SetDocumentModified(doc);
    EXPECT_FALSE(DoSaveCommand(doc));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    EXPECT_NE(alerts.alerts()[0].text.find("SOS_SAVE.MUS"), std::string::npos) << alerts.alerts()[0].text;
    // The score stays modified because its contents never reached Suite.MUS, and a later close
    // will still ask about it.
    EXPECT_EQ(doc->modified, 1);
    ASSERT_TRUE(host::IsFile(folder_.path() + "SOS_SAVE.MUS"));
    ASSERT_TRUE(OpenDataFile("SOS_SAVE.MUS", "rb"));
    // The rescue file must be recognised as a score by its contents, not merely exist.
    EXPECT_EQ(GetFileKind("SOS_SAVE.MUS"), kDocumentScore);
    CloseDataFile();
    // Clears the flag so that closing does not ask, nor try to save again under the name the
    // folder holds.
    doc->modified = 0;
    EXPECT_TRUE(DoCloseCommand(doc));
}

}  // namespace
}  // namespace apptest
