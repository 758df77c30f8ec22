/*
 * Draws, hit-tests and drags a scroll bar through its own control definition procedure, and lets
 * the keyboard drive it. NewScrollBar plants CustomScrollDef in a control, and each message the
 * procedure handles then leads to drawing, a part test, a drag or the release of the label data.
 * The rectangles are not stored: they are worked out afresh from the control record, which keeps
 * drawing and hit testing in agreement. The record's value, range and highlight are the state the
 * functions share, so a change to one of them shows only after the next draw.
 */
#include "customscroll.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "bridial.h"
#include "drawhelpers.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/textedit/TextEdit.h"
#include "toolbox/time/Time.h"

namespace {

constexpr int32_t kScrollTag = FourCC("SCRB");
constexpr int16_t kArrow = 16;
constexpr int16_t kSlopAlong = 120;
constexpr int16_t kSlopAcross = 32;
// Ticks run at about 60 a second, so a pause of roughly a sixth of a second counts as rest.
constexpr int32_t kRestTicks = 10;
constexpr size_t kLabelMax = 64;

// The keyboard's page keys in the Macintosh character set.
constexpr char kPageUpChar = 11;
constexpr char kPageDownChar = 12;

// Each arrow's pressed picture has the next number: 107 is the up arrow at rest, 108 the same
// arrow pressed. DrawArrow relies on these pairs staying adjacent.
enum : int16_t {
    kVThumbIcon = 105,
    kUpIcon = 107,
    kDownIcon = 109,
    kLeftIcon = 111,
    kRightIcon = 113,
};

// The label procedure does not fit the 32-bit reference value on this system: it lives here.
struct ScrollDef {
    // Null selects the numeric label. The block is allocated by NewScrollBar, hangs on contrlData
    // and is freed by the dispCntl message.
    ScrollLabelProc label;
};

// The kind of control is checked before the cast, because contrlData of another control need not
// point to a ScrollDef.
ScrollDef* Def(ControlHandle control) {
    return IsCustomScrollBar(control) ? reinterpret_cast<ScrollDef*>((**control).contrlData) : nullptr;
}

Rect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}

// Adds the highlight to the pure computation: a bar the owner has made inactive has no live parts,
// even when its range and size would allow them.
CustomScrollGeometry Geometry(ControlHandle control) {
    const ControlRecord& c = **control;
    CustomScrollGeometry g = ComputeCustomScrollGeometry(c.contrlRect, c.contrlValue, c.contrlMin, c.contrlMax);
    if (c.contrlHilite >= kOrvoControlInactive) g.active = false;
    return g;
}

// LineTo paints its end pixel too, so callers pass right - 1 or bottom - 1 to stay inside a Rect.
// The palette colour remains set afterwards.
void Line(int16_t colour, int32_t h1, int32_t v1, int32_t h2, int32_t v2) {
    SetForePaletteColor(colour);
    MoveTo(static_cast<int16_t>(h1), static_cast<int16_t>(v1));
    LineTo(static_cast<int16_t>(h2), static_cast<int16_t>(v2));
}

// The end of the page along the bar gets no inset and no edge line of its own. A vertical page 15
// wide and 50 high is filled from 2 to 13 across and from 2 to 50 down. A page is empty when the
// thumb stands against its arrow.
void DrawPage(const Rect& p, bool vertical) {
    if (EmptyRect(&p)) return;
    Rect fill = p;
    fill.left = static_cast<int16_t>(fill.left + 2);
    fill.top = static_cast<int16_t>(fill.top + 2);
    if (vertical) fill.right = static_cast<int16_t>(fill.right - 2);
    else fill.bottom = static_cast<int16_t>(fill.bottom - 2);
    if (!EmptyRect(&fill)) {
        SetForePaletteColor(248);
        PaintRect(&fill);
    }
    Line(251, p.left, p.bottom - 1, p.left, p.top);
    Line(251, p.left, p.top, p.right - 1, p.top);
    Line(250, p.left + 1, p.bottom - 1, p.left + 1, p.top + 1);
    Line(250, p.left + 1, p.top + 1, p.right - 1, p.top + 1);
    if (vertical) {
        Line(246, p.right - 1, p.top, p.right - 1, p.bottom - 1);
        Line(247, p.right - 2, p.top + 1, p.right - 2, p.bottom - 1);
    } else {
        Line(246, p.left, p.bottom - 1, p.right - 1, p.bottom - 1);
        Line(247, p.left + 1, p.bottom - 2, p.right - 1, p.bottom - 2);
    }
}

// Needs size of at least 1. The buffer is emptied first, so a procedure that writes nothing gives
// an empty label, and the last byte is zeroed afterwards to end a text that filled it. Without a
// procedure the value is shown counted from one: value 0 reads "1".
void Label(ControlHandle control, char* buffer, size_t size, bool vertical) {
    buffer[0] = 0;
    ScrollDef* def = Def(control);
    if (def && def->label) {
        def->label(control, buffer, size, vertical);
        buffer[size - 1] = 0;
    } else {
        std::snprintf(buffer, size, "%d", (**control).contrlValue + 1);
    }
}

void DrawThumb(ControlHandle control, const CustomScrollGeometry& g) {
    char text[kLabelMax];
    Rect t = g.thumb;
    if (g.vertical) {
        Label(control, text, sizeof text, true);
        Rect icon = MakeRect(t.left, t.top, t.left + 32, t.top + 32);
        DrawColorIcon(&icon, kVThumbIcon);
        return;
    }
    ForeColor(blackColor);
    FrameRect(&t);
    // The bevel and the text go inside the black frame just drawn.
    InsetRect(&t, 1, 1);
    Label(control, text, sizeof text, false);
    DrawBevelBox(&t, true);
    // Draw restores colours, pen and clip but not the font, so font and size are put back here.
    const int16_t font = thePort->txFont, size = thePort->txSize;
    TextFont(3);
    TextSize(9);
    const int16_t w = TextWidth(text, 0, static_cast<int16_t>(std::strlen(text)));
    // Centres the text: between 101 and 131 a label 12 wide starts at (232 - 12) / 2 = 110,
    // leaving 9 pixels on either side.
    const auto h = static_cast<int16_t>((t.left + t.right - w) / 2);
    // The label is drawn twice, first in colour 246 and then in black one pixel up and to the
    // left, which leaves the first as a shadow.
    SetForePaletteColor(246);
    MoveTo(h, static_cast<int16_t>(t.bottom - 2));
    DrawString(text);
    ForeColor(blackColor);
    MoveTo(static_cast<int16_t>(h - 1), static_cast<int16_t>(t.bottom - 3));
    DrawString(text);
    TextFont(font);
    TextSize(size);
}

void DrawArrow(const CustomScrollGeometry& g, bool first, bool pressed) {
    const Rect& a = first ? g.firstArrow : g.secondArrow;
    int16_t id = g.vertical ? (first ? kUpIcon : kDownIcon) : (first ? kLeftIcon : kRightIcon);
    if (pressed) id++;
    Rect icon;
    // The one-pixel shift across the bar spares the black edge line. The second arrow also moves
    // one pixel along the bar, because its first row or column is shared with the end of the
    // second page.
    if (!first) icon = MakeRect(a.left + 1, a.top + 1, a.left + 33, a.top + 33);
    else if (g.vertical) icon = MakeRect(a.left + 1, a.top, a.left + 33, a.top + 32);
    else icon = MakeRect(a.left, a.top + 1, a.left + 32, a.top + 33);
    DrawColorIcon(&icon, id);
}

void Draw(ControlHandle control, int16_t part) {
    const ControlRecord& c = **control;
    if (!c.contrlVis) return;
    // Part 255 is treated as the whole bar, as a change to or from the inactive state alters every
    // part.
    if (part == 255) part = 0;
    const Rect r = c.contrlRect;
    const CustomScrollGeometry g = Geometry(control);
    RGBColor fore, back;
    GetForeColor(&fore);
    GetBackColor(&back);
    PenState pen;
    GetPenState(&pen);
    PenNormal();
    ForeColor(blackColor);
    BackColor(whiteColor);
    // The icons are drawn in squares larger than the bar: nothing lands outside it.
    RgnHandle clip = ClipToRect(&r);
    // A thumb redraw includes pages and arrows, since moving the thumb resizes both pages. The
    // order matters: the vertical thumb's icon square is 32 high while the thumb is 16, so it
    // reaches into the second page, which is painted after it.
    if (part == 0 || part == inThumb) {
        if (!g.active) {
            SetForePaletteColor(246);
            PaintRect(&r);
            if (g.vertical) Line(250, r.left, r.top, r.left, r.bottom - 1);
            else Line(250, r.left, r.top, r.right - 1, r.top);
        } else {
            DrawThumb(control, g);
            ForeColor(blackColor);
            if (g.vertical) {
                MoveTo(r.left, r.top);
                LineTo(r.left, static_cast<int16_t>(r.bottom - 1));
            } else {
                MoveTo(r.left, r.top);
                LineTo(static_cast<int16_t>(r.right - 1), r.top);
                MoveTo(r.left, static_cast<int16_t>(r.bottom - 1));
                LineTo(static_cast<int16_t>(r.right - 1), static_cast<int16_t>(r.bottom - 1));
            }
            DrawPage(g.firstPage, g.vertical);
            DrawPage(g.secondPage, g.vertical);
        }
    }
    // An inactive bar stays flat, without arrows.
    if (g.active && (part == 0 || part == inUpButton || part == inThumb)) DrawArrow(g, true, c.contrlHilite == inUpButton);
    if (g.active && (part == 0 || part == inDownButton || part == inThumb))
        DrawArrow(g, false, c.contrlHilite == inDownButton);
    RestoreClip(clip);
    SetPenState(&pen);
    RGBForeColor(&fore);
    RGBBackColor(&back);
}

// Moves the thumb by a packed offset counted from the current value, then redraws. The position is
// held within 0 to length - 1, so an offset beyond either end stops there.
void Position(ControlHandle control, int32_t offset) {
    ControlRecord& c = **control;
    const CustomScrollGeometry g = Geometry(control);
    // The vertical distance is in the high half and the horizontal one in the low half. The
    // narrowing restores the sign: 0xFFFD becomes -3.
    const auto along = static_cast<int16_t>(g.vertical ? static_cast<uint32_t>(offset) >> 16 : offset & 0xFFFF);
    // A zero offset leaves the value alone. With more values than pixels, a trip through the
    // position and back could change it.
    if (along != 0 && g.active) {
        int32_t p = along + OrvoScrollValueToPos(c.contrlValue, g.length, c.contrlMin, c.contrlMax);
        p = std::clamp<int32_t>(p, 0, g.length - 1);
        c.contrlValue = OrvoScrollPosToValue(p, g.length, c.contrlMin, c.contrlMax);
    }
    Draw(control, inThumb);
}

void ThumbLimits(ControlHandle control, OrvoThumbLimits* limits) {
    const Rect& r = (**control).contrlRect;
    const CustomScrollGeometry g = Geometry(control);
    const Point m = limits->start;
    if (g.vertical) {
        // The limits apply to the mouse, not the thumb, so they are offset from the press. In a
        // bar 146 high at top 0, with the thumb at 56 and the press at 60, the mouse may run from
        // 60 - 40 = 20 to 60 + 58 = 118.
        limits->limitRect = MakeRect(g.thumb.left, m.v - (g.thumb.top - g.firstArrow.bottom), g.thumb.right,
                                     m.v + (g.secondArrow.top - kArrow - g.thumb.top));
        limits->slopRect = MakeRect(r.left - kSlopAcross, r.top - kSlopAlong, r.right + kSlopAcross, r.bottom + kSlopAlong);
        limits->axis = 2;
    } else {
        limits->limitRect = MakeRect(m.h - (g.thumb.left - g.firstArrow.right), g.thumb.top,
                                     m.h + (g.secondArrow.left - 2 * kArrow - g.thumb.left), g.thumb.bottom);
        limits->slopRect = MakeRect(r.left - kSlopAlong, r.top - kSlopAcross, r.right + kSlopAlong, r.bottom + kSlopAcross);
        limits->axis = 1;
    }
}

// Going through uint16_t keeps a negative horizontal distance from spilling into the vertical
// half: 3 down and 2 left gives 0x0003FFFE.
int32_t Offset(Point from, Point to) {
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(to.v - from.v)) << 16) |
                                static_cast<uint16_t>(to.h - from.h));
}

// The owner scrolls to the thumb once the mouse has rested, and once more at release when the
// value changed; the value always follows the mouse from where the drag began.
int32_t DragLive(ControlHandle control, Point start) {
    if (CustomScrollPart(Geometry(control), start) != inThumb) return 0;
    const ControlActionProcPtr action = (**control).contrlAction;
    const int16_t remembered = (**control).contrlValue;
    Point mouse = start, last = start;
    bool pending = false;
    int32_t movedAt = 0;
    for (;;) {
        if (pending && TickCount() - movedAt > kRestTicks) {
            if (action) action(control, inThumb);
            pending = false;
        }
        const bool down = PollMouseLocal(&mouse);
        if (mouse.h != last.h || mouse.v != last.v) {
            // Position adds to the current value, so the value is first put back to that of the
            // press. Otherwise mouse distances of 3 and then 5 pixels would add up to 8.
            last = mouse;
            (**control).contrlValue = remembered;
            Position(control, Offset(start, mouse));
            pending = true;
            movedAt = TickCount();
        }
        // The button is tested after the move is handled, so a movement seen in the same poll as
        // the release still counts.
        if (!down) break;
    }
    if (action && (**control).contrlValue != remembered) action(control, inThumb);
    (**control).contrlValue = remembered;
    // The action may have set the value itself, so the final value is worked out again from the
    // start of the drag.
    Position(control, Offset(start, last));
    return -1;
}

int32_t CustomScrollDef(int16_t, ControlHandle control, int16_t message, intptr_t param) {
    if (!control) return 0;
    ControlRecord& c = **control;
    // An empty range is inactive for the message's duration.
    const uint8_t hilite = c.contrlHilite;
    const bool empty = c.contrlMin == c.contrlMax;
    if (empty) c.contrlHilite = kOrvoControlDisabled;
    int32_t result = 0;
    switch (message) {
        case drawCntl: Draw(control, static_cast<int16_t>(param & 0xFF)); break;
        case testCntl: {
            // The point arrives packed with v high and h low: 0x00320007 is v 50, h 7.
            const Point p = {static_cast<int16_t>(param >> 16), static_cast<int16_t>(param & 0xFFFF)};
            result = CustomScrollPart(Geometry(control), p);
            break;
        }
        case dispCntl:
            delete Def(control);
            c.contrlData = 0;
            break;
        case posCntl: Position(control, static_cast<int32_t>(param)); break;
        case thumbCntl:
            if (param) ThumbLimits(control, reinterpret_cast<OrvoThumbLimits*>(param));
            break;
        case dragCntl: {
            const Point p = {static_cast<int16_t>(param >> 16), static_cast<int16_t>(param & 0xFFFF)};
            result = DragLive(control, p);
            break;
        }
        default: break;
    }
    // The owner's highlight comes back, so the bar becomes live again once its range is no longer
    // empty.
    if (empty) c.contrlHilite = hilite;
    return result;
}

}  // namespace

CustomScrollGeometry ComputeCustomScrollGeometry(const Rect& r, int16_t value, int16_t min, int16_t max) {
    CustomScrollGeometry g{};
    g.vertical = r.bottom - r.top >= r.right - r.left;
    // The travel is the bar less two arrows and the thumb, plus 2: 48 - 2 down, 64 - 2 across. A
    // bar 146 high has positions 0 to 99. The last puts the thumb at 115 to 131, one row over the
    // second arrow, which starts at 130.
    const int32_t length = g.vertical ? r.bottom - r.top - 46 : r.right - r.left - 62;
    g.length = static_cast<int16_t>(std::max<int32_t>(length, 0));
    g.active = min != max && g.length > 0;
    if (g.vertical) {
        g.firstArrow = MakeRect(r.left, r.top, r.right, r.top + kArrow);
        g.secondArrow = MakeRect(r.left, r.bottom - kArrow, r.right, r.bottom);
    } else {
        g.firstArrow = MakeRect(r.left, r.top, r.left + kArrow, r.bottom);
        g.secondArrow = MakeRect(r.right - kArrow, r.top, r.right, r.bottom);
    }
    // An inactive bar keeps empty thumb and page rectangles; only its arrows are set.
    if (!g.active) return g;
    const int16_t p = OrvoScrollValueToPos(value, g.length, min, max);
    if (g.vertical) {
        g.thumb = MakeRect(r.left + 1, r.top + kArrow + p, r.right, r.top + 2 * kArrow + p);
        g.firstPage = MakeRect(g.firstArrow.left + 1, g.firstArrow.bottom, r.right, g.thumb.top);
        g.secondPage = MakeRect(g.firstArrow.left + 1, g.thumb.bottom, r.right, g.secondArrow.top + 1);
    } else {
        g.thumb = MakeRect(r.left + kArrow + p, r.top + 1, r.left + 3 * kArrow + p, r.bottom);
        g.firstPage = MakeRect(g.firstArrow.right, r.top + 1, g.thumb.left, r.bottom);
        g.secondPage = MakeRect(g.thumb.right, r.top + 1, g.secondArrow.left + 1, r.bottom);
    }
    return g;
}

// The arrows are tested before the thumb and pages because the second arrow shares its first row
// or column with them; a click there counts as the arrow.
int16_t CustomScrollPart(const CustomScrollGeometry& g, Point p) {
    if (!g.active) return 0;
    if (PtInRect(p, &g.firstArrow)) return inUpButton;
    if (PtInRect(p, &g.secondArrow)) return inDownButton;
    if (PtInRect(p, &g.thumb)) return inThumb;
    if (PtInRect(p, &g.firstPage)) return inPageUp;
    if (PtInRect(p, &g.secondPage)) return inPageDown;
    return 0;
}

ControlHandle NewScrollBar(WindowPtr window, const Rect* rect, int16_t min, int16_t max, ScrollLabelProc label,
                           ControlActionProcPtr action) {
    if (!window || !rect) return nullptr;
    auto* def = new (std::nothrow) ScrollDef{label};
    if (!def) return nullptr;
    // The control is created hidden and shown only when its procedure and label data are in place,
    // so its first drawing already uses them.
    ControlHandle control = NewControl(window, rect, "", false, 0, min, max, 0, 1);
    if (!control) {
        // Until a control holds the block, it must be freed here.
        delete def;
        return nullptr;
    }
    (**control).contrlDefProc = CustomScrollDef;
    (**control).contrlData = reinterpret_cast<intptr_t>(def);
    (**control).contrlRfCon = kScrollTag;
    if (action) (**control).contrlAction = action;
    ShowControl(control);
    return control;
}

bool IsCustomScrollBar(ControlHandle control) {
    return control && *control && (**control).contrlDefProc == CustomScrollDef;
}

void GetCustomScrollLabel(ControlHandle control, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = 0;
    if (IsCustomScrollBar(control)) Label(control, buffer, size, Geometry(control).vertical);
}

// True means the key belongs to this bar, even when the bar is inactive and nothing happens. Arrow
// keys across the bar's direction return false, leaving them to the caller.
bool CustomScrollKey(ControlHandle control, char key) {
    if (!IsCustomScrollBar(control)) return false;
    const CustomScrollGeometry g = Geometry(control);
    int16_t part = 0;
    switch (key) {
        case kTEUpArrow: part = g.vertical ? inUpButton : 0; break;
        case kTEDownArrow: part = g.vertical ? inDownButton : 0; break;
        case kTELeftArrow: part = g.vertical ? 0 : inUpButton; break;
        case kTERightArrow: part = g.vertical ? 0 : inDownButton; break;
        case kPageUpChar: part = inPageUp; break;
        case kPageDownChar: part = inPageDown; break;
        case kTEHomeKey:
        case kTEEndKey: part = inThumb; break;
        default: break;
    }
    if (part == 0) return false;
    if (!g.active) return true;
    // Only Home and End set the value here. For arrow and page keys the action receives the part
    // and has to do the scrolling itself.
    if (part == inThumb) SetCtlValue(control, key == kTEHomeKey ? (**control).contrlMin : (**control).contrlMax);
    if (ControlActionProcPtr action = (**control).contrlAction; action && action != kOrvoOwnAction)
        action(control, part);
    return true;
}
