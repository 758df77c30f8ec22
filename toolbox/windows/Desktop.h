// The desktop's picture and collapsed windows, as far as the Window Manager and the window
// definitions call into them.
#pragma once

#include "toolbox/windows/Windows.h"

// The rendered desktop tile: width x height palette indexes, nil when there is none.
const uint8_t* OrvoDesktopTile(int16_t* width, int16_t* height);
// The desktop pattern and its colours (classic numbers), used when there is no tile.
void OrvoDesktopPattern(Pattern* pattern, int32_t* foreColour, int32_t* backColour);

// A window collapsed to a tile on the desktop, and back.
void OrvoCollapseWindow(WindowPtr window);
void OrvoRestoreFromTile(WindowPtr window);
// A collapsed window's regions: the tile's icon square and title box; contRgn the tile rect.
void OrvoCalcTileRegions(WindowPtr window, const Rect* tile);
void OrvoDrawTile(WindowPtr window, const Rect* tile);
// The window pop-up menu: the part code its choice stands for (4 close), 0 when it did the work.
int16_t OrvoWindowPopUpMenu(WindowPtr window);
