// Stand-in for the bar's drawing and the standard menu definition: nothing is drawn, and sizes are
// a plain estimate (7 pixels a character, 16 a line, one column).
#include <cstring>

#include "toolbox/menus/MenuBar.h"

namespace {

// Fills in item sizes and rectangles from character counts alone, so menus can be laid out without
// a port or a font. The size message measures the items and stacks them, the choose message
// answers that no item was hit, and the drawing calls leave the screen untouched.
constexpr int16_t kCharWidth = 7;
constexpr int16_t kLineHeight = 16;

// Two passes, because each rectangle is as wide as the widest item, known only after the first.
// Three plain items get tops 0, 16 and 32 and a menuHeight of 52.
void EstimateLayout(MenuHandle menu) {
    int16_t width = 0, top = 0;
    for (MenuItem* item = (**menu).items; item; item = item->next) {
        OrvoCalcMenuItemSize(item);
        if (item->width > width) width = item->width;
    }
    for (MenuItem* item = (**menu).items; item; item = item->next) {
        item->itemRect = Rect{top, 0, static_cast<int16_t>(top + item->height), width};
        top = static_cast<int16_t>(top + item->height);
    }
    (**menu).menuWidth = width;
    (**menu).menuHeight = static_cast<int16_t>(top + 4);
}

}  // namespace

void OrvoStandardMenuProc(int16_t message, MenuHandle menu, Rect*, Point, int16_t* whichItem) {
    if (!menu || !*menu) return;
    if (message == mSizeMsg) EstimateLayout(menu);
    if (message == mChooseMsg && whichItem) *whichItem = 0;
}

int16_t OrvoDrawMenuItem(MenuHandle, MenuItem* item, int16_t) { return item ? item->height : 0; }

void OrvoCalcMenuItemSize(MenuItem* item) {
    if (!item) return;
    size_t length = item->text ? std::strlen(item->text) : 0;
    // Missing or empty text takes no room in the menu.
    if (length == 0) {
        item->width = item->height = 0;
        return;
    }
    // "Open" gives 4 * 7 + 22 = 50; a command character makes it 82.
    item->width = static_cast<int16_t>(length * kCharWidth + 22);
    item->height = kLineHeight;
    if (item->icon) {
        item->width = static_cast<int16_t>(item->width + 32);
        item->height = 32;
    }
    if (item->cmdChar) item->width = static_cast<int16_t>(item->width + 32);
    if (item->prefixChar) item->width = static_cast<int16_t>(item->width + 32);
}

void OrvoInitMenuBarGeometry(Rect* bar, int16_t* height) {
    *bar = Rect{0, 0, 20, 2000};
    *height = 20;
}

void OrvoDrawMenuBarCore() {}
void OrvoDrawMenuTitleState(MenuHandle, bool) {}
