// The standard menu definition: item sizes, the layout in columns, the frame, the items with their
// marks, icons, command keys and submenu triangles, the highlight that follows the mouse, and the
// placement of pop-up menus.
#include <algorithm>
#include <cstring>

#include "toolbox/fonts/Fonts.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/MenusInternal.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/windows/Windows.h"

using namespace orvo_menus;

namespace {

// Carries a menu from measured items to a tracked highlight. Item sizes feed the column layout,
// which gives each item a rectangle relative to the menu's top-left corner; drawing and
// highlighting then place a port on the menu's screen rectangle so that those coordinates fit.
// Drawing an item also records whether it can be selected, and hit testing relies on that, so a
// menu has to be drawn before the mouse can choose from it. The foreground colour of the port
// tells an item's draw procedure whether it is highlighted.
constexpr uint8_t kCommandGlyph = 17;
constexpr int16_t kIconSide = 32;
// The space a column leaves for the bar and the frame below the visible screen's height.
constexpr int32_t kColumnMargin = 20 + 4;

// Layout sums are kept in 32 bits and pinned here, so a menu that is too tall ends at 32767
// instead of wrapping to a negative coordinate.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

bool IsSeparator(const MenuItem* item) { return item->text && item->text[0] == '-'; }

// Leaves the pen at the second point, from which OrvoDrawMenuFrame continues with a bare LineTo.
void Line(int16_t h1, int16_t v1, int16_t h2, int16_t v2) {
    MoveTo(h1, v1);
    LineTo(h2, v2);
}

// The height of the emulated screen the host window shows; the whole screen without a window.
int32_t VisibleHeight() {
    const int32_t visible = OrvoCurrentScreenGeometry().visibleHeight;
    return visible > 0 ? visible : screenBits.bounds.bottom - screenBits.bounds.top;
}

// Undoes the outset of 2 that OrvoDrawMenuFrame put into menuRect, so it holds only once the frame
// has been drawn.
Rect ShownRect(MenuHandle menu) {
    Rect r = (**menu).menuRect;
    InsetRect(&r, 2, 2);
    return r;
}

void DrawItemAt(MenuHandle menu, MenuItem* item, int16_t number) {
    MoveTo(item->itemRect.left, item->itemRect.top);
    MenuItemDrawProcPtr draw = (**menu).drawItem ? (**menu).drawItem : OrvoDrawMenuItem;
    draw(menu, item, number);
}

}  // namespace

// Measures in a port of its own, with the item's style, since a bold or otherwise styled text has
// a different width. Text 40 wide with a command character gives 40 + 22 + 32 = 94.
void OrvoCalcMenuItemSize(MenuItem* item) {
    if (!item) return;
    if (!item->text || !item->text[0]) {
        item->width = item->height = 0;
        return;
    }
    MenuPort port(nullptr);
    UseMenuFont(item->style);
    int32_t width = StringWidth(item->text) + 22;
    int32_t height = MenuAscent() + 4;
    if (item->icon) {
        width += kIconSide;
        height = kIconSide;
    }
    // A submenu item has hMenuCmd as its cmdChar, so this also reserves the room for its triangle.
    if (item->cmdChar) width += 32;
    if (item->prefixChar) width += 32;
    item->width = Clamp16(width);
    item->height = Clamp16(height);
}

// Fills columns greedily from the width and height already stored in the items, which must
// therefore be measured first. With a visible height of 342 the limit is 318: nineteen items of 16
// make 304, and the twentieth would reach 320, so it opens a new column.
void OrvoCalcMenuLayout(MenuHandle menu) {
    if (!menu || !*menu) return;
    const int32_t limit = VisibleHeight() - kColumnMargin;
    int32_t columnLeft = 0, columnHeight = 0, columnWidth = 0, tallest = 0, right = 0;
    MenuItem* columnFirst = (**menu).items;
    // Rectangles are assigned only when a column ends, because all its items share the width of
    // the widest one.
    auto close = [&](MenuItem* end) {
        int32_t top = 0;
        for (MenuItem* item = columnFirst; item != end; item = item->next) {
            item->itemRect = Rect{Clamp16(top), Clamp16(columnLeft), Clamp16(top + item->height),
                                  Clamp16(columnLeft + columnWidth)};
            top += item->height;
        }
        tallest = std::max(tallest, columnHeight);
        right = columnLeft + columnWidth;
    };
    for (MenuItem* item = (**menu).items; item; item = item->next) {
        // A column always takes at least one item, however tall.
        if (item != columnFirst && columnHeight + item->height >= limit) {
            close(item);
            // The two pixels between columns hold the divider that OrvoDrawMenuItems draws.
            columnLeft = right + 2;
            columnFirst = item;
            columnHeight = columnWidth = 0;
        }
        columnHeight += item->height;
        columnWidth = std::max<int32_t>(columnWidth, item->width);
    }
    // The last column has no following item to close it. A menu without items skips this and ends
    // up 0 wide and 4 high.
    if (columnFirst) close(nullptr);
    (**menu).menuWidth = Clamp16(right);
    (**menu).menuHeight = Clamp16(tallest + 4);
}

void OrvoDrawMenuFrame(MenuHandle menu, const Rect* rect) {
    Rect r = *rect;
    InsetRect(&r, -2, -2);
    (**menu).menuRect = r;
    // Has to come before EraseRect, which paints over the screen that is being saved.
    OrvoSaveMenuBits(menu);
    BackColor(kOrvoMenuBack);
    EraseRect(&r);
    const int16_t left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    ForeColor(blackColor);
    // Black runs down the right edge and along the bottom, grey just inside it, and white up the
    // left and along the top, for a raised look. The pen hangs below and to the right of its
    // point, hence right - 1 and bottom - 1.
    Line(right - 1, top, right - 1, bottom - 1);
    LineTo(left, bottom - 1);
    ForeColor(kOrvoMenuGrey);
    Line(right - 2, top, right - 2, bottom - 2);
    LineTo(left + 1, bottom - 2);
    ForeColor(whiteColor);
    Line(left + 1, bottom - 3, left + 1, top + 1);
    LineTo(right - 3, top + 1);
}

void OrvoDrawMenuItems(MenuHandle menu) {
    PenState pen;
    GetPenState(&pen);
    int16_t number = 0;
    int16_t previousLeft = 0;
    const int16_t height = (**menu).menuHeight;
    for (MenuItem* item = (**menu).items; item; item = item->next) {
        number++;
        const int16_t left = item->itemRect.left;
        // A changed left edge marks the first item of a new column. If the first column is 100
        // wide, the second starts at 102, with the grey line at 100 and the white one at 101.
        if (number > 1 && left != previousLeft) {
            ForeColor(kOrvoMenuGrey);
            Line(left - 2, 2, left - 2, height - 3);
            ForeColor(whiteColor);
            Line(left - 1, 2, left - 1, height - 3);
        }
        previousLeft = left;
        // Reset for each item, since the divider and the previous item leave their own colours
        // behind, and a white foreground would be taken for a highlight.
        ForeColor(blackColor);
        BackColor(kOrvoMenuBack);
        DrawItemAt(menu, item, number);
    }
    SetPenState(&pen);
}

int16_t OrvoDrawMenuItem(MenuHandle menu, MenuItem* item, int16_t itemNumber) {
    if (!menu || !*menu || !item) return 0;
    PenState pen;
    GetPenState(&pen);
    const bool highlighted = thePort && thePort->fgColor == whiteColor;
    UseMenuFont(0);
    const int16_t ascent = MenuAscent();
    const int16_t left = item->itemRect.left, top = item->itemRect.top, right = item->itemRect.right;
    // Refreshed at each drawing and cleared below for separators and disabled items;
    // OrvoChooseMenuItem and OrvoHiliteMenuItem go by it.
    item->selectable = 1;
    if (IsSeparator(item)) {
        const int16_t y = static_cast<int16_t>(top + (ascent + 4) / 2);
        if (!highlighted) {
            ForeColor(whiteColor);
            Line(left, y, right - 2, y);
        }
        ForeColor(kOrvoMenuGrey);
        Line(left, y - 1, right - 2, y - 1);
        item->selectable = 0;
        SetPenState(&pen);
        return item->height;
    }
    // Bit 0 enables the whole menu and bits 1 to 31 the items of those numbers. Later items have
    // no bit and follow bit 0 alone.
    const bool enabled = (**menu).enableFlags & 1 && (itemNumber < 1 || itemNumber > 31 ||
                                                      ((**menu).enableFlags & (1u << itemNumber)));
    if (!enabled) {
        ForeColor(kOrvoMenuGrey);
        item->selectable = 0;
    }
    int16_t baseline = static_cast<int16_t>(top + ascent);
    int16_t textLeft = static_cast<int16_t>(left + 18);
    if (item->icon) {
        const Rect box = {top, static_cast<int16_t>(left + 16), static_cast<int16_t>(top + kIconSide),
                          static_cast<int16_t>(left + 16 + kIconSide)};
        PlotIcon(&box, GetIcon(static_cast<int16_t>(item->icon + 256)));
        // Centres the text on the icon: with an ascent of 12 the baseline is top + 22.
        baseline = static_cast<int16_t>(top + ascent / 2 + 16);
        textLeft = static_cast<int16_t>(left + 50);
    }
    // Such an item shows a triangle in place of the command key, and its markChar is not drawn, as
    // it holds the submenu's id rather than a character.
    const bool submenu = item->cmdChar == hMenuCmd;
    // The text, and the white copy under a disabled one.
    auto drawText = [&](int16_t dx) {
        if (item->markChar && !submenu) {
            UseMenuFont(0);
            MoveTo(static_cast<int16_t>(left + 2 + dx), static_cast<int16_t>(baseline + dx));
            DrawChar(item->markChar);
        }
        MoveTo(static_cast<int16_t>(textLeft + dx), static_cast<int16_t>(baseline + dx));
        if (item->prefixChar) {
            DrawChar(item->prefixChar);
            DrawChar(' ');
        }
        // The item's style applies to its text only; the mark, prefix and command key stay plain.
        UseMenuFont(item->style);
        OrvoDrawMnemonicText(item->text ? item->text : "", item->mnemonicIndex);
        UseMenuFont(0);
        if (item->cmdChar && !submenu) {
            MoveTo(static_cast<int16_t>(right - 32 + dx), static_cast<int16_t>(baseline + dx));
            DrawChar(kCommandGlyph);
            DrawChar(item->cmdChar);
        }
    };
    if (!enabled && !highlighted) {
        // Kept because the white copy overwrites the foreground, and the real text must go over it
        // in grey.
        const int32_t grey = thePort->fgColor;
        ForeColor(whiteColor);
        drawText(1);
        ForeColor(grey);
    }
    drawText(0);
    if (submenu) {
        const int16_t x = static_cast<int16_t>(right - 22), y = static_cast<int16_t>(baseline + 2 - ascent);
        // Six vertical lines of 11, 9, 7, 5, 3 and 1 pixels form a triangle pointing right.
        for (int16_t i = 0; i < 6; i++) Line(x + i, y + i, x + i, y + i + (11 - 2 * i) - 1);
    }
    SetPenState(&pen);
    return item->height;
}

void OrvoHiliteMenuItem(MenuHandle menu, int16_t item, bool on) {
    // Only an item the menu has: past the end is not the last item here.
    if (!menu || !*menu || item < 1 || item > CountMItems(menu)) return;
    MenuItem* it = OrvoFindMenuItem(menu, item);
    const Rect shown = ShownRect(menu);
    MenuPort port(&shown);
    OrvoBeginDraw();
    // An item that cannot be selected is redrawn in normal colours even when on is set.
    if (on && it->selectable) {
        ForeColor(whiteColor);
        RGBBackColor(&kOrvoMenuHilite);
    } else {
        ForeColor(blackColor);
        BackColor(kOrvoMenuBack);
    }
    EraseRect(&it->itemRect);
    DrawItemAt(menu, it, item);
    OrvoEndDraw();
}

void OrvoChooseMenuItem(MenuHandle menu, const Rect* rect, Point pt, int16_t* whichItem) {
    if (!menu || !*menu || !rect || !whichItem) return;
    // From global to menu coordinates, which itemRect uses; pt is a copy, so the caller's point is
    // unchanged.
    pt.h = static_cast<int16_t>(pt.h - rect->left);
    pt.v = static_cast<int16_t>(pt.v - rect->top);
    int16_t found = 0, number = 0;
    for (MenuItem* item = (**menu).items; item; item = item->next) {
        number++;
        if (item->selectable && PtInRect(pt, &item->itemRect)) {
            found = number;
            break;
        }
    }
    // Nothing is redrawn while the mouse stays on one item. Over a separator, a disabled item or
    // outside the menu, found is 0 and the old highlight is just removed.
    if (found == *whichItem) return;
    if (*whichItem) OrvoHiliteMenuItem(menu, *whichItem, false);
    if (found) OrvoHiliteMenuItem(menu, found, true);
    *whichItem = found;
}

// Shifts the menu up by the heights of the items before the wanted one, so that this item lies at
// pt. For item 3 with rows of 16 and pt.v = 200, above is 32 and top is 168.
void OrvoPlacePopUpMenu(MenuHandle menu, Rect* rect, Point pt, int16_t item) {
    OrvoCalcMenuLayout(menu);
    const int16_t width = (**menu).menuWidth, height = (**menu).menuHeight;
    int32_t above = 0, number = 0;
    bool found = false;
    for (MenuItem* it = (**menu).items; it && item >= 1; it = it->next) {
        if (++number == item) {
            found = true;
            break;
        }
        above += it->height;
    }
    // Item 0 or a number past the last leaves nothing to line up, so the top-left corner goes to
    // pt.
    if (!found) {
        *rect = Rect{pt.v, pt.h, Clamp16(pt.v + height), Clamp16(pt.h + width)};
        return;
    }
    int32_t top = pt.v - above, left = pt.h;
    const Rect screen = EmptyRect(&WMgrPort.portRect) ? screenBits.bounds : WMgrPort.portRect;
    Rect bar;
    OrvoGetMenuBarRect(&bar);
    // The margins of 2 leave room for the frame. The top and left limits are applied last, so a
    // menu too large for the screen keeps its first rows in view.
    if (top + height > screen.bottom - 2) top = screen.bottom - 2 - height;
    if (left + width > screen.right - 2) left = screen.right - 2 - width;
    if (top < bar.bottom + 2) top = bar.bottom + 2;
    if (left < 2) left = 2;
    *rect = Rect{Clamp16(top), Clamp16(left), Clamp16(top + height), Clamp16(left + width)};
}

void OrvoStandardMenuProc(int16_t message, MenuHandle menu, Rect* menuRect, Point hitPt, int16_t* whichItem) {
    if (!menu || !*menu) return;
    switch (message) {
        case mDrawMsg: {
            if (!menuRect) return;
            // Places the port on the menu, so that item rectangles counted from 0, 0 land on it.
            MenuPort port(menuRect);
            OrvoDrawMenuItems(menu);
            break;
        }
        case mChooseMsg: OrvoChooseMenuItem(menu, menuRect, hitPt, whichItem); break;
        case mSizeMsg: OrvoCalcMenuLayout(menu); break;
        case mPopUpMsg:
            // Here whichItem is an input, the item to show at hitPt; without it, 0 means none.
            if (menuRect) OrvoPlacePopUpMenu(menu, menuRect, hitPt, whichItem ? *whichItem : 0);
            break;
        default: break;
    }
}
