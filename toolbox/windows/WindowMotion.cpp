// Moving, sizing and zooming windows, and the mouse-tracking calls behind them: dragging, growing,
// the zoom box and the close and collapse boxes.
#include <algorithm>
#include <cstdlib>

#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Desktop.h"
#include "toolbox/windows/WindowsInternal.h"

using orvo_windows::Peek;
using orvo_windows::PollMouse;
using orvo_windows::AsPtr;

namespace {

constexpr int16_t kStdSlopBefore = 7;
constexpr int16_t kStdSlopAfter = 6;
constexpr int16_t kDragInset = 4;
// Room left above the content in the standard state, on top of the menu bar and the frame border.
constexpr int16_t kZoomTitleRoom = 21;
// The same number as wInGoAway, compared with what OrvoWindowPopUpMenu returns.
constexpr int16_t kCloseChosen = 4;

// Null when the window has no data or a block too small for both rects. The result points into the
// handle's block, so it lasts only as long as the block stays put; ZoomWindow copies out its
// target before it changes anything.
OrvoWindowStates* States(WindowPeek w) {
    if (!w->dataHandle || GetHandleSize(w->dataHandle) < static_cast<Size>(sizeof(OrvoWindowStates))) return nullptr;
    return reinterpret_cast<OrvoWindowStates*>(*w->dataHandle);
}

// Places the content at a global rect, keeping the port's origin and clip.
void PlaceContent(WindowPeek w, const Rect& global) {
    const Rect k = OrvoWindowContentRect(AsPtr(w));
    // A port maps local to global by subtracting the bounds' corner, so the shift runs against the
    // move: content going from left 100 to 130 shifts bounds.left by -30, from -100 to -130.
    OffsetRect(&w->port.portBits.bounds, static_cast<int16_t>(k.left - global.left),
               static_cast<int16_t>(k.top - global.top));
    w->port.portRect.right = static_cast<int16_t>(w->port.portRect.left + (global.right - global.left));
    w->port.portRect.bottom = static_cast<int16_t>(w->port.portRect.top + (global.bottom - global.top));
    OrvoInvalClipCache();
}

// The tolerance is lopsided: for a target of 100, 93 to 106 pass.
bool Near(int16_t value, int16_t target) { return value >= target - kStdSlopBefore && value <= target + kStdSlopAfter; }

// Follows the button while the mouse is in or out of box, drawing the box pressed while it is in;
// true when released inside.
bool TrackPressedBox(WindowPtr window, const Rect& box, void (*draw)(WindowPtr, Boolean)) {
    GrafPtr saved = thePort;
    SetPort(&WMgrPort);
    // Starts as pressed because TrackGoAway calls this only after finding the click inside the
    // box.
    bool inside = true;
    draw(window, true);
    Point mouse;
    while (PollMouse(&mouse)) {
        const bool now = PtInRect(mouse, &box);
        if (now != inside) draw(window, now);
        inside = now;
    }
    inside = PtInRect(mouse, &box);
    // The box goes back to its normal look whatever the outcome, before the caller acts on the
    // answer.
    draw(window, false);
    SetPort(saved);
    return inside;
}

}  // namespace

// h and v place the content's top left corner, not the frame's. The pixels already on the screen
// are moved, and OrvoRecalcWindowRegions then handles only what the move exposed.
void MoveWindow(WindowPtr window, int16_t h, int16_t v, Boolean front) {
    WindowPeek w = Peek(window);
    if (!w || !w->strucRgn) return;
    if (FrontWindow() == window) front = false;
    const Rect k = OrvoWindowContentRect(window);
    // Must be taken before PlaceContent changes the port. Content at h 100, v 80 sent to 130, 75
    // gives dh 30, dv -5.
    const auto dh = static_cast<int16_t>(h - k.left), dv = static_cast<int16_t>(v - k.top);
    GrafPtr saved = thePort;
    PlaceContent(w, Rect{v, h, static_cast<int16_t>(v + k.bottom - k.top), static_cast<int16_t>(h + k.right - k.left)});
    OrvoCallWindowDef(window, wCalcRgns, 0);

    RgnHandle allowed = NewRgn(), oldShown = NewRgn();
    if (allowed && oldShown && GrayRgn) {
        CopyRgn(GrayRgn, allowed);
        // Windows ahead of this one shield their pixels from the copy, unless it is about to come
        // to the front and cover them anyway.
        if (!front)
            for (WindowPeek p = WindowList; p && p != w; p = p->nextWindow)
                if (p->visible) DiffRgn(allowed, p->strucRgn, allowed);
        CopyRgn(w->shownRgn, oldShown);
        OffsetRgn(w->shownRgn, dh, dv);
        // A pending update belongs to the content, so it travels along.
        OffsetRgn(w->updateRgn, dh, dv);
        // The pixels on the screen travel with the window and count as still shown.
        const Rect source = (*oldShown)->rgnBBox;
        // From here oldShown covers both the old and the new place, which is why source was read
        // first: afterwards the box would be too large.
        UnionRgn(oldShown, w->shownRgn, oldShown);
        SectRgn(oldShown, allowed, allowed);
        SetPort(&WMgrPort);
        if (!EmptyRect(&source))
            OrvoMovePixels(&source, static_cast<int16_t>(source.left + dh), static_cast<int16_t>(source.top + dv),
                           allowed);
    } else {
        // Without the scratch regions no pixels are moved; an empty shownRgn makes the
        // recalculation treat the whole window as newly exposed.
        SetEmptyRgn(w->shownRgn);
    }
    DisposeRgn(allowed);
    DisposeRgn(oldShown);
    if (front) SelectWindow(window);
    // Also when the window was active already, so that SelectWindow did nothing.
    OrvoRecalcWindowRegions();
    SetPort(saved);
}

// The last argument is ignored: the recalculation decides what gets invalidated. The top left
// corner stays where it is.
void SizeWindow(WindowPtr window, int16_t width, int16_t height, Boolean) {
    WindowPeek w = Peek(window);
    if (!w || !w->contRgn) return;
    // Saved because wCalcRgns replaces contRgn. It is allocated before any change, so a failure
    // leaves the window as it was.
    RgnHandle oldContent = NewRgn();
    if (!oldContent) return;
    CopyRgn(w->contRgn, oldContent);
    w->port.portRect.right = static_cast<int16_t>(w->port.portRect.left + width);
    w->port.portRect.bottom = static_cast<int16_t>(w->port.portRect.top + height);
    OrvoInvalClipCache();
    OrvoCallWindowDef(window, wCalcRgns, 0);
    // The whole frame is drawn again; of the content only what was not there before.
    SectRgn(oldContent, w->contRgn, w->shownRgn);
    DisposeRgn(oldContent);
    OrvoRecalcWindowRegions();
}

// A content rect, not a frame rect. With a 640 by 480 screen at 0, 0, a 20 pixel bar and a border
// of 4, top is 20 + 4 + 21 = 45, left 4, bottom 476 and right 636.
Rect OrvoZoomRect() {
    const Rect& s = screenBits.bounds;
    const int16_t b = OrvoFrameBorderWidth();
    const Rect bar = OrvoMenuBarRect();
    const int16_t barHeight = EmptyRect(&bar) ? 0 : static_cast<int16_t>(bar.bottom - bar.top);
    return Rect{static_cast<int16_t>(s.top + barHeight + b + kZoomTitleRoom), static_cast<int16_t>(s.left + b),
                static_cast<int16_t>(s.bottom - b), static_cast<int16_t>(s.right - b)};
}

// Judged from where the content is now, not from a stored flag, so moving or sizing a window past
// the tolerance of Near ends its standard state.
Boolean OrvoIsStdState(WindowPtr window) {
    WindowPeek w = Peek(window);
    if (!w || !(w->windowFlags & kOrvoWindowZoomable)) return false;
    const OrvoWindowStates* states = States(w);
    if (!states) return false;
    const Rect k = OrvoWindowContentRect(window);
    const Rect& s = states->stdState;
    return Near(k.left, s.left) && Near(k.top, s.top) && Near(k.right, s.right) && Near(k.bottom, s.bottom);
}

void ZoomWindow(WindowPtr window, int16_t part, Boolean) {
    WindowPeek w = Peek(window);
    if (!w || !(w->windowFlags & kOrvoWindowZoomable)) return;
    const bool zoomed = OrvoIsStdState(window);
    // inZoomIn leads to userState and inZoomOut to stdState; asking for the state the window is
    // already in does nothing.
    if (part == (zoomed ? inZoomOut : inZoomIn)) return;
    const OrvoWindowStates* states = States(w);
    if (!states) return;
    const Rect target = zoomed ? states->userState : states->stdState;
    GrafPtr saved = thePort;
    SetPort(&WMgrPort);
    PlaceContent(w, target);
    OrvoCallWindowDef(window, wCalcRgns, 0);
    // No pixels are carried over: the whole window counts as newly exposed, so its frame is drawn
    // and its content invalidated.
    SetEmptyRgn(w->shownRgn);
    OrvoRecalcWindowRegions();
    SetPort(saved);
}

void OrvoFitZoomStates() {
    const Rect zoom = OrvoZoomRect();
    for (WindowPeek w = WindowList; w; w = w->nextWindow) {
        if ((w->procID != zoomDocProc && w->procID != zoomNoGrow) || !(w->windowFlags & kOrvoWindowZoomable)) continue;
        // Windows are not moved. One that sat in the old standard state may no longer match, and
        // its next zoom then goes out to the new rect.
        if (OrvoWindowStates* states = States(w)) states->stdState = zoom;
    }
}

void DragWindow(WindowPtr window, Point start, const Rect* bounds) {
    WindowPeek w = Peek(window);
    if (!w || !bounds || !w->strucRgn) return;
    // Read once, so pressing or releasing the key during the drag changes nothing.
    const bool cmd = OrvoCmdKeyDown();
    const bool background = window != FrontWindow();
    GrafPtr saved = thePort;
    // A background window dragged with Command keeps its place in the list, so drawing is clipped
    // by the windows in front of it.
    ClipAbove(background && cmd ? w : Peek(FrontWindow()));
    SetPort(&WMgrPort);

    Rect limit = *bounds;
    // The caller's top is replaced by the bar's bottom: with a bar ending at 20, the inset makes
    // the limit's top 24.
    limit.top = OrvoMenuBarRect().bottom;
    InsetRect(&limit, kDragInset, kDragInset);
    const int32_t offset = OrvoDragWindowContents(window, w->strucRgn, start, &limit, &limit, 0, nullptr);
    if (offset != kOrvoDragOutside) {
        OrvoBeginDraw();
        const Rect k = OrvoWindowContentRect(window);
        // dv is in the high word and dh in the low one: 0xFFFD000A means 3 up and 10 to the right.
        MoveWindow(window, static_cast<int16_t>(k.left + LoWord(offset)), static_cast<int16_t>(k.top + HiWord(offset)),
                   background && !cmd);
        ShowHide(window, true);
        OrvoServePendingUpdates();
        OrvoEndDraw();
    }
    SetPort(saved);
    // Undoes the clip set for the drag.
    ClipAbove(Peek(FrontWindow()));
}

// Tracks an outline and returns the new size without applying it; the caller still has to size the
// window. If the left or top edge moved, the window is moved here.
int32_t GrowWindow(WindowPtr window, Point start, const Rect* sizeRect) {
    WindowPeek w = Peek(window);
    if (!w || !sizeRect || !w->contRgn) return 0;
    GrafPtr saved = thePort;
    SetPort(&WMgrPort);
    PenState pen;
    GetPenState(&pen);
    // With exclusive-or, drawing the same outline twice restores the screen, so both wGrow calls
    // in the loop must get the same rect.
    PenMode(srcXor);
    PenPat(&gray);

    const Rect from = (*w->contRgn)->rgnBBox;
    int16_t edges = OrvoGetResizeEdges(window, start);
    // Off the resize border, act as the grow box does: right and bottom edges.
    if (edges == 0) edges = 12;
    Rect r = from;
    Point mouse = start;
    while (PollMouse(&mouse)) {
        const auto dh = static_cast<int16_t>(mouse.h - start.h), dv = static_cast<int16_t>(mouse.v - start.v);
        // Each pass starts from the original rect, since dh and dv are measured from the start of
        // the drag and would otherwise add up.
        r = from;
        if (edges & 1) r.left = static_cast<int16_t>(r.left + dh);
        if (edges & 2) r.top = static_cast<int16_t>(r.top + dv);
        if (edges & 4) r.right = static_cast<int16_t>(r.right + dh);
        if (edges & 8) r.bottom = static_cast<int16_t>(r.bottom + dv);
        // std::clamp needs its upper bound at or above its lower one, so a maximum below the
        // minimum gives way to the minimum: 100 and 50 always yield 100.
        const int32_t width = std::clamp<int32_t>(r.right - r.left, sizeRect->left, std::max(sizeRect->left, sizeRect->right));
        const int32_t height = std::clamp<int32_t>(r.bottom - r.top, sizeRect->top, std::max(sizeRect->top, sizeRect->bottom));
        r.right = static_cast<int16_t>(r.left + width);
        r.bottom = static_cast<int16_t>(r.top + height);
        if (DragHook) DragHook();
        OrvoCallWindowDef(window, wGrow, reinterpret_cast<intptr_t>(&r));
        orvo_windows::WaitMouseMoved(mouse, &mouse, nullptr);
        OrvoCallWindowDef(window, wGrow, reinterpret_cast<intptr_t>(&r));
    }
    SetPenState(&pen);
    SetPort(saved);

    const int16_t width = static_cast<int16_t>(r.right - r.left), height = static_cast<int16_t>(r.bottom - r.top);
    if (width == from.right - from.left && height == from.bottom - from.top) return 0;
    if (r.left != from.left || r.top != from.top) MoveWindow(window, r.left, r.top, false);
    // 300 high and 400 wide gives 0x012C0190. The 16-bit casts keep a sign from spilling into the
    // other half.
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(height)) << 16) |
                                static_cast<uint16_t>(width));
}

Boolean TrackBox(WindowPtr window, Point, int16_t part) {
    WindowPeek w = Peek(window);
    if (!w) return false;
    // A zoom already asked for needs no tracking. Clearing the flag makes the request count once.
    if (w->windowFlags & kOrvoWindowZoomRequested) {
        w->windowFlags &= static_cast<uint8_t>(~kOrvoWindowZoomRequested);
        return true;
    }
    GrafPtr saved = thePort;
    SetPort(&WMgrPort);
    bool pressed = false;
    Point mouse;
    while (PollMouse(&mouse)) {
        WindowPtr hit = nullptr;
        const bool on = FindWindow(mouse, &hit) == part && hit == window;
        // This message flips the look rather than setting it, so it is sent only when the state
        // changes.
        if (on != pressed) OrvoCallWindowDef(window, wDraw, kOrvoDrawZoomToggle);
        pressed = on;
    }
    if (pressed) OrvoCallWindowDef(window, wDraw, kOrvoDrawZoomToggle);
    SetPort(saved);
    return pressed;
}

namespace {

// The window pop-up menu opened from the icon box or a tile: true when Close was chosen. A zoom
// it asks for is done at once, since nothing after this would act on the request.
bool PopUpFromBox(WindowPtr window) {
    const int16_t part = OrvoWindowPopUpMenu(window);
    if (part == wInZoomIn || part == wInZoomOut) {
        // Dropped before zooming, or the next TrackBox would take it as a second request.
        Peek(window)->windowFlags &= static_cast<uint8_t>(~kOrvoWindowZoomRequested);
        // Translates definition answers (5, 6) into FindWindow's part codes (7, 8), which
        // ZoomWindow expects.
        ZoomWindow(window, part == wInZoomIn ? inZoomIn : inZoomOut, false);
    }
    return part == kCloseChosen;
}

}  // namespace

// True means the window should be closed; closing it is left to the caller. Collapsing and zooming
// are carried out here and do not count as a close.
Boolean TrackGoAway(WindowPtr window, Point start) {
    WindowPeek w = Peek(window);
    if (!w || !w->strucRgn) return false;
    // A collapsed window has no boxes to track: a click anywhere in its structure opens the menu.
    if (w->windowFlags & kOrvoWindowCollapsed)
        return PtInRgn(start, w->strucRgn) && PopUpFromBox(window);
    if (OrvoInCollapseBox(window, start)) {
        if (TrackPressedBox(window, OrvoCollapseBoxRect(window), OrvoDrawCollapseBox)) OrvoCollapseWindow(window);
        return false;
    }
    if (OrvoInCloseBox(window, start)) return TrackPressedBox(window, OrvoCloseBoxRect(window), OrvoDrawCloseBox);
    // The title-bar icon: a double click closes, a single one opens the window pop-up menu.
    OrvoDrawWindowIcon(window, true);
    // A double click settles the answer, and the menu is then not opened.
    const bool close = OrvoWaitDoubleClick() || PopUpFromBox(window);
    OrvoDrawWindowIcon(window, false);
    return close;
}
