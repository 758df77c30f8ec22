/*
 * Keeps menus, their linked items and the one menu list, and draws the bar's state from them. A
 * menu list is a single relocatable block: a header with two counts, then the bar menus, then the
 * hierarchical ones, so an entry's index alone tells which kind it is. Changes that affect the bar
 * do not draw; they set OrvoMenuBarCache to the redraw value, and the next DrawMenuBar acts on it.
 * InitMenus comes first, since it sets the bar's geometry and puts this code's functions into the
 * resource, event and main window hooks; OrvoResetMenus takes them out again.
 */
#include "toolbox/menus/Menus.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <string>

#include "toolbox/events/Events.h"
#include "toolbox/fonts/WinFonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/MenusInternal.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/windows/Windows.h"

using namespace orvo_menus;

// The menu whose title the next HiliteMenu(0) switches back. MenuKey and the tracking code set it;
// HiliteMenu(0) and DrawMenuBar clear it.
int16_t TheMenu = 0;
int16_t OrvoHilitedTitle = kOrvoNoHilitedTitle;
bool OrvoMenuBarInverted = false;
// Bit 0 of each bar menu's enable flags as last drawn, packed by DrawMenuBar, or
// kOrvoMenuBarRedraw to ask for a redraw.
uint32_t OrvoMenuBarCache = kOrvoMenuBarRedraw;

namespace {

// The mark of a system TrueType face in a font menu.
constexpr uint8_t kScreenFontPrefix = 14;

Handle gMenuList = nullptr;
// Allocations refused so far, so that a reader can tell a menu cut short by memory.
int gAllocationFailures = 0;
// The functions that put the bar and its titles on screen. They can be replaced through
// OrvoSetMenuBarDrawing, and a null member simply draws nothing.
OrvoMenuBarDrawing gDrawing = {OrvoDrawMenuBarCore, OrvoDrawMenuTitleState};

void DrawBar() {
    if (gDrawing.drawBar) gDrawing.drawBar();
}
// A null menu stands for the whole bar; OrvoHiliteMenuTitle passes it when the bar's inversion
// changes.
void DrawTitle(MenuHandle menu, bool highlighted) {
    if (gDrawing.drawTitle) gDrawing.drawTitle(menu, highlighted);
}
int16_t gMenuBarHeight = 0;

// ---- The menu list -------------------------------------------------------------------------------

ListHeader& Header(Handle list) { return *reinterpret_cast<ListHeader*>(*list); }
// The pointer goes straight into the block, so take it again after anything that resizes the list.
ListEntry* Entries(Handle list) { return reinterpret_cast<ListEntry*>(*list + kEntriesOffset); }

// A list whose counts fit its size; a caller's list is checked before it is read.
bool ListFits(Handle list) {
    // The size must cover an empty list before the header may be read at all. The counts are then
    // added as 32-bit values, so that two large 16-bit counts cannot wrap to a small sum and pass.
    if (!list || !*list || GetHandleSize(list) < ListSize(0)) return false;
    const ListHeader& h = Header(list);
    if (h.barCount < 0 || h.hierCount < 0) return false;
    return GetHandleSize(list) >= ListSize(int32_t{h.barCount} + h.hierCount);
}

// Zero for a missing or malformed list, which is why the loops over entries need no check of their
// own before they use gMenuList.
int32_t EntryCount() { return ListFits(gMenuList) ? int32_t{Header(gMenuList).barCount} + Header(gMenuList).hierCount : 0; }
int16_t BarCount() { return ListFits(gMenuList) ? Header(gMenuList).barCount : 0; }

// Makes an empty list on first use, also when the allocation in InitMenus was refused or
// OrvoResetMenus dropped the list.
bool EnsureList() {
    if (gMenuList) return true;
    gMenuList = NewHandleClear(ListSize(0));
    return gMenuList != nullptr;
}

// Index of the entry holding the menu with that id, -1 when none.
int32_t FindEntry(int16_t menuID) {
    int32_t n = EntryCount();
    for (int32_t i = 0; i < n; i++)
        if ((**Entries(gMenuList)[i].menu).menuID == menuID) return i;
    return -1;
}

// Closes the gap and lowers the count of the part the entry was in. The menu itself is not freed.
// The index must be valid, and the block shrinks last because h and e point into it.
void RemoveEntry(int32_t index) {
    ListHeader& h = Header(gMenuList);
    int32_t n = int32_t{h.barCount} + h.hierCount;
    bool bar = index < h.barCount;
    ListEntry* e = Entries(gMenuList);
    std::memmove(e + index, e + index + 1, static_cast<size_t>(n - index - 1) * sizeof(ListEntry));
    if (bar) {
        h.barCount--;
        OrvoMenuBarCache = kOrvoMenuBarRedraw;
    } else {
        h.hierCount--;
    }
    SetHandleSize(gMenuList, ListSize(n - 1));
}

// ---- Items ---------------------------------------------------------------------------------------

char* CopyText(const char* text, size_t length) {
    length = std::min(length, kMaxText);
    Ptr p = NewPtr(static_cast<Size>(length + 1));
    if (!p) {
        gAllocationFailures++;
        return nullptr;
    }
    if (length) std::memcpy(p, text, length);
    p[length] = 0;
    return p;
}

// The copy is made before the old text is freed. A refused allocation therefore leaves the old
// text in place, and the new text may point into the old one.
void ReplaceText(char** field, const char* text, size_t length) {
    if (char* copy = CopyText(text, length)) {
        if (*field) DisposePtr(*field);
        *field = copy;
    }
}

int16_t ItemCount(MenuHandle menu) {
    int16_t n = 0;
    for (MenuItem* item = (**menu).items; item && n < INT16_MAX; item = item->next) n++;
    return n;
}

// Item n as OrvoFindMenuItem reaches it, with the number it really has.
MenuItem* ItemNumbered(MenuHandle menu, int16_t n, int16_t* number) {
    if (!menu || !*menu || n < 1) return nullptr;
    MenuItem* item = (**menu).items;
    if (!item) return nullptr;
    int16_t at = 1;
    while (at < n && item->next) {
        item = item->next;
        at++;
    }
    if (number) *number = at;
    return item;
}

void FreeItem(MenuItem* item) {
    if (item->text) DisposePtr(item->text);
    DisposePtr(reinterpret_cast<Ptr>(item));
}

// Bit 0 is the menu as a whole and bits 1 to 31 are its first 31 items; later items have no bit,
// so the call does nothing for them. Only bit 0 shows in the bar, hence the redraw request for
// that bit alone.
void SetBit(MenuHandle menu, int16_t item, bool on) {
    if (item < 0 || item > 31) return;
    uint32_t& flags = (**menu).enableFlags;
    uint32_t old = flags;
    if (on)
        flags |= 1u << item;
    else
        flags &= ~(1u << item);
    if (item == 0 && flags != old) OrvoMenuBarCache = kOrvoMenuBarRedraw;
}

// The leading meta-characters of text (when interpreted), then the rest as the item's text. A
// meta-character that needs a following character and has none is text.
void ApplyItemText(MenuHandle menu, MenuItem* item, int16_t number, const char* text, size_t length, bool interpret) {
    size_t i = 0;
    while (interpret && i < length) {
        char c = text[i];
        bool pair = i + 1 < length;
        if (c == '(') {
            DisableItem(menu, number);
            i++;
            continue;
        }
        // '(' was handled above because it stands alone; the other meta-characters take the
        // character after them.
        if (!pair || (c != '!' && c != '/' && c != '<' && c != '^')) break;
        uint8_t next = static_cast<uint8_t>(text[i + 1]);
        switch (c) {
            case '!': item->markChar = next; break;
            case '/': item->cmdChar = next; break;
            case '<':
                switch (next) {
                    case 'B': item->style |= kMenuBold; break;
                    case 'I': item->style |= kMenuItalic; break;
                    case 'U': item->style |= kMenuUnderline; break;
                    case 'O': item->style |= kMenuOutline; break;
                    case 'S': item->style |= kMenuShadow; break;
                    default: break;
                }
                break;
            default:
                // A character other than a digit sets no icon, but the pair is still consumed.
                if (next >= '0' && next <= '9') item->icon = static_cast<uint8_t>(next - '0');
                break;
        }
        i += 2;
    }
    // The item is measured once its text and attributes are final, and the menu after it, since
    // the menu's size depends on its items.
    ReplaceText(&item->text, text + i, length - i);
    OrvoCalcMenuItemSize(item);
    CalcMenuSize(menu);
}

// One item after item afterItem (already within 0 to the count); enable bits 0 to afterItem stay,
// the higher ones move up, and the new item's is set unless it is a separator line. The bits are
// made before the text, so that a '(' of the text disables the new item.
void InsertOneItem(MenuHandle menu, const char* text, size_t length, int16_t afterItem, bool interpret) {
    // OrvoFindMenuItem has no item 0, so inserting at the front is passed on as a null
    // predecessor.
    MenuItem* after = afterItem >= 1 ? OrvoFindMenuItem(menu, afterItem) : nullptr;
    MenuItem* item = OrvoNewMenuItem(menu, after);
    if (!item) return;
    // With afterItem = 2 the keep mask is (2 << 2) - 1 = 7, so bits 0 to 2 stay, old bit 3 moves
    // to bit 4, and bit 3 is the new item's. An old bit 31 falls off the top, as its item becomes
    // number 32 and has no bit. From afterItem = 31 on, no bit changes.
    if (afterItem < 31) {
        uint32_t flags = (**menu).enableFlags;
        uint32_t keep = flags & ((2u << afterItem) - 1);
        uint32_t moved = (flags & ~keep) << 1;
        uint32_t bit = 1u << (afterItem + 1);
        (**menu).enableFlags = (keep | moved | bit) & (text[0] == '-' ? ~bit : ~0u);
    }
    // The bit of an item given as "(-" is first set, because its text starts with '(', and is then
    // cleared here when the '(' is read.
    ApplyItemText(menu, item, static_cast<int16_t>(afterItem + 1), text, length, interpret);
}

// Negative positions become 0, the front, and positions past the end become the item count.
int16_t ClampAfter(MenuHandle menu, int16_t afterItem) {
    return std::clamp<int16_t>(afterItem, 0, ItemCount(menu));
}

// The resource names InsertResMenu hands in are names, not item texts with meta-characters.
void InsertNamedItem(MenuHandle menu, const char* name, int16_t afterItem) {
    if (!menu || !*menu || !name || !name[0]) return;
    InsertOneItem(menu, name, std::strlen(name), ClampAfter(menu, afterItem), false);
}

// The system faces after item afterItem, in the table's order.
void InsertWinFonts(MenuHandle menu, int16_t afterItem) {
    if (!menu || !*menu) return;
    int16_t at = ClampAfter(menu, afterItem);
    std::string name;
    // i walks the font table while at follows the last item inserted, so a nameless entry is
    // skipped without leaving a gap and the faces keep the table's order.
    for (int32_t i = 0; OrvoGetWinFontEntry(i, &name, nullptr, nullptr); i++) {
        if (name.empty()) continue;
        const int16_t before = ItemCount(menu);
        InsertOneItem(menu, name.c_str(), name.size(), at, false);
        // InsertOneItem reports nothing, so an unchanged count is how a refused allocation shows.
        // Going on would set the prefix on some other item.
        if (ItemCount(menu) == before) return;
        MenuItem* item = OrvoFindMenuItem(menu, static_cast<int16_t>(at + 1));
        if (item) {
            // The prefix is set after the item was measured with its text, so it has to be
            // measured again; the menu's own size follows once, after the loop.
            item->prefixChar = kScreenFontPrefix;
            OrvoCalcMenuItemSize(item);
        }
        at++;
    }
    CalcMenuSize(menu);
}

// Answers the event code's question where a mnemonic's title is, as the middle of its rectangle:
// left 10 and right 50 give h = 30. A title with an empty rectangle counts as not found.
Boolean MnemonicTitleCentre(uint8_t letter, Point* centre) {
    Rect r;
    if (!OrvoFindMenuMnemonic(letter, &r) || EmptyRect(&r)) return false;
    centre->h = static_cast<int16_t>((r.left + r.right) / 2);
    centre->v = static_cast<int16_t>((r.top + r.bottom) / 2);
    return true;
}

// ---- Command keys --------------------------------------------------------------------------------

// Each hierarchical menu is read at most once in one search, so menus that open one another
// cannot make the search endless.
using Visited = std::bitset<256>;

// Returns the menu ID in the high word and the item number in the low word, so item 3 of menu 129
// is 0x00810003, and 0 means none. An item found in a submenu carries the submenu's ID. A menu
// whose bit 0 is off is skipped with all it opens, whatever enabledOnly says.
int32_t FindKeyItem(MenuHandle menu, uint8_t key, bool searchSubmenus, bool enabledOnly, Visited& visited) {
    if (!menu || !*menu || key == 0 || !((**menu).enableFlags & 1)) return 0;
    int16_t number = 0;
    for (MenuItem* item = (**menu).items; item; item = item->next) {
        number++;
        if (item->cmdChar == hMenuCmd) {
            // The mark names the hierarchical menu; 0x1B is not a key of its own.
            if (!searchSubmenus || visited.test(item->markChar)) continue;
            // Marked before the descent, so that a submenu leading back to itself finds its own
            // bit set. The mark is one byte, so 256 bits cover every possible value.
            visited.set(item->markChar);
            // A menu read only to be searched asks for no redraw of the bar.
            uint32_t cache = OrvoMenuBarCache;
            MenuHandle sub = GetMenu(item->markChar);
            OrvoMenuBarCache = cache;
            if (!sub) continue;
            // The result holds only numbers, no pointers, so it stays valid after the submenu is
            // disposed of on the next line.
            int32_t found = FindKeyItem(sub, key, searchSubmenus, enabledOnly, visited);
            DisposeMenu(sub);
            if (found) return found;
            continue;
        }
        if (item->cmdChar != key) continue;
        // The first item with the key decides for its menu: a disabled one ends the search here,
        // and a later item with the same key is not tried.
        if (enabledOnly && !OrvoItemEnabled(menu, number)) return 0;
        return (int32_t{(**menu).menuID} << 16) | number;
    }
    return 0;
}

// ---- Saved enable bits ---------------------------------------------------------------------------

struct SavedEnables {
    int32_t count;
};
// Both the handle and the ID are kept, because a handle freed during the dialog may come back as
// that of another menu.
struct SavedEnable {
    MenuHandle menu;
    int16_t menuID;
    uint32_t flags;
};
// Entries start at a fixed offset that leaves room for the count and is a multiple of a pointer's
// alignment.
constexpr size_t kSavedOffset = 16;

SavedEnable* SavedEntries(Ptr p) { return reinterpret_cast<SavedEnable*>(p + kSavedOffset); }

}  // namespace

namespace orvo_menus {

int AllocationFailures() { return gAllocationFailures; }

// Builds a list apart from the current one, with bar entries only. The caller owns the block,
// which holds the menu handles themselves and not copies of the menus. SetMenuBar makes such a
// list current.
Handle NewMenuList(const MenuHandle* menus, int16_t count) {
    Handle list = NewHandleClear(ListSize(count));
    if (!list) return nullptr;
    Header(list).barCount = count;
    for (int16_t i = 0; i < count; i++) Entries(list)[i] = ListEntry{menus[i], 0};
    return list;
}

}  // namespace orvo_menus

// ---- Start-up ------------------------------------------------------------------------------------

void InitMenus() {
    // Only the list block goes; the menus it named stay allocated and belong to whoever made them.
    if (gMenuList) DisposeHandle(gMenuList);
    gMenuList = NewHandleClear(ListSize(0));
    Rect bar;
    OrvoInitMenuBarGeometry(&bar, &gMenuBarHeight);
    // The Window Manager keeps the bar: the desktop is the screen minus it.
    OrvoSetMenuBarRect(bar);
    TheMenu = 0;
    OrvoHilitedTitle = kOrvoNoHilitedTitle;
    OrvoMenuBarInverted = false;
    OrvoMenuBarCache = kOrvoMenuBarRedraw;
    // Each hook table is read, changed and written back, so that hooks set by other code survive.
    OrvoResourceHooks resources = OrvoGetResourceHooks();
    resources.insertMenuItem = InsertNamedItem;
    resources.addHostFonts = InsertWinFonts;
    OrvoSetResourceHooks(resources);
    OrvoEventHooks events = OrvoGetEventHooks();
    events.menuMnemonic = MnemonicTitleCentre;
    OrvoSetEventHooks(events);
    OrvoMainWindowHooks layers = OrvoGetMainWindowHooks();
    layers.abortMenuTracking = OrvoAbortMenuTracking;
    layers.menuBarHeight = GetMBarHeight;
    OrvoSetMainWindowHooks(layers);
}

void OrvoResetMenus() {
    if (gMenuList) DisposeHandle(gMenuList);
    gMenuList = nullptr;
    OrvoSetMenuBarRect(Rect{0, 0, 0, 0});
    gMenuBarHeight = 0;
    TheMenu = 0;
    OrvoHilitedTitle = kOrvoNoHilitedTitle;
    OrvoMenuBarInverted = false;
    OrvoMenuBarCache = kOrvoMenuBarRedraw;
    gDrawing = {OrvoDrawMenuBarCore, OrvoDrawMenuTitleState};
    OrvoResourceHooks resources = OrvoGetResourceHooks();
    // A hook is cleared only while it still points here; one that other code has since replaced is
    // left alone.
    if (resources.insertMenuItem == InsertNamedItem) resources.insertMenuItem = nullptr;
    if (resources.addHostFonts == InsertWinFonts) resources.addHostFonts = nullptr;
    OrvoSetResourceHooks(resources);
    OrvoEventHooks events = OrvoGetEventHooks();
    if (events.menuMnemonic == MnemonicTitleCentre) events.menuMnemonic = nullptr;
    OrvoSetEventHooks(events);
    OrvoMainWindowHooks layers = OrvoGetMainWindowHooks();
    if (layers.abortMenuTracking == OrvoAbortMenuTracking) layers.abortMenuTracking = nullptr;
    if (layers.menuBarHeight == GetMBarHeight) layers.menuBarHeight = nullptr;
    OrvoSetMainWindowHooks(layers);
}

void OrvoGetMenuBarRect(Rect* bar) {
    if (bar) *bar = OrvoMenuBarRect();
}

int16_t GetMBarHeight() { return gMenuBarHeight; }

void OrvoSetMenuBarDrawing(const OrvoMenuBarDrawing& drawing) { gDrawing = drawing; }
const OrvoMenuBarDrawing& OrvoGetMenuBarDrawing() { return gDrawing; }

// ---- Menus ---------------------------------------------------------------------------------------

MenuHandle NewMenu(int16_t menuID, const char* title) {
    MenuHandle menu = reinterpret_cast<MenuHandle>(NewHandleClear(sizeof(MenuInfo)));
    if (!menu) return nullptr;
    MenuInfo& m = **menu;
    m.menuID = menuID;
    m.enableFlags = 0xFFFFFFFF;
    m.menuProc = OrvoStandardMenuProc;
    m.drawItem = OrvoDrawMenuItem;
    m.mnemonicIndex = -1;
    m.menuTitle = CopyText(title ? title : "", title ? std::strlen(title) : 0);
    if (!m.menuTitle) {
        DisposeHandle(reinterpret_cast<Handle>(menu));
        return nullptr;
    }
    OrvoMenuBarCache = kOrvoMenuBarRedraw;
    return menu;
}

void DisposeMenu(MenuHandle menu) {
    if (!menu || !*menu) return;
    // A menu still in the list would leave it pointing at freed memory.
    if (gMenuList) {
        int32_t n = EntryCount();
        // Walks from the end, because RemoveEntry moves the later entries down and a forward walk
        // would step over one.
        for (int32_t i = n - 1; i >= 0; i--)
            if (Entries(gMenuList)[i].menu == menu) RemoveEntry(i);
    }
    MenuInfo& m = **menu;
    for (MenuItem* item = m.items; item;) {
        // The link is read before the item that holds it is freed.
        MenuItem* next = item->next;
        FreeItem(item);
        item = next;
    }
    if (m.menuTitle) DisposePtr(m.menuTitle);
    if (m.savedBits) DisposeHandle(m.savedBits);
    DisposeHandle(reinterpret_cast<Handle>(menu));
}

void AppendMenu(MenuHandle menu, const char* text) {
    if (!menu || !*menu) return;
    InsMenuItem(menu, text, ItemCount(menu));
}

void InsMenuItem(MenuHandle menu, const char* text, int16_t afterItem) {
    if (!menu || !*menu || !text) return;
    // Past the end is the end, so that the new item's enable bit is its own.
    afterItem = ClampAfter(menu, afterItem);
    const char* piece = text;
    for (;;) {
        const char* end = std::strchr(piece, ';');
        size_t length = end ? static_cast<size_t>(end - piece) : std::strlen(piece);
        // An empty piece ends the whole text, so "Cut;;Copy" inserts only Cut, and an empty string
        // inserts nothing.
        if (length == 0) return;
        InsertOneItem(menu, piece, length, afterItem, true);
        if (!end) return;
        piece = end + 1;
    }
}

// A number past the end removes the last item, as ItemNumbered resolves it. The enable bits are
// then closed up by the item's real number.
void DelMenuItem(MenuHandle menu, int16_t item) {
    int16_t number = 0;
    MenuItem* target = ItemNumbered(menu, item, &number);
    if (!target) return;
    MenuItem** link = &(**menu).items;
    while (*link != target) link = &(*link)->next;
    *link = target->next;
    FreeItem(target);
    // For item 3 the mask is 7: bits 0 to 2 stay and old bit 4 moves down to bit 3, which drops
    // the deleted item's bit. Beyond item 31 there is no bit to remove.
    if (number <= 31) {
        uint32_t flags = (**menu).enableFlags;
        uint32_t below = flags & ((1u << number) - 1);
        uint32_t above = (flags >> 1) & ~((1u << number) - 1);
        // The item that moves down into bit 31 was above 31, so enabled.
        (**menu).enableFlags = below | above | 0x80000000u;
    }
    CalcMenuSize(menu);
}

void OrvoAddWinFontsToMenu(MenuHandle menu) {
    if (menu && *menu) InsertWinFonts(menu, ItemCount(menu));
}

void AddResMenu(MenuHandle menu, ResType type) {
    if (!menu || !*menu) return;
    InsertResMenu(menu, type, ItemCount(menu));
}

int16_t CountMItems(MenuHandle menu) { return menu && *menu ? ItemCount(menu) : 0; }

// The buffer must hold kMaxText characters and the final zero. It is set to an empty string first,
// so a missing item gives that rather than old contents.
void GetItem(MenuHandle menu, int16_t item, char* text) {
    if (!text) return;
    text[0] = 0;
    MenuItem* it = ItemNumbered(menu, item, nullptr);
    if (!it || !it->text) return;
    size_t length = std::min(std::strlen(it->text), kMaxText);
    std::memcpy(text, it->text, length);
    text[length] = 0;
}

void SetItem(MenuHandle menu, int16_t item, const char* text) {
    int16_t number = 0;
    MenuItem* it = ItemNumbered(menu, item, &number);
    if (!it || !text) return;
    // Uses the number ItemNumbered found, so that a '(' in the text disables the item that is
    // really being changed.
    ApplyItemText(menu, it, number, text, std::strlen(text), true);
}

void GetItemCmd(MenuHandle menu, int16_t item, uint8_t* cmdChar) {
    MenuItem* it = ItemNumbered(menu, item, nullptr);
    if (cmdChar) *cmdChar = it ? it->cmdChar : 0;
}

void GetItemMark(MenuHandle menu, int16_t item, uint8_t* markChar) {
    MenuItem* it = ItemNumbered(menu, item, nullptr);
    if (markChar) *markChar = it ? it->markChar : 0;
}

namespace {

// Finds the item, changes it and measures it again, since a mark, style, icon or command character
// can alter its size. The menu's total is not updated here; the tracking code calls CalcMenuSize
// before it shows a menu.
template <typename Change>
void ChangeItem(MenuHandle menu, int16_t item, Change change) {
    MenuItem* it = ItemNumbered(menu, item, nullptr);
    if (!it) return;
    change(*it);
    OrvoCalcMenuItemSize(it);
}

}  // namespace

void SetItemCmd(MenuHandle menu, int16_t item, uint8_t cmdChar) {
    ChangeItem(menu, item, [=](MenuItem& it) { it.cmdChar = cmdChar; });
}

void SetItemMark(MenuHandle menu, int16_t item, uint8_t markChar) {
    ChangeItem(menu, item, [=](MenuItem& it) { it.markChar = markChar; });
}

void CheckItem(MenuHandle menu, int16_t item, bool checked) { SetItemMark(menu, item, checked ? checkMark : 0); }

void SetItemStyle(MenuHandle menu, int16_t item, uint8_t style) {
    ChangeItem(menu, item, [=](MenuItem& it) { it.style = style; });
}

void SetItemIcon(MenuHandle menu, int16_t item, uint8_t icon) {
    ChangeItem(menu, item, [=](MenuItem& it) { it.icon = icon; });
}

void EnableItem(MenuHandle menu, int16_t item) {
    if (menu && *menu) SetBit(menu, item, true);
}

void DisableItem(MenuHandle menu, int16_t item) {
    if (menu && *menu) SetBit(menu, item, false);
}

// A menu whose bit 0 is off has no enabled item. Otherwise items past 31, and numbers below 1,
// count as enabled because they have no bit of their own.
bool OrvoItemEnabled(MenuHandle menu, int16_t item) {
    if (!menu || !*menu) return false;
    uint32_t flags = (**menu).enableFlags;
    if (!(flags & 1)) return false;
    return item > 31 || item < 1 || (flags & (1u << item));
}

// The menu's own procedure does the measuring, in answer to mSizeMsg; without a procedure the size
// stays as it is.
void CalcMenuSize(MenuHandle menu) {
    if (!menu || !*menu || !(**menu).menuProc) return;
    Rect none = {0, 0, 0, 0};
    int16_t item = 0;
    (**menu).menuProc(mSizeMsg, menu, &none, Point{0, 0}, &item);
}

// Links a cleared item after the given one, or at the front when after is null. It sets neither
// text nor enable bits, which InsertOneItem does. The predecessor must belong to this menu.
MenuItem* OrvoNewMenuItem(MenuHandle menu, MenuItem* after) {
    if (!menu || !*menu) return nullptr;
    auto* item = reinterpret_cast<MenuItem*>(NewPtrClear(sizeof(MenuItem)));
    if (!item) {
        gAllocationFailures++;
        return nullptr;
    }
    item->mnemonicIndex = -1;
    if (after) {
        item->next = after->next;
        after->next = item;
    } else {
        item->next = (**menu).items;
        (**menu).items = item;
    }
    return item;
}

MenuItem* OrvoFindMenuItem(MenuHandle menu, int16_t n) { return ItemNumbered(menu, n, nullptr); }

// ---- The menu list -------------------------------------------------------------------------------

void InsertMenu(MenuHandle menu, int16_t beforeID) {
    // A menu whose ID is already in the list is refused, since every lookup goes by ID and would
    // find only the first.
    if (!menu || !*menu || !EnsureList() || !ListFits(gMenuList)) return;
    if (FindEntry((**menu).menuID) >= 0) return;
    int32_t n = EntryCount();
    for (int32_t i = 0; i < n; i++)
        if (Entries(gMenuList)[i].menu == menu) return;
    int32_t at;
    if (beforeID == -1) {
        at = n;
    } else {
        // The default place is the end of the bar part. With three bar menus and one hierarchical,
        // at is 3 and the hierarchical entry moves from index 3 to 4. A beforeID that is unknown,
        // or names a hierarchical menu, also ends up there.
        at = BarCount();
        if (beforeID != 0) {
            int32_t found = FindEntry(beforeID);
            if (found >= 0 && found < BarCount()) at = found;
        }
    }
    SetHandleSize(gMenuList, ListSize(n + 1));
    if (MemError() != noErr) return;
    // Taken only after the resize, which may have moved the block. The counts are raised last,
    // once the new entry is in place.
    ListEntry* e = Entries(gMenuList);
    std::memmove(e + at + 1, e + at, static_cast<size_t>(n - at) * sizeof(ListEntry));
    e[at] = ListEntry{menu, 0};
    if (beforeID == -1) {
        (**menu).hierarchical = 1;
        Header(gMenuList).hierCount++;
    } else {
        (**menu).hierarchical = 0;
        Header(gMenuList).barCount++;
        OrvoMenuBarCache = kOrvoMenuBarRedraw;
    }
}

// Only takes the menu out of the list; it remains allocated, and DisposeMenu is still needed to
// free it.
void DeleteMenu(int16_t menuID) {
    int32_t at = FindEntry(menuID);
    if (at >= 0) RemoveEntry(at);
}

MenuHandle GetMenuHandle(int16_t menuID) {
    int32_t at = FindEntry(menuID);
    return at >= 0 ? Entries(gMenuList)[at].menu : nullptr;
}

// Copies the entries, so the caller keeps its own handle and later changes to either list do not
// reach the other. The menus are shared, and those that drop out of the list are not disposed of.
// A malformed list or a refused resize leaves the current contents as they were.
void SetMenuBar(Handle menuList) {
    if (!ListFits(menuList) || !EnsureList()) return;
    const ListHeader& h = Header(menuList);
    Size size = ListSize(int32_t{h.barCount} + h.hierCount);
    SetHandleSize(gMenuList, size);
    if (MemError() != noErr) return;
    std::memmove(*gMenuList, *menuList, static_cast<size_t>(size));
    // Other menus may show the same enable bits as those drawn last.
    OrvoMenuBarCache = kOrvoMenuBarRedraw;
}

int16_t OrvoCountBarMenus() { return BarCount(); }

MenuHandle OrvoGetBarMenu(int16_t index) {
    if (index < 0 || index >= BarCount()) return nullptr;
    return Entries(gMenuList)[index].menu;
}

// ---- The bar -------------------------------------------------------------------------------------

void DrawMenuBar() {
    if (!ListFits(gMenuList)) return;
    uint32_t packed = 0;
    // One bit for each bar menu, the first ending up highest: three menus with the middle one
    // disabled give binary 101, or 5. A changed value means that some title must look different.
    for (int16_t i = 0; i < BarCount(); i++) packed = (packed << 1) | ((**Entries(gMenuList)[i].menu).enableFlags & 1);
    bool redraw = packed != OrvoMenuBarCache || TheMenu != 0 || OrvoHilitedTitle != kOrvoNoHilitedTitle ||
                  OrvoMenuBarInverted;
    // Forgotten before the redraw, so that the bar is drawn plain.
    OrvoHilitedTitle = kOrvoNoHilitedTitle;
    TheMenu = 0;
    OrvoMenuBarInverted = false;
    if (!redraw) return;
    OrvoMenuBarCache = packed;
    DrawBar();
}

// With 0, switches off the title that TheMenu remembers. After MenuKey has set TheMenu to 129 and
// highlighted it, HiliteMenu(0) passes 129 on again, and the second call with the same ID makes
// the title plain.
void HiliteMenu(int16_t menuID) {
    if (menuID == 0) {
        menuID = TheMenu;
        TheMenu = 0;
        if (menuID == 0) return;
    }
    OrvoHiliteMenuTitle(menuID);
}

// Works as a toggle with one title lit at a time: the lit title is drawn plain first, then the
// same ID leaves none lit, another ID lights that one, and 0 inverts the whole bar or turns it
// back.
void OrvoHiliteMenuTitle(int16_t menuID) {
    auto draw = [](int16_t id, bool highlighted) {
        if (MenuHandle m = GetMenuHandle(id)) DrawTitle(m, highlighted);
    };
    if (OrvoHilitedTitle != kOrvoNoHilitedTitle && !OrvoMenuBarInverted) draw(OrvoHilitedTitle, false);
    if (menuID == OrvoHilitedTitle) {
        OrvoHilitedTitle = kOrvoNoHilitedTitle;
    } else if (menuID != 0) {
        OrvoHilitedTitle = menuID;
        draw(menuID, true);
    } else {
        OrvoMenuBarInverted = !OrvoMenuBarInverted;
        DrawTitle(nullptr, false);
        // The lit title stayed remembered while the bar was inverted, so it is drawn again on the
        // normal bar.
        if (!OrvoMenuBarInverted && OrvoHilitedTitle != kOrvoNoHilitedTitle) draw(OrvoHilitedTitle, true);
    }
}

MenuHandle OrvoMenuTitleAt(Point pt) {
    for (int16_t i = 0; i < BarCount(); i++) {
        MenuHandle m = Entries(gMenuList)[i].menu;
        if (!(**m).hierarchical && PtInRect(pt, &(**m).titleRect)) return m;
    }
    return nullptr;
}

bool OrvoFindMenuMnemonic(uint8_t key, Rect* titleRect) {
    // Letter 0 is a menu without a mnemonic, never a key's.
    uint8_t letter = key & ~0x20;
    if (letter == 0) return false;
    for (int16_t i = 0; i < BarCount(); i++) {
        MenuHandle m = Entries(gMenuList)[i].menu;
        if ((**m).hierarchical || (**m).mnemonicLetter != letter) continue;
        if (titleRect) *titleRect = (**m).titleRect;
        return true;
    }
    return false;
}

// ---- Command keys --------------------------------------------------------------------------------

int32_t OrvoFindMenuKeyItem(MenuHandle menu, uint8_t key, bool searchSubmenus, bool enabledOnly) {
    Visited visited;
    return FindKeyItem(menu, key, searchSubmenus, enabledOnly, visited);
}

int32_t MenuKey(uint8_t character) {
    // Clearing bit 0x20 turns 'q' (0x71) into 'Q' (0x51), as FindKeyItem compares keys exactly.
    // Codes above 127 pass unchanged.
    if (character >= 'a' && character <= 127) character &= ~0x20;
    int32_t n = EntryCount();
    for (int32_t i = 0; i < n; i++) {
        MenuHandle menu = Entries(gMenuList)[i].menu;
        int32_t found = OrvoFindMenuKeyItem(menu, character, true, true);
        if (!found) continue;
        // This is the list menu the search started from, even if the item lies in a submenu,
        // because its title is the one to light. The value returned still names the submenu.
        int16_t id = (**menu).menuID;
        TheMenu = id;
        HiliteMenu(id);
        // Negative IDs are system menus: SystemMenu handles the choice and the caller sees 0, as
        // if no key had matched.
        if (id >= 0) return found;
        SystemMenu(found);
        return 0;
    }
    return 0;
}

// Recognises the menu by its command keys, not its title or ID: item 3 must have X, and the next
// two C and V. The first menu with X in that place settles the answer, so a wrong key after it
// ends the search.
bool OrvoFindEditMenu(int16_t* menuID) {
    int32_t n = EntryCount();
    for (int32_t i = 0; i < n; i++) {
        MenuHandle menu = Entries(gMenuList)[i].menu;
        // The count is checked because OrvoFindMenuItem gives the last item for a number past the
        // end; a menu with one item on X would otherwise pass.
        MenuItem* cut = ItemCount(menu) >= 3 ? OrvoFindMenuItem(menu, 3) : nullptr;
        if (!cut || cut->cmdChar != 'X') continue;
        MenuItem* copy = cut->next;
        MenuItem* paste = copy ? copy->next : nullptr;
        if (!paste || copy->cmdChar != 'C' || paste->cmdChar != 'V') return false;
        if (menuID) *menuID = (**menu).menuID;
        return true;
    }
    return false;
}

// ---- Around modal dialogs ------------------------------------------------------------------------

Ptr OrvoSaveMenuEnables() {
    // Only bar menus are saved and switched off; hierarchical ones keep their flags. If memory is
    // refused the result is null and nothing has been disabled. The block belongs to the caller
    // until OrvoRestoreMenuEnables frees it, so each block can be restored once.
    int16_t n = BarCount();
    Ptr saved = NewPtrClear(static_cast<Size>(kSavedOffset + static_cast<size_t>(n) * sizeof(SavedEnable)));
    if (!saved) return nullptr;
    reinterpret_cast<SavedEnables*>(saved)->count = n;
    for (int16_t i = 0; i < n; i++) {
        MenuHandle menu = Entries(gMenuList)[i].menu;
        SavedEntries(saved)[i] = SavedEnable{menu, (**menu).menuID, (**menu).enableFlags};
        (**menu).enableFlags = 0;
    }
    OrvoMenuBarCache = kOrvoMenuBarRedraw;
    return saved;
}

void OrvoRestoreMenuEnables(Ptr saved) {
    if (!saved) return;
    int32_t count = reinterpret_cast<SavedEnables*>(saved)->count;
    // Matched by menu, not by place: a bar changed during the dialog gets back only what was its own.
    for (int32_t k = 0; k < count; k++) {
        const SavedEnable& s = SavedEntries(saved)[k];
        for (int16_t i = 0; i < BarCount(); i++) {
            MenuHandle menu = Entries(gMenuList)[i].menu;
            // The saved handle is only compared, never followed, so a menu disposed of during the
            // dialog is not touched.
            if (menu == s.menu && (**menu).menuID == s.menuID) {
                (**menu).enableFlags = s.flags;
                break;
            }
        }
    }
    DisposePtr(saved);
    OrvoMenuBarCache = kOrvoMenuBarRedraw;
    DrawMenuBar();
}

// ---- Pixels under a shown menu -------------------------------------------------------------------

void OrvoSaveMenuBits(MenuHandle menu) {
    // Keeps the screen pixels under menuRect, which must be set before the call. An earlier copy
    // is dropped first. If the menu lies wholly off screen or memory is refused, savedBits stays
    // null and OrvoRestoreMenuBits does nothing.
    if (!menu || !*menu) return;
    if ((**menu).savedBits) {
        DisposeHandle((**menu).savedBits);
        (**menu).savedBits = nullptr;
    }
    Rect area;
    // Only the part on the screen is saved, and the buffer's size is asked for that same clipped
    // area.
    if (!SectRect(&(**menu).menuRect, &screenBits.bounds, &area)) return;
    const OrvoPrimitiveTable& prim = OrvoPrimitives();
    Handle bits = NewHandle(prim.saveSize(area.left, area.top, area.right, area.bottom));
    if (!bits) return;
    GrafPtr port;
    GetPort(&port);
    SetPort(OrvoScreenPort());
    prim.saveBits(area.left, area.top, area.right, area.bottom, reinterpret_cast<uint8_t*>(*bits));
    SetPort(port);
    (**menu).savedBits = bits;
}

void OrvoRestoreMenuBits(MenuHandle menu) {
    if (!menu || !*menu || !(**menu).savedBits) return;
    // The field is cleared once the handle is in hand, so a second call finds nothing to restore
    // and the block is freed only once.
    Handle bits = (**menu).savedBits;
    (**menu).savedBits = nullptr;
    GrafPtr port;
    GetPort(&port);
    OrvoBeginDraw();
    SetPort(OrvoScreenPort());
    // No rectangle is passed, as the saved data alone tells where the pixels go; menuRect may have
    // changed since. The caller's port is put back afterwards.
    OrvoPrimitives().restoreBits(reinterpret_cast<const uint8_t*>(*bits));
    SetPort(port);
    OrvoEndDraw();
    DisposeHandle(bits);
}
