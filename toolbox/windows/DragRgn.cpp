// Dragging: the grey outline of a region, and the live drag that moves a window's image on the host
// window itself while the screen behind it is redrawn once.
#include <algorithm>
#include <cstring>

#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/WindowsInternal.h"

using orvo_windows::Peek;
using orvo_windows::PollMouse;
using orvo_windows::WaitMouseMoved;

namespace {

// The offset a drag has reached: the rules shared by the outline and the live drag.
struct DragTrack {
    Point start;
    Rect limit;
    Rect slop;
    int16_t axis;
    int16_t dh = 0;
    int16_t dv = 0;

    // Applies the axis; inside the slop rect, pins the point to the limit rect (both ends allowed)
    // and takes its offset. False outside the slop rect, the offset then unchanged.
    bool Step(Point mouse) {
        if (axis == 1) mouse.v = start.v;
        if (axis == 2) mouse.h = start.h;
        if (mouse.h < slop.left || mouse.h >= slop.right || mouse.v < slop.top || mouse.v >= slop.bottom) return false;
        mouse.h = std::clamp(mouse.h, limit.left, std::max(limit.left, limit.right));
        mouse.v = std::clamp(mouse.v, limit.top, std::max(limit.top, limit.bottom));
        dh = static_cast<int16_t>(mouse.h - start.h);
        dv = static_cast<int16_t>(mouse.v - start.v);
        return true;
    }
    int32_t Offset() const {
        return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(dv)) << 16) | static_cast<uint16_t>(dh));
    }
};

Rect Moved(Rect r, int16_t dh, int16_t dv) {
    OffsetRect(&r, dh, dv);
    return r;
}

// The screen's pixels of box into the port's bitmap at (0, 0).
void CopyScreenInto(GrafPtr port, const Rect& box) {
    const OrvoPixels screen = OrvoBitmapPixels(OrvoScreenBitmapId());
    Rect bounds;
    int32_t rowBytes = 0;
    int16_t depth = 0;
    uint8_t* dst = OrvoGetOffscreenBits(port, &bounds, &rowBytes, &depth);
    if (!screen.base || !dst) return;
    const int32_t width = std::min<int32_t>(box.right - box.left, bounds.right - bounds.left);
    for (int32_t y = 0; y < box.bottom - box.top && y < bounds.bottom - bounds.top; y++) {
        const int32_t sy = box.top + y;
        if (sy < 0 || sy >= screen.height || box.left < 0 || box.left + width > screen.width) continue;
        std::memcpy(dst + static_cast<size_t>(y) * rowBytes, screen.base + static_cast<size_t>(sy) * screen.rowBytes + box.left,
                    static_cast<size_t>(width));
    }
}

// The strips of from that to no longer covers: one of the horizontal move's width, one of the
// vertical move's height.
void BlitUncovered(const Rect& from, const Rect& to) {
    const int16_t dh = static_cast<int16_t>(to.left - from.left), dv = static_cast<int16_t>(to.top - from.top);
    Rect strips[2] = {from, from};
    if (dh > 0) strips[0].right = std::min(from.right, to.left);
    else strips[0].left = std::max(from.left, to.right);
    if (dv > 0) strips[1].bottom = std::min(from.bottom, to.top);
    else strips[1].top = std::max(from.top, to.bottom);
    if (dh == 0) strips[0] = Rect{};
    if (dv == 0) strips[1] = Rect{};
    for (const Rect& s : strips)
        if (!EmptyRect(&s)) OrvoBlitScreenRectTo(&s, s.left, s.top);
}

}  // namespace

namespace orvo_windows {

bool PollMouse(Point* where) {
    OrvoPumpMessages(kPollWaitMillis);
    const bool down = StillDown();
    OrvoGetRawMouse(where);
    return down;
}

bool WaitMouseMoved(Point last, Point* where, void (*action)()) {
    for (;;) {
        if (DragHook) DragHook();
        if (action) action();
        const bool down = PollMouse(where);
        if (!down || where->h != last.h || where->v != last.v) return down;
    }
}

}  // namespace orvo_windows

void OrvoServePendingUpdates() {
    if (!OrvoWindowUpdateHook) return;
    GrafPtr saved = thePort;
    // Once each, front to back: a window whose redrawing leaves something to update waits for its
    // update event rather than holding the drag up.
    for (WindowPeek w = WindowList; w;) {
        WindowPeek next = w->nextWindow;
        if (w->visible && !EmptyRgn(w->updateRgn)) {
            WindowPtr window = orvo_windows::AsPtr(w);
            BeginUpdate(window);
            SetPort(window);
            OrvoWindowUpdateHook(window);
            EndUpdate(window);
        }
        w = next;
    }
    SetPort(saved);
}

int32_t DragGrayRgn(RgnHandle rgn, Point start, const Rect* limit, const Rect* slop, int16_t axis, void (*action)()) {
    if (!rgn || !limit || !slop || !thePort) return kOrvoDragOutside;
    PenState pen;
    GetPenState(&pen);
    PenMode(patXor);
    PenPat(&gray);
    ForeColor(blackColor);
    DragTrack track{start, *limit, *slop, axis};
    const Rect box = (*rgn)->rgnBBox;
    Point mouse = start;
    while (PollMouse(&mouse)) {
        if (!track.Step(mouse)) {
            WaitMouseMoved(mouse, &mouse, action);
            continue;
        }
        const Rect outline = Moved(box, track.dh, track.dv);
        FrameRect(&outline);
        WaitMouseMoved(mouse, &mouse, action);
        FrameRect(&outline);
    }
    SetPenState(&pen);
    return track.Step(mouse) ? track.Offset() : kOrvoDragOutside;
}

int32_t OrvoDragWindowContents(WindowPtr window, RgnHandle rgn, Point start, const Rect* limit, const Rect* slop,
                               int16_t axis, void (*action)()) {
    WindowPeek w = Peek(window);
    if (!w || !rgn || !limit || !slop) return kOrvoDragOutside;
    const Rect box = (*rgn)->rgnBBox;
    const Rect& screen = screenBits.bounds;
    const bool usable = !(w->windowFlags & kOrvoWindowCollapsed) && box.left >= 0 && box.top >= 0 &&
                        box.bottom < screen.bottom && box.right < screen.right && window == FrontWindow() &&
                        OrvoWindowUpdateHook && !EmptyRect(&box);
    GrafPtr saved = thePort;
    GrafPtr image = usable ? OrvoNewOffscreenPort(static_cast<int16_t>(box.right - box.left),
                                                  static_cast<int16_t>(box.bottom - box.top), 0)
                           : nullptr;
    SetPort(saved);
    if (!image) return DragGrayRgn(rgn, start, limit, slop, axis, action);

    OrvoServePendingUpdates();
    CopyScreenInto(image, box);
    // The screen behind is redrawn without the window; the host window keeps the old picture.
    OrvoSetScreenCopy(false);
    ShowHide(window, false);
    OrvoServePendingUpdates();
    OrvoSetScreenCopy(true);
    OrvoResetDrawNesting();

    DragTrack track{start, *limit, *slop, axis};
    const Rect imageRect = {0, 0, static_cast<int16_t>(box.bottom - box.top), static_cast<int16_t>(box.right - box.left)};
    Rect shown = box;
    Point mouse = start;
    while (PollMouse(&mouse)) {
        if (track.Step(mouse)) {
            const Rect to = Moved(box, track.dh, track.dv);
            SetPort(image);
            OrvoBlitScreenRectTo(&imageRect, to.left, to.top);
            SetPort(&WMgrPort);
            BlitUncovered(shown, to);
            shown = to;
        }
        WaitMouseMoved(mouse, &mouse, action);
    }
    track.Step(mouse);
    OrvoDisposeOffscreenPort(image);
    SetPort(saved);
    return track.Offset();
}
