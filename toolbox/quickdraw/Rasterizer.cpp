#include "toolbox/quickdraw/Rasterizer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "toolbox/quickdraw/ClipCache.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/quickdraw/RegionRecording.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

// The clip cache's band the writers are in: rows top to bottom - 1 share the spans.
struct Band {
    bool valid = false;
    uint32_t generation = 0;
    int32_t top = INT32_MIN;
    int32_t bottom = INT32_MIN;
    int32_t next = 0;  // word offset of the next scan line in the cache
    std::vector<int16_t> spans;
    std::vector<int16_t> merged;
};
Band gBand;

// Moves the band to the one holding row y of the cache's scan lines (words, count).
void PositionBand(int32_t y, const int16_t* words, int32_t count) {
    Band& b = gBand;
    auto rowAt = [&](int32_t at) -> int32_t {
        return (at < count && words[at] != kRgnEnd) ? words[at] : INT32_MAX;
    };
    if (!b.valid || b.generation != OrvoClipCacheGeneration() || y < b.top) {
        b.valid = true;
        b.generation = OrvoClipCacheGeneration();
        b.spans.clear();
        b.top = INT32_MIN;
        b.next = 0;
        b.bottom = rowAt(0);
    }
    while (y >= b.bottom) {
        int32_t at = b.next + 1;
        int32_t end = at;
        while (end < count && words[end] != kRgnEnd) ++end;
        OrvoXorMerge(b.spans.data(), b.spans.size(), words + at, static_cast<size_t>(end - at), b.merged);
        b.spans.swap(b.merged);
        b.top = b.bottom;
        b.next = end + 1;
        b.bottom = rowAt(b.next);
    }
}

// Calls piece(x1, y1, x2, y2) for every part of the inclusive device rect inside the clip cache.
// The piece is taken by reference: a copy of its captures, made on every call, costs more than
// most of the rects it is given.
template <typename Piece>
void WalkClip(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const Piece& piece) {
    OrvoUpdateClipCache();
    RgnHandle cache = OrvoClipCache();
    if (!cache || !*cache) return;
    const Rect box = (*cache)->rgnBBox;
    x1 = std::max<int32_t>(x1, box.left);
    y1 = std::max<int32_t>(y1, box.top);
    x2 = std::min<int32_t>(x2, box.right - 1);
    y2 = std::min<int32_t>(y2, box.bottom - 1);
    if (x1 > x2 || y1 > y2) return;
    // The cache is built here, never from outside data: its own size word can be trusted, which
    // spares the handle lookup on every call.
    const int32_t size = (*cache)->rgnSize;
    if (size <= 10) {
        piece(x1, y1, x2, y2);
        return;
    }
    const int16_t* words = reinterpret_cast<const int16_t*>(*cache) + 5;
    const int32_t count = (size - 10) / 2;
    for (int32_t y = y1; y <= y2;) {
        PositionBand(y, words, count);
        int32_t last = std::min<int32_t>(y2, gBand.bottom - 1);
        const std::vector<int16_t>& s = gBand.spans;
        for (size_t i = 0; i + 1 < s.size() && s[i] <= x2; i += 2) {
            int32_t a = std::max<int32_t>(x1, s[i]);
            int32_t e = std::min<int32_t>(x2, s[i + 1] - 1);
            if (a <= e) piece(a, y, e, last);
        }
        y = last + 1;
    }
}

// Paints columns lo to hi, rows top to top + height - 1 (local coordinates) through the clip.
void PaintLocal(int32_t lo, int32_t hi, int32_t top, int32_t height) {
    const Rect& b = thePort->portBits.bounds;
    OrvoFillDeviceRect(lo - b.left, top - b.top, hi - b.left, top + height - 1 - b.top);
}

void SetPnLoc(int32_t h, int32_t v) { thePort->pnLoc = {static_cast<int16_t>(v), static_cast<int16_t>(h)}; }

// Where the steps of a line can change anything: rows and columns its pen runs may reach, and the
// top row into which runs above it fold (a bounded region being built), else INT32_MIN.
struct Reach {
    int32_t left, top, right, bottom;  // inclusive
    int32_t foldRow;
};

Reach LineReach(bool building) {
    Reach all = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
    if (building) {
        Rect window;
        if (!OrvoRegionBuildWindow(&window)) return all;
        // The region is exact inside the window: runs to its sides are clipped away, runs below
        // it touch nothing, and runs above it only toggle its top row.
        return {window.left, INT32_MIN, window.right - 1, window.bottom - 1, window.top};
    }
    Rect box;
    if (!OrvoReachableBox(0, &box)) return {0, 0, -1, -1, INT32_MIN};
    // A run at (h, v) covers the pen's size to the right and below.
    return {box.left - thePort->pnSize.h + 1, box.top - thePort->pnSize.v + 1, box.right - 1, box.bottom - 1,
            INT32_MIN};
}

// The step's position along a 16.16 line: floor((start + k * step) / 65536), held at the end.
int32_t StepAt(int64_t start, int64_t step, int64_t k, int32_t end, bool up) {
    const auto v = static_cast<int32_t>((start + k * step) >> 16);
    return up ? std::min(v, end) : std::max(v, end);
}

}  // namespace

void OrvoResetWriterBand() { gBand.valid = false; }

void OrvoFillDeviceRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    GrafPtr port = thePort;
    if (!port) return;
    const int32_t column = port->portBits.bounds.left;
    const int32_t row = port->portBits.bounds.top;
    auto& fill = OrvoPrimitives().fillRect;
    WalkClip(x1, y1, x2, y2, [&](int32_t a, int32_t b, int32_t c, int32_t d) { fill(a, b, c, d, b + row, column); });
}

void OrvoCopyPixelBuffer(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t* buffer, int32_t rowBytes,
                         uint8_t transparent) {
    if (!thePort || !buffer) return;
    auto& copy = OrvoPrimitives().copyBuffer;
    WalkClip(x1, y1, x2 - 1, y2 - 1, [&](int32_t a, int32_t b, int32_t c, int32_t d) {
        copy(a, b, c, d, buffer + static_cast<ptrdiff_t>(b - y1) * rowBytes + (a - x1), rowBytes, transparent);
    });
}

void OrvoPenSpan(int32_t h1, int32_t v, int32_t h2) {
    if (!thePort) return;
    PaintLocal(std::min(h1, h2), std::max(h1, h2) + thePort->pnSize.h - 1, v, thePort->pnSize.v);
    SetPnLoc(h2, v);
}

void OrvoPenVRun(int32_t h, int32_t va, int32_t vb) {
    if (!thePort) return;
    if (!thePort->rgnSave)
        PaintLocal(h, h + thePort->pnSize.h - 1, std::min(va, vb), thePort->pnSize.v + std::abs(vb - va));
    SetPnLoc(h, vb);
}

void OrvoPaintRectBody(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!thePort || left >= right || top >= bottom) return;
    PaintLocal(left, right - 1 + thePort->pnSize.h - 1, top, bottom - top);
    SetPnLoc(right - 1, top);
}

void OrvoFrameRectBody(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!thePort) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const int32_t w = thePort->pnSize.h, hgt = thePort->pnSize.v;
    OrvoPenSpan(left, top, right - w);
    OrvoPenSpan(left, bottom - hgt, right - w);
    if (top + 1 < bottom - hgt) {
        OrvoPenVRun(left, top, bottom - hgt);
        OrvoPenVRun(right - w, top, bottom - hgt);
    }
}

void OrvoDrawLine(int32_t ha, int32_t va, int32_t hb, int32_t vb) {
    if (!thePort) return;
    if (OrvoCollectEdge(ha, va, hb, vb)) {
        SetPnLoc(hb, vb);
        return;
    }
    if (va == vb) {
        OrvoPenSpan(ha, va, hb);
    } else if (ha == hb) {
        OrvoPenVRun(ha, va, vb);
    } else {
        int32_t xs = ha, ys = va, xe = hb, ye = vb;
        if (ys > ye) {
            std::swap(xs, xe);
            std::swap(ys, ye);
        }
        // 16.16 stepping, computed wide so that long lines do not overflow.
        const int64_t dy = ye - ys;
        const int64_t dx = xe - xs;
        const bool building = thePort->rgnSave != nullptr;
        const Reach reach = LineReach(building);
        if (dy < std::abs(dx) || (building && dy == std::abs(dx))) {
            // Row by row; the x of row y is where the step before it left off.
            const int64_t r0 = int64_t{xs} * 65536 + 32768;
            const bool right = dx > 0;
            const int64_t step = right ? (dx * 65536) / dy : -((-dx * 65536) / dy);
            int32_t first = std::max(ys, reach.top);
            const int32_t last = std::min(ye, reach.bottom);
            if (reach.foldRow != INT32_MIN && ys < reach.foldRow && first <= last) {
                // Rows above the fold toggle the ends of their runs into one row, and the runs of
                // a shallow line meet end to end (every step but the last moves on by one column
                // or more): together they toggle what one run from the start to row m's x does.
                const int32_t m = std::min(reach.foldRow, ye);
                const int32_t xm = StepAt(r0, step, m - ys, xe, right);
                if (xm != xs) {
                    if (right) OrvoPenSpan(xs, reach.foldRow, xm - 1);
                    else OrvoPenSpan(xm + 1, reach.foldRow, xs);
                }
                first = m;
            }
            for (int32_t y = first; y <= last; ++y) {
                const int32_t x = StepAt(r0, step, y - ys, xe, right);
                const int32_t u = StepAt(r0, step, int64_t{y} - ys + 1, xe, right);
                if (u == x) OrvoPenSpan(x, y, x);
                else if (right) OrvoPenSpan(x, y, u - 1);
                else OrvoPenSpan(u + 1, y, x);
            }
        } else {
            // Column by column; the y of column k is where the step before it left off.
            const int64_t r0 = int64_t{ys} * 65536 + 32768;
            const int64_t step = (dy * 65536) / std::abs(dx);
            const int32_t dir = dx > 0 ? 1 : -1;
            const int64_t n = std::abs(dx);
            // The columns in reach, as step counts from the start.
            int64_t kFirst = dir > 0 ? int64_t{reach.left} - xs : int64_t{xs} - reach.right;
            int64_t kLast = dir > 0 ? int64_t{reach.right} - xs : int64_t{xs} - reach.left;
            kFirst = std::max<int64_t>(kFirst, 0);
            kLast = std::min<int64_t>(kLast, n);
            if (building && reach.foldRow != INT32_MIN && kFirst <= kLast) {
                // Columns whose one pixel lies above the fold toggle its row at x and x + 1, next
                // to each other: together, one run over those columns.
                // The first column at or below the fold (y only grows along the line).
                int64_t kFold = kFirst, kEnd = kLast + 1;
                while (kFold < kEnd) {
                    const int64_t mid = kFold + (kEnd - kFold) / 2;
                    if (StepAt(r0, step, mid, ye, true) < reach.foldRow) kFold = mid + 1;
                    else kEnd = mid;
                }
                if (kFold > kFirst) {
                    const int64_t a = xs + dir * kFirst, b = xs + dir * (kFold - 1);
                    OrvoPenSpan(static_cast<int32_t>(std::min(a, b)), reach.foldRow, static_cast<int32_t>(std::max(a, b)));
                }
                kFirst = kFold;
            }
            for (int64_t k = kFirst; k <= kLast; ++k) {
                const int32_t x = static_cast<int32_t>(xs + dir * k);
                const int32_t y = StepAt(r0, step, k, ye, true);
                const int32_t t = StepAt(r0, step, k + 1, ye, true);
                // Below what can be reached, every later column is too.
                if (y > reach.bottom) break;
                // A region is built from one pixel of the edge in each column it crosses (rows by
                // themselves would toggle a column once for every row the edge stays in it); the
                // rest of the column is a vertical run, which adds nothing to the region.
                if (building) OrvoPenSpan(x, y, x);
                OrvoPenVRun(x, y, t == y ? y : t - 1);
            }
        }
    }
    SetPnLoc(hb, vb);
}

void OrvoReachableRows(int32_t* top, int32_t* bottom, int32_t* foldRow) {
    const Reach reach = thePort ? LineReach(thePort->rgnSave != nullptr) : Reach{0, 0, -1, -1, INT32_MIN};
    *top = reach.top;
    *bottom = reach.bottom;
    *foldRow = reach.foldRow;
}

bool OrvoReachableBox(int32_t widen, Rect* box) {
    if (!thePort) return false;
    OrvoUpdateClipCache();
    RgnHandle cache = OrvoClipCache();
    if (!cache || !*cache) return false;
    const Rect device = (*cache)->rgnBBox;
    if (device.left >= device.right || device.top >= device.bottom) return false;
    const Rect& b = thePort->portBits.bounds;
    auto plane = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32767, 32767)); };
    *box = Rect{plane(device.top + b.top - widen), plane(device.left + b.left - widen),
                plane(device.bottom + b.top + widen), plane(device.right + b.left + widen)};
    return true;
}

void OrvoSetVerbPen(OrvoVerb verb) {
    if (!thePort) return;
    OrvoRecordingPause pause;
    PenSize(1, 1);
    switch (verb) {
    case OrvoVerb::Fill:
        PenPat(&thePort->fillPat);
        PenMode(patCopy);
        break;
    case OrvoVerb::Erase:
        PenPat(&thePort->bkPat);
        PenMode(patCopy);
        break;
    case OrvoVerb::Frame:
        PenPat(&black);
        PenMode(patCopy);
        break;
    case OrvoVerb::Text:
        PenPat(&black);
        PenMode(thePort->txMode);
        break;
    case OrvoVerb::Invert:
        PenPat(&black);
        ForeColor(blackColor);
        if (HiliteMode & 0x80) {
            PenMode(patXor);
        } else {
            PenMode(kOrvoHiliteMode);
            HiliteMode |= 0x80;
        }
        break;
    case OrvoVerb::Paint:
        break;
    }
}

void LineTo(int16_t h, int16_t v) {
    if (!thePort) return;
    OrvoRecordWords(kPicLineFrom, v, h);
    if (thePort->pnVis < 0) {
        SetPnLoc(h, v);
        return;
    }
    OrvoBeginDraw();
    OrvoDrawLine(thePort->pnLoc.h, thePort->pnLoc.v, h, v);
    OrvoEndDraw();
}

void Line(int16_t dh, int16_t dv) {
    if (!thePort) return;
    LineTo(static_cast<int16_t>(thePort->pnLoc.h + dh), static_cast<int16_t>(thePort->pnLoc.v + dv));
}
