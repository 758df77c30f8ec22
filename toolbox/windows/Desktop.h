// The desktop's picture, collapsed windows (tiles), the window pop-up menu and the per-window
// resources that give a window its collapse box, send-behind permission and icons.
#pragma once

#include "toolbox/resources/Resources.h"
#include "toolbox/windows/Windows.h"

// --- The desktop picture ---

// The toolbox's light grey (classic colour number) of menus, frames and dialog backgrounds.
int16_t OrvoGetLightGrey();
// The 'PICT' id shown on the desktop (-9996 at the start).
int16_t OrvoDesktopPictureID();
// Drops the rendered tile, renders id at once and, once the Window Manager is open, has the whole
// desktop painted again. An id without a picture leaves the desktop without a tile.
void OrvoSetDesktopPicture(int16_t id);
// Renders the current id into a new tile when there is a port to draw with; false when the
// picture cannot be rendered (the desktop is then without a tile).
Boolean OrvoLoadDesktopPicture();
// While the desktop region is recorded, frames the screen rect; renders a pending picture when no
// tile exists yet.
void OrvoFrameDesktop(const Rect* screen);
// The rendered desktop tile: width x height palette indexes, nil when there is none.
const uint8_t* OrvoDesktopTile(int16_t* width, int16_t* height);
// The desktop pattern and its colours (classic numbers), used when there is no tile.
void OrvoDesktopPattern(Pattern* pattern, int32_t* foreColour, int32_t* backColour);
// Tests: the tile dropped, the id back to -9996 with its rendering pending.
void OrvoResetDesktop();

// --- Per-window resources, by the window's resource id ---

// 'wwnd': byte 0 the collapse box, byte 2 never sent behind; without it (or when it is shorter
// than 3 bytes) the collapse box follows the close box.
void OrvoReadWindowFlags(WindowPtr window, int16_t id);
void OrvoSetWindowFlags(WindowPtr window, Boolean collapseBox, Boolean noSendBehind);
// 'wicn' and 'wcic': one big-endian icon id each; -9999 and -9997 without them.
void OrvoReadWindowIcons(WindowPtr window, int16_t id);
void OrvoSetWindowTileIcon(WindowPtr window, int16_t id);
// Redraws the frame.
void OrvoSetWindowTitleIcon(WindowPtr window, int16_t id);

// --- Tiles ---

// A window collapsed to a tile on the desktop grid, and back.
void OrvoCollapseWindow(WindowPtr window);
void OrvoRestoreFromTile(WindowPtr window);
// A collapsed window's regions: the tile's icon square and title box, and no content.
void OrvoCalcTileRegions(WindowPtr window, const Rect* tile);
void OrvoDrawTile(WindowPtr window, const Rect* tile);

// --- The window pop-up menu ('MENU' -9999) ---

enum : int16_t {
    kOrvoPopUpRestore = 1,
    kOrvoPopUpCollapse = 2,
    kOrvoPopUpZoom = 3,
    kOrvoPopUpClose = 5,
    kOrvoPopUpSendToBack = 7,
    kOrvoPopUpSendBackOne = 8,
};
// The hit answer its choice stands for (wInGoAway close, wInZoomIn / wInZoomOut a zoom, with the
// zoom-requested flag set), 0 when it did the work itself or nothing was chosen.
int16_t OrvoWindowPopUpMenu(WindowPtr window);
// Its two halves: the items enabled and disabled for the window, and the work of a chosen item.
void OrvoEnableWindowPopUp(WindowPtr window, MenuHandle menu);
int16_t OrvoDoWindowPopUpItem(WindowPtr window, int16_t item);
