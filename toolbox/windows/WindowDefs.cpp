// The built-in window definitions and the toolbox's frame look: grey bevels, a navy title bar and
// box glyphs drawn from 'PICT' resources. Every drawing message draws in global coordinates within
// the window's shownRgn, so the Window Manager can have just the newly exposed pixels drawn.
#include <algorithm>

#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Desktop.h"
#include "toolbox/windows/WindowsInternal.h"

using orvo_windows::FramePort;
using orvo_windows::kTileHeight;
using orvo_windows::kTileWidth;
using orvo_windows::Peek;

namespace {

// Answers the Window Manager's messages for the built-in window kinds: drawing the frame, hit
// testing, computing regions, setting up and disposing of a window's data, and outlining a resize.
// OrvoWindowDefFor picks the procedure when a window is made, and OrvoCallWindowDef passes later
// messages to it. wCalcRgns builds strucRgn and contRgn from the content rect, and drawing and hit
// testing measure from that rect or the structure box, so their offsets must agree. What a window
// remembers between messages is in windowFlags and dataHandle.
constexpr int16_t kTitleHeight = 19;
constexpr int16_t kTitleBaseline = 13;
// Keeps the title clear of the boxes: the leftmost one starts 52 pixels in from the right edge,
// which leaves 12 pixels for the dots of a cut title.
constexpr int16_t kTitleRightRoom = 64;

constexpr RGBColor kOuterFrame = {49152, 49152, 49152};
constexpr RGBColor kTitleActive = {0, 0, 32768};
constexpr RGBColor kTitleInactive = {32768, 32768, 32768};
constexpr RGBColor kTitleTextActive = {65535, 65535, 65535};
constexpr RGBColor kTitleTextInactive = {49152, 49152, 49152};

// These are the unpressed pictures. DrawGlyph takes the pressed one from the id just below, -9001
// for -9000, so ids in use here must stay two apart.
enum : int16_t {
    kCloseGlyph = -9000,
    kCollapseGlyph = -8998,
    kZoomStdGlyph = -8996,
    kZoomUserGlyph = -9002,
    kGrowGlyph = -9004,
};

// Takes left, top, right, bottom, while Rect itself stores top first. The int32_t arguments let
// callers add offsets without casts; the result must still fit in 16 bits.
Rect MakeRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return Rect{static_cast<int16_t>(top), static_cast<int16_t>(left), static_cast<int16_t>(bottom),
                static_cast<int16_t>(right)};
}

// Needs strucRgn to exist; OrvoCallWindowDef turns messages away before a window has one.
Rect StrucBox(WindowPeek w) { return (*w->strucRgn)->rgnBBox; }

bool Collapsed(WindowPeek w) { return w->windowFlags & kOrvoWindowCollapsed; }

// A collapsed window's tile: the port sits at its top-left.
Rect TileRect(WindowPtr window) {
    const Rect k = OrvoWindowContentRect(window);
    return MakeRect(k.left, k.top, k.left + kTileWidth, k.top + kTileHeight);
}

// Leaves the pen at the second point, so a LineTo straight after continues the same stroke. The
// bevels rely on this.
void Line(int32_t h1, int32_t v1, int32_t h2, int32_t v2) {
    MoveTo(static_cast<int16_t>(h1), static_cast<int16_t>(v1));
    LineTo(static_cast<int16_t>(h2), static_cast<int16_t>(v2));
}

// An empty box means the window lacks that part, and nothing is drawn.
void DrawGlyph(WindowPtr window, const Rect& box, int16_t id, bool pressed) {
    if (EmptyRect(&box)) return;
    FramePort port(window);
    OrvoDrawPictId(static_cast<int16_t>(pressed ? id - 1 : id), &box);
}

// The region inside a rounded rect with 10 x 10 corners, recorded from its outline.
void RoundRectRgn(RgnHandle rgn, const Rect& r) {
    // OpenPort makes the temporary port current. It lives on the stack, so it must be closed and
    // the saved port put back before returning. While the region is open, FrameRoundRect adds to
    // it instead of drawing.
    GrafPtr saved = thePort;
    GrafPort port{};
    OpenPort(&port);
    OpenRgn();
    FrameRoundRect(&r, 10, 10);
    CloseRgn(rgn);
    ClosePort(&port);
    SetPort(saved);
}

// Gives the same frame as CalcDocument, so the outline matches the window it will become. It draws
// in the caller's current port and opens no FramePort.
void FrameGrowOutline(const Rect& content) {
    const int16_t b = OrvoFrameBorderWidth();
    const Rect r = MakeRect(content.left - b, content.top - b - kTitleHeight, content.right + b, content.bottom + b);
    OrvoFrameOutline(&r);
}

// Plain and shadowed boxes: the outline of a rect shortened by 3 at the bottom and right.
void FrameBoxGrowOutline(const Rect& content) {
    // Adding the title height here cancels its subtraction in FrameGrowOutline. With a border of
    // 2, content (100, 100, 300, 200) as left, top, right, bottom gives the outline rect (98, 98,
    // 299, 199).
    FrameGrowOutline(MakeRect(content.left, content.top + kTitleHeight, content.right - 3, content.bottom - 3));
}

// The frame itself answers wNoHit, so FindWindow goes on to the windows behind and such a window
// can't be dragged by its edge.
int32_t HitContentOnly(WindowPtr window, Point p) {
    const Rect k = OrvoWindowContentRect(window);
    return PtInRect(p, &k) ? wInContent : wNoHit;
}

// --- Document windows ---

void DrawTitleBar(WindowPtr window) {
    WindowPeek w = Peek(window);
    const Rect s = StrucBox(w);
    const OrvoDocParts parts = OrvoDocPartRects(window);
    const bool active = w->hilited;
    {
        // The block ends this port, with its pen and colours, before the icon and the title open
        // their own.
        FramePort port(window);
        RGBForeColor(&kOuterFrame);
        // FrameRect draws inside the rect, so a pen as wide as the border fills exactly the ring
        // between the structure box and the title bar and content.
        PenSize(OrvoFrameBorderWidth(), OrvoFrameBorderWidth());
        FrameRect(&s);
        PenSize(1, 1);
        ForeColor(whiteColor);
        // The light edge, one pixel in, runs along the top and then down the left side from where
        // the pen stopped.
        Line(s.right - 2, s.top + 1, s.left + 1, s.top + 1);
        LineTo(static_cast<int16_t>(s.left + 1), static_cast<int16_t>(s.bottom - 2));
        // Two thirds of the frame grey: 49152 * 2 / 3 = 32768. The product is an int, so it
        // doesn't overflow 16 bits before the division.
        const RGBColor shade = {static_cast<uint16_t>(kOuterFrame.red * 2 / 3),
                                static_cast<uint16_t>(kOuterFrame.green * 2 / 3),
                                static_cast<uint16_t>(kOuterFrame.blue * 2 / 3)};
        RGBForeColor(&shade);
        LineTo(static_cast<int16_t>(s.right - 2), static_cast<int16_t>(s.bottom - 2));
        // Stops one row short of the white top line, which keeps its right-hand corner pixel.
        LineTo(static_cast<int16_t>(s.right - 2), static_cast<int16_t>(s.top + 2));
        ForeColor(blackColor);
        Line(s.left, s.bottom - 1, s.right - 1, s.bottom - 1);
        LineTo(static_cast<int16_t>(s.right - 1), s.top);
        // EraseRect fills with the background colour, so the bar's colour is set there and not as
        // the foreground.
        RGBBackColor(active ? &kTitleActive : &kTitleInactive);
        EraseRect(&parts.titleBar);
    }
    // The same condition under which HitDocument accepts a click on the icon; it also decides how
    // far the title is indented.
    const bool icon = active && w->goAwayFlag;
    if (icon) OrvoDrawWindowIcon(window, false);
    OrvoDrawWindowTitle(window, &parts.titleBar, active ? &kTitleTextActive : &kTitleTextInactive, icon);
}

// A param of 0 draws the whole frame. Either zoom toggle value flips the zoom box between pressed
// and unpressed, and other values are ignored.
void DrawDocument(WindowPtr window, intptr_t param) {
    WindowPeek w = Peek(window);
    if (param == kOrvoDrawZoomToggle || param == kOrvoDrawZoomToggle + 1) {
        // Read before the flip, so the box is drawn in its new state. A second toggle restores
        // both the flag and the picture.
        const bool wasPressed = w->windowFlags & kOrvoWindowZoomPressed;
        w->windowFlags ^= kOrvoWindowZoomPressed;
        OrvoDrawZoomBox(window, !wasPressed);
        return;
    }
    if (param != 0) return;
    if (Collapsed(w)) {
        FramePort port(window);
        const Rect tile = TileRect(window);
        OrvoDrawTile(window, &tile);
        return;
    }
    DrawTitleBar(window);
    // An inactive window shows no boxes, and DrawTitleBar has just erased any that were there.
    if (!w->hilited) return;
    if (w->windowFlags & kOrvoWindowZoomable) OrvoDrawZoomBox(window, false);
    OrvoDrawCollapseBox(window, false);
    OrvoDrawCloseBox(window, false);
}

// The box is the last 16 pixels of the content each way: for content (100, 100, 300, 200) it is
// (284, 184, 300, 200). An inactive window gets it erased and framed without the glyph. The
// growBox used for hit tests is one pixel smaller at the left and top.
void DrawGrowBox(WindowPtr window) {
    WindowPeek w = Peek(window);
    const Rect k = OrvoWindowContentRect(window);
    FramePort port(window);
    auto lines = [&] {
        Line(k.right - 16, k.top, k.right - 16, k.bottom - 16);
        Line(k.left, k.bottom - 16, k.right - 16, k.bottom - 16);
    };
    lines();
    const Rect box = MakeRect(k.right - 16, k.bottom - 16, k.right, k.bottom);
    if (!w->hilited) EraseRect(&box);
    FrameRect(&box);
    lines();
    if (w->hilited) OrvoDrawPictId(kGrowGlyph, &box);
}

// This hit test waits on the mouse and can change the window: a double click restores it and
// answers wNoHit, so no drag of it follows. A single click already released on an active window
// counts as go-away; a button still held means a drag.
int32_t HitCollapsed(WindowPtr window, Point p) {
    WindowPeek w = Peek(window);
    if (!PtInRgn(p, w->strucRgn)) return wNoHit;
    if (!Button()) return wInDrag;
    if (OrvoWaitDoubleClick()) {
        OrvoRestoreFromTile(window);
        return wNoHit;
    }
    return w->hilited && !Button() ? wInGoAway : wInDrag;
}

int32_t HitDocument(WindowPtr window, Point p) {
    WindowPeek w = Peek(window);
    if (Collapsed(w)) return HitCollapsed(window, p);
    const OrvoDocParts parts = OrvoDocPartRects(window);
    const bool zoomable = w->windowFlags & kOrvoWindowZoomable;
    if (PtInRect(p, &parts.titleBar)) {
        // Inactive windows show no boxes, so their whole title bar drags.
        if (!w->hilited) return wInDrag;
        if (w->goAwayFlag && PtInRect(p, &parts.iconBox)) return wInGoAway;
        if (!zoomable || !PtInRect(p, &parts.zoomBox)) {
            // Both boxes answer wInGoAway; OrvoInCloseBox and OrvoInCollapseBox tell them apart. A
            // box the window lacks is an empty rect and contains no point.
            if (PtInRect(p, &parts.collapseBox) || PtInRect(p, &parts.closeBox)) return wInGoAway;
            // StillDown comes first, so the double-click test runs only while the button is held.
            const bool doubleClick = StillDown() && OrvoIsDoubleClick();
            if (!zoomable || !(doubleClick || (w->windowFlags & kOrvoWindowZoomRequested))) return wInDrag;
            // With the flag set, a further hit test of the bar answers zoom without needing the
            // double click again.
            w->windowFlags |= kOrvoWindowZoomRequested;
        }
        return OrvoIsStdState(window) ? wInZoomIn : wInZoomOut;
    }
    const Rect s = StrucBox(w);
    // What remains is content or border. A border point that doesn't qualify for resizing falls
    // through to wInContent.
    if (!PtInRect(p, &s)) return wNoHit;
    if ((w->windowFlags & kOrvoWindowResizable) && w->hilited &&
        (PtInRect(p, &parts.growBox) || OrvoOnResizeBorder(window, p)))
        return wInGrow;
    return wInContent;
}

void CalcDocument(WindowPtr window) {
    WindowPeek w = Peek(window);
    const Rect k = OrvoWindowContentRect(window);
    RectRgn(w->contRgn, &k);
    // Returns before userState is touched, so collapsing doesn't replace the remembered position.
    // OrvoCalcTileRegions sets both regions to the tile.
    if (Collapsed(w)) {
        const Rect tile = TileRect(window);
        OrvoCalcTileRegions(window, &tile);
        return;
    }
    // Outside the standard state, the present content rect is what zooming back returns to. The
    // size test keeps the write inside a handle too small for the two states.
    if (!OrvoIsStdState(window) && w->dataHandle &&
        GetHandleSize(w->dataHandle) >= static_cast<Size>(sizeof(OrvoWindowStates)))
        reinterpret_cast<OrvoWindowStates*>(*w->dataHandle)->userState = k;
    // With a border of 2, content (100, 100, 300, 200) gives the structure rect (98, 79, 302,
    // 202).
    const int16_t b = OrvoFrameBorderWidth();
    const Rect s = MakeRect(k.left - b, k.top - kTitleHeight - b, k.right + b, k.bottom + b);
    RectRgn(w->strucRgn, &s);
}

// Runs on wNew, before the first wCalcRgns, which stores userState in the handle made here.
// Without a handle the window still works but remembers no states.
void NewDocument(WindowPtr window, int16_t varCode) {
    WindowPeek w = Peek(window);
    w->dataHandle = NewHandleClear(sizeof(OrvoWindowStates));
    if (w->dataHandle) reinterpret_cast<OrvoWindowStates*>(*w->dataHandle)->stdState = OrvoZoomRect();
    // Assigns rather than adds, so it has to come before the resizable bit is set.
    if (varCode & zoomDocProc) w->windowFlags = kOrvoWindowZoomable;
    // The mask leaves out the zoom bit: variants 0 and 8 both give 0 and can be resized, while 4
    // cannot.
    if ((varCode & 0x17) == 0) w->windowFlags |= kOrvoWindowResizable;
}

// Only wHit returns a meaningful result; handled or not, other messages return 0.
int32_t DocumentDef(int16_t varCode, WindowPtr window, int16_t message, intptr_t param) {
    WindowPeek w = Peek(window);
    switch (message) {
        case wDraw: DrawDocument(window, param); break;
        case wHit: return HitDocument(window, orvo_windows::UnpackPoint(param));
        case wCalcRgns: CalcDocument(window); break;
        case wNew: NewDocument(window, varCode); break;
        case wDispose:
            DisposeHandle(w->dataHandle);
            // CalcDocument tests for null, so a cleared handle is skipped instead of being written
            // through.
            w->dataHandle = nullptr;
            break;
        case wGrow: FrameGrowOutline(*reinterpret_cast<const Rect*>(param)); break;
        case wDrawGIcon: DrawGrowBox(window); break;
    }
    return 0;
}

// --- Dialog boxes, plain and shadowed boxes ---

int32_t DialogDef(int16_t, WindowPtr window, int16_t message, intptr_t param) {
    WindowPeek w = Peek(window);
    const Rect k = OrvoWindowContentRect(window);
    switch (message) {
        case wDraw:
            if (param == 0) OrvoDrawDialogFrame(window);
            break;
        case wHit: return HitContentOnly(window, orvo_windows::UnpackPoint(param));
        case wCalcRgns: {
            RectRgn(w->contRgn, &k);
            // Eight pixels each way hold the bevel OrvoDrawDialogFrame draws; the two must change
            // together.
            const Rect s = MakeRect(k.left - 8, k.top - 8, k.right + 8, k.bottom + 8);
            RectRgn(w->strucRgn, &s);
            break;
        }
        case wGrow: FrameGrowOutline(*reinterpret_cast<const Rect*>(param)); break;
    }
    return 0;
}

// The frame is one pixel outside the content, and the shadow adds a pixel at the right and bottom.
// Content (100, 100, 300, 200) gives the frame (99, 99, 301, 201) and, with a shadow, the
// structure rect (99, 99, 302, 202). Drawing is clipped to the shown part of that, so without the
// extra pixel the shadow would not appear.
int32_t BoxDef(int16_t shadow, WindowPtr window, int16_t message, intptr_t param) {
    WindowPeek w = Peek(window);
    const Rect k = OrvoWindowContentRect(window);
    const Rect r = MakeRect(k.left - 1, k.top - 1, k.right + 1, k.bottom + 1);
    switch (message) {
        case wDraw:
            if (param != 0) break;
            {
                FramePort port(window);
                if (shadow) {
                    ForeColor(kOrvoDarkGrey);
                    // Row r.bottom lies just below the frame, whose last row is r.bottom - 1.
                    // Starting 3 pixels in sets the shadow off from the corner.
                    Line(r.left + 3, r.bottom, r.right, r.bottom);
                    LineTo(r.right, static_cast<int16_t>(r.top + 3));
                    ForeColor(blackColor);
                }
                FrameRect(&r);
            }
            break;
        case wHit: return HitContentOnly(window, orvo_windows::UnpackPoint(param));
        case wCalcRgns: {
            RectRgn(w->contRgn, &k);
            const Rect s = shadow ? MakeRect(r.left, r.top, r.right + 1, r.bottom + 1) : r;
            RectRgn(w->strucRgn, &s);
            break;
        }
        case wGrow: FrameBoxGrowOutline(*reinterpret_cast<const Rect*>(param)); break;
    }
    return 0;
}

int32_t PlainBoxDef(int16_t, WindowPtr window, int16_t message, intptr_t param) {
    return BoxDef(0, window, message, param);
}

// The variation code arrives as 0 in messages other than wNew, so the shadow is fixed by the
// choice of procedure and not read from the code.
int32_t ShadowBoxDef(int16_t, WindowPtr window, int16_t message, intptr_t param) {
    return BoxDef(1, window, message, param);
}

// --- Rounded windows ---

int32_t RoundedDef(int16_t, WindowPtr window, int16_t message, intptr_t param) {
    WindowPeek w = Peek(window);
    const Rect k = OrvoWindowContentRect(window);
    switch (message) {
        case wDraw: {
            if (param != 0) break;
            const Rect s = StrucBox(w);
            {
                FramePort port(window);
                // The title band is no one's content: give the white title its dark ground.
                if (RgnHandle band = NewRgn()) {
                    // Structure less content is the title band, the one-pixel outline and the
                    // rounded corners, so the erase leaves the content alone.
                    DiffRgn(w->strucRgn, w->contRgn, band);
                    RGBBackColor(&kTitleActive);
                    EraseRgn(band);
                    DisposeRgn(band);
                }
                // Comes after the erase, which would otherwise cover the outline.
                FrameRgn(w->strucRgn);
            }
            OrvoDrawWindowTitle(window, &s, &kTitleTextActive, false);
            break;
        }
        case wHit: {
            const Point p = orvo_windows::UnpackPoint(param);
            // The band reaches one row into the content: with the content's top at 100 it covers
            // rows 82 to 100, and all of them drag.
            const Rect band = MakeRect(k.left, k.top - 18, k.right, k.top + 1);
            if (PtInRect(p, &band)) {
                // An 11-pixel column: with the content's left at 100, 109 to 119 inclusive.
                const bool box = p.h >= k.left + 9 && p.h < k.left + 20 && p.v < k.top - 2;
                return w->hilited && w->goAwayFlag && box ? wInGoAway : wInDrag;
            }
            return PtInRect(p, &k) ? wInContent : wNoHit;
        }
        case wCalcRgns: {
            RoundRectRgn(w->strucRgn, MakeRect(k.left - 1, k.top - kTitleHeight, k.right + 1, k.bottom + 1));
            if (RgnHandle inner = NewRgn()) {
                // The inner shape begins 18 rows above the content, so its upper corners fall in
                // the title band and only the content's bottom corners are cut round.
                RoundRectRgn(inner, MakeRect(k.left, k.top - 18, k.right, k.bottom));
                RectRgn(w->contRgn, &k);
                SectRgn(w->contRgn, inner, w->contRgn);
                DisposeRgn(inner);
            }
            break;
        }
        case wGrow: FrameGrowOutline(*reinterpret_cast<const Rect*>(param)); break;
    }
    return 0;
}

}  // namespace

namespace orvo_windows {

// Opens a fresh port, so the caller's pen, font and colours stay untouched, and clips it to the
// pixels recorded as shown. With no shownRgn the new port's clip stays as it is.
FramePort::FramePort(WindowPtr window) : saved_(thePort), shown_(Peek(window)->shownRgn) {
    OrvoBeginDraw();
    OpenPort(&port_);
    if (shown_) SetClip(shown_);
}

// Undoes the constructor. port_ is a member, so it must be closed before the object goes, and the
// caller's port is current again before the drawing bracket ends.
FramePort::~FramePort() {
    ClosePort(&port_);
    DisposeRgn(scratch_);
    SetPort(saved_);
    OrvoEndDraw();
}

// Narrows drawing to r within the shown part; null goes back to the whole shown part. The
// intersection keeps a narrowed clip from reaching over windows in front. The scratch region is
// made once and reused, and if it can't be made the clip stays as it was.
void FramePort::ClipTo(const Rect* r) {
    if (!shown_) return;
    if (!r) {
        SetClip(shown_);
        return;
    }
    if (!scratch_) scratch_ = NewRgn();
    if (!scratch_) return;
    RectRgn(scratch_, r);
    SectRgn(scratch_, shown_, scratch_);
    SetClip(scratch_);
}

}  // namespace orvo_windows

// The mask drops the zoom bit, so 8 is looked up as 0 and 12 as 4. A null answer makes NewWindow
// refuse the type.
WindowDefProcPtr OrvoWindowDefFor(int16_t procID) {
    switch (procID & 0x17) {
        case documentProc:
        case noGrowDocProc: return DocumentDef;
        case dBoxProc: return DialogDef;
        case plainDBox: return PlainBoxDef;
        case altDBoxProc: return ShadowBoxDef;
        case rDocProc: return RoundedDef;
        default: return nullptr;
    }
}

int32_t OrvoCallWindowDef(WindowPtr window, int16_t message, intptr_t param) {
    WindowPeek w = Peek(window);
    if (!w || !w->windowDefProc || !w->strucRgn) return 0;
    // A hidden window is neither drawn nor hit.
    if (!w->visible && (message == wDraw || message == wHit || message == wDrawGIcon)) return 0;
    // The definition gets procID with wNew alone. What it needs to know of the variant later, it
    // must store then, as NewDocument does in windowFlags.
    return w->windowDefProc(message == wNew ? w->procID : 0, window, message, param);
}

// portRect is local, and the bitmap's bounds hold the negated screen position. With bounds
// starting at (-100, -100), portRect (0, 0, 200, 100) becomes (100, 100, 300, 200).
Rect OrvoWindowContentRect(WindowPtr window) {
    Rect k = window->portRect;
    OffsetRect(&k, static_cast<int16_t>(-window->portBits.bounds.left), static_cast<int16_t>(-window->portBits.bounds.top));
    return k;
}

OrvoDocParts OrvoDocPartRects(WindowPtr window) {
    WindowPeek w = Peek(window);
    OrvoDocParts parts{};
    if (Collapsed(w)) {
        const Rect s = StrucBox(w);
        // While collapsed, each part is the whole tile, present or not, so callers test the
        // window's flags as well as the rect.
        parts = OrvoDocParts{s, s, s, s, s, s};
        return parts;
    }
    const Rect k = OrvoWindowContentRect(window);
    const bool zoomable = w->windowFlags & kOrvoWindowZoomable;
    parts.titleBar = MakeRect(k.left, k.top - kTitleHeight, k.right, k.top);
    parts.iconBox = MakeRect(k.left + 2, k.top - 17, k.left + 18, k.top - 3);
    if (w->goAwayFlag) parts.closeBox = MakeRect(k.right - 18, k.top - 17, k.right - 2, k.top - 3);
    if (zoomable) parts.zoomBox = MakeRect(k.right - 36, k.top - 17, k.right - 20, k.top - 3);
    if (w->windowFlags & kOrvoWindowCollapseBox) {
        const int16_t shift = zoomable ? 0 : 16;
        // Without a zoom box the collapse box takes its place. With the content's right at 300 it
        // spans 248 to 264 beside a zoom box, and 264 to 280 without one.
        parts.collapseBox = MakeRect(k.right - 52 + shift, k.top - 17, k.right - 36 + shift, k.top - 3);
    }
    parts.growBox = MakeRect(k.right - 15, k.bottom - 15, k.right, k.bottom);
    return parts;
}

Rect OrvoCloseBoxRect(WindowPtr window) { return OrvoDocPartRects(window).closeBox; }

Rect OrvoCollapseBoxRect(WindowPtr window) { return OrvoDocPartRects(window).collapseBox; }

Boolean OrvoInCloseBox(WindowPtr window, Point where) {
    const Rect box = OrvoCloseBoxRect(window);
    // The flag test matters for a collapsed window, whose closeBox is the tile even when it has no
    // go-away box.
    return Peek(window)->goAwayFlag && PtInRect(where, &box);
}

Boolean OrvoInCollapseBox(WindowPtr window, Point where) {
    const Rect box = OrvoCollapseBoxRect(window);
    return (Peek(window)->windowFlags & kOrvoWindowCollapseBox) && PtInRect(where, &box);
}

void OrvoDrawCloseBox(WindowPtr window, Boolean pressed) {
    if (Peek(window)->goAwayFlag) DrawGlyph(window, OrvoCloseBoxRect(window), kCloseGlyph, pressed);
}

void OrvoDrawCollapseBox(WindowPtr window, Boolean pressed) {
    if (Peek(window)->windowFlags & kOrvoWindowCollapseBox)
        DrawGlyph(window, OrvoCollapseBoxRect(window), kCollapseGlyph, pressed);
}

void OrvoDrawZoomBox(WindowPtr window, Boolean pressed) {
    if (!(Peek(window)->windowFlags & kOrvoWindowZoomable)) return;
    // The picture shows which way a zoom would go: one for the standard state, another for the
    // user state.
    DrawGlyph(window, OrvoDocPartRects(window).zoomBox, OrvoIsStdState(window) ? kZoomStdGlyph : kZoomUserGlyph,
              pressed);
}

void OrvoDrawWindowIcon(WindowPtr window, Boolean pressed) {
    const Rect box = OrvoDocPartRects(window).iconBox;
    FramePort port(window);
    // An icon larger than the box is cut off at its edge.
    port.ClipTo(&box);
    if (CIconHandle icon = GetCIcon(Peek(window)->titleIconID)) {
        const Rect& b = (**icon).iconPMap.bounds;
        // Draws the icon at its own size; subtracting the bounds' origin allows for bounds that
        // don't start at 0.
        const Rect at = MakeRect(box.left, box.top, box.left + b.right - b.left, box.top + b.bottom - b.top);
        PlotCIcon(&at, icon);
        DisposeCIcon(icon);
    }
    if (pressed) InvertRect(&box);
}

void OrvoDrawWindowTitle(WindowPtr window, const Rect* bar, const RGBColor* colour, Boolean withIcon) {
    if (!bar || !colour) return;
    Rect text = *bar;
    // For a bar from 100 to 300 with an icon, the text runs from 120 to 236; the icon box ends at
    // 118.
    text.left = static_cast<int16_t>(text.left + 4 + (withIcon ? 16 : 0));
    text.right = static_cast<int16_t>(text.right - kTitleRightRoom);
    FramePort port(window);
    port.ClipTo(&text);
    const auto baseline = static_cast<int16_t>(bar->top + kTitleBaseline);
    MoveTo(text.left, baseline);
    RGBForeColor(colour);
    DrawString(Peek(window)->title);
    Point pen;
    // The clip hides the overflow but the pen still advances over the full title, so its position
    // tells whether anything was cut.
    GetPen(&pen);
    if (pen.h > text.right) {
        // The cut shows: the dots go just after the text rect.
        port.ClipTo(nullptr);
        MoveTo(text.right, baseline);
        DrawString("...");
    }
    ForeColor(blackColor);
}

void OrvoDrawDialogFrame(WindowPtr window) {
    const Rect s = StrucBox(Peek(window));
    // One less at the right and bottom, because lines drawn at r.right and r.bottom must land on
    // the structure's last pixels.
    const Rect r = MakeRect(s.left, s.top, s.right - 1, s.bottom - 1);
    FramePort port(window);
    ForeColor(blackColor);
    Line(r.right, r.top, r.right, r.bottom);
    LineTo(r.left, r.bottom);
    FrameRect(&r);
    // The pen hangs below its point, so each of the next two lines is a band four rows deep.
    PenSize(1, 4);
    ForeColor(whiteColor);
    Line(r.left + 1, r.top + 1, r.right - 2, r.top + 1);
    ForeColor(kOrvoDarkGrey);
    Line(r.left + 1, r.bottom - 5, r.right - 2, r.bottom - 5);
    PenSize(1, 1);
    ForeColor(whiteColor);
    Line(r.left + 1, r.top + 1, r.left + 1, r.bottom - 2);
    Line(r.right - 6, r.top + 5, r.right - 6, r.bottom - 6);
    LineTo(static_cast<int16_t>(r.left + 4), static_cast<int16_t>(r.bottom - 6));
    ForeColor(kOrvoLightGrey);
    // Each grey line starts one row lower and ends one row higher than the last, which gives the
    // bevel its slanted corners.
    for (int i = 0; i < 3; i++) Line(r.left + 2 + i, r.top + 2 + i, r.left + 2 + i, r.bottom - 3 - i);
    ForeColor(kOrvoMidGrey);
    for (int i = 0; i < 4; i++) Line(r.right - 2 - i, r.top + 1 + i, r.right - 2 - i, r.bottom - 1 - i);
    ForeColor(blackColor);
    Rect inner = r;
    InsetRect(&inner, 5, 5);
    FrameRect(&inner);
    Line(inner.left + 1, inner.bottom - 2, inner.left + 1, inner.top + 1);
    LineTo(static_cast<int16_t>(inner.right - 2), static_cast<int16_t>(inner.top + 1));
    ForeColor(whiteColor);
    // This innermost white frame touches the content. For content (100, 100, 300, 200), r is (92,
    // 92, 307, 207), inner (97, 97, 302, 202) and light (99, 99, 301, 201).
    const Rect light = MakeRect(inner.left + 2, inner.top + 2, inner.right - 1, inner.bottom - 1);
    FrameRect(&light);
    ForeColor(blackColor);
}

// The pen hangs right and down, and the moves by b between sides step past the corner just drawn,
// so no pixel is painted twice. In an exclusive-or mode a doubled pixel would cancel itself. The
// mode is the caller's; the pen's size and pattern are left at 1 by 1 and black.
void OrvoFrameOutline(const Rect* r) {
    if (!r) return;
    const int16_t b = OrvoFrameBorderWidth();
    PenSize(b, b);
    PenPat(&gray);
    MoveTo(r->left, r->top);
    LineTo(r->right, r->top);
    Move(0, b);
    LineTo(r->right, r->bottom);
    Move(static_cast<int16_t>(-b), 0);
    LineTo(r->left, r->bottom);
    Move(0, static_cast<int16_t>(-b));
    LineTo(r->left, static_cast<int16_t>(r->top + b));
    PenSize(1, 1);
    PenPat(&black);
}

// Also true inside the grow box, which lies in the content. With a border width of 0, that box is
// all that's left to grab.
Boolean OrvoOnResizeBorder(WindowPtr window, Point where) {
    WindowPeek w = Peek(window);
    if (!w || !(w->windowFlags & kOrvoWindowResizable)) return false;
    const Rect s = StrucBox(w);
    Rect inner = s;
    InsetRect(&inner, OrvoFrameBorderWidth(), OrvoFrameBorderWidth());
    const Rect grow = OrvoDocPartRects(window).growBox;
    return (PtInRect(where, &s) && !PtInRect(where, &inner)) || PtInRect(where, &grow);
}

// The bits are 1 left, 2 top, 4 right and 8 bottom, with 0 for no resize; the grow box gives 12,
// right and bottom together.
int16_t OrvoGetResizeEdges(WindowPtr window, Point where) {
    if (!OrvoOnResizeBorder(window, where)) return 0;
    const Rect grow = OrvoDocPartRects(window).growBox;
    if (PtInRect(where, &grow)) return 12;
    const Rect s = StrucBox(Peek(window));
    // A border point this near a corner moves both sides. With a border of 2 and structure (98,
    // 79, 302, 202), the point h 300, v 190 passes 280 and 180 and gives 4 + 8 = 12, while v 140
    // gives 4 alone.
    const int16_t reach = static_cast<int16_t>(OrvoFrameBorderWidth() + 20);
    int16_t edges = 0;
    if (where.h < s.left + reach) edges |= 1;
    if (where.v < s.top + reach) edges |= 2;
    if (where.h >= s.right - reach) edges |= 4;
    if (where.v >= s.bottom - reach) edges |= 8;
    return edges;
}
