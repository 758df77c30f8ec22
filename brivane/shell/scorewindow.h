// The score window: its geometry, the times its layout needs and its redrawing requests.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// The latest time a staff reaches, less 2 (0 for a staff without events); for a part, the largest
// over its staves.
int32_t GetPorteeEndTime(PorteeHandle staff);
int32_t GetPartEndTime(PartHandle part);
// Width of the strip left of each staff's name column: 12 with the header-icons preference, else 8.
int16_t GetHeaderStripWidth();
// Height of the bands above the staves (the measure ruler).
int16_t GetTopBandsHeight(const Document* doc);
// The view less the name column and header strip on the left and the top bands.
void GetMusicRect(const Document* doc, Rect* rect);
// The whole score view is redrawn later.
void InvalContent(Document* doc);
// The staff's band is redrawn later.
void InvalPortee(Document* doc, PorteeHandle staff);
// The window's content rectangle in screen coordinates; empty while the document has no window.
void GetScoreWindowContentRect(const Document* doc, Rect* rect);
// Moves the window's content to the rectangle's top left and sizes it to the rectangle.
void PlaceScoreWindowContent(Document* doc, const Rect& rect);
