// Menu tracking: pull-down menus from the bar, pop-up menus and the hierarchical menus they open,
// followed with the mouse and the keyboard. The pixels under each shown menu are saved when it
// opens and put back when it closes, so closing a menu never causes an update.
#include <algorithm>

#include "toolbox/events/Events.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/MenusInternal.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"

using namespace orvo_menus;

bool OrvoMenuAbort = false;
bool OrvoTrackingActive = false;

namespace {

constexpr EventMask kTrackMask = 0xFBFF;
// How long the loop lets the host wait for input when an update event, which tracking leaves for
// later, would make it spin.
constexpr uint32_t kUpdateWaitMillis = 5;
// Hierarchical menus open inside one another at most this deep, each once on the path, however
// the resources name them.
constexpr int kMaxDepth = 8;

enum : uint8_t {
    kLineFeed = 10,
    kReturn = 13,
    kEscape = 27,
    kLeftArrow = 28,
    kRightArrow = 29,
    kUpArrow = 30,
    kDownArrow = 31,
};

// One tracking's state, shared by the nested loops.
struct Tracking {
    Rect startBox;
    Rect parentMenu;  // empty at the top level
    Rect parentItem;  // global
    Point lastMouse;
    // A release in the parent menu that closed a submenu, left for the parent to answer.
    bool parentRelease;
    Point releasedAt;
    bool popUp;
    MenuHandle path[kMaxDepth];
    int depth;
} g;

// One menu's loop.
struct Level {
    MenuHandle menu;
    Rect rect;
    int16_t current;
    bool stay;
    MenuHandle named;  // the menu the loop stopped on
};

bool Submenu() { return !EmptyRect(&g.parentMenu); }

MenuItem* ItemAt(MenuHandle menu, int16_t n) {
    if (n < 1 || n > CountMItems(menu)) return nullptr;
    return OrvoFindMenuItem(menu, n);
}

bool HasSubmenu(const Level& level) {
    const MenuItem* item = ItemAt(level.menu, level.current);
    return item && item->cmdChar == hMenuCmd;
}

bool OnCurrentItem(const Level& level, Point where) {
    const MenuItem* item = ItemAt(level.menu, level.current);
    if (!item) return false;
    Rect r = item->itemRect;
    OffsetRect(&r, level.rect.left, level.rect.top);
    return PtInRect(where, &r);
}

void SendChoose(Level& level, Point where) {
    if ((**level.menu).menuProc) (**level.menu).menuProc(mChooseMsg, level.menu, &level.rect, where, &level.current);
}

void Highlight(Level& level, int16_t item) {
    if (item == level.current) return;
    if (level.current) OrvoHiliteMenuItem(level.menu, level.current, false);
    if (item) OrvoHiliteMenuItem(level.menu, item, true);
    level.current = item;
}

// The bar menu step places from the one the tracking began in, wrapping.
MenuHandle BarNeighbour(int step) {
    const int16_t count = OrvoCountBarMenus();
    if (count < 1 || g.depth < 1) return nullptr;
    int16_t at = -1;
    for (int16_t i = 0; i < count; i++)
        if (OrvoGetBarMenu(i) == g.path[0]) at = i;
    if (at < 0) return nullptr;
    return OrvoGetBarMenu(static_cast<int16_t>((at + step + count) % count));
}

void Name(Level& level, MenuHandle menu) {
    if (menu && !g.popUp) level.named = menu;
}

MenuHandle TrackLoop(MenuHandle menu, const Rect& rect, bool* done, int32_t* result);
void MouseUp(Level& level, Point where, bool* done, int32_t* result);

void OpenSubmenu(Level& level, bool* done, int32_t* result) {
    const MenuItem* item = ItemAt(level.menu, level.current);
    if (!item || item->cmdChar != hMenuCmd) return;
    MenuHandle sub = GetMenuHandle(item->markChar);
    if (!sub || !(**sub).hierarchical || g.depth >= kMaxDepth) return;
    for (int i = 0; i < g.depth; i++)
        if (g.path[i] == sub) return;
    CalcMenuSize(sub);
    const Rect parent = level.rect;
    Rect r;
    r.left = static_cast<int16_t>(parent.right - 5);
    r.top = static_cast<int16_t>(parent.top + item->itemRect.top);
    r.right = static_cast<int16_t>(r.left + (**sub).menuWidth);
    r.bottom = static_cast<int16_t>(r.top + (**sub).menuHeight);
    const Rect screen = screenBits.bounds;
    if (r.right >= screen.right) OffsetRect(&r, static_cast<int16_t>(parent.left - r.right), 0);
    if (r.bottom > screen.bottom) OffsetRect(&r, 0, static_cast<int16_t>(screen.bottom - r.bottom));
    const Rect savedMenu = g.parentMenu, savedItem = g.parentItem;
    g.parentMenu = parent;
    g.parentItem = item->itemRect;
    OffsetRect(&g.parentItem, parent.left, parent.top);
    MenuHandle named = TrackLoop(sub, r, done, result);
    g.parentMenu = savedMenu;
    g.parentItem = savedItem;
    // A bar title reached from inside the submenu is the whole tracking's to follow.
    if (named != sub) level.named = named;
    if (*done) return;
    if (g.parentRelease) {
        g.parentRelease = false;
        MouseUp(level, g.releasedAt, done, result);
        return;
    }
    Point mouse;
    OrvoGetRawMouse(&mouse);
    SendChoose(level, mouse);
}

void Choose(Level& level, bool* done, int32_t* result) {
    OrvoChooseItem(level.menu, level.current, result);
    *done = true;
}

void MouseUp(Level& level, Point where, bool* done, int32_t* result) {
    if (PtInRect(where, &g.startBox)) return;
    if (Submenu() && PtInRect(where, &g.parentMenu)) {
        // Let go on another item of the parent: the submenu closes and the parent answers, as it
        // would had the mouse's move there been seen before the release.
        if (!PtInRect(where, &g.parentItem)) {
            level.stay = false;
            g.parentRelease = true;
            g.releasedAt = where;
        }
        return;
    }
    if (g.popUp && !PtInRect(where, &level.rect)) {
        *done = true;
        return;
    }
    // The item under the release, even when the mouse got there since the last look.
    SendChoose(level, where);
    Choose(level, done, result);
}

void Key(Level& level, uint8_t c, bool* done, int32_t* result) {
    switch (c) {
        case kLineFeed:
        case kReturn:
            if (HasSubmenu(level))
                OpenSubmenu(level, done, result);
            else
                Choose(level, done, result);
            return;
        case kEscape:
            if (Submenu())
                level.stay = false;
            else
                *done = true;
            return;
        case kLeftArrow:
            if (Submenu())
                level.stay = false;
            else
                Name(level, BarNeighbour(-1));
            return;
        case kRightArrow:
            if (HasSubmenu(level))
                OpenSubmenu(level, done, result);
            else
                Name(level, BarNeighbour(1));
            return;
        case kUpArrow:
        case kDownArrow: Highlight(level, OrvoNextEnabledItem(level.menu, level.current, c == kUpArrow ? -1 : 1)); return;
        default: break;
    }
    // A letter chooses the enabled item that has it as its mnemonic; another letter does nothing.
    const uint8_t letter = c & ~0x20;
    if (letter == 0) return;
    int16_t number = 0;
    for (MenuItem* item = (**level.menu).items; item; item = item->next) {
        number++;
        if (item->mnemonicLetter != letter || !item->selectable || !OrvoItemEnabled(level.menu, number)) continue;
        Highlight(level, number);
        Choose(level, done, result);
        return;
    }
}

void MouseMoved(Level& level, Point where, bool* done, int32_t* result) {
    if (where.h == g.lastMouse.h && where.v == g.lastMouse.v) return;
    g.lastMouse = where;
    // Only while the mouse is still on the item: one that has moved on to another item of this
    // menu has that item highlighted instead, rather than a submenu it would have to leave.
    if (HasSubmenu(level) && OnCurrentItem(level, where)) {
        OpenSubmenu(level, done, result);
        return;
    }
    if (Submenu() && PtInRect(where, &g.parentMenu) && !PtInRect(where, &g.parentItem)) {
        level.stay = false;
        return;
    }
    SendChoose(level, where);
    if (MenuHandle title = OrvoMenuTitleAt(where)) Name(level, title);
}

void TrackStep(Level& level, bool* done, int32_t* result) {
    EventRecord event{};
    const bool got = GetNextEvent(kTrackMask, &event);
    if (DragHook) DragHook();
    if (got) {
        switch (event.what) {
            case mouseUp: MouseUp(level, event.where, done, result); break;
            case keyDown: Key(level, static_cast<uint8_t>(event.message & charCodeMask), done, result); break;
            case updateEvt: OrvoPumpMessages(kUpdateWaitMillis); break;
            default: break;
        }
    }
    if (*done || !level.stay || level.named != level.menu || OrvoMenuAbort) return;
    MouseMoved(level, event.where, done, result);
}

MenuHandle TrackLoop(MenuHandle menu, const Rect& rect, bool* done, int32_t* result) {
    MenuPort port(nullptr);
    if ((**menu).items) {
        OrvoBeginDraw();
        OrvoDrawMenuFrame(menu, &rect);
        Rect shown = rect;
        if ((**menu).menuProc) (**menu).menuProc(mDrawMsg, menu, &shown, Point{0, 0}, nullptr);
        OrvoEndDraw();
    }
    g.path[g.depth++] = menu;
    Level level = {menu, rect, 0, true, menu};
    while (level.stay && !*done && level.named == menu && !OrvoMenuAbort) TrackStep(level, done, result);
    g.depth--;
    // A submenu that closes leaves the release to its parent, so that a button let go as the mouse
    // came back still ends the tracking.
    EventMask kept = 0;
    if (g.depth > 0) kept = mUpMask;
    FlushEvents(static_cast<EventMask>(everyEvent & ~kept), 0);
    OrvoRestoreMenuBits(menu);
    return level.named;
}

}  // namespace

void OrvoAbortMenuTracking() { OrvoMenuAbort = true; }

bool OrvoChooseItem(MenuHandle menu, int16_t item, int32_t* result) {
    if (item < 1 || !OrvoItemEnabled(menu, item)) return false;
    // An item that opens a submenu is no command of its own.
    if (const MenuItem* it = ItemAt(menu, item); it && it->cmdChar == hMenuCmd) return false;
    const int16_t id = (**menu).menuID;
    if (result) *result = static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(id)) << 16) | static_cast<uint16_t>(item));
    TheMenu = id;
    return true;
}

int16_t OrvoNextEnabledItem(MenuHandle menu, int16_t from, int16_t step) {
    const int16_t count = CountMItems(menu);
    if (count < 1) return 0;
    int16_t at = std::clamp<int16_t>(from, 0, count);
    for (int16_t tries = 0; tries < count; tries++) {
        at = static_cast<int16_t>(at + step);
        if (at < 1) at = count;
        if (at > count) at = 1;
        const MenuItem* item = OrvoFindMenuItem(menu, at);
        if (item->selectable && OrvoItemEnabled(menu, at)) return at;
    }
    return 0;
}

MenuHandle OrvoTrackMenu(MenuHandle menu, Rect* rect, Point start, int32_t* result, bool popUp) {
    int32_t scratch = 0;
    if (!result) result = &scratch;
    *result = 0;
    if (!menu || !*menu || !rect) return nullptr;
    TheMenu = 0;
    OrvoTrackingActive = true;
    g = Tracking{};
    g.popUp = popUp;
    OrvoGetRawMouse(&g.lastMouse);
    OrvoMenuAbort = false;
    if (popUp) {
        g.startBox = Rect{static_cast<int16_t>(start.v - 2), static_cast<int16_t>(start.h - 2),
                          static_cast<int16_t>(start.v + 2), static_cast<int16_t>(start.h + 2)};
    } else {
        OrvoGetMenuBarRect(&g.startBox);
        // The bar stays put in the host window while the screen below it scrolls.
        int16_t scrollV = 0;
        OrvoGetScrollOffsets(nullptr, &scrollV, nullptr);
        OffsetRect(rect, 0, scrollV);
    }
    bool done = false;
    MenuHandle named = TrackLoop(menu, *rect, &done, result);
    OrvoTrackingActive = false;
    return done ? nullptr : named;
}

int32_t MenuSelect(Point startPt) {
    MenuHandle menu = OrvoMenuTitleAt(startPt);
    int32_t result = 0;
    while (menu) {
        CalcMenuSize(menu);
        const Rect title = (**menu).titleRect;
        Rect r = {static_cast<int16_t>(title.bottom + 1), title.left,
                  static_cast<int16_t>(title.bottom + (**menu).menuHeight),
                  static_cast<int16_t>(title.left + (**menu).menuWidth)};
        const int16_t limit = static_cast<int16_t>(screenBits.bounds.right - 8);
        if (r.right > limit) OffsetRect(&r, static_cast<int16_t>(limit - r.right), 0);
        const int16_t id = (**menu).menuID;
        if (OrvoHilitedTitle != id) OrvoHiliteMenuTitle(id);
        MenuHandle next = OrvoTrackMenu(menu, &r, startPt, &result, false);
        if ((next || result == 0) && OrvoHilitedTitle == id) OrvoHiliteMenuTitle(id);
        // HiliteMenu(0) clears the title even when the choice was made in one of its submenus.
        if (!next && result) TheMenu = id;
        menu = next;
    }
    if (result && static_cast<int16_t>(result >> 16) < 0) {
        SystemMenu(result);
        return 0;
    }
    return result;
}

int32_t PopUpMenuSelect(MenuHandle menu, int16_t top, int16_t left, int16_t popUpItem) {
    if (!menu || !*menu) return 0;
    const int16_t savedMenu = TheMenu;
    CalcMenuSize(menu);
    Rect r = {0, 0, 0, 0};
    const Point at = {top, left};
    int16_t item = popUpItem;
    if ((**menu).menuProc) (**menu).menuProc(mPopUpMsg, menu, &r, at, &item);
    Point mouse;
    OrvoGetRawMouse(&mouse);
    int32_t result = 0;
    OrvoTrackMenu(menu, &r, mouse, &result, true);
    TheMenu = savedMenu;
    return result;
}
