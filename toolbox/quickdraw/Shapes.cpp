#include "toolbox/quickdraw/Shapes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Screen.h"
#include "toolbox/quickdraw/Rasterizer.h"
#include "toolbox/quickdraw/Recorder.h"
#include "toolbox/quickdraw/RegionDraw.h"
#include "toolbox/quickdraw/RegionRecording.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

bool CanDraw() { return thePort && thePort->pnVis >= 0; }

// Draws with the current pen, inside the drawing bracket and with recording suspended; the pen
// (pnLoc included) is as before afterwards.
template <typename Draw>
void WithCurrentPen(Draw draw) {
    PenState saved;
    GetPenState(&saved);
    OrvoBeginDraw();
    {
        OrvoRecordingPause pause;
        draw();
    }
    OrvoEndDraw();
    OrvoRestorePenState(&saved);
}

// The same with the pen of a verb.
template <typename Draw>
void WithVerbPen(OrvoVerb verb, Draw draw) {
    PenState saved;
    GetPenState(&saved);
    OrvoSetVerbPen(verb);
    OrvoBeginDraw();
    {
        OrvoRecordingPause pause;
        draw();
    }
    OrvoEndDraw();
    OrvoRestorePenState(&saved);
}

// Around what drawing can reach, the margin that work left undone keeps: building a region, the
// rules at an edge's vertices reach a few pixels along the edges next to it.
constexpr int32_t kReachMargin = 16;

// Where a shape drawn now in the port with a pen of pen pixels must come out exact; nothing is
// outside it that the port shows. Empty when the port shows nothing.
Rect ReachWindow(int32_t pen) {
    Rect box;
    if (!OrvoReachableBox(pen + kReachMargin, &box)) return Rect{0, 0, 0, 0};
    return box;
}

// Paints, with the pen of a verb, the region recorded from an outline, built only as far as the
// port can show it (the verb pens are 1 x 1).
template <typename Outline>
void RegionVerb(OrvoVerb verb, Outline outline) {
    RgnHandle rgn = NewRgn();
    if (!rgn) return;
    PenState saved;
    GetPenState(&saved);
    const Rect window = ReachWindow(1);
    {
        OrvoRecordingPause pause;
        OpenRgn();
        outline(window);
        OrvoCloseRgnWithin(rgn, window);
        OrvoSetVerbPen(verb);
        PaintRgn(rgn);
    }
    OrvoRestorePenState(&saved);
    DisposeRgn(rgn);
}

void SetFillPat(const Pattern* pat) {
    thePort->fillPat = *pat;
    OrvoRecordPattern(kPicFillPat, pat);
}

struct Oval {
    int32_t cx, cy, rx, ry;
};
Oval OvalOf(const Rect* r) {
    return {(r->left + r->right) / 2, (r->top + r->bottom) / 2, (r->right - r->left) / 2, (r->bottom - r->top) / 2};
}

// ---- Rounded rectangles --------------------------------------------------------------------------

// The pen runs of an outline stepped row by row, left out on rows that can change nothing: the
// stepping itself is cheap, the runs are not. Building a bounded region, the runs above its window
// act on its top row alone, so they are counted per column there and drawn as a few runs at the end.
struct RowsInReach {
    int32_t top = 0, bottom = -1, fold = INT32_MIN;
    Rect window = {};
    std::vector<uint8_t> folded;  // per column of the window: toggled an odd number of times

    RowsInReach() {
        OrvoReachableRows(&top, &bottom, &fold);
        const bool thin = thePort && thePort->pnSize.h == 1 && thePort->pnSize.v == 1;
        if (fold != INT32_MIN && thin && OrvoRegionBuildWindow(&window) && window.left <= window.right)
            folded.assign(static_cast<size_t>(window.right - window.left + 1), 0);
        else
            fold = INT32_MIN;
    }
    void Span(int32_t h1, int32_t v, int32_t h2) {
        if (v < fold) {
            Toggle(std::min(h1, h2));
            Toggle(std::max(h1, h2) + 1);
        } else if (v >= top && v <= bottom) {
            OrvoPenSpan(h1, v, h2);
        }
    }
    void VRun(int32_t h, int32_t va, int32_t vb) const {
        if (std::max(va, vb) >= top && std::min(va, vb) <= bottom) OrvoPenVRun(h, va, vb);
    }
    void Toggle(int32_t x) {
        folded[static_cast<size_t>(std::clamp<int32_t>(x, window.left, window.right) - window.left)] ^= 1;
    }
    // The runs whose ends toggle what was counted.
    void Flush() {
        int32_t start = -1;
        for (size_t i = 0; i < folded.size(); ++i) {
            if (!folded[i]) continue;
            if (start < 0) {
                start = static_cast<int32_t>(i);
            } else {
                OrvoPenSpan(window.left + start, fold, window.left + static_cast<int32_t>(i) - 1);
                start = -1;
            }
        }
        std::fill(folded.begin(), folded.end(), 0);
    }
};

// A quarter circle of radius R around (cx, cy), to the side sx (-1 left, +1 right) and sy (-1 up,
// +1 down). Row by row from the row farthest from the centre: where a row reaches new columns they
// are painted as a run; where the outline runs straight down a column the pixel is a vertical run,
// which adds nothing while a region is being built, so each column's boundary toggles once.
void CornerArc(int32_t cx, int32_t cy, int32_t R, int32_t sx, int32_t sy) {
    RowsInReach rows;
    const int64_t limit = int64_t{R} * R + R;
    int32_t reached = -1;
    int32_t x = 0;
    for (int32_t y = R; y >= 0; --y) {
        const int64_t room = limit - int64_t{y} * y;
        while (int64_t{x + 1} * (x + 1) <= room) ++x;
        const int32_t row = cy + sy * y;
        if (x > reached) {
            const int32_t a = cx + sx * (reached + 1), b = cx + sx * x;
            rows.Span(std::min(a, b), row, std::max(a, b));
            reached = x;
        } else {
            rows.VRun(cx + sx * x, row, row);
        }
    }
    rows.Flush();
}

void RoundRectBody(const Rect* r, int16_t ovalWidth, int16_t ovalHeight) {
    const int32_t left = r->left, top = r->top, right = r->right, bottom = r->bottom;
    const int32_t w = thePort->pnSize.h, hgt = thePort->pnSize.v;
    const int32_t width = right - left, height = bottom - top;
    // Corners larger than the rect would paint outside it: the radius is kept within half the rect,
    // and within what a wide pen leaves of it.
    int32_t R = (int32_t{ovalWidth} + ovalHeight) / 4;
    R = std::clamp(R, 0, std::max(0, std::min(width, height) / 2));
    R = std::min(R, std::max(0, std::min(width - w, height - hgt)));
    // A straight part runs between the corners; where a tiny rect leaves it no room it is left
    // out rather than drawn backwards outside the rect.
    auto vertical = [&](int32_t h) {
        int32_t a = top + R + 1, b = bottom - hgt - R - 1;
        if (a <= b || (std::min(a, b) >= top && std::max(a, b) + hgt - 1 <= bottom - 1)) OrvoPenVRun(h, a, b);
    };
    auto horizontal = [&](int32_t v) {
        int32_t a = left + R + 1, b = right - w - R - 1;
        if (a <= b || (std::min(a, b) >= left && std::max(a, b) + w - 1 <= right - 1)) OrvoPenSpan(a, v, b);
    };
    vertical(left);
    vertical(right - w);
    horizontal(top);
    horizontal(bottom - hgt);
    CornerArc(left + R, top + R, R, -1, -1);
    CornerArc(right - w - R, top + R, R, 1, -1);
    CornerArc(left + R, bottom - hgt - R, R, -1, 1);
    CornerArc(right - w - R, bottom - hgt - R, R, 1, 1);
}

void RecordRoundRect(uint16_t opcode, const Rect* r, int16_t ovalWidth, int16_t ovalHeight, const Pattern* fill) {
    OrvoRecordWords(kPicOvSize, ovalHeight, ovalWidth);
    if (fill) SetFillPat(fill);
    OrvoRecordRect(opcode, r);
}

void RoundRectVerb(OrvoVerb verb, const Rect* r, int16_t ovalWidth, int16_t ovalHeight) {
    if (!CanDraw()) return;
    RegionVerb(verb, [&](const Rect&) { FrameRoundRect(r, ovalWidth, ovalHeight); });
}

// ---- Arcs ----------------------------------------------------------------------------------------

bool SamePoint(Point a, Point b) { return a.h == b.h && a.v == b.v; }

// What an arc's polyline may leave undone: pieces wholly outside a window, drawn as a chord.
// Outlining a region, pieces above the window still count (they toggle its top row); the piece
// that ends the arc is always followed, since the edge after it is a radius that may cross the
// window, and the rules at its vertex depend on that piece.
struct ArcWindow {
    Rect box;
    bool region;
};

// The box of the arc's points from start over arc degrees, one pixel wider for the rounding.
Rect ArcBox(const Rect* r, int32_t start, int32_t arc, Point p0, Point p1) {
    int32_t left = std::min(p0.h, p1.h), right = std::max(p0.h, p1.h);
    int32_t top = std::min(p0.v, p1.v), bottom = std::max(p0.v, p1.v);
    int32_t lo = std::min(start, start + arc), hi = std::max(start, start + arc);
    if (hi - lo >= 360) hi = lo + 359;
    // Its extremes lie at the multiples of 90 degrees it passes.
    int32_t k = lo / 90;
    if (k * 90 < lo) ++k;
    for (; k * 90 <= hi; ++k) {
        const Point e = OrvoPointOnOval(r, k * 90);
        left = std::min<int32_t>(left, e.h);
        right = std::max<int32_t>(right, e.h);
        top = std::min<int32_t>(top, e.v);
        bottom = std::max<int32_t>(bottom, e.v);
    }
    auto plane = [](int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, -32768, 32767)); };
    return Rect{plane(top - 1), plane(left - 1), plane(bottom + 1), plane(right + 1)};
}

bool LeftUndone(const ArcWindow* window, const Rect& piece) {
    const Rect& w = window->box;
    return piece.right < w.left || piece.left >= w.right || piece.top >= w.bottom ||
           (!window->region && piece.bottom < w.top);
}

void ArcPolyline(const Rect* r, int32_t start, int32_t arc, Point p0, Point p1, const ArcWindow* window, bool last) {
    if (std::abs(arc) > 1) {
        if (window && !last && LeftUndone(window, ArcBox(r, start, arc, p0, p1))) {
            LineTo(p1.h, p1.v);
            return;
        }
        if (std::abs(arc) < 90 && std::abs(p0.h - p1.h) + std::abs(p0.v - p1.v) < 8) {
            LineTo(p1.h, p1.v);
            return;
        }
        // The second half is what the first leaves, so odd negative arcs split evenly too.
        int32_t half = arc / 2;
        Point m = OrvoPointOnOval(r, start + half);
        if (!SamePoint(m, p0) && !SamePoint(m, p1)) {
            ArcPolyline(r, start, half, p0, m, window, false);
            ArcPolyline(r, start + half, arc - half, m, p1, window, last);
            return;
        }
    }
    LineTo(p1.h, p1.v);
}

void FrameArcBody(const Rect* r, int16_t startAngle, int16_t arcAngle, const ArcWindow* window) {
    int32_t start = startAngle, arc = arcAngle;
    Point p0 = OrvoPointOnOval(r, start);
    Point p1 = OrvoPointOnOval(r, start + arc);
    MoveTo(p0.h, p0.v);
    ArcPolyline(r, start, arc, p0, p1, window, true);
}

void RecordArc(uint16_t opcode, const Rect* r, int16_t startAngle, int16_t arcAngle) {
    if (!OrvoIsRecording()) return;
    const int16_t words[6] = {r->top, r->left, r->bottom, r->right, startAngle, arcAngle};
    uint8_t bytes[12];
    for (int i = 0; i < 6; ++i) {
        bytes[2 * i] = static_cast<uint8_t>(words[i]);
        bytes[2 * i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(words[i]) >> 8);
    }
    OrvoRecordOpcode(opcode, bytes, sizeof bytes);
}

// The wedge: the arc, then back to the centre and out to the start.
void ArcVerb(OrvoVerb verb, const Rect* r, int16_t startAngle, int16_t arcAngle) {
    if (!CanDraw()) return;
    RegionVerb(verb, [&](const Rect& box) {
        const ArcWindow window = {box, true};
        FrameArcBody(r, startAngle, arcAngle, &window);
        Point p0 = OrvoPointOnOval(r, startAngle);
        Point p1 = OrvoPointOnOval(r, int32_t{startAngle} + arcAngle);
        Oval o = OvalOf(r);
        MoveTo(p1.h, p1.v);
        LineTo(static_cast<int16_t>(o.cx), static_cast<int16_t>(o.cy));
        LineTo(p0.h, p0.v);
    });
}

// ---- Polygons ------------------------------------------------------------------------------------

void PolyVerb(OrvoVerb verb, PolyHandle poly) {
    if (!CanDraw()) return;
    RegionVerb(verb, [&](const Rect&) { FramePoly(poly); });
}

}  // namespace

// ---- Rectangles ----------------------------------------------------------------------------------

void FrameRect(const Rect* r) {
    if (!thePort) return;
    OrvoRecordRect(kPicFrameRect, r);
    if (!CanDraw()) return;
    WithCurrentPen([&] { OrvoFrameRectBody(r->left, r->top, r->right, r->bottom); });
}

void PaintRect(const Rect* r) {
    if (!thePort) return;
    OrvoRecordRect(kPicFrameRect + 1, r);
    if (!CanDraw()) return;
    WithVerbPen(OrvoVerb::Paint, [&] { OrvoPaintRectBody(r->left, r->top, r->right, r->bottom); });
}

void EraseRect(const Rect* r) {
    if (!thePort) return;
    OrvoRecordRect(kPicFrameRect + 2, r);
    if (!CanDraw()) return;
    WithVerbPen(OrvoVerb::Erase, [&] { OrvoPaintRectBody(r->left, r->top, r->right, r->bottom); });
}

void InvertRect(const Rect* r) {
    if (!thePort) return;
    OrvoRecordRect(kPicFrameRect + 3, r);
    if (!CanDraw()) return;
    WithVerbPen(OrvoVerb::Invert, [&] { OrvoPaintRectBody(r->left, r->top, r->right, r->bottom); });
}

void FillRect(const Rect* r, const Pattern* pat) {
    if (!thePort) return;
    SetFillPat(pat);
    OrvoRecordRect(kPicFrameRect + 4, r);
    if (!CanDraw()) return;
    WithVerbPen(OrvoVerb::Fill, [&] { OrvoPaintRectBody(r->left, r->top, r->right, r->bottom); });
}

void OrvoGrayRect(const Rect* r) {
    if (!thePort) return;
    PenState saved;
    GetPenState(&saved);
    PenPat(&gray);
    PenMode(patBic);
    PaintRect(r);
    SetPenState(&saved);
}

// ---- Ovals ---------------------------------------------------------------------------------------


void OrvoFillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    if (rx <= 0 || ry <= 0) return;
    RowsInReach rows;
    auto span = [&](int32_t h1, int32_t v, int32_t h2) { rows.Span(h1, v, h2); };
    // 64-bit throughout: rx * rx * ry passes 2^31 from radii of about 1290.
    const int64_t A = int64_t{rx} * rx, B = int64_t{ry} * ry;
    int64_t p = B + A / 4 - A * ry;
    int64_t sx = 0, sy = 2 * A * ry;
    int32_t n = ry, top = cy - ry, bottom = cy + ry, xl = cx, xr = cx, k = 0;
    while (sx < sy) {
        if (p > 0) {
            span(xl, top, xr);
            span(xl, bottom, xr);
            sy -= 2 * A;
            p -= sy;
            --n;
            ++top;
            --bottom;
        }
        p += sx + 3 * B;
        sx += 2 * B;
        ++k;
        --xl;
        ++xr;
    }
    p += ((A - B) * 3 / 2 - sx - sy) / 2;
    int32_t x1 = cx - k, x2 = cx + k, j = cy + n;
    for (int32_t i = cy - n; i <= cy - 1; ++i) {
        span(x1, i, x2);
        span(x1, j, x2);
        bool neg = p < 0;
        p = (neg ? p + sx + 2 * B : p) + 3 * A - sy;
        if (neg) {
            sx += 2 * B;
            --x1;
            ++x2;
        }
        sy -= 2 * A;
        --j;
    }
    span(x1, cy, x2);
    rows.Flush();
}

void OrvoFrameEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry) {
    if (rx <= 0 || ry <= 0) return;
    RowsInReach rows;
    auto span = [&](int32_t h1, int32_t v, int32_t h2) { rows.Span(h1, v, h2); };
    auto vrun = [&](int32_t h, int32_t va, int32_t vb) { rows.VRun(h, va, vb); };
    const int64_t A = int64_t{rx} * rx, B = int64_t{ry} * ry;
    int64_t p = (B + (A + 2) / 4 - A * ry) / 2;
    int64_t sy = 2 * A * ry, sx = 0;
    int32_t k = 0, t = 0, top = cy - ry, bottom = cy + ry, xl = cx, xr = cx, n = ry;
    while (sx < sy) {
        ++k;
        if (p > 0) {
            if (t == 0) {
                span(xl, top, xr);
                span(xl, bottom, xr);
            } else {
                span(xl, top, cx - t);
                span(cx + t, top, xr);
                span(xl, bottom, cx - t);
                span(cx + t, bottom, xr);
            }
            sy -= 2 * A;
            p -= sy;
            --bottom;
            ++top;
            --n;
            t = k;
        }
        p += sx + 3 * B;
        sx += 2 * B;
        --xl;
        ++xr;
    }
    if (t == 0) {
        span(xl + 1, top, xr - 1);
        span(xl + 1, bottom, xr - 1);
    }
    p += ((A - B) * 3 / 2 - sy - sx) / 2;
    int32_t L = cx - k, R = cx + k, m = n, u = cy - n, w = cy + n;
    // The sides: each column's pixels are painted when the outline leaves it, as the first pixel of
    // the column and, below it, a vertical run of the rows passed.
    auto paintColumns = [&](bool passed) {
        span(L, cy - m, L);
        span(R, cy - m, R);
        span(L, cy + m, L);
        span(R, cy + m, R);
        if (passed) {
            vrun(L, cy - m + 1, u);
            vrun(R, cy - m + 1, u);
            vrun(L, cy + m - 1, w);
            vrun(R, cy + m - 1, w);
        }
    };
    while (n >= 0) {
        bool passed = m != n;
        --n;
        if (p < 0) {
            paintColumns(passed);
            sx += 2 * B;
            p += sx;
            m = n;
            --L;
            ++R;
        }
        p += 3 * A - sy;
        sy -= 2 * A;
        ++u;
        --w;
    }
    if (m != n) paintColumns(true);
    rows.Flush();
}

void FrameOval(const Rect* r) {
    if (!thePort) return;
    OrvoRecordRect(kPicFrameOval, r);
    if (!CanDraw()) return;
    Oval o = OvalOf(r);
    WithCurrentPen([&] { OrvoFrameEllipse(o.cx, o.cy, o.rx - 1, o.ry - 1); });
}

void PaintOval(const Rect* r) {
    if (!thePort) return;
    OrvoRecordRect(kPicFrameOval + 1, r);
    if (!CanDraw()) return;
    Oval o = OvalOf(r);
    WithVerbPen(OrvoVerb::Paint, [&] {
        if (r->right - r->left == 1 && r->bottom - r->top == 1) OrvoPenSpan(r->left, r->top, r->left);
        else OrvoFillEllipse(o.cx, o.cy, o.rx, o.ry);
    });
}

void EraseOval(const Rect* r) {
    if (!thePort) return;
    OrvoRecordRect(kPicFrameOval + 2, r);
    if (!CanDraw()) return;
    Oval o = OvalOf(r);
    WithVerbPen(OrvoVerb::Erase, [&] { OrvoFillEllipse(o.cx, o.cy, o.rx, o.ry); });
}

void InvertOval(const Rect* r) {
    if (!thePort) return;
    RgnHandle rgn = NewRgn();
    if (!rgn) return;
    const Rect window = ReachWindow(1);
    {
        OrvoRecordingPause pause;
        OpenRgn();
        FrameOval(r);
        OrvoCloseRgnWithin(rgn, window);
    }
    InvertRgn(rgn);
    DisposeRgn(rgn);
}

void FillOval(const Rect* r, const Pattern* pat) {
    if (!thePort) return;
    SetFillPat(pat);
    OrvoRecordRect(kPicFrameOval + 4, r);
    if (!CanDraw()) return;
    Oval o = OvalOf(r);
    WithVerbPen(OrvoVerb::Fill, [&] { OrvoFillEllipse(o.cx, o.cy, o.rx, o.ry); });
}

// ---- Rounded rectangles --------------------------------------------------------------------------

void FrameRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight) {
    if (!thePort) return;
    RecordRoundRect(kPicFrameRRect, r, ovalWidth, ovalHeight, nullptr);
    if (!CanDraw()) return;
    WithCurrentPen([&] { RoundRectBody(r, ovalWidth, ovalHeight); });
}

void PaintRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight) {
    if (!thePort) return;
    RecordRoundRect(kPicFrameRRect + 1, r, ovalWidth, ovalHeight, nullptr);
    RoundRectVerb(OrvoVerb::Paint, r, ovalWidth, ovalHeight);
}

void EraseRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight) {
    if (!thePort) return;
    RecordRoundRect(kPicFrameRRect + 2, r, ovalWidth, ovalHeight, nullptr);
    RoundRectVerb(OrvoVerb::Erase, r, ovalWidth, ovalHeight);
}

void InvertRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight) {
    if (!thePort) return;
    RecordRoundRect(kPicFrameRRect + 3, r, ovalWidth, ovalHeight, nullptr);
    RoundRectVerb(OrvoVerb::Invert, r, ovalWidth, ovalHeight);
}

void FillRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight, const Pattern* pat) {
    if (!thePort) return;
    RecordRoundRect(kPicFrameRRect + 4, r, ovalWidth, ovalHeight, pat);
    RoundRectVerb(OrvoVerb::Fill, r, ovalWidth, ovalHeight);
}

// ---- Arcs ----------------------------------------------------------------------------------------

Point OrvoPointOnOval(const Rect* r, int32_t angle) {
    constexpr double kPi = 3.14159265358979323846;
    const double theta = (90.0 - angle) * kPi / 180.0;
    Oval o = OvalOf(r);
    double h = std::floor(o.cx + 0.5 + o.rx * std::cos(theta));
    double v = std::floor(o.cy + 0.5 - o.ry * std::sin(theta));
    return Point{static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0)),
                 static_cast<int16_t>(std::clamp(h, -32768.0, 32767.0))};
}

void OrvoFrameArcBody(const Rect* r, int16_t startAngle, int16_t arcAngle) {
    FrameArcBody(r, startAngle, arcAngle, nullptr);
}

void FrameArc(const Rect* r, int16_t startAngle, int16_t arcAngle) {
    if (!thePort) return;
    RecordArc(kPicFrameArc, r, startAngle, arcAngle);
    if (!CanDraw()) return;
    // Outlining a region, every piece counts.
    const bool outlining = thePort->rgnSave != nullptr;
    const ArcWindow window = {ReachWindow(std::max(thePort->pnSize.h, thePort->pnSize.v)), false};
    WithCurrentPen([&] { FrameArcBody(r, startAngle, arcAngle, outlining ? nullptr : &window); });
}

void PaintArc(const Rect* r, int16_t startAngle, int16_t arcAngle) {
    if (!thePort) return;
    RecordArc(kPicFrameArc + 1, r, startAngle, arcAngle);
    ArcVerb(OrvoVerb::Paint, r, startAngle, arcAngle);
}

void EraseArc(const Rect* r, int16_t startAngle, int16_t arcAngle) {
    if (!thePort) return;
    RecordArc(kPicFrameArc + 2, r, startAngle, arcAngle);
    ArcVerb(OrvoVerb::Erase, r, startAngle, arcAngle);
}

void InvertArc(const Rect* r, int16_t startAngle, int16_t arcAngle) {
    if (!thePort) return;
    RecordArc(kPicFrameArc + 3, r, startAngle, arcAngle);
    ArcVerb(OrvoVerb::Invert, r, startAngle, arcAngle);
}

void FillArc(const Rect* r, int16_t startAngle, int16_t arcAngle, const Pattern* pat) {
    if (!thePort) return;
    SetFillPat(pat);
    RecordArc(kPicFrameArc + 4, r, startAngle, arcAngle);
    ArcVerb(OrvoVerb::Fill, r, startAngle, arcAngle);
}

// ---- Polygons ------------------------------------------------------------------------------------

const Point* OrvoPolyPoints(PolyHandle poly, int32_t* count) {
    *count = 0;
    if (!poly || !*poly) return nullptr;
    Size have = GetHandleSize(reinterpret_cast<Handle>(poly));
    if (have < 10) return nullptr;
    int32_t size = std::min<int32_t>((*poly)->polySize, have);
    if (size < 10) return nullptr;
    *count = (size - 10) / 4;
    return reinterpret_cast<const Point*>(reinterpret_cast<const char*>(*poly) + 10);
}

void FramePoly(PolyHandle poly) {
    if (!thePort || !poly) return;
    OrvoRecordBlock(kPicFramePoly, reinterpret_cast<Handle>(poly));
    if (!CanDraw()) return;
    WithCurrentPen([&] {
        int32_t n = 0;
        const Point* held = OrvoPolyPoints(poly, &n);
        if (n == 0) return;
        std::vector<Point> pts(held, held + n);
        MoveTo(pts[0].h, pts[0].v);
        for (const Point& p : pts) LineTo(p.h, p.v);
        if (!SamePoint(pts[0], pts[n - 1])) LineTo(pts[0].h, pts[0].v);
    });
}

void PaintPoly(PolyHandle poly) {
    if (!thePort || !poly) return;
    OrvoRecordBlock(kPicFramePoly + 1, reinterpret_cast<Handle>(poly));
    PolyVerb(OrvoVerb::Paint, poly);
}

void ErasePoly(PolyHandle poly) {
    if (!thePort || !poly) return;
    OrvoRecordBlock(kPicFramePoly + 2, reinterpret_cast<Handle>(poly));
    PolyVerb(OrvoVerb::Erase, poly);
}

void InvertPoly(PolyHandle poly) {
    if (!thePort || !poly) return;
    OrvoRecordBlock(kPicFramePoly + 3, reinterpret_cast<Handle>(poly));
    PolyVerb(OrvoVerb::Invert, poly);
}

void FillPoly(PolyHandle poly, const Pattern* pat) {
    if (!thePort || !poly) return;
    SetFillPat(pat);
    OrvoRecordBlock(kPicFramePoly + 4, reinterpret_cast<Handle>(poly));
    PolyVerb(OrvoVerb::Fill, poly);
}
