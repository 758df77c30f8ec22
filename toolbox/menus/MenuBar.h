// What the Menu Manager calls in the layers that draw and place menus: the bar's drawing and the
// standard menu definition (MenuBarStub.cpp stands in until they exist), and the Window Manager,
// which keeps the desktop without the bar (MenuWindowsStub.cpp).
#pragma once

#include "toolbox/menus/Menus.h"

// The standard menu definition, every menu's menuProc unless the application installs its own.
void OrvoStandardMenuProc(int16_t message, MenuHandle menu, Rect* menuRect, Point hitPt, int16_t* whichItem);
// The standard item drawing, every menu's drawItem unless the application installs its own.
int16_t OrvoDrawMenuItem(MenuHandle menu, MenuItem* item, int16_t itemNumber);
// The width and height of one item.
void OrvoCalcMenuItemSize(MenuItem* item);
// The bar's rectangle and height, asked once by InitMenus.
void OrvoInitMenuBarGeometry(Rect* bar, int16_t* height);
// The whole bar, each drawing in its own port and drawing bracket; the bar shows inverted while
// OrvoMenuBarInverted is set.
void OrvoDrawMenuBarCore();
// One title, normal or highlighted; nil redraws the whole bar. A hierarchical menu draws nothing.
void OrvoDrawMenuTitleState(MenuHandle menu, bool highlighted);

// The Menu Manager draws the bar through these slots (the two functions above unless replaced, as
// tests do to see what is drawn); a null slot draws nothing.
struct OrvoMenuBarDrawing {
    void (*drawBar)();
    void (*drawTitle)(MenuHandle menu, bool highlighted);
};
void OrvoSetMenuBarDrawing(const OrvoMenuBarDrawing& drawing);
const OrvoMenuBarDrawing& OrvoGetMenuBarDrawing();
