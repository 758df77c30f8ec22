/*
 * Draws regions with the verb pens and moves screen pixels for scrolling. The verbs share one
 * path: save the pen, set the verb's pen, run FillBody or FrameBody with recording paused, restore
 * the pen and record a single opcode. The bodies work in local coordinates and break the region
 * into rects and pen runs for the rasterizer. ScrollRect works in device coordinates against the
 * clip cache, moves what stays visible through OrvoMovePixels, then erases the strip left behind.
 * The clip cache has to be brought up to date before any of this draws.
 */
#include "toolbox/quickdraw/RegionDraw.h"

#include <algorithm>
#include <vector>

#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/ClipCache.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

// Guards the reads of rgnBBox further on: a handle smaller than the fixed Region record does not
// hold all of it.
bool Usable(RgnHandle rgn) {
    return rgn && *rgn && GetHandleSize(reinterpret_cast<Handle>(rgn)) >= static_cast<Size>(sizeof(Region));
}

// Without scan lines the bounding box is the whole region, so callers can work from rgnBBox alone.
bool IsRectRgn(RgnHandle rgn) {
    int32_t words = 0;
    return OrvoRgnScanLines(rgn, &words) == nullptr;
}

// Fills the region with the current pen, band by band.
void FillBody(RgnHandle rgn) {
    // The writers clip by this cache, so a change to the port's clipping has to reach it before
    // the first pixel. OrvoBeginDraw and OrvoEndDraw stay paired on every path.
    OrvoUpdateClipCache();
    OrvoBeginDraw();
    if (IsRectRgn(rgn)) {
        const Rect b = (*rgn)->rgnBBox;
        OrvoPaintRectBody(b.left, b.top, b.right, b.bottom);
    } else {
        OrvoRgnCursor cursor(rgn);
        std::vector<int16_t> spans;
        int32_t y, y2;
        while (cursor.NextBand(&y, &y2, spans)) {
            for (size_t i = 0; i + 1 < spans.size(); i += 2) {
                // With spans 10, 20, 20, 30, 40, 50 the first pass extends end to 30 and paints 10
                // to 30, and the next paints 40 to 50.
                int32_t start = spans[i], end = spans[i + 1];
                // Spans that touch are one band.
                while (i + 3 < spans.size() && spans[i + 2] == end) {
                    end = spans[i + 3];
                    i += 2;
                }
                OrvoPaintRectBody(start, y, end, y2);
            }
        }
    }
    OrvoEndDraw();
}

// The outline falls on the region's own border pixels: coordinates past the middle move back one.
void FrameBody(RgnHandle rgn) {
    // The empty test comes before OrvoBeginDraw, so returning here leaves no draw open.
    const Rect box = (*rgn)->rgnBBox;
    if (EmptyRect(&box)) return;
    OrvoUpdateClipCache();
    OrvoBeginDraw();
    if (IsRectRgn(rgn)) {
        OrvoFrameRectBody(box.left, box.top, box.right, box.bottom);
        OrvoEndDraw();
        return;
    }
    const int32_t midX = (box.left + box.right) / 2, midY = (box.top + box.bottom) / 2;
    // Region coordinates lie between pixels while the pen hangs right of and below its point. For
    // a box from 0 to 10 the middle is 5: the left edge stays at 0 and the right edge 10 becomes
    // 9, the last column inside.
    auto ax = [midX](int32_t x) { return x > midX ? x - 1 : x; };
    auto ay = [midY](int32_t y) { return y > midY ? y - 1 : y; };
    int32_t count = 0;
    const int16_t* w = OrvoRgnScanLines(rgn, &count);
    // The words stay where they are: nothing below allocates in the Memory Manager.
    std::vector<int16_t> spans, merged;
    int32_t i = 0;
    while (i < count && w[i] != kRgnEnd) {
        // Each scan line is a y, then the x values where coverage changes there, then kRgnEnd. One
        // more kRgnEnd in place of a y ends the list.
        const int32_t y = w[i++];
        const int32_t first = i;
        while (i < count && w[i] != kRgnEnd) ++i;
        const int32_t last = i;
        ++i;
        // Between each pair of x values coverage differs from the row above, so a horizontal edge
        // runs there.
        for (int32_t k = first; k + 1 < last; k += 2) OrvoPenSpan(ax(w[k]), ay(y), ax(w[k + 1]));
        // The line's x values toggle the spans of the rows above into those of the rows below: 0,
        // 10 toggled by 10, 20 gives 0, 20.
        OrvoXorMerge(spans.data(), spans.size(), w + first, static_cast<size_t>(last - first), merged);
        spans.swap(merged);
        // The last line has no successor, so next equals y and no side pixels are drawn. Otherwise
        // each span boundary gets one pen spot on every row down to the next line.
        const int32_t next = (i < count && w[i] != kRgnEnd) ? w[i] : y;
        for (int32_t row = y; row < next; ++row)
            for (int16_t b : spans) OrvoPenSpan(ax(b), ay(row), ax(b));
    }
    OrvoEndDraw();
}

// Saves the pen, sets the verb's pen, draws, restores the pen and records the opcode.
template <typename Body>
void RegionVerb(RgnHandle rgn, OrvoVerb verb, uint16_t opcode, Body body) {
    if (!thePort || !Usable(rgn)) return;
    // A hidden pen skips the drawing but not the record at the end. That is how a picture being
    // recorded, whose opening hides the pen, still receives the region.
    if (thePort->pnVis >= 0) {
        PenState saved;
        GetPenState(&saved);
        OrvoSetVerbPen(verb);
        {
            OrvoRecordingPause pause;
            body(rgn);
        }
        SetPenState(&saved);
    }
    // Has to come after the pause has ended, since picSave is nil while it lasts.
    OrvoRecordBlock(opcode, reinterpret_cast<Handle>(rgn));
}

}  // namespace

void FrameRgn(RgnHandle rgn) { RegionVerb(rgn, OrvoVerb::Frame, kPicFrameRgn, FrameBody); }
void PaintRgn(RgnHandle rgn) { RegionVerb(rgn, OrvoVerb::Paint, kPicFrameRgn + 1, FillBody); }
void EraseRgn(RgnHandle rgn) { RegionVerb(rgn, OrvoVerb::Erase, kPicFrameRgn + 2, FillBody); }
void InvertRgn(RgnHandle rgn) { RegionVerb(rgn, OrvoVerb::Invert, kPicFrameRgn + 3, FillBody); }

void FillRgn(RgnHandle rgn, const Pattern* pat) {
    if (!thePort || !Usable(rgn)) return;
    if (thePort->pnVis >= 0) {
        PenState saved;
        GetPenState(&saved);
        // Set while the caller's recording runs, so the picture keeps the fill pattern.
        PenPat(pat);
        {
            OrvoRecordingPause pause;
            // Set inside the pause, so unlike the pattern, the size and mode do not reach the
            // picture.
            PenSize(1, 1);
            PenMode(patCopy);
            FillBody(rgn);
        }
        SetPenState(&saved);
    }
    OrvoRecordBlock(kPicFrameRgn + 4, reinterpret_cast<Handle>(rgn));
}

// Moves the pixels of source so that its top left lands on (toH, toV), in device coordinates. Only
// pixels inside rgn both before and after the move are copied; with no rgn or no movement nothing
// happens.
void OrvoMovePixels(const Rect* source, int16_t toH, int16_t toV, RgnHandle rgn) {
    const int32_t dh = toH - source->left, dv = toV - source->top;
    if ((dh == 0 && dv == 0) || !rgn) return;
    RgnHandle area = NewRgn();
    if (!area) return;
    // Where the pixels are visible both before and after the move.
    CopyRgn(rgn, area);
    // Shifting the region back by the move marks the pixels whose destination is visible. For rows
    // 0 to 100 and dv = 5 it covers -5 to 95, and the intersection leaves 0 to 95 to copy.
    OffsetRgn(area, static_cast<int16_t>(-dh), static_cast<int16_t>(-dv));
    SectRgn(area, rgn, area);
    Rect box = (*area)->rgnBBox, clipped;
    SectRect(source, &box, &clipped);
    if (EmptyRect(&clipped)) {
        DisposeRgn(area);
        return;
    }
    Rect dest = clipped, both;
    OffsetRect(&dest, static_cast<int16_t>(dh), static_cast<int16_t>(dv));
    UnionRect(&clipped, &dest, &both);
    // Covers old and new place together. The dirty rect's bounds are inclusive, hence the - 1.
    OrvoAddDirtyRect(both.left, both.top, both.right - 1, both.bottom - 1);

    // The area's bands within the clipped rows, so that they can be walked either way.
    struct Band {
        int32_t top, bottom;
        std::vector<int16_t> spans;
    };
    std::vector<Band> bands;
    if (IsRectRgn(area)) {
        bands.push_back({clipped.top, clipped.bottom, {clipped.left, clipped.right}});
    } else {
        OrvoRgnCursor cursor(area);
        std::vector<int16_t> spans;
        int32_t y, y2;
        while (cursor.NextBand(&y, &y2, spans)) {
            // Only rows are clipped here; moveRow clips the columns. Bands wholly outside the
            // clipped rows are dropped.
            int32_t top = std::max<int32_t>(y, clipped.top), bottom = std::min<int32_t>(y2, clipped.bottom);
            if (top < bottom && !spans.empty()) bands.push_back({top, bottom, spans});
        }
    }
    auto& copyRow = OrvoPrimitives().copyRow;
    auto moveRow = [&](const Band& b, int32_t y) {
        for (size_t i = 0; i + 1 < b.spans.size(); i += 2) {
            // Spans are half-open and copyRow takes inclusive ends: a span 10 to 20 with
            // clipped.left at 12 copies columns 12 to 19.
            int32_t x1 = std::max<int32_t>(b.spans[i], clipped.left);
            int32_t x2 = std::min<int32_t>(b.spans[i + 1], clipped.right) - 1;
            if (x1 <= x2) copyRow(x1, y, x2, x1 + dh, y + dv);
        }
    };
    // Moving down starts at the bottom, so no row is overwritten before it is read: with rows 0 to
    // 9 and dv = 2, row 9 goes to 11 first, and row 7 lands on 9 only after that. Moving up needs
    // the opposite order.
    if (dv > 0) {
        for (auto b = bands.rbegin(); b != bands.rend(); ++b)
            for (int32_t y = b->bottom - 1; y >= b->top; --y) moveRow(*b, y);
    } else {
        for (const Band& b : bands)
            for (int32_t y = b.top; y < b.bottom; ++y) moveRow(b, y);
    }
    DisposeRgn(area);
}

void ScrollRect(const Rect* r, int16_t dh, int16_t dv, RgnHandle updateRgn) {
    if (!thePort) return;
    if (dh == 0 && dv == 0) {
        if (updateRgn) SetEmptyRgn(updateRgn);
        return;
    }
    const Rect& bounds = thePort->portBits.bounds;
    auto clamp = [](int32_t v) { return static_cast<int16_t>(std::clamp(v, -32767, 32767)); };
    // Local to device by subtracting the port's bounds: with bounds.left at -100, column 20
    // becomes 120. The clamp keeps the results from wrapping in 16 bits.
    Rect device = {clamp(r->top - bounds.top), clamp(r->left - bounds.left), clamp(r->bottom - bounds.top),
                   clamp(r->right - bounds.left)};
    // The places that would land inside the rect. For rows 0 to 100 and dv = 10 this is -10 to 90,
    // so source becomes 0 to 90 and arrives at 10 to 100.
    Rect shifted = {clamp(device.top - dv), clamp(device.left - dh), clamp(device.bottom - dv),
                    clamp(device.right - dh)};
    Rect source;
    bool overlap = SectRect(&shifted, &device, &source);
    OrvoUpdateClipCache();
    RgnHandle cache = OrvoClipCache();
    OrvoBeginDraw();
    // Has to precede the erase below, because the strip to be erased also holds pixels that are
    // still to be moved.
    if (overlap && !EmptyRect(&source)) OrvoMovePixels(&source, clamp(source.left + dh), clamp(source.top + dv), cache);
    RgnHandle uncovered = NewRgn(), moved = NewRgn();
    if (uncovered && moved) {
        RectRgn(uncovered, &device);
        SectRgn(uncovered, cache, uncovered);
        CopyRgn(uncovered, moved);
        OffsetRgn(moved, dh, dv);
        // What was visible minus its shifted copy is the part no moved pixel covers: rows 0 to 10
        // in the example above.
        DiffRgn(uncovered, moved, uncovered);
        // Back to local coordinates, which EraseRgn draws in and updateRgn is returned in.
        OffsetRgn(uncovered, bounds.left, bounds.top);
        {
            OrvoRecordingPause pause;
            // Opens and closes a draw of its own inside this one, so the pairs have to be able to
            // nest.
            EraseRgn(uncovered);
        }
        if (updateRgn) CopyRgn(uncovered, updateRgn);
    }
    DisposeRgn(uncovered);
    DisposeRgn(moved);
    OrvoEndDraw();
}
