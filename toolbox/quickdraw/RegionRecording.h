// Regions recorded from drawing: OpenRgn records the lines and outlines drawn until CloseRgn, which
// builds the region from them. Pairs do not nest; an inner pair gives the empty region.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

void OpenRgn();
void CloseRgn(RgnHandle rgn);
// CloseRgn for a region that will only be drawn inside window: the region is exact there and
// anything outside it, so that building it costs what the window holds, not what the outline spans.
void OrvoCloseRgnWithin(RgnHandle rgn, const Rect& window);
// While such a region is built, its window.
bool OrvoRegionBuildWindow(Rect* window);

// While CloseRgn collects edges, a line becomes an edge instead of pixels: true when it was taken.
bool OrvoCollectEdge(int32_t ha, int32_t va, int32_t hb, int32_t vb);
