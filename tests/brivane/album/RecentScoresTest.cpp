// The recent-scores list: its order and length, damaged stored lists, and the File menu's items.
#include <string>

#include <memory>

#include "AlbumSupport.h"
#include "menucommands.h"
#include "openscore.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ProgramHarness.h"
#include "toolbox/menus/Menus.h"

namespace album_test {
namespace {

class RecentScoresTest : public AlbumFolder {
protected:
    // The result of the read is not looked at: a missing or refused list must come back with a
    // count of 0, which gives no names.
    static std::vector<std::string> Names() {
        RecentScoreList list;
        GetRecentScoreList(kRecentScoresKey, &list);
        std::vector<std::string> names;
        for (int16_t i = 0; i < list.count; i++) names.push_back(list.entries[i].name);
        return names;
    }
    // ASSERT_TRUE needs a void function, and a failure leaves only this helper; the test itself
    // goes on.
    static void Add(const std::string& name, const char* path = "C:\\scores\\") {
        ASSERT_TRUE(AddRecentScore(kRecentScoresKey, name.c_str(), 1562, path, 7));
    }
};

// A stored list of count and the names, each slot's fields filled from text (no terminator added).
Bytes StoredList(int16_t count, const std::vector<std::string>& names) {
    Bytes b;
    Add16(&b, static_cast<uint16_t>(count));
    // All the slots are written whatever count says, so the value has the exact size of a list and
    // a wrong count is the only damage.
    for (int16_t i = 0; i < kMaxRecentScores; i++) {
        Add16(&b, 1562);
        Add32(&b, 7);
        AddText(&b, "C:\\", kRecentPathSize);
        // Slots past the given names get an empty name. A name of 40 letters fills the field
        // without a zero and is read back as 31.
        AddText(&b, static_cast<size_t>(i) < names.size() ? names[static_cast<size_t>(i)] : "", kRecentNameSize);
    }
    return b;
}

TEST_F(RecentScoresTest, TheNewestComesFirstAndTheNinthDropsTheOldest) {
    // S1 to S9 are added to eight places, so S1 is the one dropped.
    for (char c = '1'; c <= '9'; c++) Add(std::string("S") + c + ".MUS");
    EXPECT_EQ(Names(), (std::vector<std::string>{"S9.MUS", "S8.MUS", "S7.MUS", "S6.MUS", "S5.MUS", "S4.MUS",
                                                 "S3.MUS", "S2.MUS"}));
    // Opening an entry again swaps it with the first one.
    Add("S5.MUS");
    EXPECT_EQ(Names(), (std::vector<std::string>{"S5.MUS", "S8.MUS", "S7.MUS", "S6.MUS", "S9.MUS", "S4.MUS",
                                                 "S3.MUS", "S2.MUS"}));
    // The same name in another folder, in other letters, is the same entry at its new place.
    ASSERT_TRUE(AddRecentScore(kRecentScoresKey, "s7.mus", 1562, "D:\\other\\", 9));
    // S7 was third, so S5 goes there and the count stays 8. Names are compared without regard to
    // case, and the entry takes the new spelling, path and number.
    RecentScoreList list;
    ASSERT_TRUE(GetRecentScoreList(kRecentScoresKey, &list));
    EXPECT_EQ(list.count, 8);
    EXPECT_STREQ(list.entries[0].name, "s7.mus");
    EXPECT_STREQ(list.entries[0].path, "D:\\other\\");
    EXPECT_EQ(list.entries[0].dirID, 9);
    EXPECT_STREQ(list.entries[2].name, "S5.MUS");
    RemoveRecentScore(kRecentScoresKey, "S6.MUS");
    // Removing a name that is not listed changes nothing, while the removal above closes the gap
    // it leaves.
    RemoveRecentScore(kRecentScoresKey, "ABSENT.MUS");
    EXPECT_EQ(Names(), (std::vector<std::string>{"s7.mus", "S8.MUS", "S5.MUS", "S9.MUS", "S4.MUS", "S3.MUS",
                                                 "S2.MUS"}));
}

TEST_F(RecentScoresTest, NamesThatDoNotFitOrLeaveTheirFolderAreRefused) {
    // 83 characters, too many for the path field.
    const std::string longPath = "C:\\" + std::string(80, 'p');
    const struct {
        std::string name;
        std::string path;
    } refused[] = {
        {std::string(32, 'N'), "C:\\"}, {"OK.MUS", longPath}, {"", "C:\\"},        {"..", "C:\\"},
        {"a/b.MUS", "C:\\"},            {"a\\b.MUS", "C:\\"}, {"C:x.MUS", "C:\\"},
    };
    for (const auto& r : refused) EXPECT_FALSE(AddRecentScore(kRecentScoresKey, r.name.c_str(), 1, r.path.c_str(), 1)) << r.name;
    EXPECT_TRUE(Names().empty());
    // The longest name accepted: 31 characters and a terminating zero fill the field, where the 32
    // above were refused.
    Add(std::string(31, 'N'));
    EXPECT_EQ(Names(), std::vector<std::string>{std::string(31, 'N')});
}

TEST_F(RecentScoresTest, StoredListsAreCheckedBeforeUse) {
    const struct {
        const char* what;
        Bytes value;
        // Whether the stored value is taken as a list at all. That depends on its size; a bad
        // count or bad names still give true, with the unusable entries left out. A count of 200
        // is held to the slots, and the blank ones are skipped, leaving A and B.
        bool present;
        std::vector<std::string> names;
    } cases[] = {
        {"count beyond the slots", StoredList(200, {"A", "B"}), true, {"A", "B"}},
        {"negative count", StoredList(-3, {"A"}), true, {}},
        {"a name without its end", StoredList(1, {std::string(40, 'L')}), true, {std::string(31, 'L')}},
        {"names leaving the folder", StoredList(3, {"../up.MUS", "OK.MUS", "a/b"}), true, {"OK.MUS"}},
        {"a value of another size", Bytes(100, 1), false, {}},
        {"a value longer than a list", Bytes(4000, 1), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Put into the album directly, because AddRecentScore would refuse such names. It also
        // replaces what the case before left under the key.
        ASSERT_TRUE(SetAlbumValue(kRecentScoresKey, c.value.data(), static_cast<int32_t>(c.value.size())));
        RecentScoreList list;
        EXPECT_EQ(GetRecentScoreList(kRecentScoresKey, &list), c.present);
        EXPECT_EQ(Names(), c.names);
        // A damaged list still takes a new score.
        Add("NEW.MUS");
        EXPECT_EQ(Names().front(), "NEW.MUS");
    }
}

// The program's own File menu, with its texts, in a settings folder of the harness's.
class RecentMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR);
        ASSERT_TRUE(app->Start());
        ForgetAlbum();
        menu = GetMenuHandle(kMenuFile);
        ASSERT_NE(menu, nullptr);
        // Taken before a list is inserted: the number of the menu's last item, Quit, which is also
        // where the list will begin.
        quit = CountMItems(menu);
        before = Items();
    }
    void TearDown() override {
        // Forgotten while the program is still up, so the test's list is no longer in memory when
        // the harness shuts it down.
        ForgetAlbum();
        app.reset();
    }
    std::vector<std::string> Items() const {
        std::vector<std::string> items;
        // Menu items are numbered from 1, so item i ends up at index i - 1.
        for (int16_t i = 1; i <= CountMItems(menu); i++) {
            char text[256];
            GetItem(menu, i, text);
            items.push_back(text);
        }
        return items;
    }
    // The menu as it was, with texts put before its last item.
    std::vector<std::string> With(const std::vector<std::string>& inserted) const {
        // The last item is left out here and put back after the inserted texts, which is where the
        // program places its list.
        std::vector<std::string> items(before.begin(), before.end() - 1);
        items.insert(items.end(), inserted.begin(), inserted.end());
        items.push_back(before.back());
        return items;
    }
    static void Add(const char* name) { ASSERT_TRUE(AddRecentScore(kRecentScoresKey, name, 1562, "C:\\scores\\", 7)); }
    std::unique_ptr<testsupport::ProgramHarness> app;
    MenuHandle menu = nullptr;
    int16_t quit = 0;
    std::vector<std::string> before;
};

TEST_F(RecentMenuTest, WithoutAListTheMenuIsLeftAlone) {
    AddRecentScoresToMenu(kRecentScoresKey, menu, quit);
    EXPECT_EQ(Items(), before);
    int16_t item = quit;
    // The output pointers may be null here: no entry is chosen, so nothing is filled in.
    EXPECT_FALSE(GetRecentScore(kRecentScoresKey, &item, quit, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(item, quit);
}

TEST_F(RecentMenuTest, AnEmptyListStillPutsTheSeparatorBeforeQuit) {
    Add("A.MUS");
    // Leaves a stored list with no entries, which is not the same as no list: the separator is
    // still inserted.
    RemoveRecentScore(kRecentScoresKey, "A.MUS");
    FillRecentScoresMenu(menu, quit);
    EXPECT_EQ(Items(), With({"-"}));
    // The separator has taken the number quit and pushed Quit down by one.
    int16_t item = static_cast<int16_t>(quit + 1);
    EXPECT_FALSE(DoRecentScoresItem(&item, quit));
    EXPECT_EQ(item, quit);  // quit keeps the number it has without the list
}

TEST_F(RecentMenuTest, EntriesFollowThePrefixWithMetaCharactersBlanked) {
    // Characters with a meaning in menu texts, such as ( for a disabled item and ; between items,
    // would change the menu if passed on. Each is replaced by one space, so the length stays the
    // same; the closing parenthesis is kept.
    Add("B(1);x.MUS");
    Add("!<2>;-.MUS");
    FillRecentScoresMenu(menu, quit);
    const std::string prefix = GetStrText(kRecentScorePrefixText);
    ASSERT_FALSE(prefix.empty());
    EXPECT_EQ(Items(), With({prefix + "  2   .MUS", prefix + "B 1) x.MUS", "-"}));
    // Filled again, the former list is replaced.
    FillRecentScoresMenu(menu, quit);
    // Two entries and a separator, 3 more than before; a list added to the former one would give
    // 6.
    EXPECT_EQ(CountMItems(menu), quit + 3);
    char name[kRecentNameSize];
    char path[kRecentPathSize];
    int16_t vRefNum = 0;
    int32_t dirID = 0;
    // The newest entry sits at quit, so quit + 1 is B(1);x.MUS. Its name comes back from the
    // stored list with its own characters, not from the blanked menu text.
    int16_t item = static_cast<int16_t>(quit + 1);
    ASSERT_TRUE(GetRecentScore(kRecentScoresKey, &item, quit, name, &vRefNum, &dirID, path));
    EXPECT_STREQ(name, "B(1);x.MUS");
    EXPECT_STREQ(path, "C:\\scores\\");
    EXPECT_EQ(vRefNum, 1562);
    EXPECT_EQ(dirID, 7);
    // Items before the list keep their numbers; quit, after the separator, gets its old one.
    for (const auto& [chosen, expected] : {std::pair<int, int>{quit - 1, quit - 1}, {quit + 3, quit}}) {
        item = static_cast<int16_t>(chosen);
        EXPECT_FALSE(GetRecentScore(kRecentScoresKey, &item, quit, name, nullptr, nullptr, nullptr));
        EXPECT_EQ(item, expected);
    }
}

TEST_F(RecentMenuTest, AChosenScoreThatIsGoneLeavesTheList) {
    testsupport::ScopedAlertRecorder alerts;
    Add("GONE.MUS");
    Add("HERE.MUS");
    FillRecentScoresMenu(menu, quit);
    // HERE.MUS was added last and stands at quit, so this is GONE.MUS.
    int16_t item = static_cast<int16_t>(quit + 1);
    // True because the item belonged to the list, even though its score could not be opened; the
    // caller has nothing more to do with it.
    EXPECT_TRUE(DoRecentScoresItem(&item, quit));
    RecentScoreList list;
    ASSERT_TRUE(GetRecentScoreList(kRecentScoresKey, &list));
    // Only the chosen entry is dropped. HERE.MUS has the same absent folder but was not tried, so
    // it stays.
    ASSERT_EQ(list.count, 1);
    EXPECT_STREQ(list.entries[0].name, "HERE.MUS");
    EXPECT_EQ(alerts.alerts().size(), 1u);  // its folder is not there: the user is told
}

}  // namespace
}  // namespace album_test
