// The open and save dialogs over a temporary folder tree with accented names, driven by scripted
// keys and clicks; each step of a script runs once the one before has been taken by the dialog.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "host/files.h"
#include "tests/support/Golden.h"
#include "tests/support/TempFolder.h"
#include "tests/toolbox/dialogs/DialogsFixture.h"
#include "toolbox/files/Files.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/standardfile/StandardFile.h"

namespace dialogs_test {
namespace {

struct Shown {
    std::string name;
    char kind;
    bool enabled;
};

class StandardFileTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        FILE* f = std::fopen(ORVO_STAGE_DIR "/Worvo/WLANG.RSR", "rb");
        ASSERT_NE(f, nullptr);
        ASSERT_GT(OrvoOpenResStream(f, "WLANG.RSR"), 0);
        savedRoot_ = host::DriveRoot(2);
        host::SetDriveRoot(2, tree_.path());
        OrvoResetFolders();
        for (const char* name : {"abc.mus", "abd.mus", "été.mus", "Ébauche.mus", "zèbre.mid", "notes.txt", ".cache",
                                 "日本.mus", "a:b.mus", "Chansons/Dans la forêt.mus", "Chansons/Ballade.MUS"})
            tree_.write(name, std::string("x"));
        ASSERT_TRUE(OrvoEnterFolder("C:\\"));
        gSteps.clear();
        gShown.clear();
        OrvoSetSFExtraFilter(Driver);
    }
    void TearDown() override {
        OrvoResetStandardFile();
        host::SetDriveRoot(2, savedRoot_);
        OrvoResetFolders();
        DialogsTest::TearDown();
    }

    // The entries the dialog lists now, and the selected one.
    static void Snapshot() {
        gShown.clear();
        for (int16_t i = 0; i < OrvoSFCountEntries(); i++) {
            Shown s;
            char name[256];
            OrvoSFGetEntry(i, &s.kind, &s.enabled, name, sizeof name);
            s.name = name;
            gShown.push_back(s);
        }
        gSelected = OrvoSFSelectedEntry();
    }
    static std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const Shown& s : gShown) names.push_back(s.name);
        return names;
    }
    static void ClickSFItem(int16_t n) { ClickItem(OrvoSFDialog(), n); }
    // A double click on row of the list.
    static void DoubleClickRow(int16_t row) {
        const Rect r = Item(OrvoSFDialog(), sfItemList).rect;
        const Point g = Global(OrvoSFDialog(), static_cast<int16_t>(r.left + 20),
                               static_cast<int16_t>(r.top + 16 * row + 8));
        for (int i = 0; i < 2; i++) {
            host::headless::PushMouseButton(g.h, g.v, 1, true);
            host::headless::PushMouseButton(g.h, g.v, 1, false);
        }
    }

    // Runs the next step whenever the input ran dry; Cancel once none is left.
    static Boolean Driver(DialogPtr, EventRecord* event, int16_t* item) {
        if (event->what != nullEvent || host::headless::PendingInput() > 0) return false;
        if (gSteps.empty()) {
            *item = sfItemCancel;
            return true;
        }
        auto step = gSteps.front();
        gSteps.erase(gSteps.begin());
        step();
        return false;
    }

    static inline std::vector<std::function<void()>> gSteps;
    static inline std::vector<Shown> gShown;
    static inline int16_t gSelected = -1;
    testsupport::TempFolder tree_;
    std::string savedRoot_;
};

Boolean OnlyScores(OrvoSFParamBlock* pb) {
    const char* dot = std::strrchr(pb->ioNamePtr, '.');
    return !dot || (std::strcmp(dot, ".mus") != 0 && std::strcmp(dot, ".MUS") != 0);
}

TEST_F(StandardFileTest, ListsFoldersAndFilesSortedInTheMacintoshSet) {
    gSteps = {Snapshot};
    SFReply reply{};
    SFGetFile(Point{40, 60}, nullptr, OnlyScores, -1, nullptr, nullptr, &reply);
    EXPECT_FALSE(reply.good);
    // Dot files hidden, the filter's refusals left out, folders among the files ignoring case; the
    // name without a Macintosh spelling shown with '?' and dimmed; the accents in the Macintosh set.
    // A name holding a separator of the folder layer is dimmed too.
    const std::vector<std::string> expected = {"??.mus", "a:b.mus", "abc.mus", "abd.mus", "Chansons", "\x83" "bauche.mus",
                                               "\x8E" "t\x8E.mus"};
    EXPECT_EQ(Names(), expected);
    ASSERT_EQ(gShown.size(), expected.size());
    EXPECT_FALSE(gShown[0].enabled);
    EXPECT_FALSE(gShown[1].enabled);
    EXPECT_EQ(gShown[4].kind, kSFKindFolder);
    EXPECT_TRUE(gShown[6].enabled);
    EXPECT_EQ(gSelected, 0);
}

TEST_F(StandardFileTest, TypeAheadRestartsAfterHalfASecondAndArrowsMove) {
    std::vector<int16_t> selected;
    auto record = [&selected] {
        selected.push_back(OrvoSFSelectedEntry());
    };
    gSteps = {[] { Type("abd"); }, record,
              [] { host::headless::AdvanceMillis(600); Type("c"); }, record,
              [] { Type("\x1f"); }, record,
              [] { Type("\x1e\x1e"); }, record,
              [] { host::headless::AdvanceMillis(600); Type("z"); }, record};
    SFReply reply{};
    SFGetFile(Point{40, 60}, nullptr, OnlyScores, -1, nullptr, nullptr, &reply);
    // "ABD" selects abd.mus; after the pause "C" starts again on Chansons; the arrows move one
    // entry; "Z" selects the first accented name, which sorts after the letters.
    EXPECT_EQ(selected, (std::vector<int16_t>{3, 4, 5, 3, 5}));
}

TEST_F(StandardFileTest, DoubleClickEntersAFolderAndTheFormerFolderComesBack) {
    int16_t pathItems = 0;
    gSteps = {[] { DoubleClickRow(4); },
              [&pathItems] { Snapshot(); pathItems = OrvoSFCountPathItems(); },
              [] { Type("d\r"); }};
    SFReply reply{};
    SFGetFile(Point{40, 60}, nullptr, OnlyScores, -1, nullptr, nullptr, &reply);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Ballade.MUS", "Dans la for\x90t.mus"}));
    EXPECT_EQ(pathItems, 2);  // Chansons above the drive
    ASSERT_TRUE(reply.good);
    EXPECT_STREQ(reply.fName, "Dans la for\x90t.mus");
    ASSERT_NE(OrvoVolumePath(reply.vRefNum), nullptr);
    EXPECT_STREQ(OrvoVolumePath(reply.vRefNum), "C:\\Chansons\\");
    EXPECT_EQ(OrvoCurrentFolder(), "C:\\");
}

// The path pop-up lists the current folder first and the drive last; the drive pop-up the usable
// drives. Each is chosen as a user does: pressed over its box, released over an item.
TEST_F(StandardFileTest, PathAndDrivePopUpsEnterWhatIsChosen) {
    tree_.write("Chansons/Vieilles/Complainte.mus", std::string("x"));
    ASSERT_TRUE(OrvoEnterFolder("C:\\Chansons\\Vieilles\\"));
    // Items of one line of the system font, the first over the box pressed.
    MenuHandle probe = NewMenu(1, "");
    AppendMenu(probe, "x");
    CalcMenuSize(probe);
    const int16_t line = OrvoFindMenuItem(probe, 1)->height;
    DisposeMenu(probe);
    auto choose = [line](const Rect& box, int16_t item) {
        const Point at = Global(OrvoSFDialog(), static_cast<int16_t>(box.left + 4), static_cast<int16_t>(box.top + 4));
        const Point over = Global(OrvoSFDialog(), static_cast<int16_t>(box.left + 30),
                                  static_cast<int16_t>(box.top + (item - 1) * line + line / 2 + 2));
        // Later input, so the menu opens with the mouse still where it was pressed.
        const uint64_t now = host::headless::MonotonicNanos() / 1000000;
        host::headless::PushMouseButton(at.h, at.v, 1, true, now + 10);
        host::headless::PushMouseMove(over.h, over.v, 1, now + 20);
        host::headless::PushMouseButton(over.h, over.v, 1, false, now + 30);
    };
    auto pathBox = [] {
        Rect r = Item(OrvoSFDialog(), sfItemList).rect;
        return Rect{static_cast<int16_t>(r.top - 22), r.left, static_cast<int16_t>(r.top - 4), r.right};
    };
    std::vector<std::string> folders;
    std::vector<int16_t> pathItems;
    auto record = [&] {
        folders.push_back(OrvoCurrentFolder());
        pathItems.push_back(OrvoSFCountPathItems());
    };
    gSteps = {record,
              [&] { choose(pathBox(), 2); }, record,          // Vieilles, Chansons, the drive
              [&] { choose(pathBox(), 2); }, record,          // Chansons, the drive
              [&] { choose(Item(OrvoSFDialog(), sfItemDrive).rect, 1); }, record};  // the only drive
    SFReply reply{};
    SFGetFile(Point{40, 60}, nullptr, OnlyScores, -1, nullptr, nullptr, &reply);
    EXPECT_EQ(folders, (std::vector<std::string>{"C:\\Chansons\\Vieilles\\", "C:\\Chansons\\", "C:\\", "C:\\"}));
    EXPECT_EQ(pathItems, (std::vector<int16_t>{3, 2, 1, 1}));
}

TEST_F(StandardFileTest, DimmedEntriesCannotBeChosen) {
    gSteps = {[] { Type("\r"); }};  // the first entry, which has no Macintosh spelling
    SFReply reply{};
    SFGetFile(Point{40, 60}, nullptr, OnlyScores, -1, nullptr, nullptr, &reply);
    EXPECT_FALSE(reply.good);
}

TEST_F(StandardFileTest, OpenDialogRemembersTheChosenPatternAndLeavesTheFolderCurrent) {
    gSteps = {[] { ClickSFItem(sfItemFilter); }, Snapshot, [] { Type("z\r"); }};
    SFReply reply{};
    OrvoSFGetFileWindows("Ouvrir", "Tous|*.*|Midi (*.mid)|*.mid", &reply);
    // Folders are listed whatever the pattern.
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chansons", "z\x8F" "bre.mid"}));
    ASSERT_TRUE(reply.good);
    EXPECT_STREQ(reply.fName, "z\x8F" "bre.mid");
    EXPECT_EQ(OrvoCurrentFolder(), "C:\\");
    // The next dialog starts on the pattern chosen; a prompt's filters go the same way.
    gSteps = {Snapshot};
    SFPGetFile(Point{0, 0}, "Ouvrir|Tous|*.*|Midi (*.mid)|*.mid", nullptr, -1, nullptr, nullptr, &reply, kSFGetDialog,
               nullptr);
    EXPECT_EQ(Names(), (std::vector<std::string>{"Chansons", "z\x8F" "bre.mid"}));
    EXPECT_FALSE(reply.good);
}

TEST_F(StandardFileTest, SaveDialogTypesANameIntoAFolderAndAnswersTheFormat) {
    gSteps = {[] { DoubleClickRow(4); },
              [] { ClickSFItem(sfItemFilter); },
              [] { Type("x"); },
              [] { PostEvent(keyDown, 0x8F); },  // è, as the keyboard gives it in the Macintosh set
              [] { Type("\r"); }};
    SFReply reply{};
    const int32_t format = SFPutFile("Enregistrer", "", "Standard|*.mus|Export|*.mux", &reply);
    EXPECT_EQ(format, 2);
    ASSERT_TRUE(reply.good);
    EXPECT_STREQ(reply.fName, "x\x8F");
    // The chosen folder stays current: the bare name goes there, in UTF-8 on disk.
    EXPECT_EQ(OrvoCurrentFolder(), "C:\\Chansons\\");
    FILE* f = OrvoOpenInFolder(reply.fName, "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(host::IsFile(tree_.path() + "Chansons/x\xC3\xA8"));
}

TEST_F(StandardFileTest, SaveOverAnExistingFileAsksFirst) {
    // The default name exists: Cancel at the question keeps the dialog, Replace ends it.
    gSteps = {[] { Type("\r\x1b"); }, [] { Type("\r\r"); }};
    SFReply reply{};
    SFPutFile("Enregistrer", "abc.mus", nullptr, &reply);
    ASSERT_TRUE(reply.good);
    EXPECT_STREQ(reply.fName, "abc.mus");
    EXPECT_TRUE(gSteps.empty());
}

TEST_F(StandardFileTest, LongNamesArriveWholeAndTooLongOnesAreDimmed) {
    const std::string longName(40, 'l');
    const std::string tooLong(70, 'm');
    tree_.write(longName + ".mus", std::string("x"));
    tree_.write(tooLong + ".mus", std::string("x"));
    gSteps = {Snapshot, [] { Type("m\r"); }, [] { host::headless::AdvanceMillis(600); Type("l\r"); }};
    SFReply reply{};
    OrvoSFGetFileWindows("Ouvrir", "Partitions|*.mus", &reply);
    ASSERT_TRUE(reply.good);
    EXPECT_EQ(std::string(reply.fName), longName + ".mus");
    bool dimmed = false;
    for (const Shown& s : gShown) dimmed |= s.name == tooLong + ".mus" && !s.enabled;
    EXPECT_TRUE(dimmed);
}

TEST_F(StandardFileTest, OpenDialogPicture) {
    gSteps = {[] {
        EventRecord e;
        int16_t item;
        DialogPtr dialog = OrvoSFDialog();
        while (GetNextEvent(updateMask, &e)) DialogSelect(&e, &dialog, &item);
        testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "standardfile-open");
    }};
    SFReply reply{};
    OrvoSFGetFileWindows("Ouvrir une partition", "Partitions (*.mus)|*.mus|Tous|*.*", &reply);
    EXPECT_FALSE(reply.good);
}

}  // namespace
}  // namespace dialogs_test
