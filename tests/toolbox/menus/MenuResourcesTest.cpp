// Menus and bars from their resources: stored bytes over meta-characters, mnemonics, the help
// menu of a bar, hierarchical menus searched for keys, resource names as items, damaged data and
// memory running out; and the screen saved under a shown menu.
#include "tests/toolbox/menus/MenuFixture.h"

#include <algorithm>

#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "tests/support/Allocators.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

using menutest::Items;
using menutest::Text;

class MenuResources : public menutest::MenuTest {};

TEST_F(MenuResources, StoredBytesOverrideTheTextAndMnemonicsFollowTheWmnu) {
    Resources(R"(
        'MENU' 128 {
            id 128 title "Fichier" enable 0xFFFFFFFB
            item "/XOuvrir" key 'O'
            item "!\x12<BFermer" style 2
            item "-"
            item "Quitter" key 'Q' icon 1
        }
        'wmnu' 128 { letters "FOz_u" }
        'MENU' 129 { id 129 title "Edition" item "Copier" }
        'wmnu' 129 { letters "X" }
        'MENU' 130 { id 130 title "Aide" item "Index" }
    )");
    MenuHandle m = Keep(GetMenu(128));
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(Items(m), "Ouvrir|Fermer|-|Quitter");
    EXPECT_EQ((**m).enableFlags, 0xFFFFFFFBu) << "the stored flags, separator or not";
    struct Expect {
        uint8_t cmd, mark, style, icon;
        int16_t mnemonicIndex;
        uint8_t mnemonicLetter;
    };
    const Expect expected[] = {
        {'O', 0, 0, 0, 0, 'O'},
        {0, 0, 2, 0, -1, 0},  // 'z' is not in "Fermer"
        {0, 0, 0, 0, -1, 0},  // '_'
        {'Q', 0, 0, 1, 1, 'U'},
    };
    for (int16_t i = 1; i <= 4; i++) {
        const MenuItem* item = OrvoFindMenuItem(m, i);
        const Expect& e = expected[i - 1];
        EXPECT_EQ(item->cmdChar, e.cmd) << i;
        EXPECT_EQ(item->markChar, e.mark) << i;
        EXPECT_EQ(item->style, e.style) << i;
        EXPECT_EQ(item->icon, e.icon) << i;
        EXPECT_EQ(item->mnemonicIndex, e.mnemonicIndex) << i;
        EXPECT_EQ(item->mnemonicLetter, e.mnemonicLetter) << i;
    }
    EXPECT_EQ((**m).mnemonicIndex, 0);
    EXPECT_EQ((**m).mnemonicLetter, 'F');

    // A title letter missing from the title still reaches the menu, with nothing underlined.
    MenuHandle edit = Keep(GetMenu(129));
    EXPECT_EQ((**edit).mnemonicIndex, 7);
    EXPECT_EQ((**edit).mnemonicLetter, 'X');
    EXPECT_EQ(OrvoFindMenuItem(edit, 1)->mnemonicLetter, 0) << "the letters end before item 1";
    InsertMenu(edit, 0);
    EXPECT_TRUE(OrvoFindMenuMnemonic('x', nullptr));

    MenuHandle help = Keep(GetMenu(130));
    EXPECT_EQ((**help).mnemonicIndex, -1);
    EXPECT_EQ(OrvoFindMenuItem(help, 1)->mnemonicIndex, -1);
    EXPECT_EQ(GetMenu(131), nullptr);
}

TEST_F(MenuResources, TheHelpMenuOfABarGoesLastTitledQuestionMark) {
    Resources(R"(
        'MENU' 128 { id 128 title "Fichier" item "Ouvrir" }
        'MENU' 129 { id 129 title "Edition" item "Copier" }
        'MENU' 200 { id 200 title "\x14" item "Index" }
        'MBAR' 1 { menus 200 128 129 }
        'MBAR' 2 { menus 128 200 129 }
        'MBAR' 3 { menus 300 128 129 }
        'MBAR' 4 { menus 128 128 129 }
        'MBAR' 5 { }
    )");
    struct Case {
        int16_t bar;
        const char* titles;
    };
    const Case cases[] = {
        {1, "Fichier|Edition|?"},
        {2, "Fichier|\x14|Edition"},  // only the first menu is the help menu
        {3, "Fichier|Edition"},       // a menu that cannot be read is left out
        {4, "Fichier|Edition"},       // an id given twice is read once
        {5, ""},
    };
    for (const Case& c : cases) {
        Handle list = GetNewMBar(c.bar);
        ASSERT_NE(list, nullptr) << c.bar;
        lists.push_back(list);
        SetMenuBar(list);
        std::string titles;
        for (int16_t i = 0; i < OrvoCountBarMenus(); i++) {
            MenuHandle m = OrvoGetBarMenu(i);
            titles += (i ? "|" : "") + std::string((**m).menuTitle);
            Keep(m);
            EXPECT_EQ((**m).hierarchical, 0);
        }
        EXPECT_EQ(titles, c.titles) << c.bar;
        InitMenus();  // the next bar starts from an empty list
    }
    EXPECT_EQ(GetNewMBar(6), nullptr);
}

TEST_F(MenuResources, HierarchicalMenusAreSearchedForKeysEachOnce) {
    // 1 opens 2, 2 opens 1 again, itself and 3; 4 opens a menu that does not exist.
    Resources(R"(
        'MENU' 1 { id 1 title "Un" item "Vers deux" key 0x1B mark 2 item "Un" key 'U' }
        'MENU' 2 { id 2 title "Deux" item "Retour" key 0x1B mark 1 item "Deux" key 'D'
                   item "Soi" key 0x1B mark 2 item "Vers trois" key 0x1B mark 3 }
        'MENU' 3 { id 3 title "Trois" item "Trois" key 'T' item "Gris" key 'G' disabled }
        'MENU' 4 { id 4 title "Quatre" item "Nulle part" key 0x1B mark 9 }
    )");
    InsertMenu(Keep(GetMenu(1)), 0);
    InsertMenu(Keep(GetMenu(4)), 0);
    struct Case {
        uint8_t key;
        int32_t result;
    };
    const Case cases[] = {
        {'u', 1 << 16 | 2}, {'d', 2 << 16 | 2}, {'t', 3 << 16 | 1}, {'g', 0}, {'k', 0}, {hMenuCmd, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(MenuKey(c.key), c.result) << int{c.key};
    EXPECT_EQ(OrvoFindMenuKeyItem(GetMenuHandle(1), 'D', false, true), 0);
    EXPECT_EQ(OrvoFindMenuKeyItem(GetMenuHandle(1), 'G', true, false), 3 << 16 | 2);
}

TEST_F(MenuResources, ResourceNamesBecomeItemsAsTheyStand) {
    Resources(R"(
        'TEST' 1 "(Gris" { hex { 00 } }
        'TEST' 2 "/Clef" { hex { 00 } }
        'TEST' 3 "a;b" { hex { 00 } }
        'TEST' 4 { hex { 00 } }
    )");
    MenuHandle m = Make(1, "Liste", "Premier");
    AddResMenu(m, FourCC("TEST"));
    ASSERT_EQ(CountMItems(m), 4);
    std::vector<std::string> names;
    for (int16_t i = 2; i <= 4; i++) {
        names.push_back(Text(m, i));
        uint8_t cmd = 1;
        GetItemCmd(m, i, &cmd);
        EXPECT_EQ(cmd, 0);
        EXPECT_TRUE(OrvoItemEnabled(m, i));
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"(Gris", "/Clef", "a;b"}));
}

// A 'MENU' cut at every length, items whose length runs past the end, a 'wmnu' without its NUL,
// and 'MBAR's whose count is wrong: no crash, and no menu or a shorter one.
TEST_F(MenuResources, DamagedResourcesMakeNoMenuOrAShorterOne) {
    std::vector<OrvoResource> compiled;
    std::string error;
    ASSERT_TRUE(OrvoCompileSource(R"('MENU' 1 { id 1 title "Titre" item "Un" key 'U' item "Deux;Trois" item "Quatre" })",
                                  "m.r", "fr", &compiled, &error))
        << error;
    const std::vector<uint8_t> whole = compiled[0].data;
    std::vector<OrvoResource> res;
    for (size_t n = 0; n <= whole.size(); n++)
        res.push_back(Raw("MENU", static_cast<int16_t>(1000 + n), std::vector<uint8_t>(whole.begin(), whole.begin() + n)));
    std::vector<uint8_t> longItem = whole;
    longItem[20] = 200;  // "Un" claims 200 characters
    res.push_back(Raw("MENU", 2, longItem));
    std::vector<uint8_t> longTitle = whole;
    longTitle[14] = 255;
    res.push_back(Raw("MENU", 3, longTitle));
    res.push_back(Raw("MENU", 4, whole));
    res.push_back(Raw("wmnu", 4, {'T', 'U', 'r'}));
    res.push_back(Raw("MBAR", 1, {0, 5, 0, 4, 0, 9}));  // five ids promised, two there
    res.push_back(Raw("MBAR", 2, {0xFF, 0xFF, 0, 4}));
    res.push_back(Raw("MBAR", 3, {0}));
    res.push_back(Raw("MBAR", 4, {0, 1, 0}));
    OpenResources(res);

    // Whole items in the first n bytes: the title ends at 20; each item is its text and 4 bytes.
    const size_t itemEnds[] = {20 + 1 + 2 + 4, 27 + 1 + 10 + 4, 42 + 1 + 6 + 4};
    for (size_t n = 0; n <= whole.size(); n++) {
        MenuHandle m = Keep(GetMenu(static_cast<int16_t>(1000 + n)));
        if (n < 20) {
            EXPECT_EQ(m, nullptr) << n;
            continue;
        }
        ASSERT_NE(m, nullptr) << n;
        const char* expected[] = {"", "Un", "Un|Trois|Deux", "Un|Trois|Deux|Quatre"};
        size_t whole_items = static_cast<size_t>(std::count_if(std::begin(itemEnds), std::end(itemEnds),
                                                               [n](size_t end) { return end <= n; }));
        EXPECT_EQ(Items(m), expected[whole_items]) << n;
    }
    EXPECT_EQ(Items(Keep(GetMenu(2))), "") << "the damage begins at the first item";
    EXPECT_EQ(GetMenu(3), nullptr);
    MenuHandle lettered = Keep(GetMenu(4));
    EXPECT_EQ((**lettered).mnemonicLetter, 'T');
    EXPECT_EQ(OrvoFindMenuItem(lettered, 1)->mnemonicLetter, 'U');
    EXPECT_EQ(OrvoFindMenuItem(lettered, 2)->mnemonicLetter, 'R');  // "Trois"
    EXPECT_EQ(OrvoFindMenuItem(lettered, 3)->mnemonicLetter, 0);

    Handle shortBar = GetNewMBar(1);
    ASSERT_NE(shortBar, nullptr);
    lists.push_back(shortBar);
    SetMenuBar(shortBar);
    ASSERT_EQ(OrvoCountBarMenus(), 1) << "menu 9 does not exist";
    Keep(OrvoGetBarMenu(0));
    EXPECT_EQ(GetNewMBar(2), nullptr);
    EXPECT_EQ(GetNewMBar(3), nullptr);
    Handle cut = GetNewMBar(4);
    ASSERT_NE(cut, nullptr);
    lists.push_back(cut);
    SetMenuBar(cut);
    EXPECT_EQ(OrvoCountBarMenus(), 0);
}

TEST_F(MenuResources, MemoryRunningOutWhileABarIsReadLeavesNothingBehind) {
    Resources(R"(
        'MENU' 128 { id 128 title "Fichier" item "Ouvrir;Fermer" item "Quitter" key 'Q' }
        'MENU' 200 { id 200 title "\x14" item "Index" }
        'wmnu' 128 { letters "FOFQ" }
        'MBAR' 1 { menus 200 128 }
    )");
    bool whole = false;
    for (int successes = 0; successes < 400 && !whole; successes++) {
        Handle list = nullptr;
        {
            testsupport::ScopedFailingHeap heap;
            testsupport::FailingHeap::FailAfter(successes);
            list = GetNewMBar(1);
        }
        if (!list) continue;
        lists.push_back(list);
        SetMenuBar(list);
        // A menu whose resource could not be loaded is left out, but no menu is cut short.
        std::string bar;
        for (int16_t i = 0; i < OrvoCountBarMenus(); i++) bar += "[" + Items(Keep(OrvoGetBarMenu(i))) + "]";
        EXPECT_TRUE(bar == "[Fermer|Ouvrir|Quitter][Index]" || bar == "[Fermer|Ouvrir|Quitter]" || bar == "[Index]" ||
                    bar.empty())
            << bar;
        whole = OrvoCountBarMenus() == 2;
        InitMenus();
    }
    EXPECT_TRUE(whole);
}

// The screen set up before the handles are counted, so that only the menus' own are.
class MenuScreen : public menutest::MenuTest {
protected:
    void SetUp() override {
        host::headless::SetQuiet(true);
        OrvoInitQuickDraw();
        host::headless::ResizeWindow(650, 480);
        Rect size = {0, 0, 480, 650};
        ASSERT_TRUE(OrvoResizeScreen(&size));
        menutest::MenuTest::SetUp();
    }
    void TearDown() override {
        menutest::MenuTest::TearDown();
        OrvoReleaseWinG();
        OrvoInitQuickDraw();
    }
    static uint8_t* Pixel(int x, int y) {
        OrvoPixels px = OrvoBitmapPixels(OrvoScreenBitmapId());
        return px.base + static_cast<ptrdiff_t>(y) * px.rowBytes + x;
    }
};

TEST_F(MenuScreen, ThePixelsUnderAShownMenuComeBack) {
    MenuHandle m = Make(1, "M", "a");
    (**m).menuRect = Rect{100, 600, 200, 700};  // past the screen's right edge
    for (int y = 90; y < 210; y++)
        for (int x = 590; x < 650; x++) *Pixel(x, y) = static_cast<uint8_t>(x + y);
    OrvoSaveMenuBits(m);
    OrvoSaveMenuBits(m);  // a second save replaces the first
    ASSERT_NE((**m).savedBits, nullptr);
    for (int y = 90; y < 210; y++)
        for (int x = 590; x < 650; x++) *Pixel(x, y) = 0;
    OrvoRestoreMenuBits(m);
    EXPECT_EQ((**m).savedBits, nullptr);
    int wrong = 0;
    for (int y = 90; y < 210; y++)
        for (int x = 590; x < 650; x++) {
            bool under = y >= 100 && y < 200 && x >= 600;
            wrong += *Pixel(x, y) != (under ? static_cast<uint8_t>(x + y) : 0);
        }
    EXPECT_EQ(wrong, 0);
    OrvoRestoreMenuBits(m);  // nothing saved: nothing happens

    (**m).menuRect = Rect{100, 700, 200, 800};  // wholly off the screen
    OrvoSaveMenuBits(m);
    EXPECT_EQ((**m).savedBits, nullptr);
}

}  // namespace
