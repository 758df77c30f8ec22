// Stands in until the desktop picture and collapsed windows exist: a grey desktop, and no window
// is ever collapsed.
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Desktop.h"

const uint8_t* OrvoDesktopTile(int16_t*, int16_t*) { return nullptr; }

void OrvoDesktopPattern(Pattern* pattern, int32_t* foreColour, int32_t* backColour) {
    *pattern = gray;
    *foreColour = 160;
    *backColour = 224;
}

void OrvoCollapseWindow(WindowPtr) {}

void OrvoRestoreFromTile(WindowPtr window) {
    reinterpret_cast<WindowPeek>(window)->windowFlags &= static_cast<uint8_t>(~kOrvoWindowCollapsed);
}

void OrvoCalcTileRegions(WindowPtr window, const Rect* tile) {
    RectRgn(reinterpret_cast<WindowPeek>(window)->strucRgn, tile);
    RectRgn(reinterpret_cast<WindowPeek>(window)->contRgn, tile);
}

void OrvoDrawTile(WindowPtr, const Rect* tile) { FrameRect(tile); }

int16_t OrvoWindowPopUpMenu(WindowPtr) { return 0; }
