// The bar and menus drawn on a headless 640 x 450 screen with the toolbox's fonts, and tracking
// driven by scripted mouse and keyboard input on the virtual clock. The golden picture is
// tests/golden/menus-open.png; ORVO_UPDATE_GOLDEN=1 writes it again (look at it before committing).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/Golden.h"
#include "tests/toolbox/windows/WindowsFixture.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"

namespace {

using windows_test::kHeight;
using windows_test::kWidth;
// kColours is also stored as the mark of item 5 in the file menu, and a mark is one byte, so this
// id has to stay within 255.
constexpr int16_t kFile = 1, kEdit = 2, kColours = 100;

enum : uint16_t { kUsageDown = 0x51, kUsageUp = 0x52, kUsageRight = 0x4F };

// Packs a result the way MenuSelect returns it, menu id in the high word and item in the low one:
// Choice(1, 2) is 0x00010002. The item must not be negative, or its sign bits would overwrite the
// menu id.
int32_t Choice(int16_t menu, int16_t item) { return (int32_t{menu} << 16) | item; }

// How many steps of a tracking loop went by with no input left; past a limit the script ran dry
// and Escape is typed until every menu has closed, so that a broken loop fails rather than hangs.
int gDrySteps = 0;
// Tests expect this to stay 0. A result reached only because the guard typed Escape would
// otherwise pass wherever 0 is the wanted choice.
int gEscapesTyped = 0;
// Installed as DragHook, so it runs from inside the tracking loop. Only consecutive steps with an
// empty queue count, since pending input resets the counter.
void GuardDryScript() {
    if (host::headless::PendingInput() != 0) {
        gDrySteps = 0;
        return;
    }
    // The 200th dry step types one Escape and the count starts over. An open submenu and its
    // parent therefore take two rounds, about 400 steps, to close.
    if (++gDrySteps < 200) return;
    gDrySteps = 0;
    gEscapesTyped++;
    host::headless::PushCharacter(27);
}

// Fixture with two bar menus and one submenu. Tests queue a whole script first and then call
// MenuSelect, which consumes it on the virtual clock, so positions must be worked out before
// tracking starts.
class MenuTracking : public windows_test::WindowsTest {
protected:
    void SetUp() override {
        windows_test::WindowsTest::SetUp();
        InitMenus();
        DragHook = GuardDryScript;
        gDrySteps = gEscapesTyped = 0;

        // The tests rely on these item numbers: 1 Nouveau, 2 Ouvrir, 3 Fermer (disabled), 4 the
        // separator, 5 Couleur (opens the submenu), 6 Grille, 7 Quitter.
        file = NewMenu(kFile, "Fichier");
        AppendMenu(file, "/NNouveau");
        AppendMenu(file, "/OOuvrir");
        AppendMenu(file, "(/WFermer");
        AppendMenu(file, "-");
        AppendMenu(file, "Couleur");
        AppendMenu(file, "Grille");
        AppendMenu(file, "/QQuitter");
        // hMenuCmd in place of a command key makes item 5 hierarchical, and its mark then holds
        // the id of the menu to open instead of a check mark.
        SetItemCmd(file, 5, hMenuCmd);
        SetItemMark(file, 5, kColours);
        CheckItem(file, 6, true);
        Mnemonic(file, 1, 'N', 0);
        Mnemonic(file, 7, 'Q', 0);
        (**file).mnemonicLetter = 'F';
        (**file).mnemonicIndex = 0;
        edit = NewMenu(kEdit, "Edition");
        AppendMenu(edit, "/ZAnnuler");
        AppendMenu(edit, "-");
        AppendMenu(edit, "/XCouper");
        colours = NewMenu(kColours, "Teintes");
        AppendMenu(colours, "Rouge");
        AppendMenu(colours, "Vert");
        AppendMenu(colours, "(Bleu");
        CheckItem(colours, 2, true);
        InsertMenu(file, 0);
        InsertMenu(edit, 0);
        // -1 puts the colours among the hierarchical menus: they can be found by id but get no
        // title in the bar.
        InsertMenu(colours, -1);
        SetPort(OrvoScreenPort());
        OrvoPaintDesktop(GrayRgn);
        // Drawing comes after the insertions because it places the titles, and Title() and
        // MenuOrigin() read those rectangles.
        DrawMenuBar();
    }
    // The hook goes first so that nothing run during teardown calls it. The fixture disposes only
    // its own three menus; a test that makes others must dispose them itself.
    void TearDown() override {
        DragHook = nullptr;
        for (MenuHandle m : {file, edit, colours}) DisposeMenu(m);
        OrvoResetMenus();
        windows_test::WindowsTest::TearDown();
    }

    // The item must already exist, as the pointer is used unchecked. Mnemonics are written
    // straight into the item because these menus have no 'wmnu' resource to supply them.
    static void Mnemonic(MenuHandle menu, int16_t item, uint8_t letter, int16_t index) {
        MenuItem* it = OrvoFindMenuItem(menu, item);
        it->mnemonicLetter = letter;
        it->mnemonicIndex = index;
    }
    // Point holds v before h, so the vertical middle comes first: a rectangle with top 0, left 10,
    // bottom 19, right 70 gives v 9, h 40.
    static Point Centre(const Rect& r) {
        return Point{static_cast<int16_t>((r.top + r.bottom) / 2), static_cast<int16_t>((r.left + r.right) / 2)};
    }
    static Point Title(MenuHandle menu) { return Centre((**menu).titleRect); }
    // Where a pull-down menu opens: below its title.
    static Point MenuOrigin(MenuHandle menu) {
        return Point{static_cast<int16_t>((**menu).titleRect.bottom + 1), (**menu).titleRect.left};
    }
    // Where the colours open beside item 5 of the file menu.
    Point SubmenuOrigin() const {
        // The submenu overlaps its parent by 5 pixels and starts level with the top of item 5.
        // This holds only while there is room on the right.
        const Point o = MenuOrigin(file);
        return Point{static_cast<int16_t>(o.v + OrvoFindMenuItem(file, 5)->itemRect.top),
                     static_cast<int16_t>(o.h + (**file).menuWidth - 5)};
    }
    // Item rectangles are relative to the menu's own corner, so the origin is added to get a
    // screen point. Sizing the menu first makes sure those rectangles are current.
    static Point ItemAt(MenuHandle menu, int16_t item, Point origin, int16_t dh = 0) {
        CalcMenuSize(menu);
        Point p = Centre(OrvoFindMenuItem(menu, item)->itemRect);
        return Point{static_cast<int16_t>(p.v + origin.v), static_cast<int16_t>(p.h + origin.h + dh)};
    }

    // Input arriving 10 ms apart from now on, the first at once.
    struct Script {
        // Milliseconds, read when the Script is made. A script built after an earlier MenuSelect
        // thus starts from the time that tracking reached, not from the start of the test.
        uint64_t at = host::headless::MonotonicNanos() / 1000000;
        Script& Press(Point p) { return Button(p, true); }
        Script& Release(Point p) { return Button(p, false); }
        Script& Button(Point p, bool down) {
            host::headless::PushMouseButton(p.h, p.v, 1, down, Next());
            return *this;
        }
        // buttons is the state held during the move: 1 for a drag, 0 once a click has left the
        // menu open.
        Script& Move(Point p, uint8_t buttons = 1) {
            host::headless::PushMouseMove(p.h, p.v, buttons, Next());
            return *this;
        }
        Script& Char(uint8_t c) {
            host::headless::PushCharacter(c, Next());
            return *this;
        }
        // Down and up take one time slot each, so a key uses 20 ms where a character uses 10. The
        // 0 says that the key types no character.
        Script& Key(uint16_t usage) {
            host::headless::PushKey(usage, true, 0, Next());
            host::headless::PushKey(usage, false, 0, Next());
            return *this;
        }
        uint64_t Next() {
            at += 10;
            return at;
        }
    };

    // A click on a title opens the menu and leaves it open until a second click.
    static Script StickyOpen(Point title) {
        // Returned by value with its clock, so that what the caller adds follows the click: press
        // at +10, release at +20, the next event at +30.
        Script s;
        s.Press(title).Release(title);
        return s;
    }

    // Starts at row 20, under the bar, because a title stays highlighted after tracking and would
    // spoil a before-and-after comparison. Rows are copied by width, leaving out any padding
    // counted in rowBytes.
    static std::vector<uint8_t> ScreenBelowBar() {
        const OrvoPixels px = OrvoBitmapPixels(OrvoScreenBitmapId());
        std::vector<uint8_t> rows;
        for (int32_t y = 20; y < px.height; y++)
            rows.insert(rows.end(), px.base + y * px.rowBytes, px.base + y * px.rowBytes + px.width);
        return rows;
    }

    MenuHandle file = nullptr, edit = nullptr, colours = nullptr;
};

TEST_F(MenuTracking, TheBarAndAnOpenMenuWithItsSubmenu) {
    const std::vector<uint8_t> before = ScreenBelowBar();
    const Point item5 = ItemAt(file, 5, MenuOrigin(file));
    const Point vert = ItemAt(colours, 2, SubmenuOrigin());
    Script s;
    s.Press(Title(file)).Move(item5).Move(Point{item5.v, static_cast<int16_t>(item5.h + 3)}).Move(vert);
    // The picture is taken while the mouse rests on the submenu's item, before the release.
    static int sinceLastInput;
    // The hook is a plain function pointer, so its lambda can capture nothing and the counter has
    // to be static. It is reset here because a static outlives one run of the test.
    sinceLastInput = 0;
    DragHook = [] {
        // One pending event means that only the release is left. Waiting for the second such step
        // gives the loop a pass to show the submenu, and testing for exactly 2 takes the picture
        // once.
        if (host::headless::PendingInput() == 1 && ++sinceLastInput == 2)
            testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "menus-open");
        // This hook replaces the one from SetUp, so it must call the guard itself or a stuck loop
        // would hang.
        GuardDryScript();
    };
    s.Release(vert);
    OrvoPumpMessages(0);
    // The high word names the submenu the item belongs to, while TheMenu below keeps the bar menu
    // it was opened from.
    EXPECT_EQ(MenuSelect(Title(file)), Choice(kColours, 2));
    EXPECT_GE(sinceLastInput, 2) << "the picture was taken";
    EXPECT_EQ(TheMenu, kFile) << "the bar menu, whose title HiliteMenu(0) clears";
    EXPECT_EQ(OrvoHilitedTitle, kFile) << "the title stays highlighted until HiliteMenu(0)";
    EXPECT_TRUE(ScreenBelowBar() == before) << "the pixels under both menus are put back";
    EXPECT_EQ((**file).savedBits, nullptr);
    EXPECT_EQ((**colours).savedBits, nullptr);
    // 0 stands for TheMenu, which tracking left at kFile. That title is already highlighted, so
    // highlighting it again switches it off.
    HiliteMenu(0);
    EXPECT_EQ(OrvoHilitedTitle, kOrvoNoHilitedTitle);
}

TEST_F(MenuTracking, MouseChoices) {
    const Point origin = MenuOrigin(file);
    // v 300, h 400: far to the right of the file menu and well below the bar.
    const Point outside = {300, 400};
    struct Case {
        const char* what;
        Point release;
        int32_t want;
    } cases[] = {
        {"an enabled item", ItemAt(file, 2, origin), Choice(kFile, 2)},
        {"outside every menu", outside, 0},
        {"a disabled item", ItemAt(file, 3, origin), 0},
        {"the separator", ItemAt(file, 4, origin), 0},
        {"the item that opens the colours", ItemAt(file, 5, origin), 0},
        {"the last item", ItemAt(file, 7, origin), Choice(kFile, 7)},
    };
    for (const Case& c : cases) {
        Script s;
        // The mouse passes over item 1 first, so a case that wants 0 also shows that an item
        // highlighted earlier is not returned.
        s.Press(Title(file)).Move(ItemAt(file, 1, origin)).Move(c.release).Release(c.release);
        OrvoPumpMessages(0);
        EXPECT_EQ(MenuSelect(Title(file)), c.want) << c.what;
        EXPECT_EQ(gEscapesTyped, 0) << c.what;
        HiliteMenu(0);
        EXPECT_EQ(OrvoHilitedTitle, kOrvoNoHilitedTitle) << c.what;
    }

    // Back from the submenu to another item and let go there at once: the release is not lost
    // when the submenu closes.
    const Point item5 = ItemAt(file, 5, origin), item6 = ItemAt(file, 6, origin);
    Script back;
    back.Press(Title(file)).Move(item5).Move(Point{item5.v, static_cast<int16_t>(item5.h + 3)});
    // One time is taken and used for both events. Chained Script calls would put 10 ms between
    // them, and the release would no longer arrive together with the move.
    const uint64_t at = back.Next();
    host::headless::PushMouseMove(item6.h, item6.v, 1, at);
    host::headless::PushMouseButton(item6.h, item6.v, 1, false, at);
    OrvoPumpMessages(0);
    EXPECT_EQ(MenuSelect(Title(file)), Choice(kFile, 6));
    EXPECT_EQ(gEscapesTyped, 0);
    HiliteMenu(0);

    // Sticky: a click on the title opens it, a second click on an item chooses.
    Script sticky = StickyOpen(Title(file));
    sticky.Move(ItemAt(file, 6, origin), 0).Press(ItemAt(file, 6, origin)).Release(ItemAt(file, 6, origin));
    OrvoPumpMessages(0);
    EXPECT_EQ(MenuSelect(Title(file)), Choice(kFile, 6));
    HiliteMenu(0);

    // Dragging across to the next title opens that menu instead.
    const Point editOrigin = MenuOrigin(edit);
    Script across;
    across.Press(Title(file)).Move(Title(edit)).Move(ItemAt(edit, 3, editOrigin)).Release(ItemAt(edit, 3, editOrigin));
    OrvoPumpMessages(0);
    // Tracking was started on the file title, yet both the result and the highlighted title follow
    // the mouse to the edit menu.
    EXPECT_EQ(MenuSelect(Title(file)), Choice(kEdit, 3));
    EXPECT_EQ(OrvoHilitedTitle, kEdit);
    HiliteMenu(0);

    // No input is queued here. If a point off the titles did start tracking, the guard would have
    // to end it and the next check would fail.
    EXPECT_EQ(MenuSelect(Point{300, 300}), 0) << "not on a title";
    EXPECT_EQ(gEscapesTyped, 0) << "every script ended its tracking";
}

TEST_F(MenuTracking, KeyboardPath) {
    struct Case {
        const char* what;
        // The codes 0 to 2 cannot clash with real characters in these cases, which are Return
        // (13), Escape (27) and letters.
        std::vector<uint8_t> chars;  // 0 down, 1 up, 2 right
        int32_t want;
    } cases[] = {
        {"down twice and return", {0, 0, 13}, Choice(kFile, 2)},
        {"down skips the disabled item and the separator", {0, 0, 0, 0, 13}, Choice(kFile, 6)},
        {"up from nothing wraps to the last", {1, 13}, Choice(kFile, 7)},
        {"down from the last wraps to the first", {1, 0, 13}, Choice(kFile, 1)},
        {"a mnemonic letter chooses", {'q'}, Choice(kFile, 7)},
        {"a letter no item has does nothing", {'z', 'n'}, Choice(kFile, 1)},
        {"right opens the submenu, down and return choose in it", {0, 0, 0, 2, 0, 13},
         Choice(kColours, 1)},
        {"escape closes only the submenu", {0, 0, 0, 2, 27, 0, 13}, Choice(kFile, 1)},
        {"escape at the top closes the menu", {0, 27}, 0},
        {"right where there is no submenu goes to the next menu", {2, 0, 13}, Choice(kEdit, 1)},
    };
    // Four downs visit items 1, 2, 5 and 6, as 3 is disabled and 4 is the separator. After Escape
    // closes the submenu, the next down gives item 1 and not 6, so the selection starts again from
    // nothing.
    for (const Case& c : cases) {
        Script s = StickyOpen(Title(file));
        for (uint8_t ch : c.chars) {
            if (ch == 0) s.Key(kUsageDown);
            else if (ch == 1) s.Key(kUsageUp);
            else if (ch == 2) s.Key(kUsageRight);
            else s.Char(ch);
        }
        OrvoPumpMessages(0);
        EXPECT_EQ(MenuSelect(Title(file)), c.want) << c.what;
        EXPECT_EQ(gEscapesTyped, 0) << c.what;
        HiliteMenu(0);
    }
    EXPECT_EQ(gEscapesTyped, 0) << "every script ended its tracking";
}

TEST_F(MenuTracking, AltAndTheTitleLetterOpenTheMenuAndALetterChooses) {
    constexpr uint16_t kUsageAlt = 0xE2, kUsageF = 0x09;
    Script s;
    // Alt with the title's letter reaches the program as a mouse press on that title, which is why
    // the test then waits for a mouse-down event and passes its point to MenuSelect.
    host::headless::PushKey(kUsageAlt, true, 0, s.Next());
    host::headless::PushKey(kUsageF, true, 'f', s.Next());
    host::headless::PushKey(kUsageF, false, 'f', s.Next());
    host::headless::PushKey(kUsageAlt, false, 0, s.Next());
    s.Char('q');
    EventRecord event{};
    // The mask asks for mouse presses only, leaving 'q' for the menu. The limit of 100 turns a
    // press that never comes into a failure instead of an endless loop.
    for (int i = 0; i < 100 && !GetNextEvent(mDownMask, &event); i++) {}
    EXPECT_TRUE(PtInRect(event.where, &(**file).titleRect));
    EXPECT_EQ(MenuSelect(event.where), Choice(kFile, 7));
    EXPECT_EQ(gEscapesTyped, 0);
}

// Item 31 has the last enable bit, the top one of the 32-bit flags, since bit 0 belongs to the
// whole menu. It is tried by keyboard and then by mouse.
TEST_F(MenuTracking, DisabledItemThirtyOneCannotBeChosen) {
    MenuHandle big = NewMenu(3, "Long");
    for (int i = 1; i <= 31; i++) AppendMenu(big, "Article");
    DisableItem(big, 31);
    InsertMenu(big, 0);
    // The bar is drawn again to give the new menu a title rectangle, which Title() and
    // MenuOrigin() need.
    DrawMenuBar();
    Script s = StickyOpen(Title(big));
    s.Key(kUsageUp).Char(13);
    OrvoPumpMessages(0);
    EXPECT_EQ(MenuSelect(Title(big)), Choice(3, 30)) << "up from nothing skips item 31";
    HiliteMenu(0);
    const Point item31 = ItemAt(big, 31, MenuOrigin(big));
    Script m;
    m.Press(Title(big)).Move(item31).Move(Point{item31.v, static_cast<int16_t>(item31.h + 1)}).Release(item31);
    OrvoPumpMessages(0);
    EXPECT_EQ(MenuSelect(Title(big)), 0);
    HiliteMenu(0);
    DisposeMenu(big);
}

TEST_F(MenuTracking, ASubmenuThatWouldLeaveTheScreenOpensOnTheLeft) {
    MenuHandle filler = NewMenu(5, "Un titre assez long pour repousser le menu suivant vers la droite");
    MenuHandle tools = NewMenu(6, "Outils");
    AppendMenu(tools, "Couleurs de la partition");
    SetItemCmd(tools, 1, hMenuCmd);
    SetItemMark(tools, 1, kColours);
    InsertMenu(filler, 0);
    InsertMenu(tools, 0);
    DrawMenuBar();
    // Precondition of the test: the long filler title must have pushed this menu far enough right
    // for its submenu not to fit beside it.
    ASSERT_GT((**tools).titleRect.left, 400);
    Script s = StickyOpen(Title(tools));
    s.Key(kUsageDown).Key(kUsageRight).Key(kUsageDown).Char(13);
    OrvoPumpMessages(0);
    EXPECT_EQ(MenuSelect(Title(tools)), Choice(kColours, 1));
    HiliteMenu(0);
    // Both rectangles are the last shown, outset by 2.
    const Rect parent = (**tools).menuRect, sub = (**colours).menuRect;
    // Taking off the outset compares the true edges. With a parent whose true left is 402, its
    // rectangle starts at 400 and the submenu's ends at 404, and both sides give 402.
    EXPECT_EQ(sub.right - 2, parent.left + 2) << "the submenu ends at the parent's left edge";
    EXPECT_LT(sub.right, kWidth);
    for (MenuHandle m : {filler, tools}) DisposeMenu(m);
}

TEST_F(MenuTracking, SizeMessage) {
    CalcMenuSize(file);
    FontInfo info{};
    SetPort(OrvoScreenPort());
    // StringWidth measures in the port's current font, so the menus' font and size are set before
    // the expected widths are computed.
    TextFont(0);
    TextSize(12);
    GetFontInfo(&info);
    const int16_t line = static_cast<int16_t>(info.ascent + 4);
    // A font with no height would make the line comparisons meaningless.
    ASSERT_GT(info.ascent, 0);
    // Widths: text + 22, a command key 32 more; the menu is as wide as its widest item.
    EXPECT_EQ(OrvoFindMenuItem(file, 2)->width, StringWidth("Ouvrir") + 22 + 32);
    EXPECT_EQ(OrvoFindMenuItem(file, 6)->width, StringWidth("Grille") + 22);
    // top adds up the heights so far, which checks that the items follow one another without gaps:
    // with 16-pixel lines they start at 0, 16, 32 and so on.
    int16_t widest = 0, top = 0;
    for (int16_t i = 1; i <= 7; i++) {
        const MenuItem* it = OrvoFindMenuItem(file, i);
        EXPECT_EQ(it->height, line);
        EXPECT_EQ(it->itemRect.top, top) << i;
        EXPECT_EQ(it->itemRect.left, 0) << i;
        top = static_cast<int16_t>(top + it->height);
        widest = std::max(widest, it->width);
    }
    EXPECT_EQ((**file).menuWidth, widest);
    EXPECT_EQ((**file).menuHeight, 7 * line + 4);
    EXPECT_EQ(OrvoFindMenuItem(file, 7)->itemRect.right, widest) << "every item spans its column";

    // No CalcMenuSize follows, so setting the icon has to update the item's size by itself. The
    // icon raises the height to 32 and adds 32 to the width.
    SetItemIcon(file, 2, 1);
    EXPECT_EQ(OrvoFindMenuItem(file, 2)->height, 32);
    EXPECT_EQ(OrvoFindMenuItem(file, 2)->width, StringWidth("Ouvrir") + 22 + 32 + 32);

    // A menu taller than the screen allows (450 - 24) goes on in further columns.
    MenuHandle tall = NewMenu(4, "Haut");
    // The items of a column must stay below 426 pixels in total, hence the extra 1. With 16-pixel
    // lines, 425 / 16 gives 26 items, and a 27th would reach 432.
    const int perColumn = (kHeight - 24 - 1) / line;
    for (int i = 0; i < perColumn + 3; i++) AppendMenu(tall, "Article");
    CalcMenuSize(tall);
    const MenuItem* last = OrvoFindMenuItem(tall, static_cast<int16_t>(perColumn));
    const MenuItem* next = OrvoFindMenuItem(tall, static_cast<int16_t>(perColumn + 1));
    EXPECT_EQ(next->itemRect.top, 0) << "a new column starts at the top";
    EXPECT_EQ(next->itemRect.left, last->itemRect.right + 2);
    EXPECT_EQ((**tall).menuWidth, next->itemRect.right);
    // The height comes from the full first column, as the second holds only three items.
    EXPECT_EQ((**tall).menuHeight, last->itemRect.bottom + 4);
    DisposeMenu(tall);
}

TEST_F(MenuTracking, PopUpPlacement) {
    CalcMenuSize(file);
    const int16_t w = (**file).menuWidth, h = (**file).menuHeight;
    // The distance from the menu's top to item 5, by which a pop-up is raised to bring that item
    // to the given point. With 16-pixel lines it is 64, so a point at v 200 puts the top at 136,
    // while v 30 would give -34 and is held at 22.
    const int16_t above = OrvoFindMenuItem(file, 5)->itemRect.top;
    struct Case {
        const char* what;
        Point at;
        int16_t item;
        Rect want;
    } cases[] = {
        {"item 5 at the point", {200, 100}, 5, {static_cast<int16_t>(200 - above), 100, static_cast<int16_t>(200 - above + h), static_cast<int16_t>(100 + w)}},
        {"kept off the bar", {30, 100}, 5, {22, 100, static_cast<int16_t>(22 + h), static_cast<int16_t>(100 + w)}},
        {"kept inside at the bottom right", {440, 630}, 1,
         {static_cast<int16_t>(kHeight - 2 - h), static_cast<int16_t>(kWidth - 2 - w), kHeight - 2, kWidth - 2}},
        {"no item: at the point as it stands", {440, 630}, 0,
         {440, 630, static_cast<int16_t>(440 + h), static_cast<int16_t>(630 + w)}},
    };
    for (const Case& c : cases) {
        Rect r{};
        // The procedure takes the item by address, so it gets a copy and the case stays constant.
        int16_t item = c.item;
        (**file).menuProc(mPopUpMsg, file, &r, c.at, &item);
        EXPECT_EQ(r.top, c.want.top) << c.what;
        EXPECT_EQ(r.left, c.want.left) << c.what;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.what;
        EXPECT_EQ(r.right, c.want.right) << c.what;
    }
    // Tracked as a pop-up: a release on an item chooses it, one outside chooses nothing.
    const Point at = {200, 100};
    const Point origin = {static_cast<int16_t>(200 - above), 100};
    Script s;
    s.Press(at).Move(ItemAt(file, 6, origin)).Release(ItemAt(file, 6, origin));
    OrvoPumpMessages(0);
    // The position is passed as v, then h, and the last argument is the item placed at that point.
    // Item 6 is chosen to show that the result comes from the mouse and not from that item.
    EXPECT_EQ(PopUpMenuSelect(file, at.v, at.h, 5), Choice(kFile, 6));
    Script out;
    out.Press(at).Move(Point{300, 500}).Release(Point{300, 500});
    OrvoPumpMessages(0);
    EXPECT_EQ(PopUpMenuSelect(file, at.v, at.h, 5), 0);
}

TEST_F(MenuTracking, ARepaintAbortsAndTheMenuShowsAgain) {
    const Point origin = MenuOrigin(file);
    Script s;
    s.Press(Title(file)).Move(ItemAt(file, 1, origin));
    // Taking the time from the script's own clock puts the repaint between the two moves: item 1
    // at +20, the repaint at +30, item 2 at +40.
    host::headless::PushExpose(s.Next());
    s.Move(ItemAt(file, 2, origin)).Release(ItemAt(file, 2, origin));
    OrvoPumpMessages(0);
    EXPECT_EQ(MenuSelect(Title(file)), Choice(kFile, 2));
    EXPECT_FALSE(OrvoTrackingActive);
}

}  // namespace
