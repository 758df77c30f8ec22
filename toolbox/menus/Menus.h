// The Menu Manager: the menus of the bar and the hierarchical menus in one menu list, menus built
// from 'MENU', 'MBAR' and 'wmnu' resources, their items and enable bits, command keys, mnemonics,
// and the decision when the bar must be redrawn. The bar's drawing, the standard menu definition
// and tracking sit behind toolbox/menus/MenuBar.h. Main thread only.
//
// Texts are NUL-terminated, in the Macintosh character set, and kept at most 255 characters, so a
// buffer of 256 bytes holds any title or item text. Enable bits exist for items 1 to 31 only;
// items above 31 are always enabled. Item numbers past the end reach the last item; item
// operations on an empty menu, or on an item number below 1, do nothing.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"
#include "toolbox/resources/Resources.h"

struct MenuItem;

// A menu definition: message 0 draw, 1 choose, 2 size, 3 pop-up placement (MenuBar.h).
typedef void (*MenuDefProcPtr)(int16_t message, MenuHandle menu, Rect* menuRect, Point hitPt, int16_t* whichItem);
// Draws one item with the pen at its top-left; answers the item's height.
typedef int16_t (*MenuItemDrawProcPtr)(MenuHandle menu, MenuItem* item, int16_t itemNumber);

enum : int16_t {
    mDrawMsg = 0,
    mChooseMsg = 1,
    mSizeMsg = 2,
    mPopUpMsg = 3,
};

// Face bits of an item's style.
enum : uint8_t {
    kMenuBold = 1,
    kMenuItalic = 2,
    kMenuUnderline = 4,
    kMenuOutline = 8,
    kMenuShadow = 16,
};

constexpr uint8_t checkMark = 18;
// The command key of an item that opens a hierarchical menu; its mark is then that menu's id.
constexpr uint8_t hMenuCmd = 0x1B;
// The title character of the application's help menu in its resources ("?" once in the bar).
constexpr uint8_t kOrvoHelpMenuTitleChar = 20;

struct MenuItem {
    char* text;  // pointer block
    uint8_t icon;  // 'ICON' icon + 256; 0 none
    uint8_t cmdChar;
    uint8_t markChar;
    uint8_t style;
    int16_t width;
    int16_t height;
    int16_t selectable;  // set by the item drawing
    Rect itemRect;       // relative to the menu's top-left, set by the layout
    int16_t mnemonicIndex;
    uint8_t mnemonicLetter;  // upper case, 0 none
    uint8_t prefixChar;
    MenuItem* next;
};

struct MenuInfo {
    int16_t menuID;  // negative: the toolbox's own menus
    int16_t menuWidth;
    int16_t menuHeight;
    MenuDefProcPtr menuProc;
    uint32_t enableFlags;  // bit 0 the whole menu, bit n item n (1 to 31)
    char* menuTitle;       // pointer block
    MenuItem* items;
    int16_t hierarchical;  // 1 when inserted as a hierarchical (or pop-up) menu, not in the bar
    Rect titleRect;        // where the bar drawing last put the title
    Rect menuRect;         // the screen rectangle last used to show the menu, outset by 2
    Handle savedBits;      // screen pixels under the shown menu, nil when none
    int16_t mnemonicIndex;
    uint8_t mnemonicLetter;
    MenuItemDrawProcPtr drawItem;
};

// The id of the menu whose item was chosen last (0 none).
extern int16_t TheMenu;
// The id of the title drawn highlighted, kOrvoNoHilitedTitle when none.
extern int16_t OrvoHilitedTitle;
constexpr int16_t kOrvoNoHilitedTitle = 0x7fff;
extern bool OrvoMenuBarInverted;
// The enable bits of the bar menus as last drawn; kOrvoMenuBarRedraw asks for a redraw.
extern uint32_t OrvoMenuBarCache;
constexpr uint32_t kOrvoMenuBarRedraw = 0xAAAAAAAA;

// A new empty menu list, the bar's rectangle and height, the desktop without the bar, and the
// Menu Manager's slots in the resource and event hooks.
void InitMenus();

MenuHandle NewMenu(int16_t menuID, const char* title);
// The 'MENU' resource with its 'wmnu' mnemonics; nil when missing, damaged before its title, or
// out of memory. Items after a damaged place are left out.
MenuHandle GetMenu(int16_t resourceID);
void DisposeMenu(MenuHandle menu);
void AppendMenu(MenuHandle menu, const char* text);
// text is cut at each ';'; every piece goes in after item afterItem (0 first; a number past the
// end is the end), so the pieces of one call end up in reverse order.
void InsMenuItem(MenuHandle menu, const char* text, int16_t afterItem);
void DelMenuItem(MenuHandle menu, int16_t item);
// The names of every resource of the type, newest file first, after the last item; for 'FONT'
// the host's fonts too. Names are taken as they stand (no meta-characters).
void AddResMenu(MenuHandle menu, ResType type);
int16_t CountMItems(MenuHandle menu);
// text: 256 bytes; an empty text when there is no such item.
void GetItem(MenuHandle menu, int16_t item, char* text);
void SetItem(MenuHandle menu, int16_t item, const char* text);
void GetItemCmd(MenuHandle menu, int16_t item, uint8_t* cmdChar);
void SetItemCmd(MenuHandle menu, int16_t item, uint8_t cmdChar);
void GetItemMark(MenuHandle menu, int16_t item, uint8_t* markChar);
void SetItemMark(MenuHandle menu, int16_t item, uint8_t markChar);
void CheckItem(MenuHandle menu, int16_t item, bool checked);
void SetItemStyle(MenuHandle menu, int16_t item, uint8_t style);
void SetItemIcon(MenuHandle menu, int16_t item, uint8_t icon);
// Items 0 (the whole menu) to 31; others are ignored.
void EnableItem(MenuHandle menu, int16_t item);
void DisableItem(MenuHandle menu, int16_t item);
void CalcMenuSize(MenuHandle menu);

// beforeID -1: a hierarchical menu; 0 or an id not in the bar: the end of the bar. A menu whose id
// is already in the list is not inserted again.
void InsertMenu(MenuHandle menu, int16_t beforeID);
// The entry goes; the menu itself is not disposed.
void DeleteMenu(int16_t menuID);
MenuHandle GetMenuHandle(int16_t menuID);
// A menu list (not installed) of the menus an 'MBAR' names; a menu that cannot be read is left
// out, and a first menu titled kOrvoHelpMenuTitleChar goes last, titled "?". nil when the 'MBAR' is
// missing or damaged before its ids, or memory runs out.
Handle GetNewMBar(int16_t menuBarID);
// The list's menus become the menu list (its handle stays the caller's). A list whose counts do
// not fit its size changes nothing.
void SetMenuBar(Handle menuList);
// Redraws the bar when its enable bits changed or a title is highlighted or the bar inverted.
void DrawMenuBar();
void HiliteMenu(int16_t menuID);
// menuID << 16 | item of the enabled item with that command key, or 0.
int32_t MenuKey(uint8_t character);

// --- The toolbox's own additions ---

// Every system face of the Windows-font table after the last item, each prefixed with character 14
// (a screen TrueType face) and measured. AddResMenu of 'FONT' adds them too.
void OrvoAddWinFontsToMenu(MenuHandle menu);

void OrvoHiliteMenuTitle(int16_t menuID);
// The menu's item with that command key, searching the hierarchical menus its items open when
// searchSubmenus is set (each menu once on a path, however the resources nest them).
int32_t OrvoFindMenuKeyItem(MenuHandle menu, uint8_t key, bool searchSubmenus, bool enabledOnly);
// The first menu whose item 3 has command key 'X' and items 4 and 5 'C' and 'V'.
bool OrvoFindEditMenu(int16_t* menuID);
// Saves and clears the enable bits of every bar menu, around a modal dialog; nil on no memory.
Ptr OrvoSaveMenuEnables();
// Puts them back on the menus they were taken from (menus no longer in the bar are left alone),
// frees the block and redraws the bar. nil does nothing.
void OrvoRestoreMenuEnables(Ptr saved);
void OrvoReadMenuMnemonics(MenuHandle menu, int16_t resourceID);
// The first bar menu whose mnemonic letter is the key with bit 0x20 cleared.
bool OrvoFindMenuMnemonic(uint8_t key, Rect* titleRect);
MenuHandle OrvoMenuTitleAt(Point pt);
// The screen under menuRect into menu's savedBits / back onto the screen, the handle freed.
void OrvoSaveMenuBits(MenuHandle menu);
void OrvoRestoreMenuBits(MenuHandle menu);
// A zeroed item linked after the given one, or first; nil on no memory.
MenuItem* OrvoNewMenuItem(MenuHandle menu, MenuItem* after);
// Item n (from 1); past the end the last; nil for an empty menu or n below 1.
MenuItem* OrvoFindMenuItem(MenuHandle menu, int16_t n);

// The bar's menus in order (index from 0) for the bar drawing and tracking; nil past the end.
int16_t OrvoCountBarMenus();
MenuHandle OrvoGetBarMenu(int16_t index);
// The bar's rectangle and height as InitMenus set them.
void OrvoGetMenuBarRect(Rect* bar);
int16_t GetMBarHeight();
// Whether items 1 to 31 have their bit and the menu its bit 0; items above 31 are enabled.
bool OrvoItemEnabled(MenuHandle menu, int16_t item);

// Tests: the menu list, every global and the bar's drawing slots back to their state before
// InitMenus (menus not disposed).
void OrvoResetMenus();

// The menus the toolbox itself pops up: the window's and the desktop's.
inline constexpr OrvoResourceNeed kOrvoToolboxMenuNeeds[] = {
    {FourCC("MENU"), -9999, 0, nullptr, 8},
    {FourCC("MENU"), -9998, 0, nullptr, 4},
};
