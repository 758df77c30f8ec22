// Drawing regions, scrolling pixels inside a port, and moving pixels within a region.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

void FrameRgn(RgnHandle rgn);
void PaintRgn(RgnHandle rgn);
void EraseRgn(RgnHandle rgn);
void InvertRgn(RgnHandle rgn);
void FillRgn(RgnHandle rgn, const Pattern* pat);

// Moves the pixels of rect (local) by (dh, dv) inside the clip; the uncovered area is erased and,
// when updateRgn is given, returned in it.
void ScrollRect(const Rect* r, int16_t dh, int16_t dv, RgnHandle updateRgn);
// Moves the pixels of source (device coordinates) to (toH, toV), only where they are visible in rgn
// both before and after the move.
void OrvoMovePixels(const Rect* source, int16_t toH, int16_t toV, RgnHandle rgn);
