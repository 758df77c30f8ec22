// The scroll bar definition: two arrows, two page areas and a thumb whose offset maps the value
// onto the travel between the arrows; the thumb is dragged as a grey outline.
#include <algorithm>

#include "toolbox/controls/ControlsInternal.h"
#include "toolbox/system/SysError.h"
#include "toolbox/windows/WindowsShared.h"

using orvo_controls::kBlack;
using orvo_controls::kWhite;
using orvo_controls::Line;
using orvo_controls::MakeRect;

namespace {

// Lengths along the bar: two arrows and a thumb take 48 pixels.
constexpr int16_t kArrow = 16;
constexpr int16_t kThumb = 16;
// How far the mouse may stray past the bar during a drag, along it and across it.
constexpr int16_t kSlopAlong = 120;
constexpr int16_t kSlopAcross = 32;

// The unpressed pictures. An arrow's pressed picture has the next lower number: -9007 is up, -9008
// up while pressed.
enum : int16_t {
    kVThumbGlyph = -9005,
    kHThumbGlyph = -9006,
    kUpGlyph = -9007,
    kDownGlyph = -9009,
    kLeftGlyph = -9011,
    kRightGlyph = -9013,
};

// The dotted grey of the page areas.
constexpr Pattern kDotted = {{0x88, 0x22, 0x88, 0x22, 0x88, 0x22, 0x88, 0x22}};

// A square bar counts as vertical.
bool Vertical(const Rect& r) { return r.bottom - r.top >= r.right - r.left; }

int16_t Length(const Rect& r) { return static_cast<int16_t>(Vertical(r) ? r.bottom - r.top : r.right - r.left); }

// The area between the arrows, sharing their edges.
Rect Between(const OrvoScrollBarParts& g, const Rect& r) {
    // One pixel is added at both ends so that the frames overlap in a single line. In a vertical
    // bar from 0 to 100 the arrows end at 16 and begin at 84, and this area runs from 15 to 85.
    return g.vertical ? MakeRect(r.left, g.firstArrow.bottom - 1, r.right, g.secondArrow.top + 1)
                      : MakeRect(g.firstArrow.right - 1, r.top, g.secondArrow.left + 1, r.bottom);
}

// Inactive and disabled bars answer no part. Without room the thumb and page rectangles are empty,
// so only the arrows can be hit. The thin gaps around the thumb also give 0.
int32_t Test(ControlHandle control, Point p) {
    if ((**control).contrlHilite > 253) return 0;
    const OrvoScrollBarParts g = OrvoScrollBarGeometry(control);
    if (PtInRect(p, &g.firstArrow)) return inUpButton;
    if (PtInRect(p, &g.secondArrow)) return inDownButton;
    if (PtInRect(p, &g.thumb)) return inThumb;
    if (PtInRect(p, &g.pageUp)) return inPageUp;
    if (PtInRect(p, &g.pageDown)) return inPageDown;
    return 0;
}

void DrawArrow(const OrvoScrollBarParts& g, const Rect& a, int16_t glyph, bool pressed) {
    // The glyph is one pixel narrower across the bar than along it: 15 by 16 when vertical, 16 by
    // 15 when horizontal. Its size comes from the constants, not from the bar's width.
    const Rect box = g.vertical ? MakeRect(a.left, a.top, a.left + kArrow - 1, a.top + kArrow)
                                : MakeRect(a.left, a.top, a.left + kArrow, a.top + kArrow - 1);
    OrvoDrawPictId(static_cast<int16_t>(pressed ? glyph - 1 : glyph), &box);
}

// The area between the arrows erased in light grey, with its shaded edges.
void DrawEmptyTrack(const Rect& inside, bool lightTopLeft) {
    // The colours set here are left in the port, and Draw restores them at its end. Its inactive
    // case relies on the light grey background staying set.
    BackColor(kOrvoLightGrey);
    EraseRect(&inside);
    ForeColor(kOrvoMidGrey);
    Line(inside.left, inside.bottom - 1, inside.right - 1, inside.bottom - 1);
    Line(inside.right - 1, inside.top, inside.right - 1, inside.bottom - 1);
    if (lightTopLeft) {
        ForeColor(kWhite);
        // The pen ends at the top left corner and LineTo goes on from there. Both white lines stop
        // short of the grey ones.
        Line(inside.left, inside.bottom - 2, inside.left, inside.top);
        LineTo(static_cast<int16_t>(inside.right - 2), inside.top);
    }
}

void Draw(ControlHandle control, int16_t part) {
    const ControlRecord& c = **control;
    const Rect& r = c.contrlRect;
    const OrvoScrollBarParts g = OrvoScrollBarGeometry(control);
    // Even a request for one part draws nothing when the bar is hidden or has no area.
    if (!c.contrlVis || EmptyRect(&r) || EmptyRect(&g.firstArrow) || EmptyRect(&g.secondArrow)) return;
    // Any other part, such as 0, a page area or a highlight state of 255, means the whole bar.
    const bool all = part != inThumb && part != inUpButton && part != inDownButton;
    PenState pen;
    GetPenState(&pen);
    // The colours are saved apart from the pen, whose state does not include them.
    const int32_t fg = thePort->fgColor, bk = thePort->bkColor;
    PenNormal();
    PenMode(patCopy);
    ForeColor(kBlack);
    BackColor(kWhite);
    FrameRect(&r);
    Rect between = Between(g, r);
    if (all) {
        FrameRect(&between);
        FrameRect(&g.firstArrow);
        FrameRect(&g.secondArrow);
    }
    if (all || part == inThumb) {
        // One pixel in from the shared frame comes a white ring, and one more pixel in the track
        // itself, so the frame lines survive a redraw of the thumb alone.
        Rect inside = between;
        InsetRect(&inside, 1, 1);
        ForeColor(kWhite);
        FrameRect(&inside);
        InsetRect(&inside, 1, 1);
        if (c.contrlHilite == kOrvoControlInactive) {
            DrawEmptyTrack(inside, true);
            // No arrows either: their glyphs go too.
            for (const Rect* a : {&g.firstArrow, &g.secondArrow}) {
                Rect in = *a;
                InsetRect(&in, 1, 1);
                EraseRect(&in);
            }
        } else if (c.contrlHilite == kOrvoControlDisabled || EmptyRect(&g.thumb)) {
            // A disabled bar, or one too short for a thumb, gets a plain track but keeps its
            // arrows.
            DrawEmptyTrack(inside, false);
        } else {
            ForeColor(kBlack);
            BackColor(kOrvoMidGrey);
            FillRect(&inside, &kDotted);
            ForeColor(kBlack);
            BackColor(kWhite);
            // Drawn after the dotted fill, which has just covered the thumb's old place.
            OrvoDrawPictId(g.vertical ? kVThumbGlyph : kHThumbGlyph, &g.thumb);
        }
    }
    if (c.contrlHilite != kOrvoControlInactive) {
        ForeColor(kBlack);
        BackColor(kWhite);
        if (all || part == inUpButton)
            DrawArrow(g, g.firstArrow, g.vertical ? kUpGlyph : kLeftGlyph, c.contrlHilite == inUpButton);
        if (all || part == inDownButton)
            DrawArrow(g, g.secondArrow, g.vertical ? kDownGlyph : kRightGlyph, c.contrlHilite == inDownButton);
    }
    SetPenState(&pen);
    ForeColor(fg);
    BackColor(bk);
}

// The limits are for the mouse, not the thumb, and are local to the owner. In a vertical bar from
// 0 to 100 with the thumb at 36 and the mouse at 40, the mouse may go up 20 and down 32, so the
// limits are 20 and 72. Across the bar the rectangle has no width, and axis 2 or 1 keeps the drag
// vertical or horizontal.
void ThumbLimits(ControlHandle control, OrvoThumbLimits* limits) {
    const Rect& r = (**control).contrlRect;
    const OrvoScrollBarParts g = OrvoScrollBarGeometry(control);
    const Point m = limits->start;
    if (g.vertical) {
        limits->limitRect = MakeRect(m.h, m.v - (g.thumb.top - g.firstArrow.bottom), m.h,
                                     m.v + (g.secondArrow.top - kThumb - g.thumb.top));
        limits->slopRect = MakeRect(r.left - kSlopAcross, r.top - kSlopAlong, r.right + kSlopAcross, r.bottom + kSlopAlong);
        limits->axis = 2;
    } else {
        limits->limitRect = MakeRect(m.h - (g.thumb.left - g.firstArrow.right), m.v,
                                     m.h + (g.secondArrow.left - kThumb - g.thumb.left), m.v);
        limits->slopRect = MakeRect(r.left - kSlopAlong, r.top - kSlopAcross, r.right + kSlopAlong, r.bottom + kSlopAcross);
        limits->axis = 1;
    }
}

}  // namespace

// The drag's travel is two pixels shorter than the drawn one, so a vertical thumb may stop a few
// values short of max.
void OrvoScrollBarPosition(ControlHandle control, int32_t offset) {
    ControlRecord& c = **control;
    const bool vertical = Vertical(c.contrlRect);
    // The cast to 16 bits brings the sign back: a high word of 0xFFF6 is a move of -10.
    const int16_t along = vertical ? static_cast<int16_t>(static_cast<uint32_t>(offset) >> 16)
                                   : static_cast<int16_t>(offset & 0xFFFF);
    const int32_t length = Length(c.contrlRect) - 48;
    // A zero offset must not pass through the mapping, which rounds: with length 52 and a range of
    // 0 to 1000, a value of 505 gives position 26, and 26 gives back 501. TrackControl sends a
    // zero offset after a press.
    if (along != 0 && length > 0) {
        int32_t p = along + OrvoScrollValueToPos(c.contrlValue, length, c.contrlMin, c.contrlMax);
        // With that length and range, a vertical thumb ends at 51, which gives 982, while a
        // horizontal one reaches 52 and the full 1000.
        p = std::clamp<int32_t>(p, 0, vertical ? length - 1 : length);
        c.contrlValue = OrvoScrollPosToValue(p, length, c.contrlMin, c.contrlMax);
    }
    Draw(control, inThumb);
}

int32_t OrvoScrollBarDragThumb(ControlHandle control, Point start) {
    // A 0 sends TrackControl into its own loop, which handles the arrows and page areas.
    if (Test(control, start) != inThumb) return 0;
    OrvoThumbLimits limits{};
    limits.start = start;
    ThumbLimits(control, &limits);
    RgnHandle rgn = NewRgn();
    // The press still counts as handled when there is no memory for the outline; the value stays
    // as it was.
    if (!rgn) return -1;
    const Rect thumb = OrvoScrollBarGeometry(control).thumb;
    RectRgn(rgn, &thumb);
    // The outline is drawn in the owner's port; the mouse is followed on the screen.
    Point origin = {0, 0};
    // The global position of the local origin is the shift that takes both limit rectangles to the
    // screen.
    LocalToGlobal(&origin);
    OffsetRect(&limits.limitRect, origin.h, origin.v);
    OffsetRect(&limits.slopRect, origin.h, origin.v);
    Point from = start;
    LocalToGlobal(&from);
    const int32_t offset = DragGrayRgn(rgn, from, &limits.limitRect, &limits.slopRect, limits.axis, nullptr);
    DisposeRgn(rgn);
    // A release outside the slop area leaves the value and the thumb where they were.
    if (offset != kOrvoDragOutside) OrvoScrollBarPosition(control, offset);
    return -1;
}

OrvoScrollBarParts OrvoScrollBarGeometry(ControlHandle control) {
    const ControlRecord& c = **control;
    const Rect& r = c.contrlRect;
    OrvoScrollBarParts g{};
    g.vertical = Vertical(r);
    // A bar of 100 pixels gives 54, hence thumb positions 0 to 53. OrvoScrollBarPosition uses 48
    // in place of 46.
    g.length = static_cast<int16_t>(Length(r) - 46);
    const int16_t p = g.length > 0 ? OrvoScrollValueToPos(c.contrlValue, g.length, c.contrlMin, c.contrlMax) : 0;
    if (g.vertical) {
        g.firstArrow = MakeRect(r.left, r.top, r.right, r.top + kArrow);
        g.secondArrow = MakeRect(r.left, r.bottom - kArrow, r.right, r.bottom);
        // The arrows are set by now; the thumb and page areas stay empty from the zeroed g.
        if (g.length <= 0) return g;
        g.thumb = MakeRect(r.left + 1, r.top + kArrow + p, r.right - 1, r.top + kArrow + kThumb + p);
        // Empty when the thumb is at the start, as its bottom then lies above its top.
        g.pageUp = MakeRect(r.left + 1, g.firstArrow.bottom + 1, g.thumb.right, g.thumb.top - 1);
        g.pageDown = MakeRect(r.left + 1, g.thumb.bottom + 1, g.thumb.right, g.secondArrow.top - 1);
    } else {
        g.firstArrow = MakeRect(r.left, r.top, r.left + kArrow, r.bottom);
        g.secondArrow = MakeRect(r.right - kArrow, r.top, r.right, r.bottom);
        if (g.length <= 0) return g;
        g.thumb = MakeRect(r.left + kArrow + p, r.top + 1, r.left + kArrow + kThumb + p, r.bottom - 1);
        g.pageUp = MakeRect(g.firstArrow.right, r.top + 1, g.thumb.left - 1, g.thumb.bottom);
        g.pageDown = MakeRect(g.thumb.right + 1, g.thumb.top, g.secondArrow.left, g.thumb.bottom);
    }
    return g;
}

int16_t OrvoScrollValueToPos(int32_t value, int32_t length, int32_t min, int32_t max) {
    // An empty range would divide by zero below.
    if (max == min || length <= 0) return 0;
    // Multiplied in 64 bits before dividing, which truncates. With length 54 and a range of 0 to
    // 10, a value of 5 gives 27, and 10 gives 54, clamped to 53. A reversed range works too, as
    // both differences change sign.
    const int64_t p = static_cast<int64_t>(value - min) * length / (max - min);
    return static_cast<int16_t>(std::clamp<int64_t>(p, 0, length - 1));
}

int16_t OrvoScrollPosToValue(int32_t pos, int32_t length, int32_t min, int32_t max) {
    if (length <= 0) return static_cast<int16_t>(min);
    // Rounds pos * (range + 1) / length to the nearest by adding half the divisor. With length 52
    // and a range of 0 to 10, position 26 is 5.5 and gives 6, while 51 gives 11, which the clamp
    // brings back to 10.
    const int64_t v = min + (2 * static_cast<int64_t>(pos) * (static_cast<int64_t>(max) - min + 1) + length) / (2 * length);
    // Ordering the bounds first keeps the clamp valid when min is above max.
    return static_cast<int16_t>(std::clamp<int64_t>(v, std::min(min, max), std::max(min, max)));
}

namespace orvo_controls {

int32_t ScrollBarDef(int16_t, ControlHandle control, int16_t message, intptr_t param) {
    // Returns before the port or the highlight state is touched, so there is nothing to restore.
    if (message > autoTrack) {
        OrvoShowSystemError("Vect Scroll Bar Code inconnu");
        return 0;
    }
    GrafPtr saved;
    GetPort(&saved);
    if ((**control).contrlOwner) SetPort((**control).contrlOwner);
    // An empty range acts disabled without losing the stored state.
    const uint8_t hilite = (**control).contrlHilite;
    // Set for this one call and put back below, so Test and Draw need no check of the range. A bar
    // already inactive or disabled keeps its own state and look.
    if (hilite < kOrvoControlInactive && (**control).contrlMin == (**control).contrlMax)
        (**control).contrlHilite = kOrvoControlDisabled;
    int32_t result = 0;
    switch (message) {
        case drawCntl: Draw(control, static_cast<int16_t>(param)); break;
        case testCntl: result = Test(control, orvo_windows::UnpackPoint(param)); break;
        case calcCRgns: {
            RgnHandle rgn = reinterpret_cast<RgnHandle>(param);
            if (rgn && *rgn) RectRgn(rgn, &(**control).contrlRect);
            break;
        }
        case posCntl: OrvoScrollBarPosition(control, static_cast<int32_t>(param)); break;
        case thumbCntl:
            if (param) ThumbLimits(control, reinterpret_cast<OrvoThumbLimits*>(param));
            break;
        case dragCntl: result = OrvoScrollBarDragThumb(control, orvo_windows::UnpackPoint(param)); break;
        // The remaining messages, among them initCntl, dispCntl and autoTrack, need nothing from a
        // scroll bar and answer 0.
        default: break;
    }
    (**control).contrlHilite = hilite;
    SetPort(saved);
    return result;
}

}  // namespace orvo_controls
