// The menu bar: its geometry, the titles in the toolbox's look and the bar drawn whole.
#include <cstring>

#include "toolbox/fonts/Fonts.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/MenusInternal.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace orvo_menus {

// Draws the bar from left to right: each title starts at the right edge the one before it
// returned, and that rectangle is kept in its menu. A later redraw of one title takes its left
// edge from there, so the bar has to be drawn first. Drawing runs in a MenuPort, which remembers
// the caller's port and opens its own, so font and colour changes stay out of the caller's.
MenuPort::MenuPort(const Rect* rect) {
    GetPort(&saved_);
    OpenPort(&port_);
    if (rect) OrvoPlacePort(rect);
}

MenuPort::~MenuPort() {
    ClosePort(&port_);
    SetPort(saved_);
}

// Sets the current port's font, which StringWidth and MenuAscent measure with, so it has to run
// before either.
void UseMenuFont(int16_t face) {
    TextFont(0);
    TextSize(12);
    TextFace(face);
}

int16_t MenuAscent() {
    FontInfo info = {0, 0, 0, 0};
    GetFontInfo(&info);
    return info.ascent;
}

}  // namespace orvo_menus

using namespace orvo_menus;

namespace {

constexpr int16_t kFirstTitleLeft = 10;
constexpr int16_t kTitleMargin = 7;

}  // namespace

void OrvoInitMenuBarGeometry(Rect* bar, int16_t* height) {
    *bar = Rect{0, 0, 20, 2000};
    *height = 20;
}

// Draws three runs and lets the pen carry on from one to the next: "File" with index 1 becomes
// "F", "i", "le". Because the face is toggled, text already underlined shows its mnemonic without
// the line.
void OrvoDrawMnemonicText(const char* text, int16_t index) {
    if (!text) return;
    const int16_t length = static_cast<int16_t>(std::strlen(text));
    // An index equal to the length also lands here; OrvoReadMenuMnemonics stores that when the
    // letter is not in the title.
    if (index < 0 || index >= length) {
        DrawText(text, 0, length);
        return;
    }
    const int16_t face = thePort ? thePort->txFace : 0;
    DrawText(text, 0, index);
    TextFace(static_cast<int16_t>(face ^ kMenuUnderline));
    DrawText(text, index, 1);
    TextFace(face);
    DrawText(text, static_cast<int16_t>(index + 1), static_cast<int16_t>(length - index - 1));
}

int16_t OrvoDrawMenuTitle(MenuHandle menu, int16_t x, bool highlighted) {
    UseMenuFont(0);
    Rect bar;
    OrvoGetMenuBarRect(&bar);
    const char* title = (**menu).menuTitle ? (**menu).menuTitle : "";
    const int16_t mnemonic = (**menu).mnemonicIndex;
    // Ends at bar.top + 19 to spare the bottom line. A title 30 wide at x = 10 spans 10 to 54 with
    // its text at 17, and the next title starts at 54.
    const Rect r = {bar.top, x, static_cast<int16_t>(bar.top + 19),
                    static_cast<int16_t>(x + StringWidth(title) + 2 * kTitleMargin)};
    const int16_t textLeft = static_cast<int16_t>(x + kTitleMargin), baseline = static_cast<int16_t>(bar.top + 14);
    if ((**menu).enableFlags & 1) {
        if (highlighted) {
            ForeColor(whiteColor);
            RGBBackColor(&kOrvoMenuHilite);
        } else {
            ForeColor(blackColor);
            BackColor(kOrvoMenuBack);
        }
        EraseRect(&r);
    } else {
        if (highlighted) {
            RGBBackColor(&kOrvoMenuHilite);
            EraseRect(&r);
        } else {
            BackColor(kOrvoMenuBack);
            EraseRect(&r);
            ForeColor(whiteColor);
            // A white copy one pixel down and right, drawn before the grey text, gives a disabled
            // title its engraved look.
            MoveTo(static_cast<int16_t>(textLeft + 1), static_cast<int16_t>(baseline + 1));
            OrvoDrawMnemonicText(title, mnemonic);
        }
        ForeColor(kOrvoMenuGrey);
    }
    MoveTo(textLeft, baseline);
    OrvoDrawMnemonicText(title, mnemonic);
    (**menu).titleRect = r;
    return r.right;
}

void OrvoDrawMenuBarContents() {
    PenState pen;
    GetPenState(&pen);
    Rect bar;
    OrvoGetMenuBarRect(&bar);
    const bool inverted = OrvoMenuBarInverted;
    auto eraseGap = [&](int16_t left, int16_t right) {
        if (right <= left) return;
        if (inverted)
            RGBBackColor(&kOrvoMenuHilite);
        else
            BackColor(kOrvoMenuBack);
        // Stops one row short of the bar's bottom, because the black line there is already drawn.
        const Rect gap = {bar.top, left, static_cast<int16_t>(bar.bottom - 1), right};
        EraseRect(&gap);
    };
    PenNormal();
    ForeColor(blackColor);
    MoveTo(bar.left, static_cast<int16_t>(bar.bottom - 1));
    LineTo(static_cast<int16_t>(bar.right - 1), static_cast<int16_t>(bar.bottom - 1));
    int16_t x = static_cast<int16_t>(bar.left + kFirstTitleLeft);
    eraseGap(bar.left, x);
    for (int16_t i = 0; i < OrvoCountBarMenus(); i++) {
        MenuHandle menu = OrvoGetBarMenu(i);
        if (!menu || !*menu || (**menu).hierarchical) continue;
        // Titles that would start past the bar's end are not drawn and cannot be hit.
        if (x >= bar.right) {
            (**menu).titleRect = Rect{0, 0, 0, 0};
            // x stays where it is, so each later bar menu gets an empty titleRect too, and
            // OrvoDrawMenuTitleState skips it.
            continue;
        }
        x = OrvoDrawMenuTitle(menu, x, inverted);
    }
    eraseGap(x, bar.right);
    SetPenState(&pen);
}

void OrvoDrawMenuBarCore() {
    MenuPort port(nullptr);
    OrvoBeginDraw();
    OrvoDrawMenuBarContents();
    OrvoEndDraw();
}

void OrvoDrawMenuTitleState(MenuHandle menu, bool highlighted) {
    if (!menu) {
        OrvoDrawMenuBarCore();
        return;
    }
    if (!*menu || (**menu).hierarchical || EmptyRect(&(**menu).titleRect)) return;
    MenuPort port(nullptr);
    OrvoBeginDraw();
    OrvoDrawMenuTitle(menu, (**menu).titleRect.left, highlighted);
    OrvoEndDraw();
}
