// The bar's drawing, the standard menu definition and menu tracking, the layer the Menu Manager
// calls to draw and place menus; and the Window Manager, which keeps the desktop without the bar.
#pragma once

#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/QDTypes.h"

// --- Look ---

// Classic colours of the bar and menus; highlighted titles and items are white on kOrvoMenuHilite.
constexpr int32_t kOrvoMenuBack = 224;
constexpr int32_t kOrvoMenuGrey = kOrvoMidGrey;
constexpr RGBColor kOrvoMenuHilite = {0, 0, 53248};

// --- The bar ---

// The bar's rectangle and height, asked once by InitMenus.
void OrvoInitMenuBarGeometry(Rect* bar, int16_t* height);
// The whole bar in a port of its own inside a drawing bracket; every title is drawn highlighted
// while OrvoMenuBarInverted is set.
void OrvoDrawMenuBarCore();
// The bar into the current port (global coordinates): background, bottom line, each bar menu's
// title from x = 10.
void OrvoDrawMenuBarContents();
// One title at x into the current port; stores its titleRect and answers its right edge.
int16_t OrvoDrawMenuTitle(MenuHandle menu, int16_t x, bool highlighted);
// One title where the bar put it last, normal or highlighted; nil redraws the whole bar. A
// hierarchical menu, or one never drawn in the bar, draws nothing.
void OrvoDrawMenuTitleState(MenuHandle menu, bool highlighted);
// The text from the pen with the character at index drawn with the underline face toggled; -1 (or
// an index past the text) underlines nothing.
void OrvoDrawMnemonicText(const char* text, int16_t index);

// --- The standard menu definition ---

// Every menu's menuProc unless the application installs its own. menuRect: the menu's rectangle
// on the screen (global), hitPt global.
void OrvoStandardMenuProc(int16_t message, MenuHandle menu, Rect* menuRect, Point hitPt, int16_t* whichItem);
// Every menu's drawItem unless the application installs its own: the item with the pen at its
// top-left, highlighted when the port's foreground is white; answers its height.
int16_t OrvoDrawMenuItem(MenuHandle menu, MenuItem* item, int16_t itemNumber);
// The width and height of one item.
void OrvoCalcMenuItemSize(MenuItem* item);
// Each item's itemRect in columns no taller than the visible screen allows, menuWidth, menuHeight.
void OrvoCalcMenuLayout(MenuHandle menu);
// menuRect := rect outset by 2, the screen under it saved, the frame drawn (current port, global).
void OrvoDrawMenuFrame(MenuHandle menu, const Rect* rect);
// Every item, in the current port placed on the menu's rectangle.
void OrvoDrawMenuItems(MenuHandle menu);
// One item redrawn normal or highlighted, where the menu is shown now (menuRect inset by 2).
void OrvoHiliteMenuItem(MenuHandle menu, int16_t item, bool on);
// The choose message: the selectable item under pt (global) becomes *whichItem, highlighted.
void OrvoChooseMenuItem(MenuHandle menu, const Rect* rect, Point pt, int16_t* whichItem);
// The pop-up placement: the rectangle that shows item at pt, kept on the screen below the bar.
void OrvoPlacePopUpMenu(MenuHandle menu, Rect* rect, Point pt, int16_t item);

// --- Tracking ---

// Set from outside (the host's repaint) to end the tracking under way.
extern bool OrvoMenuAbort;
// Set while a menu is tracked.
extern bool OrvoTrackingActive;

// menuID << 16 | item, or 0.
int32_t MenuSelect(Point startPt);
int32_t PopUpMenuSelect(MenuHandle menu, int16_t top, int16_t left, int16_t popUpItem);
// Tracks menu shown at rect; *result the choice (0 none). The bar menu to open next (the same one
// after an abort), or nil when tracking ended.
MenuHandle OrvoTrackMenu(MenuHandle menu, Rect* rect, Point start, int32_t* result, bool popUp);
void OrvoAbortMenuTracking();
// Whether the whole menu and item are enabled (OrvoItemEnabled) and the item opens no submenu;
// then menuID << 16 | item into *result, TheMenu := menuID.
bool OrvoChooseItem(MenuHandle menu, int16_t item, int32_t* result);
// The next (step 1) or previous (-1) enabled, selectable item after from, wrapping; 0 when none.
int16_t OrvoNextEnabledItem(MenuHandle menu, int16_t from, int16_t step);

// The Menu Manager draws the bar through these slots (the functions above unless replaced, as
// tests do to see what is drawn); a null slot draws nothing.
struct OrvoMenuBarDrawing {
    void (*drawBar)();
    void (*drawTitle)(MenuHandle menu, bool highlighted);
};
void OrvoSetMenuBarDrawing(const OrvoMenuBarDrawing& drawing);
const OrvoMenuBarDrawing& OrvoGetMenuBarDrawing();
