// Regions recorded from drawing: OpenRgn records the lines and outlines drawn until CloseRgn, which
// builds the region from them. Pairs do not nest; an inner pair gives the empty region.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

void OpenRgn();
void CloseRgn(RgnHandle rgn);

// While CloseRgn collects edges, a line becomes an edge instead of pixels: true when it was taken.
bool OrvoCollectEdge(int32_t ha, int32_t va, int32_t hb, int32_t vb);
