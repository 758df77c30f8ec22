// The desktop picture, tiles of collapsed windows and the window pop-up menu.
#include "toolbox/windows/Desktop.h"

#include <algorithm>
#include <cstring>

#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/quickdraw/CopyBits.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/system/Prefs.h"
#include "toolbox/textedit/TextEdit.h"
#include "toolbox/windows/WindowsInternal.h"

using orvo_windows::kTileHeight;
using orvo_windows::kTileWidth;
using orvo_windows::Peek;

namespace {

// Used when a window has no readable 'wicn' resource. The menu below has the same number without a
// clash, because resource ids are separate for each type.
constexpr int16_t kDefaultTileIcon = -9999;
constexpr int16_t kDefaultTitleIcon = -9997;
constexpr int16_t kWindowPopUpMenu = -9999;

// The grid of tiles. Its size is that of the smallest screen, whatever the screen is now, so that
// tiles stay where they were when the screen changes.
constexpr int16_t kIconSize = 32;
constexpr int16_t kGridLeft = 16;
constexpr int16_t kGridTop = 80;
constexpr int16_t kGridStepH = 144;
constexpr int16_t kGridStepV = 80;
// (640 - 32) / 144 rounds down to 4 columns, with left edges at 16, 160, 304 and 448. The last row
// allowed by kGridBottom starts at 400, so the grid has 5 rows and 20 cells.
constexpr int16_t kGridColumns = (640 - 32) / kGridStepH;
constexpr int16_t kGridBottom = 450;
constexpr int16_t kTileFont = 3;
constexpr int16_t kTileFontSize = 9;
// Popped up this much lower under a tile, so that the menu does not hide it.
constexpr int16_t kTilePopUpDrop = 64;

// Holds the wanted picture and its rendering. pending means the id has not been tried yet: a
// failed rendering clears it too, so a bad picture is not rendered again on each OrvoFrameDesktop.
// The tile handle is owned here, and width and height are 0 whenever it is null.
struct DesktopPicture {
    int16_t id = kOrvoDefaultDesktopPict;
    bool pending = true;
    Handle tile = nullptr;
    int16_t width = 0;
    int16_t height = 0;
};
DesktopPicture gDesktop;

void DropTile() {
    if (gDesktop.tile) DisposeHandle(gDesktop.tile);
    gDesktop.tile = nullptr;
    gDesktop.width = gDesktop.height = 0;
}

bool Collapsed(WindowPeek w) { return w->windowFlags & kOrvoWindowCollapsed; }

// Takes left, top, right, bottom, while Rect stores top and left first. The 32-bit arguments let
// callers add offsets without casting; the results must fit in 16 bits.
Rect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}

// The icon square and the title box of a tile, laid out from its rect.
void TileParts(WindowPeek w, const Rect& tile, Rect* icon, Rect* title) {
    // Both parts are centred on the middle of the rect, so an empty rect works as a mere position:
    // at (16, 80) the icon covers 0 to 32 across and 80 to 112 down.
    const int32_t centre = (int32_t{tile.left} + tile.right) / 2;
    *icon = MakeRect(centre - kIconSize / 2, tile.top, centre + kIconSize / 2, tile.top + kIconSize);
    // Relies on the sizes MeasureTileTitle stored. Adding the whole width to the left edge keeps
    // odd widths exact: 61 runs from centre - 30 to centre + 31.
    const int32_t width = w->tileWidth;
    *title = MakeRect(centre - width / 2, icon->bottom, centre - width / 2 + width, icon->bottom + w->tileTextHeight);
}

// Whether the cell of a tile at (h, v) meets another window's tile, shown or remembered.
bool CellTaken(WindowPeek self, int16_t h, int16_t v) {
    const Rect cell = MakeRect(h, v, h + kTileWidth, v + kTileHeight);
    for (WindowPeek w = WindowList; w; w = w->nextWindow) {
        if (w == self) continue;
        if (Collapsed(w) && w->strucRgn && RectInRgn(&cell, w->strucRgn)) return true;
        // An open window keeps its claim on the cell it last used, so it can collapse there again.
        // The position (0, 0) stands for no remembered place.
        if (w->tileV != 0 || w->tileH != 0) {
            const Rect remembered = MakeRect(w->tileH, w->tileV, w->tileH + kTileWidth, w->tileV + kTileHeight);
            Rect common;
            if (SectRect(&cell, &remembered, &common)) return true;
        }
    }
    return false;
}

// Tries the cells row by row from the top left and takes the first free one. When all are taken it
// returns false and leaves h and v unwritten.
bool FindTileCell(WindowPeek w, int16_t* h, int16_t* v) {
    for (int32_t top = kGridTop; top <= kGridBottom; top += kGridStepV) {
        for (int32_t column = 0; column < kGridColumns; column++) {
            const auto left = static_cast<int16_t>(kGridLeft + column * kGridStepH);
            if (!CellTaken(w, left, static_cast<int16_t>(top))) {
                *h = left;
                *v = static_cast<int16_t>(top);
                return true;
            }
        }
    }
    return false;
}

// The title laid out in the tile font: the height of its lines and the widest.
void MeasureTileTitle(WindowPeek w) {
    GrafPtr saved = thePort;
    SetPort(&WMgrPort);
    const int16_t font = thePort->txFont, size = thePort->txSize;
    TextFont(kTileFont);
    TextSize(kTileFontSize);
    int16_t height = 0, widest = 0;
    OrvoMeasureTextBox(w->title, static_cast<int32_t>(std::strlen(w->title)), kTileWidth, &height, &widest);
    // Font and size belong to the current port, so they must be put back before SetPort returns to
    // the caller's port.
    TextFont(font);
    TextSize(size);
    SetPort(saved);
    // The extra 2 and 4 pixels leave room around the text inside the frame that OrvoDrawTile puts
    // on the title box.
    w->tileTextHeight = static_cast<int16_t>(height + 2);
    w->tileWidth = static_cast<int16_t>(widest + 4);
}

// The window's port placed at a global rect, its regions worked out again and the screen brought
// up to date.
void PlaceAndRecalc(WindowPtr window, const Rect& global) {
    // The order matters: OrvoPlacePort works on the current port, so the window's port is set
    // first, and its regions can only be worked out once it has its new place. Emptying shownRgn
    // before the recalculation keeps the old position from counting as already shown.
    WindowPeek w = Peek(window);
    GrafPtr saved = thePort;
    SetPort(window);
    OrvoPlacePort(&global);
    SetPort(&WMgrPort);
    OrvoCallWindowDef(window, wCalcRgns, 0);
    SetEmptyRgn(w->shownRgn);
    OrvoRecalcWindowRegions();
    SetPort(saved);
}

// A big-endian 16-bit id from a resource; fallback when it is missing or too short.
int16_t ReadIconID(ResType type, int16_t id, int16_t fallback) {
    Handle h = GetResource(type, id);
    if (!h || !*h) return fallback;
    // The size is held at 0 or above before the cast, since a negative one would turn into a huge
    // unsigned length.
    OrvoReader in(*h, static_cast<size_t>(std::max<Size>(GetHandleSize(h), 0)));
    const int16_t value = in.s16();
    return in.ok() ? value : fallback;
}

}  // namespace

int16_t OrvoGetLightGrey() { return kOrvoLightGrey; }

int16_t OrvoDesktopPictureID() { return gDesktop.id; }

void OrvoSetDesktopPicture(int16_t id) {
    DropTile();
    gDesktop.pending = true;
    gDesktop.id = id;
    OrvoLoadDesktopPicture();
    // Without an open Window Manager there is nothing to repaint. If there was no port either, the
    // picture is still pending and OrvoFrameDesktop renders it later.
    if (EmptyRect(&WMgrPort.portRect) || !OrvoShownDesktopRgn) return;
    SetEmptyRgn(OrvoShownDesktopRgn);
    OrvoRecalcWindowRegions();
}

Boolean OrvoLoadDesktopPicture() {
    // Returns before pending is cleared, so a call made too early does not use up the one
    // automatic attempt.
    if (!thePort) return false;
    DropTile();
    gDesktop.pending = false;
    int16_t width = 0, height = 0;
    Handle tile = OrvoPictToPixels(gDesktop.id, &width, &height);
    if (!tile) return false;
    // Readers of the tile index width x height bytes, one per pixel, so a 64 x 64 picture needs at
    // least 4096. A smaller handle is disposed of here, as nothing else refers to it.
    if (width <= 0 || height <= 0 || GetHandleSize(tile) < static_cast<Size>(width) * height) {
        DisposeHandle(tile);
        return false;
    }
    gDesktop.tile = tile;
    gDesktop.width = width;
    gDesktop.height = height;
    return true;
}

void OrvoFrameDesktop(const Rect* screen) {
    if (screen && thePort && thePort->rgnSave) {
        // Works on a copy, so the caller's rect keeps its bottom; a bottom of 480 is framed as
        // 481.
        Rect framed = *screen;
        framed.bottom = static_cast<int16_t>(framed.bottom + 1);
        FrameRect(&framed);
    }
    if (gDesktop.pending && !gDesktop.tile) OrvoLoadDesktopPicture();
}

const uint8_t* OrvoDesktopTile(int16_t* width, int16_t* height) {
    // The pointer leads into the handle's own block and must not be kept past the next load,
    // change or reset of the picture. With no tile, width and height are left as they were.
    if (!gDesktop.tile || !*gDesktop.tile) return nullptr;
    if (width) *width = gDesktop.width;
    if (height) *height = gDesktop.height;
    return reinterpret_cast<const uint8_t*>(*gDesktop.tile);
}

void OrvoDesktopPattern(Pattern* pattern, int32_t* foreColour, int32_t* backColour) {
    *pattern = gray;
    *foreColour = kOrvoMidGrey;
    *backColour = kOrvoLightGrey;
}

void OrvoResetDesktop() {
    // Must come first: the assignment below overwrites the handle without disposing of it.
    DropTile();
    gDesktop = DesktopPicture{};
}

void OrvoReadWindowFlags(WindowPtr window, int16_t id) {
    if (!window) return;
    Boolean collapseBox = Peek(window)->goAwayFlag;
    Boolean noSendBehind = false;
    if (Handle h = GetResource(FourCC("wwnd"), id); h && *h) {
        OrvoReader in(*h, static_cast<size_t>(std::max<Size>(GetHandleSize(h), 0)));
        const uint8_t box = in.u8();
        in.skip(1);
        const uint8_t fixed = in.u8();
        // Checked once after all three bytes, so either both flags come from the resource or both
        // keep their defaults.
        if (in.ok()) {
            collapseBox = box != 0;
            noSendBehind = fixed != 0;
        }
    }
    OrvoSetWindowFlags(window, collapseBox, noSendBehind);
}

void OrvoSetWindowFlags(WindowPtr window, Boolean collapseBox, Boolean noSendBehind) {
    if (!window) return;
    WindowPeek w = Peek(window);
    // Changes one bit and leaves the others, such as the collapsed state, alone.
    auto set = [w](uint8_t flag, bool on) {
        w->windowFlags = static_cast<uint8_t>(on ? w->windowFlags | flag : w->windowFlags & ~flag);
    };
    set(kOrvoWindowCollapseBox, collapseBox);
    set(kOrvoWindowNoSendBehind, noSendBehind);
    OrvoCallWindowDef(window, wDraw, 0);
}

void OrvoReadWindowIcons(WindowPtr window, int16_t id) {
    if (!window) return;
    OrvoSetWindowTileIcon(window, ReadIconID(FourCC("wicn"), id, kDefaultTileIcon));
    OrvoSetWindowTitleIcon(window, ReadIconID(FourCC("wcic"), id, kDefaultTitleIcon));
}

void OrvoSetWindowTileIcon(WindowPtr window, int16_t id) {
    // Nothing is redrawn here; OrvoDrawTile looks the id up each time it draws.
    if (window) Peek(window)->tileIconID = id;
}

void OrvoSetWindowTitleIcon(WindowPtr window, int16_t id) {
    if (!window) return;
    Peek(window)->titleIconID = id;
    OrvoCallWindowDef(window, wDraw, 0);
}

void OrvoCollapseWindow(WindowPtr window) {
    WindowPeek w = Peek(window);
    if (!w || Collapsed(w)) return;
    int16_t h = w->tileH, v = w->tileV;
    // A window without a remembered place gets a grid cell. If the grid is full it stays open,
    // with nothing changed yet.
    if (h == 0 && v == 0) {
        if (!FindTileCell(w, &h, &v)) return;
        w->tileH = h;
        w->tileV = v;
    }
    w->windowFlags |= kOrvoWindowCollapsed;
    // Must be saved before the port is moved below, as OrvoRestoreFromTile has no other record of
    // the open window's place.
    w->savedContent = OrvoWindowContentRect(window);
    MeasureTileTitle(w);
    // The port shrinks to an empty rect at the cell; the tile's visible size comes from TileParts,
    // not from the port.
    PlaceAndRecalc(window, MakeRect(h, v, h, v));
}

void OrvoRestoreFromTile(WindowPtr window) {
    WindowPeek w = Peek(window);
    if (!w || !Collapsed(w)) return;
    // Read while the port is still at the tile, so a tile that has been moved is remembered where
    // it was left.
    const Rect at = OrvoWindowContentRect(window);
    w->tileH = at.left;
    w->tileV = at.top;
    w->windowFlags &= static_cast<uint8_t>(~kOrvoWindowCollapsed);
    PlaceAndRecalc(window, w->savedContent);
}

void OrvoCalcTileRegions(WindowPtr window, const Rect* tile) {
    WindowPeek w = Peek(window);
    Rect icon, title;
    TileParts(w, *tile, &icon, &title);
    RectRgn(w->strucRgn, &icon);
    // If no region can be allocated, the structure region is the icon square alone.
    if (RgnHandle box = NewRgn()) {
        RectRgn(box, &title);
        UnionRgn(w->strucRgn, box, w->strucRgn);
        DisposeRgn(box);
    }
    // No content: a tile rect here would have the recomputation erase the tile as new content and
    // never draw it.
    SetEmptyRgn(w->contRgn);
}

void OrvoDrawTile(WindowPtr window, const Rect* tile) {
    WindowPeek w = Peek(window);
    Rect icon, title;
    TileParts(w, *tile, &icon, &title);
    // The icon is outside data: whatever is missing or damaged leaves the grey square.
    if (CIconHandle colour = GetCIcon(w->tileIconID)) {
        PlotCIcon(&icon, colour);
        DisposeCIcon(colour);
    } else if (Handle mono = GetIcon(w->tileIconID);
               mono && *mono && GetHandleSize(mono) >= static_cast<Size>(kIconSize * kIconSize / 8)) {
        PlotIcon(&icon, mono);
    } else {
        FillRect(&icon, &gray);
    }
    const int16_t font = thePort->txFont, size = thePort->txSize;
    TextFont(kTileFont);
    TextSize(kTileFontSize);
    ForeColor(blackColor);
    BackColor(whiteColor);
    TETextBox(w->title, static_cast<int32_t>(std::strlen(w->title)), &title, teJustCenter);
    // Inverting after the text gives white on black for the active window. The frame is drawn
    // afterwards so that it is not inverted with the rest.
    if (w->hilited) InvertRect(&title);
    PenNormal();
    FrameRect(&title);
    TextFont(font);
    TextSize(size);
    BackColor(whiteColor);
}

void OrvoEnableWindowPopUp(WindowPtr window, MenuHandle menu) {
    WindowPeek w = Peek(window);
    const bool collapsed = Collapsed(w);
    const bool zoomed = OrvoIsStdState(window);
    auto enable = [menu](int16_t item, bool on) { on ? EnableItem(menu, item) : DisableItem(menu, item); };
    enable(kOrvoPopUpRestore, zoomed || collapsed);
    enable(kOrvoPopUpCollapse, !collapsed && (w->windowFlags & kOrvoWindowCollapseBox));
    enable(kOrvoPopUpZoom, (w->windowFlags & kOrvoWindowZoomable) && !zoomed);
    // The last window in the list has nothing behind it, so both send items are disabled for it.
    const bool sendable = !(w->windowFlags & kOrvoWindowNoSendBehind) && w->nextWindow;
    enable(kOrvoPopUpSendToBack, sendable);
    enable(kOrvoPopUpSendBackOne, sendable);
}

int16_t OrvoDoWindowPopUpItem(WindowPtr window, int16_t item) {
    WindowPeek w = Peek(window);
    switch (item) {
        case kOrvoPopUpRestore:
            if (Collapsed(w) || !OrvoIsStdState(window)) {
                OrvoRestoreFromTile(window);
                // The state is asked for again after the restore, since the window has just
                // changed size. In ZoomWindow's terms inZoomOut leads to the standard state and
                // inZoomIn to the user state.
                ZoomWindow(window, OrvoIsStdState(window) ? inZoomOut : inZoomIn, false);
                return 0;
            }
            w->windowFlags |= kOrvoWindowZoomRequested;
            return static_cast<int16_t>(wInZoomIn);
        case kOrvoPopUpCollapse:
            OrvoCollapseWindow(window);
            return 0;
        case kOrvoPopUpZoom:
            if (Collapsed(w) && OrvoIsStdState(window)) {
                OrvoRestoreFromTile(window);
                ZoomWindow(window, inZoomOut, false);
                return 0;
            }
            // Does nothing for a window that is not collapsed.
            OrvoRestoreFromTile(window);
            w->windowFlags |= kOrvoWindowZoomRequested;
            return static_cast<int16_t>(wInZoomOut);
        case kOrvoPopUpClose:
            return static_cast<int16_t>(wInGoAway);
        case kOrvoPopUpSendToBack:
            SendBehind(window, nullptr);
            return 0;
        case kOrvoPopUpSendBackOne:
            // A null second argument would mean the very back, hence the test for a next window.
            if (w->nextWindow) SendBehind(window, reinterpret_cast<WindowPtr>(w->nextWindow));
            return 0;
        default:
            return item;
    }
}

int16_t OrvoWindowPopUpMenu(WindowPtr window) {
    if (!window) return 0;
    MenuHandle menu = GetMenu(kWindowPopUpMenu);
    if (!menu) return 0;
    // Set before the menu is shown, because the same menu serves windows in different states.
    OrvoEnableWindowPopUp(window, menu);
    InsertMenu(menu, -1);
    const Rect content = OrvoWindowContentRect(window);
    // A tile at 80 gets its menu at 144.
    const int16_t top = static_cast<int16_t>(content.top + (Collapsed(Peek(window)) ? kTilePopUpDrop : 0));
    const int32_t choice = PopUpMenuSelect(menu, top, content.left, kOrvoPopUpRestore);
    // The menu leaves the menu list before its memory is released, and both happen before the
    // chosen item is carried out. The choice stays usable because it is a plain number.
    DeleteMenu((**menu).menuID);
    DisposeMenu(menu);
    // The low word is the item and the high word the menu id; a low word of 0 means nothing was
    // chosen.
    const auto item = static_cast<int16_t>(choice & 0xFFFF);
    return item ? OrvoDoWindowPopUpItem(window, item) : 0;
}
