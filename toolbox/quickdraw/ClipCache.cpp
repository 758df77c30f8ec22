/*
 * Keeps one region, the area of the current port that drawing may touch, and rebuilds it on
 * demand. OrvoInvalClipCache only sets a flag; the next OrvoUpdateClipCache does the work and
 * raises the generation. OrvoClipCache hands out the region as it stands, stale or not.
 */
#include "toolbox/quickdraw/ClipCache.h"

#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Regions.h"

namespace {
RgnHandle gCache = nullptr;
bool gStale = true;
uint32_t gGeneration = 0;

bool Ready() {
    if (!gCache) gCache = NewRgn();
    return gCache != nullptr;
}
}  // namespace

void OrvoInvalClipCache() { gStale = true; }

void OrvoUpdateClipCache() {
    if (!gStale || !thePort || !Ready()) return;
    gStale = false;
    RgnHandle vis = thePort->visRgn;
    RgnHandle clip = thePort->clipRgn;
    if (!vis || !clip) {
        // A port whose regions could not be made shows nothing.
        SetEmptyRgn(gCache);
        ++gGeneration;
        return;
    }
    const Rect& c = (*clip)->rgnBBox;
    const Rect& v = (*vis)->rgnBBox;
    // A rectangular clip (size 10) covering the visible box cuts nothing off, so visRgn itself is
    // the intersection.
    if ((*clip)->rgnSize == 10 && c.top <= v.top && c.left <= v.left && c.right >= v.right && c.bottom >= v.bottom)
        CopyRgn(vis, gCache);
    else SectRgn(vis, clip, gCache);
    // With bounds.left at -100, local x 0 becomes device x 100.
    OffsetRgn(gCache, static_cast<int16_t>(-thePort->portBits.bounds.left),
              static_cast<int16_t>(-thePort->portBits.bounds.top));
    ++gGeneration;
}

void OrvoSetClipCacheRect(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    if (!Ready()) return;
    SetRectRgn(gCache, left, top, right, bottom);
    gStale = false;
    ++gGeneration;
}

RgnHandle OrvoClipCache() {
    Ready();
    return gCache;
}

uint32_t OrvoClipCacheGeneration() { return gGeneration; }
