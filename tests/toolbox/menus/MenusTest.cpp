// Menus built in memory: meta-characters, items and their enable bits, the menu list, command
// keys, the bar's redraw decision and highlighting, and the bar saved around modal dialogs.
#include "tests/toolbox/menus/MenuFixture.h"

#include <algorithm>
#include <cstring>

#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"

namespace {

using menutest::Drawn;
using menutest::Items;
using menutest::Text;
using Strings = std::vector<std::string>;

class Menus : public menutest::MenuTest {};

TEST_F(Menus, LeadingMetaCharactersSetTheItem) {
    struct Case {
        const char* text;
        const char* shown;
        uint8_t mark, cmd, style, icon;
        bool enabled;
    };
    const Case cases[] = {
        {"/OOpen", "Open", 0, 'O', 0, 0, true},
        {"!\x12<BChecked", "Checked", 18, 0, kMenuBold, 0, true},
        {"<I<UBoth", "Both", 0, 0, kMenuItalic | kMenuUnderline, 0, true},
        {"(Grey", "Grey", 0, 0, 0, 0, false},
        {"^3Icon", "Icon", 0, 0, 0, 3, true},
        {"<XPlain", "Plain", 0, 0, 0, 0, true},
        {"Mid/dle", "Mid/dle", 0, 0, 0, 0, true},  // only leading characters are meta-characters
        {"(/Q!", "!", 0, 'Q', 0, 0, false},       // a pair cut by the end is text
        {"/", "/", 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        MenuHandle m = Make(1, "M", "x");
        SetItem(m, 1, c.text);
        MenuItem* item = OrvoFindMenuItem(m, 1);
        EXPECT_EQ(Text(m, 1), c.shown) << c.text;
        EXPECT_EQ(item->markChar, c.mark) << c.text;
        EXPECT_EQ(item->cmdChar, c.cmd) << c.text;
        EXPECT_EQ(item->style, c.style) << c.text;
        EXPECT_EQ(item->icon, c.icon) << c.text;
        EXPECT_EQ(OrvoItemEnabled(m, 1), c.enabled) << c.text;
        EXPECT_GT((**m).menuWidth, 0) << "the menu size follows its items";
    }
}

TEST_F(Menus, InsertedPiecesAndTheirEnableBits) {
    struct Case {
        const char* start;  // items appended one by one, '(' disabling
        const char* text;
        int16_t after;
        const char* items;
        uint32_t disabled;  // of the bits of items 1 to 6 (a new menu has every bit set)
    };
    const Case cases[] = {
        {"", "a;b;c", 0, "c|b|a", 0},
        {"1|2|(3|4|5", "x", 1, "1|x|2|3|4|5", 1u << 4},  // old item 3 keeps its state as item 4
        {"1|2", "-", 2, "1|2|-", 1u << 3},                // a separator line stays disabled
        {"", "-;a", 0, "a|-", 1u << 2},                   // each piece decides for itself
        {"", "a;;b", 0, "a", 0},                          // an empty piece ends the work
        {"1|2|3", "z", 99, "1|2|3|z", 1u << 5},           // past the end is the end: z gets bit 4
        {"1", "(grey", 0, "grey|1", 1u << 1},             // '(' disables the new item
    };
    for (const Case& c : cases) {
        MenuHandle m = Make(1, "M");
        std::string start = c.start;
        for (size_t from = 0; !start.empty() && from <= start.size();) {
            size_t bar = start.find('|', from);
            if (bar == std::string::npos) bar = start.size();
            AppendMenu(m, start.substr(from, bar - from).c_str());
            from = bar + 1;
        }
        if (std::strcmp(c.start, "1|2|3") == 0) DisableItem(m, 4);  // a stale bit past the end
        InsMenuItem(m, c.text, c.after);
        EXPECT_EQ(Items(m), c.items) << c.text;
        EXPECT_EQ((**m).enableFlags & 0x7E, 0x7E & ~c.disabled) << c.text;
    }
}

TEST_F(Menus, EnableBitsExistForItemsOneToThirtyOne) {
    MenuHandle m = Make(1, "M");
    for (int i = 1; i <= 40; i++) AppendMenu(m, ("i" + std::to_string(i)).c_str());
    EnableItem(m, 32);
    DisableItem(m, 40);
    DisableItem(m, -1);
    EXPECT_EQ((**m).enableFlags, 0xFFFFFFFFu);
    EXPECT_TRUE(OrvoItemEnabled(m, 40));

    // Item 2 goes: the bits of items 3 to 31 move to 2 to 30; item 32 moves down into 31, enabled.
    DisableItem(m, 3);
    DisableItem(m, 31);
    DelMenuItem(m, 2);
    EXPECT_EQ(CountMItems(m), 39);
    EXPECT_EQ(Text(m, 2), "i3");
    EXPECT_FALSE(OrvoItemEnabled(m, 2));
    EXPECT_FALSE(OrvoItemEnabled(m, 30));
    EXPECT_TRUE(OrvoItemEnabled(m, 31));
    EXPECT_TRUE(OrvoItemEnabled(m, 3));

    // Only the whole menu's bit asks for a redraw of the bar.
    OrvoMenuBarCache = 0;
    DisableItem(m, 5);
    EXPECT_EQ(OrvoMenuBarCache, 0u);
    DisableItem(m, 0);
    EXPECT_EQ(OrvoMenuBarCache, kOrvoMenuBarRedraw);
    EXPECT_FALSE(OrvoItemEnabled(m, 40)) << "a disabled menu disables every item";
}

TEST_F(Menus, ItemNumbersPastTheEndReachTheLastItem) {
    MenuHandle m = Make(1, "M", "a;b;c;d;e");  // e d c b a
    EXPECT_EQ(Text(m, 99), "a");
    SetItemCmd(m, 99, 'K');
    uint8_t cmd = 0, mark = 0;
    GetItemCmd(m, 5, &cmd);
    EXPECT_EQ(cmd, 'K');
    CheckItem(m, 7, true);
    GetItemMark(m, 5, &mark);
    EXPECT_EQ(mark, checkMark);
    DelMenuItem(m, 50);
    EXPECT_EQ(Items(m), "e|d|c|b");

    MenuHandle empty = Make(2, "E");
    SetItem(empty, 1, "x");
    SetItemCmd(empty, 1, 'X');
    DelMenuItem(empty, 1);
    GetItemCmd(empty, 1, &cmd);
    EXPECT_EQ(cmd, 0);
    EXPECT_EQ(Text(empty, 1), "");
    EXPECT_EQ(Text(m, 0), "") << "no item 0";
    EXPECT_EQ(CountMItems(empty), 0);
}

TEST_F(Menus, TextsAreKeptTo255Characters) {
    std::string longText(400, 'w');
    MenuHandle m = Make(1, longText.c_str(), longText.c_str());
    EXPECT_EQ(std::strlen((**m).menuTitle), 255u);
    EXPECT_EQ(Text(m, 1), std::string(255, 'w'));
}

TEST_F(Menus, TheMenuList) {
    MenuHandle a = Make(10, "A"), b = Make(11, "B"), c = Make(12, "C"), h = Make(13, "H");
    InsertMenu(a, 0);
    InsertMenu(c, 99);  // not in the bar: the end
    InsertMenu(b, 12);  // before C
    InsertMenu(h, -1);
    InsertMenu(Make(10, "A again"), 0);  // the id is taken
    InsertMenu(a, 0);
    ASSERT_EQ(OrvoCountBarMenus(), 3);
    EXPECT_EQ(OrvoGetBarMenu(0), a);
    EXPECT_EQ(OrvoGetBarMenu(1), b);
    EXPECT_EQ(OrvoGetBarMenu(2), c);
    EXPECT_EQ(OrvoGetBarMenu(3), nullptr);
    EXPECT_EQ(GetMenuHandle(13), h);
    EXPECT_EQ((**h).hierarchical, 1);
    EXPECT_EQ(GetMenuHandle(14), nullptr);

    OrvoMenuBarCache = 0;
    DeleteMenu(13);
    EXPECT_EQ(OrvoMenuBarCache, 0u) << "a hierarchical menu is not in the bar";
    DeleteMenu(11);
    EXPECT_EQ(OrvoMenuBarCache, kOrvoMenuBarRedraw);
    EXPECT_EQ(OrvoCountBarMenus(), 2);
    EXPECT_NE(*reinterpret_cast<Handle>(b), nullptr) << "the menu itself stays";

    // A disposed menu leaves the list with it.
    menus.erase(std::find(menus.begin(), menus.end(), c));
    DisposeMenu(c);
    EXPECT_EQ(GetMenuHandle(12), nullptr);
    EXPECT_EQ(OrvoCountBarMenus(), 1);
}

TEST_F(Menus, SetMenuBarRefusesAListThatDoesNotFitItsSize) {
    MenuHandle a = Make(10, "A");
    InsertMenu(a, 0);
    Handle bogus = NewHandleClear(16);
    lists.push_back(bogus);
    reinterpret_cast<int16_t*>(*bogus)[0] = 3;  // three bar menus, no room for them
    SetMenuBar(bogus);
    EXPECT_EQ(OrvoCountBarMenus(), 1);
    EXPECT_EQ(OrvoGetBarMenu(0), a);
}

// Two bar menus and a hierarchical one, with the command keys the cases look for.
class MenuKeys : public menutest::MenuTest {
protected:
    void SetUp() override {
        menutest::MenuTest::SetUp();
        first = Make(128, "Fichier", "/QQuitter;(/WFermer;/OOuvrir");  // Ouvrir, Fermer, Quitter
        DisableItem(first, 3);
        second = Make(129, "Edition", "/QTout;/VColler");  // Coller, Tout
        system = Make(-5, "Systeme", "/HCacher");
        sub = Make(200, "Sous", "/ZZoom");
        InsertMenu(first, 0);
        InsertMenu(second, 0);
        InsertMenu(system, 0);
        InsertMenu(sub, -1);
    }
    MenuHandle first, second, system, sub;
};

TEST_F(MenuKeys, FindsTheEnabledItemWithTheKey) {
    struct Case {
        uint8_t key;
        int32_t result;
    };
    const Case cases[] = {
        {'o', 128 << 16 | 1},  // lower case finds upper case
        {'O', 128 << 16 | 1},
        {'q', 129 << 16 | 2},  // disabled in the first menu: the search goes on in the next
        {'w', 0},              // disabled and nowhere else
        {'v', 129 << 16 | 1},
        {'z', 200 << 16 | 1},  // hierarchical menus are searched after the bar
        {'h', 0},              // the toolbox's own menu answers 0
        {0, 0},                // an item without a key has none
        {hMenuCmd, 0},
        {'x', 0},
    };
    for (const Case& c : cases) {
        TheMenu = 0;
        OrvoHilitedTitle = kOrvoNoHilitedTitle;
        EXPECT_EQ(MenuKey(c.key), c.result) << "key " << int{c.key};
        if (c.result) {
            EXPECT_EQ(TheMenu, c.result >> 16);
            EXPECT_EQ(OrvoHilitedTitle, c.result >> 16);
        }
    }
    TheMenu = 0;
    MenuKey('h');
    EXPECT_EQ(TheMenu, -5) << "the hit is remembered even when SystemMenu takes it";

    DisableItem(second, 0);
    EXPECT_EQ(MenuKey('v'), 0) << "a disabled menu has no keys";
    EXPECT_EQ(OrvoFindMenuKeyItem(first, 'W', false, false), 128 << 16 | 2);
}

TEST_F(MenuKeys, TheEditMenuHasCutCopyPasteAtThreeToFive) {
    int16_t id = 0;
    EXPECT_FALSE(OrvoFindEditMenu(&id));
    MenuHandle edit = Make(130, "Edition", "/VColler;/CCopier;/XCouper;-;/ZAnnuler");
    InsertMenu(edit, 0);
    EXPECT_TRUE(OrvoFindEditMenu(&id));
    EXPECT_EQ(id, 130);
    // The first menu with 'X' at item 3 decides, whatever follows.
    MenuHandle wrong = Make(131, "Autre", "/VColler;/KCoper;/XCouper;-;/ZAnnuler");
    InsertMenu(wrong, 130);
    EXPECT_FALSE(OrvoFindEditMenu(&id));
}

TEST_F(Menus, TheBarIsRedrawnOnlyWhenSomethingShowsChanged) {
    MenuHandle a = Make(10, "A"), b = Make(11, "B");
    InsertMenu(a, 0);
    InsertMenu(b, 0);
    struct Step {
        void (*change)(MenuHandle a, MenuHandle b);
        bool redrawn;
    };
    const Step steps[] = {
        {[](MenuHandle, MenuHandle) {}, true},  // requested by the new menus
        {[](MenuHandle, MenuHandle) {}, false},
        {[](MenuHandle a, MenuHandle) { DisableItem(a, 5); }, false},
        {[](MenuHandle, MenuHandle b) { (**b).enableFlags &= ~1u; }, true},  // changed bits alone
        {[](MenuHandle, MenuHandle) { TheMenu = 10; }, true},
        {[](MenuHandle, MenuHandle) { OrvoHilitedTitle = 11; }, true},
        {[](MenuHandle, MenuHandle) { OrvoMenuBarInverted = true; }, true},
        {[](MenuHandle, MenuHandle) {}, false},
    };
    int n = 0;
    for (const Step& s : steps) {
        s.change(a, b);
        Drawn().clear();
        DrawMenuBar();
        EXPECT_EQ(Drawn(), s.redrawn ? Strings{"bar"} : Strings{}) << "step " << n++;
        EXPECT_EQ(TheMenu, 0);
        EXPECT_EQ(OrvoHilitedTitle, kOrvoNoHilitedTitle);
        EXPECT_FALSE(OrvoMenuBarInverted);
    }
    EXPECT_EQ(OrvoMenuBarCache, 0x2u) << "the first menu in the highest bit";
}

TEST_F(Menus, HighlightingTitles) {
    InsertMenu(Make(10, "A"), 0);
    InsertMenu(Make(11, "B"), 0);
    struct Step {
        int16_t hilite;  // HiliteMenu unless inverting
        bool invert;     // OrvoHiliteMenuTitle(0)
        int16_t theMenu;
        Strings drawn;
        int16_t hilited;
    };
    const Step steps[] = {
        {10, false, 0, {"10+"}, 10},
        {11, false, 0, {"10-", "11+"}, 11},
        {0, true, 0, {"11-", "bar"}, 11},  // the bar inverted, the title remembered
        {0, true, 0, {"bar", "11+"}, 11},  // the inversion ends: the title shows again
        {11, false, 0, {"11-"}, kOrvoNoHilitedTitle},
        {0, false, 10, {"10+"}, 10},  // 0 stands for TheMenu, which is cleared
        {0, false, 0, {}, 10},        // and with none chosen, nothing happens
        {12, false, 0, {"10-"}, 12},  // a menu not in the list draws nothing
    };
    int n = 0;
    for (const Step& s : steps) {
        Drawn().clear();
        TheMenu = s.theMenu;
        if (s.invert)
            OrvoHiliteMenuTitle(0);
        else
            HiliteMenu(s.hilite);
        EXPECT_EQ(Drawn(), s.drawn) << "step " << n;
        EXPECT_EQ(OrvoHilitedTitle, s.hilited) << "step " << n;
        EXPECT_EQ(TheMenu, 0) << "step " << n++;
    }
}

TEST_F(Menus, TheBarIsDisabledAroundAModalDialog) {
    MenuHandle a = Make(10, "A"), b = Make(11, "B"), c = Make(12, "C");
    InsertMenu(a, 0);
    InsertMenu(b, 0);
    InsertMenu(c, 0);
    (**a).enableFlags = 0xFFFFFFFF;
    (**b).enableFlags = 0x0000F0F0;  // a disabled menu stays disabled
    (**c).enableFlags = 0x12345679;
    DrawMenuBar();

    Ptr saved = OrvoSaveMenuEnables();
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ((**a).enableFlags | (**b).enableFlags | (**c).enableFlags, 0u);
    EXPECT_EQ(MenuKey('q'), 0);
    Drawn().clear();
    DrawMenuBar();
    EXPECT_EQ(Drawn(), Strings{"bar"});

    // The bar changed under the dialog: each menu still in it gets back its own bits.
    DeleteMenu(11);
    MenuHandle d = Make(13, "D");
    InsertMenu(d, 10);
    (**d).enableFlags = 7;
    Drawn().clear();
    OrvoRestoreMenuEnables(saved);
    EXPECT_EQ(Drawn(), Strings{"bar"}) << "restoring redraws the bar";
    EXPECT_EQ((**a).enableFlags, 0xFFFFFFFFu);
    EXPECT_EQ((**b).enableFlags, 0u) << "no longer in the bar";
    EXPECT_EQ((**c).enableFlags, 0x12345679u);
    EXPECT_EQ((**d).enableFlags, 7u);

    OrvoRestoreMenuEnables(nullptr);
    OrvoResetMenus();
    InitMenus();
    Ptr none = OrvoSaveMenuEnables();
    EXPECT_NE(none, nullptr) << "an empty bar is saved too, so the dialog knows it saved";
    OrvoRestoreMenuEnables(none);
}

TEST_F(Menus, MnemonicsAndTitlesInTheBar) {
    MenuHandle a = Make(10, "Fichier"), b = Make(11, "Edition"), h = Make(12, "Sous");
    InsertMenu(a, 0);
    InsertMenu(b, 0);
    InsertMenu(h, -1);
    (**a).mnemonicLetter = 'F';
    (**h).mnemonicLetter = 'S';
    (**a).titleRect = Rect{0, 10, 19, 70};
    (**b).titleRect = Rect{0, 70, 19, 130};
    Rect r{};
    EXPECT_TRUE(OrvoFindMenuMnemonic('f', &r));
    EXPECT_EQ(r.left, 10);
    EXPECT_FALSE(OrvoFindMenuMnemonic('s', &r)) << "hierarchical menus are not in the bar";
    EXPECT_FALSE(OrvoFindMenuMnemonic(' ', &r)) << "a menu without a mnemonic has no key";
    EXPECT_EQ(OrvoMenuTitleAt(Point{5, 80}), b);
    EXPECT_EQ(OrvoMenuTitleAt(Point{5, 5}), nullptr);

    // The host's Alt+letter reaches the title's centre; a title never drawn cannot be clicked.
    Point centre{};
    ASSERT_NE(OrvoGetEventHooks().menuMnemonic, nullptr);
    EXPECT_TRUE(OrvoGetEventHooks().menuMnemonic('F', &centre));
    EXPECT_EQ(centre.h, 40);
    EXPECT_EQ(centre.v, 9);
    (**b).mnemonicLetter = 'E';
    (**b).titleRect = Rect{};
    EXPECT_FALSE(OrvoGetEventHooks().menuMnemonic('e', &centre));
}

TEST_F(Menus, TheBarsGeometryAndTheDesktop) {
    Rect bar{};
    OrvoGetMenuBarRect(&bar);
    EXPECT_EQ(bar.bottom, 20);
    EXPECT_EQ(bar.right, 2000);
    EXPECT_EQ(GetMBarHeight(), 20);
}

}  // namespace
