// The selection's display and the score window's tracking loops.
#include "scoreselection.h"

#include <algorithm>

#include "bricvt.h"
#include "bridiagr.h"
#include "bridial.h"
#include "briliais.h"
#include "diagramclick.h"
#include "drawhelpers.h"
#include "floatwin.h"
#include "liaisonclick.h"
#include "measures.h"
#include "playbackhooks.h"
#include "score.h"
#include "scorewindow.h"
#include "sclesol.h"
#include "services.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/time/Time.h"

namespace {

// A tick is a sixtieth of a second, so the hold lasts about half a second; Wait tests for more
// than 30, so the change comes at the 31st tick.
constexpr int32_t kHoldTicks = 30;
constexpr int16_t kMinResize = 8;
constexpr int16_t kEdgeScrollPixels = 16;
constexpr int16_t kNoteMarkGlyph = 60;
// The value of QuickDraw's own redColor constant, as ForeColor takes it.
constexpr int16_t kClassicRed = 205;


WindowPtr WindowOf(Document* doc) { return reinterpret_cast<WindowPtr>(&doc->dialog); }

// The document's window as the current port for the time of a drawing.
class WindowPort {
public:
    // Used as a local object, so the caller's port comes back on every return path of the function
    // that holds it.
    explicit WindowPort(Document* doc) {
        GetPort(&saved_);
        SetPort(WindowOf(doc));
    }
    ~WindowPort() { SetPort(saved_); }
    // A copy would restore the saved port a second time, at a moment when another port may be
    // current.
    WindowPort(const WindowPort&) = delete;
    WindowPort& operator=(const WindowPort&) = delete;

private:
    GrafPtr saved_ = nullptr;
};

bool SamePoint(Point a, Point b) { return a.h == b.h && a.v == b.v; }

// The bottom of the range: the top of the staff after the last, or the last staff's own bottom.
int16_t SelectionBottom(Document* doc, int16_t last, int16_t count) {
    if (last + 1 < count) return GetPorteeVisibleTop(doc, static_cast<int16_t>(last + 1));
    Rect music;
    GetMusicRect(doc, &music);
    // The last staff may be scrolled up past the ruler; its bottom is then raised to the top of
    // the music area, never above it.
    return Clamp16(std::max<int32_t>((**(**doc->currentPart).staves[last]).area.bottom, music.top));
}

void DrawRangeSelection(Document* doc) {
    WindowPort port(doc);
    Rect column;
    // The column rather than the music area, because a whole-measure selection also covers the
    // ruler.
    GetMusicColumnRect(doc, &column);
    RgnHandle clip = ClipToRect(&column);
    Rect r;
    if (GetSelectionRect(doc, &r)) {
        RGBColor fore, back;
        GetForeColor(&fore);
        GetBackColor(&back);
        ForeColor(blackColor);
        BackColor(whiteColor);
        // Only what differs from the last highlight changes, so nothing flickers.
        RgnHandle last = NewRgn();
        RgnHandle now = NewRgn();
        RectRgn(last, &doc->selectionRect);
        RectRgn(now, &r);
        // Pixels in both rectangles are already inverted and must stay so. With the old highlight
        // from 100 to 200 and the new one from 100 to 250, the difference is 200 to 250 and that
        // strip alone is inverted.
        XorRgn(last, now, now);
        InvertRgn(now);
        DisposeRgn(now);
        DisposeRgn(last);
        RGBForeColor(&fore);
        RGBBackColor(&back);
        // Kept as what is on the screen now; the scrolling routines shift it together with the
        // pixels, so the next comparison still fits.
        doc->selectionRect = r;
    }
    RestoreClip(clip);
}

// One pass of a tracking loop: feedback drawn, the mouse awaited, the feedback taken away. The
// state goes 1 (a draw procedure, still pressing) to 2 after the hold without movement, then 3 (the
// live image); 0 is the plain frame.
struct Tracker {
    Document* doc;
    Rect* rect;
    DragImageProc proc;
    void* data;
    int16_t cursor;
    int32_t start = 0;
    int state = 0;
    Point origin{}, previous{}, mouse{};

    // Both pictures are XORed, so a second call with the same rectangle takes the first away. Wait
    // may change the state between the two calls, but only among 0, 1 and 2, which all draw the
    // grey frame.
    void Feedback() const {
        if (state == 3) DrawImageXor(rect, proc, data);
        else FrameRectGreyXor(rect);
    }
    // False once the button is up.
    bool Wait() {
        for (;;) {
            if (state == 1 && TickCount() - start > kHoldTicks) {
                // Decided once, by where the mouse is when the hold ends: a mouse away from the
                // origin keeps the plain frame for the rest of the drag, while one that wandered
                // off and came back still gets the image.
                state = SamePoint(mouse, origin) ? 2 : 0;
                if (state == 2) {
                    if (CursHandle c = GetCursor(cursor)) SetCursor(*c);
                }
            }
            bool down = PollMouseLocal(&mouse);
            if (!down) return false;
            if (!SamePoint(mouse, previous) || state == 2) return true;
        }
    }
    // The area under the rectangle shows the object again before its image is XORed over it.
    void Promote() {
        if (state != 2) return;
        RedrawRect(WindowOf(doc), rect);
        state = 3;
    }
};

// A drag has moved when the rectangle followed the mouse; a resize when the mouse ended elsewhere.
template <typename Move>
bool Track(Document* doc, Rect* rect, DragImageProc proc, void* data, int16_t cursor, bool horizontal, bool vertical,
           bool byMouse, Move move) {
    if (!doc || !rect) return false;
    WindowPort port(doc);
    RgnHandle clip = ClipToMusicRect(doc);
    Tracker t{doc, rect, proc, data, cursor};
    t.start = TickCount();
    GetMouseLocal(&t.origin);
    t.previous = t.mouse = t.origin;
    t.state = proc ? 1 : 0;
    // With the button already up the loop is skipped, nothing is drawn and the result is false.
    bool down = StillDown();
    while (down) {
        t.Feedback();
        down = t.Wait();
        // The feedback has to be gone before the view scrolls or the rectangle changes, or its
        // pixels would be scrolled along or left behind.
        t.Feedback();
        // A scrolled view leaves the rectangle and previous as they were. As previous then still
        // differs from the mouse, Wait returns at once and the scrolling goes on while the mouse
        // rests outside the music area.
        if (!AutoScrollAtEdge(doc, t.mouse, horizontal, vertical)) {
            move(rect, static_cast<int16_t>(t.mouse.h - t.previous.h), static_cast<int16_t>(t.mouse.v - t.previous.v));
            t.previous = t.mouse;
        }
        t.Promote();
    }
    RestoreClip(clip);
    InitCursor();
    // previous advances only when the rectangle is moved, so a drag that did nothing but scroll
    // counts as unmoved.
    return !SamePoint(byMouse ? t.mouse : t.previous, t.origin);
}

}  // namespace

// --- The selection record ---

void SelectMeasureRange(Document* doc, int32_t startX, int32_t firstStaff, int32_t endX, int32_t lastStaff) {
    if (!doc || !doc->currentPart) return;
    // Coming from another mode, this deselects the liaisons and diagrams before the range is set.
    SetSelectionMode(doc, 1);
    SetSelectionRange(&(**doc->currentPart).selection, startX, firstStaff, endX, lastStaff);
}

void SetSelectionMode(Document* doc, int16_t mode) {
    if (!doc || !doc->currentPart) return;
    if ((**doc->currentPart).selectionMode == mode) return;
    // Cleared while the old mode is still stored, since ClearSelection chooses by it what to
    // clear; setting the new mode first would leave the old selection standing.
    ClearSelection(doc);
    (**doc->currentPart).selectionMode = static_cast<uint8_t>(mode);
}

void ClearSelection(Document* doc) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    if ((**part).selectionMode == 1) {
        // Must come before the range is zeroed, because the rectangle to redraw is computed from
        // it.
        InvalSelectionRect(doc);
        (**part).selection = SelectionRange{0, 0, 0, 0};
        (**part).measureSelection = 0;
        return;
    }
    SelectAllLiaisons(doc, false);
    SelectAllDiagrammes(doc, false);
    ShowSelection(doc);
}

void DrawSelection(Document* doc) {
    if (!doc) return;
    // An empty last highlight makes the whole range count as new. Over a view that was not just
    // repainted, this would invert the existing highlight back to plain.
    doc->selectionRect = Rect{0, 0, 0, 0};
    ShowSelection(doc);
}

void ShowSelection(Document* doc) {
    if (!doc || !doc->currentPart) return;
    if ((**doc->currentPart).selectionMode == 1) DrawRangeSelection(doc);
    else {
        RedrawSelectedLiaisons(doc);
        RedrawSelectedDiagrammes(doc);
    }
}

bool GetSelectionRect(Document* doc, Rect* rect) {
    if (rect) *rect = Rect{0, 0, 0, 0};
    if (!doc || !rect || !doc->currentPart) return false;
    PartHandle part = doc->currentPart;
    int16_t count = (**part).staffCount;
    if (count <= 0 || !(**part).staves) return false;
    SelectionRange& sel = (**part).selection;
    // A file's staff numbers may lie anywhere: both are stored back within the part.
    sel.firstStaff = std::clamp<int32_t>(sel.firstStaff, 0, count - 1);
    sel.lastStaff = std::clamp<int32_t>(sel.lastStaff, 0, count - 1);
    int32_t lo = std::min(sel.startX, sel.endX), hi = std::max(sel.startX, sel.endX);
    int32_t f = FindFirstVisiblePortee(part);
    if (f > sel.lastStaff) return false;
    int32_t first = std::max(sel.firstStaff, f), last = sel.lastStaff;
    // The range may have been made upwards: firstStaff 3 and lastStaff 1 become 1 to 3 here,
    // without changing the stored record.
    if (first > last) std::swap(first, last);
    const Rect& view = doc->viewRect;
    // A range wholly outside the view collapses to no width. In a view from 0 to 400, a range from
    // 500 to 600 gives 400 for both sides, and EmptyRect below then reports nothing to show.
    int32_t left = std::clamp<int32_t>(PartXToWindowX(doc, lo), view.left, view.right);
    int32_t right = std::clamp<int32_t>(PartXToWindowX(doc, hi), view.left, view.right);
    int32_t bottom = std::min<int32_t>(SelectionBottom(doc, static_cast<int16_t>(last), count) - 1, view.bottom);
    // Whole-measure selections start at the view's top and so include the ruler.
    int32_t top = (**part).measureSelection ? view.top : GetPorteeVisibleTop(doc, static_cast<int16_t>(first));
    *rect = Rect{Clamp16(top), Clamp16(left), Clamp16(bottom), Clamp16(right)};
    if (EmptyRect(rect)) {
        *rect = Rect{0, 0, 0, 0};
        return false;
    }
    return true;
}

void InvalSelectionRect(Document* doc) {
    Rect r;
    if (GetSelectionRect(doc, &r)) InvalWindowRect(WindowOf(doc), &r);
}

void InvalSelectionArea(Document* doc) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    // A copy, so ordering and clamping the staves below does not touch the stored range.
    const SelectionRange sel = (**part).selection;
    // The end of the range is exclusive; one less keeps the second time inside the selection
    // instead of at the start of what follows.
    int32_t t1 = XToTime(part, sel.startX), t2 = XToTime(part, sel.endX - 1);
    int32_t count = (**part).staffCount;
    int32_t first = std::clamp<int32_t>(std::min(sel.firstStaff, sel.lastStaff), 0, count - 1);
    int32_t last = std::clamp<int32_t>(std::max(sel.firstStaff, sel.lastStaff), 0, count - 1);
    for (int32_t i = first; count > 0 && i <= last; i++) {
        Rect r;
        GetPorteeNotesRect((**part).staves[i], t1, t2, &r);
        if (!EmptyRect(&r)) InvalWindowRect(WindowOf(doc), &r);
    }
}

// --- Tracking ---

bool DragRectInView(Document* doc, Rect* rect, DragImageProc proc, void* data, bool horizontal, bool vertical) {
    return Track(doc, rect, proc, data, kMoveCursor, horizontal, vertical, false,
                 [](Rect* r, int16_t dh, int16_t dv) { OffsetRect(r, dh, dv); });
}

bool ResizeRectInView(Document* doc, Rect* rect, DragImageProc proc, void* data) {
    return Track(doc, rect, proc, data, kResizeCursor, true, true, true, [](Rect* r, int16_t dh, int16_t dv) {
        // The corner stops 8 pixels from the opposite side: with left 100, right 120 and a move of
        // -15, the result is 108 and not 105. The mouse can go on without the rectangle, which is
        // why a resize is judged by the mouse.
        r->right = Clamp16(std::max<int32_t>(r->right + dh, r->left + kMinResize));
        r->bottom = Clamp16(std::max<int32_t>(r->bottom + dv, r->top + kMinResize));
    });
}

bool AutoScrollAtEdge(Document* doc, Point point, bool horizontal, bool vertical) {
    if (!doc) return false;
    WindowPort port(doc);
    RgnHandle saved = NewRgn();
    GetClip(saved);
    // Track has clipped the port to the music area, but scrolling also changes the ruler and the
    // scroll bars, so the clip is opened to the whole window meanwhile.
    ClipRect(&WindowOf(doc)->portRect);
    Rect music;
    GetMusicRect(doc, &music);
    int16_t h0 = doc->hScroll ? GetCtlValue(doc->hScroll) : 0;
    int16_t v0 = doc->vScroll ? GetCtlValue(doc->vScroll) : 0;
    // Positive amounts go back towards the start, negative ones onwards. The right and bottom
    // edges already count as outside.
    if (horizontal && point.h < music.left) ScrollViewHorizontally(doc, 1);
    else if (horizontal && point.h >= music.right) ScrollViewHorizontally(doc, -1);
    if (vertical && point.v < music.top) ScrollViewVertically(doc, kEdgeScrollPixels);
    else if (vertical && point.v >= music.bottom) ScrollViewVertically(doc, -kEdgeScrollPixels);
    SetClip(saved);
    DisposeRgn(saved);
    // Judged by the bars' values, so at the end of the range the answer is false and Track moves
    // the rectangle again.
    return (doc->hScroll && GetCtlValue(doc->hScroll) != h0) || (doc->vScroll && GetCtlValue(doc->vScroll) != v0);
}

void DrawImageXor(const Rect* rect, DragImageProc proc, void* data) {
    if (!rect || !proc || EmptyRect(rect)) return;
    GrafPtr window;
    GetPort(&window);
    // The port has the rectangle's size, so CopyBits transfers the image without scaling.
    GrafPtr image = OrvoNewOffscreenPort(static_cast<int16_t>(rect->right - rect->left),
                                         static_cast<int16_t>(rect->bottom - rect->top), 0);
    if (!image) return;
    SetPort(image);
    Rect bounds = image->portRect;
    EraseRect(&bounds);
    proc(&bounds, data);
    SetPort(window);
    // CopyBits colours its result with the port's fore and back colours; black and white keep the
    // image as drawn, and its white ground leaves the window unchanged under XOR.
    ForeColor(blackColor);
    BackColor(whiteColor);
    CopyBits(&image->portBits, &window->portBits, &bounds, rect, srcXor, nullptr);
    OrvoDisposeOffscreenPort(image);
}

void FrameRectGreyXor(const Rect* rect) {
    if (!rect) return;
    PenMode(patXor);
    PenPat(&gray);
    FrameRect(rect);
    // Puts the pen back to the defaults, not to what the caller had set.
    PenNormal();
}

// --- Marks and frames ---

void ToggleMeasureCursor(Document* doc, int16_t measure) {
    if (!doc || measure < 0 || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    WindowPort port(doc);
    RgnHandle clip = ClipToRect(&doc->viewRect);
    // The header of a measure stands left of its first position, so both ends are moved left by
    // their measure's header width to frame the whole cell.
    int32_t left = MeasureToWindowX(doc, measure) - GetMeasureHeaderWidth(part, measure);
    int32_t right = MeasureToWindowX(doc, measure + 1) - GetMeasureHeaderWidth(part, measure + 1) - 1;
    Rect r = {doc->viewRect.top, Clamp16(left), Clamp16(doc->viewRect.top + GetTopBandsHeight(doc)), Clamp16(right)};
    PenMode(patXor);
    PenSize(3, 3);
    PenPat(&gray);
    FrameRect(&r);
    PenNormal();
    RestoreClip(clip);
}

void ToggleNoteMark(Document* doc, PorteeHandle staff, int16_t n) {
    if (!doc || !staff || n < 0) return;
    const NoteEvent* event = GetNoteEvent(staff, n);
    if (!event || event->pitch < 0) return;
    WindowPort port(doc);
    RgnHandle clip = ClipToMusicRect(doc);
    TextFont(GetMusicFont());
    TextSize((**staff).fontSize);
    // Drawn by XOR, so the same call on the same note removes the mark as long as the view has not
    // moved in between.
    TextMode(srcXor);
    MoveTo(Clamp16(NoteToWindowX(doc, staff, n)), GetNoteY(staff, n));
    DrawChar(static_cast<char>(kNoteMarkGlyph));
    // Mode, font and size go back to those a new score window starts with.
    TextMode(srcOr);
    TextFont(3);
    TextSize(0);
    RestoreClip(clip);
}

void FrameRectRed(Document* doc, const Rect* rect) {
    if (!doc || !rect) return;
    WindowPort port(doc);
    RgnHandle clip = ClipToMusicRect(doc);
    ForeColor(kClassicRed);
    // Painted, not XORed: a second call does not remove this frame, only a redraw of the area
    // does.
    FrameRect(rect);
    ForeColor(blackColor);
    RestoreClip(clip);
}

void FlashRect(Document* doc, const Rect* rect) {
    if (!doc || !rect) return;
    WindowPort port(doc);
    RgnHandle clip = ClipToMusicRect(doc);
    FrameRectGreyXor(rect);
    // Twenty ticks are a third of a second; the clip stays the same for both frames so that the
    // second removes the first entirely.
    WaitTicksOrClick(20);
    FrameRectGreyXor(rect);
    RestoreClip(clip);
}

void InvalWindowRect(WindowPtr window, const Rect* rect) {
    if (!window || !rect) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(window);
    InvalRect(rect);
    SetPort(saved);
}

// --- The page-follow loop's window ---

void InstallPlaybackWindowHooks() {
    // Static because its address is handed over and has to outlive this call; the lambdas capture
    // nothing and so convert to plain function pointers.
    static constexpr PlaybackWindowHooks kHooks = {
        [] { return ScoreDocumentOfWindow(FrontNonFloatingWindow()); },
        [](Document* doc) {
            if (doc) SetPort(WindowOf(doc));
        },
        [](Document* doc) { RelayoutWholeWindow(doc); },
        ToggleMeasureCursor,
        ToggleNoteMark,
        [](Document* doc, int32_t quarters) {
            // Clamped before narrowing: 40000 becomes 32767, where a bare cast would give -25536
            // and scroll the other way.
            ScrollViewHorizontally(doc, static_cast<int16_t>(std::clamp<int32_t>(quarters, INT16_MIN, INT16_MAX)));
        },
        [](Document* doc, int16_t value) {
            if (doc && doc->hScroll) SetCtlValue(doc->hScroll, value);
        },
        nullptr,
        [](const EventRecord* event) {
            DialogPtr dialog = nullptr;
            int16_t item = 0;
            // False leaves the event to the caller; true means the dialog has dealt with it.
            if (!event || !IsDialogEvent(event)) return false;
            DialogSelect(event, &dialog, &item);
            return true;
        },
    };
    SetPlaybackWindowHooks(&kHooks);
}
