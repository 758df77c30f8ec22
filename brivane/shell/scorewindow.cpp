// The score window: a dialog whose view item draws the current part's staves under the measure
// ruler, with the two custom scroll bars and the corner icon; its layout, scrolling and the
// geometry every editing tool asks for.
#include "scorewindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "application.h"
#include "bricvt.h"
#include "britextTool.h"
#include "bridial.h"
#include "bripobj.h"
#include "customscroll.h"
#include "drawhelpers.h"
#include "floatwin.h"
#include "measures.h"
#include "preferences.h"
#include "previews.h"
#include "ruler.h"
#include "saffinst.h"
#include "score.h"
#include "scoreselection.h"
#include "sclesol.h"
#include "sdomuse.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/time/Time.h"
#include "toolbox/windows/Windows.h"

namespace {

// The first four are item numbers in the window's dialog; the sizes are in pixels, and the two
// minimums bound the window in GrowScoreWindow.
enum : int16_t {
    kViewItem = 1,
    kHScrollItem = 2,
    kVScrollItem = 3,
    kCornerItem = 4,
    kBarWidth = 16,
    kVerticalSpare = 32,  // room under the last staff
    kCornerIcon = 104,
    kCornerBackground = 246,
    kMinWidth = 64,
    kMinHeight = 32,
};

// Part codes of the custom scroll bar.
enum : int16_t { kUpArrow = 20, kDownArrow = 21, kPageUp = 22, kPageDown = 23, kThumb = 129 };


// Drops the const so that the geometry routines, which take a const document, can still name its
// window to the toolbox.
WindowPtr WindowOf(const Document* doc) {
    return doc ? reinterpret_cast<WindowPtr>(const_cast<DialogRecord*>(&doc->dialog)) : nullptr;
}

// Any index outside the part gives nullptr, which lets callers pass index - 1 or an index they
// have not checked.
PorteeHandle StaffOf(PartHandle part, int32_t i) {
    if (!part || !(**part).staves || i < 0 || i >= (**part).staffCount) return nullptr;
    return (**part).staves[i];
}


// The lowest window number no other score window holds, '0' to '9', else -1.
int16_t NextWindowNumber(const Document* self) {
    bool used[10] = {};
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontWindow()); w; w = w->nextWindow) {
        const Document* other = ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w));
        if (other && other != self && other->windowNumber >= '0' && other->windowNumber <= '9')
            used[other->windowNumber - '0'] = true;
    }
    for (int16_t i = 0; i < 10; i++)
        if (!used[i]) return static_cast<int16_t>('0' + i);
    return -1;
}

// The part of the view that vertical scrolling moves; the ruler above it stays where it is.
Rect ViewBelowTopBands(const Document* doc) {
    Rect r = doc->viewRect;
    r.top = Clamp16(r.top + GetTopBandsHeight(doc));
    return r;
}

// The region is validated and everything in it drawn again now.
void RedrawRgn(Document* doc, RgnHandle region) {
    if (doc) RedrawRgn(WindowOf(doc), region);
}

void RedrawWindowRect(Document* doc, const Rect& r) {
    if (doc && !EmptyRect(&r)) RedrawRect(WindowOf(doc), &r);
}

void InvalInWindow(Document* doc, const Rect& r) {
    if (doc) InvalWindowRect(WindowOf(doc), &r);
}

// The header strip: icons, or a bar black while the staff plays and grey while not; a red foot.
void DrawPorteeHeader(PorteeHandle staff) {
    Rect strip;
    GetPorteeHeaderRect(staff, &strip);
    if (EmptyRect(&strip)) return;
    RgnHandle clip = ClipToRect(&strip);
    Rect body = strip;
    // The last two pixel rows are kept for the foot.
    body.bottom = Clamp16(body.bottom - 2);
    if (gPreferences.headerIcons) {
        const Portee& s = **staff;
        int16_t icons[6];
        int16_t n = 0;
        // The staff's value picks the set: 1 gives one icon, 2 gives four and 3 gives five; with 0
        // the strip holds just the bevelled box.
        if (s.headerIcons >= 1) icons[n++] = 122;
        if (s.headerIcons > 1) {
            icons[n++] = s.playOn ? 124 : 123;
            icons[n++] = s.velocityMode ? 126 : 125;
            icons[n++] = 127;
            if (s.headerIcons == 3) icons[n++] = 128;
        }
        int16_t y = strip.top;
        for (int16_t i = 0; i < n; i++, y = Clamp16(y + 12)) {
            // Each icon gets a 32 by 32 rectangle but only 12 pixels of advance; what reaches
            // beyond the strip is cut off by the clip.
            Rect r = {y, strip.left, Clamp16(y + 32), Clamp16(strip.left + 32)};
            DrawColorIcon(&r, icons[i]);
        }
        // What the icons leave free above the foot, if anything.
        Rect box = {y, strip.left, body.bottom, strip.right};
        if (box.bottom > box.top) DrawBevelBox(&box, true);
    } else {
        EraseRectWhite(&body);
        Rect inner = body;
        InsetRect(&inner, 1, 1);
        if ((**staff).playOn) {
            PaintRect(&inner);
        } else {
            FillRect(&inner, &gray);
        }
    }
    // The same two rows that FindPorteeBottomEdge recognizes under the mouse. The black line drawn
    // last covers the upper one, so a single red row remains.
    Rect foot = {body.bottom, strip.left, strip.bottom, strip.right};
    ForeColor(redColor);
    PaintRect(&foot);
    ForeColor(blackColor);
    MoveTo(foot.left, foot.top);
    LineTo(Clamp16(foot.right - 1), foot.top);
    RestoreClip(clip);
}

// Staff areas in window coordinates, from the ruler down: each shown staff its band, a hidden one
// the empty band where it would be.
void LayoutPorteeBands(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return;
    const Rect& view = doc->viewRect;
    int16_t h = GetHeaderStripWidth();
    // With the view's top at 0, a ruler of 15 and a scroll value of 40, the first staff starts at
    // -25; if it is 100 high, the next one starts at 75.
    int32_t y = view.top + GetTopBandsHeight(doc) - (doc->vScroll ? GetCtlValue(doc->vScroll) : 0);
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = StaffOf(part, i);
        if (!staff) continue;
        // A hidden staff takes no height, so the staves after it close up.
        int32_t height = (**staff).shown ? std::max<int16_t>((**staff).height, 0) : 0;
        (**staff).area = Rect{Clamp16(y), Clamp16(view.left + h), Clamp16(y + height), view.right};
        y += height;
    }
}

// The margin and the ranges computed again, then the view (with the ruler, or below it) drawn.
void RelayoutAndRedraw(Document* doc, bool withRuler) {
    if (!doc || !doc->currentPart) return;
    ComputeLeftMargin(doc->currentPart);
    UpdateVScrollRange(doc);
    LayoutPorteeBands(doc);
    RedrawWindowRect(doc, withRuler ? doc->viewRect : ViewBelowTopBands(doc));
}

void PlaceItem(Document* doc, int16_t item, const Rect& r) { SetItemRect(WindowOf(doc), item, &r); }

// Moved and sized without being drawn at the old or the new place.
void PlaceScrollBar(ControlHandle bar, const Rect& r) {
    if (!bar) return;
    // The earlier visibility is put back rather than forced on, so a hidden bar stays hidden.
    uint8_t shown = (**bar).contrlVis;
    (**bar).contrlVis = 0;
    MoveControl(bar, r.left, r.top);
    SizeControl(bar, static_cast<int16_t>(r.right - r.left), static_cast<int16_t>(r.bottom - r.top));
    (**bar).contrlVis = shown;
}

// Horizontal scrolling as the custom bar asks for it: the time at the view's right edge gives the
// page.
int16_t HorizontalPage(const Document* doc) {
    int32_t t0 = GetHScrollTime(doc);
    int32_t t1 = WindowXToTime(doc, doc->viewRect.right + 1);
    // The bar counts quarter notes of 96 time units: a view from time 960 to 2496 makes a page of
    // 16.
    return Clamp16((t1 - t0) / 96);
}

}  // namespace

// A score window is known by its tag.
Document* ScoreDocumentOfWindow(WindowPtr window) {
    if (!window || GetWRefCon(window) != kScoreWindowTag) return nullptr;
    // Holds only while the dialog record is the first member of Document, so that the window and
    // the document share one address; NewScoreWindow creates the dialog in the document's own
    // memory for this reason.
    return reinterpret_cast<Document*>(window);
}

// Goes from the frontmost document window to the back and takes the first whose current part has
// an audible staff; nullptr when there is none.
PartHandle FindAudiblePart() {
    for (WindowPeek w = reinterpret_cast<WindowPeek>(FrontNonFloatingWindow()); w; w = w->nextWindow)
        if (Document* doc = ScoreDocumentOfWindow(reinterpret_cast<WindowPtr>(w));
            doc && FindFirstAudibleStaff(doc->currentPart))
            return doc->currentPart;
    return nullptr;
}

// --- Times ---

int32_t GetPorteeEndTime(PorteeHandle staff) {
    int32_t count = GetEventCount(staff);
    if (count <= 0) return 0;
    // Chord members start together, so the running time, not the sum of all durations.
    return EventStartTime(GetEvents(staff), count, count) - 2;
}

// The longest staff decides; a part without staves or events ends at 0.
int32_t GetPartEndTime(PartHandle part) {
    if (!part) return 0;
    int32_t end = 0;
    for (int16_t i = 0; i < (**part).staffCount; i++) end = std::max(end, GetPorteeEndTime(StaffOf(part, i)));
    return end;
}

// --- Geometry ---

int16_t GetHeaderStripWidth() { return gPreferences.headerIcons ? 12 : 8; }

int16_t GetTopBandsHeight(const Document* doc) { return GetRulerHeight(doc); }

void GetMusicRect(const Document* doc, Rect* rect) {
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    if (!doc) return;
    *rect = doc->viewRect;
    // Left of the music stand the header strip and the part's margin: with the view at 0, a strip
    // of 8 and a margin of 40, the music starts at 48.
    int32_t margin = doc->currentPart ? (**doc->currentPart).leftMargin : 0;
    rect->left = Clamp16(rect->left + margin + GetHeaderStripWidth());
    rect->top = Clamp16(rect->top + GetTopBandsHeight(doc));
}

int16_t GetMusicColumnRect(const Document* doc, Rect* rect) {
    GetMusicRect(doc, rect);
    if (!doc || !rect) return 0;
    // The same columns as the music area, but from the view's top, so that the ruler scrolls
    // sideways together with the notes. The result is the width left of the column.
    rect->top = doc->viewRect.top;
    return Clamp16((doc->currentPart ? (**doc->currentPart).leftMargin : 0) + GetHeaderStripWidth());
}

// The returned region is the former clip, which the caller has to hand to RestoreClip.
RgnHandle ClipToMusicRect(const Document* doc) {
    Rect r;
    GetMusicRect(doc, &r);
    return ClipToRect(&r);
}

bool GetPorteeRect(const Document* doc, int16_t index, Rect* rect) {
    Rect empty = {0, 0, 0, 0};
    if (rect) *rect = empty;
    PartHandle part = doc ? doc->currentPart : nullptr;
    // An index equal to the staff count is accepted on purpose: it asks for the place of a new
    // staff.
    if (!part || !rect || index < 0 || index > (**part).staffCount) return false;
    if (index < (**part).staffCount) {
        PorteeHandle staff = StaffOf(part, index);
        if (!staff) return false;
        *rect = (**staff).area;
        return true;
    }
    // Where a new staff would go: under the last one, or under the ruler in a part without staves.
    if (PorteeHandle last = StaffOf(part, index - 1)) {
        *rect = (**last).area;
        // No height: the rectangle marks a position only, and RedrawWindowRect ignores it as
        // empty.
        rect->top = rect->bottom;
    } else {
        Rect music;
        GetMusicRect(doc, &music);
        *rect = Rect{music.top, Clamp16(doc->viewRect.left + GetHeaderStripWidth()), music.top, doc->viewRect.right};
    }
    return true;
}

int16_t FindPorteeBottomEdge(const Document* doc, int16_t y) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return -1;
    for (int16_t i = FindFirstVisiblePortee(part); i < (**part).staffCount; i++) {
        PorteeHandle staff = StaffOf(part, i);
        if (!staff || !(**staff).shown) continue;
        int32_t b = (**staff).area.bottom;
        // The foot of the header strip: with a bottom of 120, rows 118 and 119 match. Hidden
        // staves were skipped above, since their empty bands share an edge with a neighbour.
        if (b - 2 <= y && y < b) return i;
    }
    return -1;
}

// The strip lies left of the staff's area and ends one pixel before it; that free column holds the
// vertical line DrawScoreView draws.
void GetPorteeHeaderRect(PorteeHandle staff, Rect* rect) {
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    if (!staff) return;
    const Rect& a = (**staff).area;
    *rect = Rect{a.top, Clamp16(a.left - GetHeaderStripWidth()), a.bottom, Clamp16(a.left - 1)};
}

// In global coordinates, as the window's content region is kept, so the result can be given back
// to PlaceScoreWindowContent. Empty when there is no window or region.
void GetScoreWindowContentRect(const Document* doc, Rect* rect) {
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    WindowPtr window = WindowOf(doc);
    if (!window || !reinterpret_cast<WindowPeek>(window)->contRgn) return;
    *rect = (**reinterpret_cast<WindowPeek>(window)->contRgn).rgnBBox;
}

void PlaceScoreWindowContent(Document* doc, const Rect& rect) {
    WindowPtr window = WindowOf(doc);
    if (!window || EmptyRect(&rect)) return;
    MoveWindow(window, rect.left, rect.top, false);
    SizeWindow(window, static_cast<int16_t>(rect.right - rect.left), static_cast<int16_t>(rect.bottom - rect.top), true);
    // Sizing the window does not move the bars or the view item; that is done here.
    LayoutScoreWindow(doc);
}

void SetScrollMax(ControlHandle control, int16_t value) {
    if (control) SetCtlMax(control, std::max<int16_t>(value, 0));
}

// Returns the move that really took place: from a value of 5, a delta of -8 stops at 0 and gives
// -5. The sum is made in 32 bits so that it cannot wrap before the clamp.
int16_t MoveScrollValue(ControlHandle control, int16_t delta) {
    if (!control) return 0;
    int32_t old = GetCtlValue(control);
    int32_t value = std::clamp<int32_t>(old + delta, 0, std::max<int16_t>(GetCtlMax(control), 0));
    if (value != old) SetCtlValue(control, static_cast<int16_t>(value));
    return static_cast<int16_t>(GetCtlValue(control) - old);
}

// --- Windows ---

Document* NewScoreWindow() {
    Document* doc = AllocDocument();
    if (!doc) return nullptr;
    SetDAFont(3);
    // A new score opens behind the floating windows, if there are some; otherwise -1 puts it in
    // front of all.
    WindowPtr behind = LastFloatingWindow();
    DialogPtr dialog = GetNewDialog(kScoreWindowDialog, doc, behind ? behind : reinterpret_cast<WindowPtr>(-1));
    SetDAFont(0);
    // No dialog exists yet, so the block alone is released; the later failures go through
    // DisposeScoreWindow, which also takes down the parts and the dialog.
    if (!dialog) {
        DisposePtr(reinterpret_cast<Ptr>(doc));
        return nullptr;
    }
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    doc->dialogId = kScoreWindowDialog;
    PartHandle part = NewPart(doc);
    if (!part || !NewPorteeOfKind(part, kPorteeTreble) || !NewPorteeOfKind(part, kPorteeBass)) {
        SetPort(saved);
        DisposeScoreWindow(doc);
        return nullptr;
    }
    doc->currentPart = part;
    // From here on ScoreDocumentOfWindow recognizes the window; the drawing and scrolling
    // procedures do nothing without this tag.
    SetWRefCon(dialog, kScoreWindowTag);
    SetUserItemProc(dialog, kCornerItem, DrawCornerIcon);
    SetUserItemProc(dialog, kViewItem, DrawScoreView);
    doc->windowNumber = NextWindowNumber(doc);
    doc->carried1 = 99;
    doc->fileKind = 1;
    doc->rulerShown = 1;
    doc->carried3 = 1;
    doc->gridShown = 1;
    ComputeLeftMargin(part);
    Rect r;
    GetItemRect(dialog, kHScrollItem, &r);
    // Both bars start with an empty range from 0 to 0; UpdateVScrollRange gives the vertical one
    // its maximum once the view is laid out.
    doc->hScroll = NewScrollBar(dialog, &r, 0, 0, DrawHScrollLabel, HScrollAction);
    GetItemRect(dialog, kVScrollItem, &r);
    doc->vScroll = NewScrollBar(dialog, &r, 0, 0, nullptr, VScrollAction);
    if (!doc->hScroll || !doc->vScroll) {
        SetPort(saved);
        DisposeScoreWindow(doc);
        return nullptr;
    }
    GetDateTime(&doc->created);
    doc->undo.action = 1;
    TextFont(3);
    TextSize(0);
    SetPort(saved);
    return doc;
}

// False means that the question about saving stopped the closing and the document is untouched; a
// null document counts as closed.
bool CloseScoreWindow(Document* doc) {
    if (!doc) return true;
    if (!AskSaveChanges(doc->modified, doc->fileName, nullptr, nullptr, doc)) return false;
    ClearUndo(doc);
    // Stopping removes the timer task and waits for a callback in flight: nothing is freed under it.
    if (IsPlayingDocument(doc)) StopPlayback();
    DisposeScoreWindow(doc);
    // Done after the window is gone, so that the front window found is the one that takes over.
    HiliteFrontDocument(FrontNonFloatingWindow());
    UpdateFloatingWindows();
    return true;
}

void DisposeScoreWindow(Document* doc) {
    if (!doc) return;
    while (doc->partCount > 0 && doc->parts) RemovePart(doc, doc->parts[doc->partCount - 1]);
    // The part it named has just been removed, and nothing that runs while the dialog goes away
    // may reach it.
    doc->currentPart = nullptr;
    DisposeDialog(WindowOf(doc));
    DisposePtr(reinterpret_cast<Ptr>(doc));
}

// Works out which pixels can stay, moves the items and bars to the new size, updates the range and
// bands, and draws last. The old viewRect is needed for the first step, so it is replaced only
// after that.
void LayoutScoreWindow(Document* doc) {
    WindowPtr window = WindowOf(doc);
    if (!window) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(window);
    Rect port = window->portRect;
    Rect content = {port.top, port.left, Clamp16(port.bottom - kBarWidth), Clamp16(port.right - kBarWidth)};
    // What the old view and the new one share keeps its pixels; the rest is drawn again.
    Rect a = content, b = doc->viewRect, kept;
    a.left = b.left = 0;
    // The last row and column are not kept, so the old edge is drawn again: a view of 400 by 300
    // that grows keeps at most 399 by 299.
    a.bottom--, a.right--, b.bottom--, b.right--;
    SectRect(&a, &b, &kept);
    RgnHandle changed = NewRgn();
    RgnHandle keep = NewRgn();
    CopyRgn(window->visRgn, changed);
    RectRgn(keep, &kept);
    // With an empty old view nothing is kept and the whole visible region is drawn again.
    DiffRgn(changed, keep, changed);
    DisposeRgn(keep);
    SetLightGreyBackground();
    EraseRgn(changed);
    BackColor(whiteColor);

    PlaceItem(doc, kViewItem, content);
    Rect h = {content.bottom, content.left, Clamp16(content.bottom + kBarWidth), content.right};
    PlaceItem(doc, kHScrollItem, h);
    PlaceScrollBar(doc->hScroll, h);
    Rect v = {content.top, content.right, content.bottom, Clamp16(content.right + kBarWidth)};
    PlaceItem(doc, kVScrollItem, v);
    PlaceScrollBar(doc->vScroll, v);
    Rect corner = {Clamp16(port.bottom - kBarWidth), Clamp16(port.right - kBarWidth), port.bottom, port.right};
    PlaceItem(doc, kCornerItem, corner);
    UpdateWindowTitle(doc);
    // Everything below measures by the new view, so it has to be stored before the scroll range
    // and the bands are computed.
    doc->viewRect = content;
    if (PartHandle part = doc->currentPart) SetPartKey(part, (**part).initialKey);
    UpdateVScrollRange(doc);
    LayoutPorteeBands(doc);
    RedrawRgn(doc, changed);
    DisposeRgn(changed);
    SetPort(saved);
}

void RelayoutWholeWindow(Document* doc) {
    if (!doc) return;
    // An empty old view shares nothing with the new one, which makes LayoutScoreWindow redraw all
    // of it.
    doc->viewRect = Rect{0, 0, 0, 0};
    LayoutScoreWindow(doc);
}

void GrowScoreWindow(WindowPtr window) {
    Document* doc = ScoreDocumentOfWindow(window);
    if (!doc) return;
    GrafPtr screen = OrvoScreenPort();
    Rect bounds = screen ? screen->portRect : Rect{0, 0, INT16_MAX, INT16_MAX};
    // Not a place but the limits of the size: top and left hold the smallest height and width,
    // bottom and right the largest.
    Rect limits = {kMinHeight, kMinWidth, Clamp16(bounds.bottom - bounds.top), Clamp16(bounds.right - bounds.left)};
    Point mouse;
    GetMouse(&mouse);
    int32_t size = GrowWindow(window, mouse, &limits);
    if (size == 0) return;
    // The height is in the high word and the width in the low one: 0x012C0190 means 300 high and
    // 400 wide. Zero, handled above, means no change.
    SizeWindow(window, static_cast<int16_t>(size & 0xFFFF), static_cast<int16_t>((size >> 16) & 0xFFFF), true);
    LayoutScoreWindow(doc);
}

void ZoomScoreWindow(WindowPtr window, int16_t partCode) {
    Document* doc = ScoreDocumentOfWindow(window);
    if (!doc) return;
    ZoomWindow(window, partCode, false);
    SetLightGreyBackground();
    // After a zoom no old pixels are reused.
    RelayoutWholeWindow(doc);
}

void DrawScoreView(DialogPtr dialog, int16_t, const Rect*, OrvoDialogItem*) {
    Document* doc = ScoreDocumentOfWindow(dialog);
    if (!doc) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(dialog);
    ForeColor(blackColor);
    const Rect view = doc->viewRect;
    Rect box;
    // Only what lies both in the view and in the current clip is painted; if that is empty, the
    // port is put back and nothing is drawn.
    if (!SectRect(&view, &(**dialog->clipRgn).rgnBBox, &box)) {
        SetPort(saved);
        return;
    }
    EraseRectWhite(&box);
    int32_t t0 = GetHScrollTime(doc);
    int32_t t1 = WindowXToTime(doc, view.right);
    int16_t rulerHeight = 0;
    if (doc->rulerShown) {
        Rect ruler;
        GetRulerRect(doc, &ruler);
        // The height the ruler reports is where the staves begin; it stays 0 while the ruler is
        // hidden.
        rulerHeight = DrawRuler(doc, ruler, t0, t1, box);
    }
    Rect below = view, staves;
    below.top = Clamp16(below.top + rulerHeight);
    RgnHandle clip = ClipToRect(&below);
    // The staves clip to what they are given: never over the ruler.
    if (!SectRect(&box, &below, &staves)) staves = Rect{0, 0, 0, 0};
    int16_t h = GetHeaderStripWidth();
    // The line between the header strips and the staves, in the column that GetPorteeHeaderRect
    // leaves free.
    MoveTo(Clamp16(view.left + h - 1), view.top);
    LineTo(Clamp16(view.left + h - 1), view.bottom);
    // Areas may be out of date after a change of scroll value or height, and the loop below
    // decides by them what to draw.
    LayoutPorteeBands(doc);
    PartHandle part = doc->currentPart;
    for (int16_t i = 0; part && i < (**part).staffCount; i++) {
        PorteeHandle staff = StaffOf(part, i);
        if (!staff || !(**staff).shown) continue;
        const Rect area = (**staff).area;
        if (area.bottom < view.top || area.top >= view.bottom) continue;
        // The update touches just the ruler, so no staff needs drawing.
        if (EmptyRect(&staves)) break;
        DrawPorteeRange(staff, &staves, t0, t1, true);
        if ((**staff).velocityMode) DrawVelocityCurve(part, staff, &view, Clamp16(area.top - view.top), t0);
        DrawPorteeHeader(staff);
    }
    // The clip is opened before the selection is drawn, because a whole-measure highlight reaches
    // up over the ruler.
    RestoreClip(clip);
    // The highlight inverts finished pixels, so it has to follow the staves and the ruler.
    DrawSelection(doc);
    RedrawSelectedTexts(doc);
    SetPort(saved);
}

void DrawCornerIcon(DialogPtr dialog, int16_t, const Rect* rect, OrvoDialogItem*) {
    if (!rect) return;
    Rect square = {rect->top, rect->left, Clamp16(rect->top + 32), Clamp16(rect->left + 32)};
    // The icon marks the front document window; in the others the corner is filled with the
    // background colour.
    if (dialog == FrontNonFloatingWindow()) {
        DrawColorIcon(&square, kCornerIcon);
    } else {
        SetBackPaletteColor(kCornerBackground);
        EraseRect(&square);
        BackColor(whiteColor);
    }
}

void HScrollAction(ControlHandle control, int16_t part) {
    Document* doc = control ? ScoreDocumentOfWindow((**control).contrlOwner) : nullptr;
    if (!doc) return;
    int16_t amount = 0;
    switch (part) {
        case kUpArrow:
        case kDownArrow: amount = 1; break;
        case kPageUp:
        case kPageDown: amount = HorizontalPage(doc); break;
        // The bar already holds the new value, so everything is drawn from it; the amount stays 0
        // and the scroll call at the end then returns without effect.
        case kThumb: RelayoutAndRedrawWindow(doc); break;
        default: return;
    }
    // Positive amounts move back towards the start of the score, so the forward parts are negated.
    if (part == kDownArrow || part == kPageDown) amount = static_cast<int16_t>(-amount);
    ScrollViewHorizontally(doc, amount);
}

void VScrollAction(ControlHandle control, int16_t part) {
    Document* doc = control ? ScoreDocumentOfWindow((**control).contrlOwner) : nullptr;
    if (!doc) return;
    int16_t amount = 0;
    switch (part) {
        case kUpArrow:
        case kDownArrow: amount = 4; break;
        case kPageUp:
        case kPageDown: {
            Rect music;
            GetMusicRect(doc, &music);
            // A page is the visible height of the music, without the ruler.
            amount = static_cast<int16_t>(music.bottom - music.top);
            break;
        }
        // The ruler does not scroll vertically, so drawing starts below it.
        case kThumb: RelayoutAndRedrawMusic(doc); break;
        default: return;
    }
    if (part == kDownArrow || part == kPageDown) amount = static_cast<int16_t>(-amount);
    ScrollViewVertically(doc, amount);
}

void DrawHScrollLabel(ControlHandle control, char* buffer, size_t size, bool) {
    if (!buffer || size == 0) return;
    Document* doc = control ? ScoreDocumentOfWindow((**control).contrlOwner) : nullptr;
    // The bar counts quarters and measures count from 0: a value of 8 is time 768, which in plain
    // 4/4 is measure 2 and is shown as 3.
    int32_t measure = doc ? TimeToMeasure(doc->currentPart, GetCtlValue(control) * 96) : 0;
    std::snprintf(buffer, size, "%d", static_cast<int>(measure + 1));
}

void ScrollViewVertically(Document* doc, int16_t deltaPixels) {
    if (!doc || !doc->vScroll) return;
    int16_t old = GetCtlValue(doc->vScroll);
    MoveScrollValue(doc->vScroll, static_cast<int16_t>(-deltaPixels));
    // The picture moves against the value: with the bar at 10 and a request of 16, the value stops
    // at 0 and the pixels go down by 10.
    int16_t moved = static_cast<int16_t>(old - GetCtlValue(doc->vScroll));
    if (moved == 0) return;
    GrafPtr saved;
    GetPort(&saved);
    SetPort(WindowOf(doc));
    Rect r = ViewBelowTopBands(doc);
    RgnHandle uncovered = NewRgn();
    ScrollRect(&r, 0, moved, uncovered);
    // The highlight has moved with the pixels, so its record must follow, or the next comparison
    // would invert the wrong strip.
    OffsetRect(&doc->selectionRect, 0, moved);
    // The bands have to stand at their new places before the uncovered region is drawn from them.
    LayoutPorteeBands(doc);
    RedrawRgn(doc, uncovered);
    DisposeRgn(uncovered);
    SetPort(saved);
}

void ScrollViewHorizontally(Document* doc, int16_t deltaQuarters) {
    if (!doc || !doc->hScroll || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    // Position, time and signature are read before the bar moves; afterwards the old ones could no
    // longer be found.
    int32_t x0 = GetHScrollX(doc);
    int32_t t0 = GetHScrollTime(doc);
    int16_t key0 = 0, num0 = 0, den0 = 0, key1 = 0, num1 = 0, den1 = 0;
    GetSignatureAtTime(part, t0, &key0, &num0, &den0);
    Rect column;
    GetMusicColumnRect(doc, &column);
    int32_t tRight = WindowXToTime(doc, column.right);
    int16_t moved = MoveScrollValue(doc->hScroll, static_cast<int16_t>(-deltaQuarters));
    if (moved == 0) return;
    int32_t x1 = GetHScrollX(doc);
    GetSignatureAtTime(part, GetHScrollTime(doc), &key1, &num1, &den1);
    // Past the visible span, or with another signature at the line start, nothing can be kept.
    if (std::abs(static_cast<int32_t>(moved)) * 96 >= tRight - t0 || key0 != key1 || num0 != num1 || den0 != den1) {
        RelayoutAndRedrawWindow(doc);
        return;
    }
    GrafPtr saved;
    GetPort(&saved);
    SetPort(WindowOf(doc));
    BackColor(whiteColor);
    RgnHandle uncovered = NewRgn();
    // Taken from the two positions and not from the number of quarters, since their widths can
    // differ. From 200 to 264 the picture moves 64 pixels to the left.
    int16_t dh = Clamp16(x0 - x1);
    ScrollRect(&column, dh, 0, uncovered);
    OffsetRect(&doc->selectionRect, dh, 0);
    LayoutPorteeBands(doc);
    RedrawRgn(doc, uncovered);
    DisposeRgn(uncovered);
    SetPort(saved);
}

void UpdateVScrollRange(Document* doc) {
    if (!doc || !doc->currentPart) return;
    PartHandle part = doc->currentPart;
    // Done even without a vertical bar, as the measure count does not depend on it.
    UpdateMeasureCount(part, false);
    if (!doc->vScroll) return;
    int32_t total = kVerticalSpare;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if (PorteeHandle staff = StaffOf(part, i); staff && (**staff).shown) total += std::max<int16_t>((**staff).height, 0);
    Rect music;
    GetMusicRect(doc, &music);
    // Two shown staves of 100 and the spare 32 make 232; in a music area 180 high the maximum is
    // 52, and in one of 232 or more it is 0.
    int16_t max = Clamp16(std::max<int32_t>(total - (music.bottom - music.top), 0));
    int16_t old = GetCtlMax(doc->vScroll);
    // An unchanged maximum returns before the bands are laid out; LayoutScoreWindow and
    // RelayoutAndRedraw therefore call LayoutPorteeBands themselves afterwards.
    if (max == old) return;
    int16_t value = GetCtlValue(doc->vScroll);
    if (max < old && max < value) {
        // Scrolled past the new end: the picture moves down before the bar lowers its value.
        GrafPtr saved;
        GetPort(&saved);
        SetPort(WindowOf(doc));
        Rect r = ViewBelowTopBands(doc);
        RgnHandle uncovered = NewRgn();
        // With the value at 80 and a new maximum of 52, the picture goes down by 28 pixels, just
        // what the bar is about to lose.
        ScrollRect(&r, 0, static_cast<int16_t>(value - max), uncovered);
        // Left for the next update, because the bands are laid out only after the new maximum is
        // set.
        InvalRgn(uncovered);
        DisposeRgn(uncovered);
        SetPort(saved);
    }
    SetCtlMax(doc->vScroll, max);
    LayoutPorteeBands(doc);
}

// --- Redrawing now and later ---

void RedrawPortee(Document* doc, PorteeHandle staff) {
    if (!doc || !doc->currentPart || !staff) return;
    int16_t index = GetPorteeIndex(doc->currentPart, staff);
    // The index has to lead back to the same staff; one that is not in the current part is not
    // drawn.
    if (StaffOf(doc->currentPart, index) == staff) RedrawPorteeAt(doc, index);
}

void RedrawPorteeAt(Document* doc, int16_t index) {
    if (!doc) return;
    // The staff's height may have changed; the range and bands are brought up to date before its
    // rectangle is read.
    UpdateVScrollRange(doc);
    Rect r;
    if (GetPorteeRect(doc, index, &r)) RedrawWindowRect(doc, r);
}

void RelayoutAndRedrawMusic(Document* doc) { RelayoutAndRedraw(doc, false); }

void RelayoutAndRedrawWindow(Document* doc) { RelayoutAndRedraw(doc, true); }

void InvalPortee(Document* doc, PorteeHandle staff) {
    if (!doc || !staff || !doc->currentPart) return;
    Rect r = (**staff).area;
    // Room for what stands above the staff when the flags are set: a line gap of 8 adds 52 pixels
    // at the top.
    if ((**staff).chordLineFlags) r.top = Clamp16(r.top - 4 * (**staff).lineGap - 20);
    InvalInWindow(doc, r);
    Rect column;
    GetMusicColumnRect(doc, &column);
    Rect notes;
    // Notes may reach above or below the staff's band, so their own rectangle is invalidated too,
    // limited to the times now in view.
    GetPorteeNotesRect(staff, GetHScrollTime(doc), WindowXToTime(doc, (**staff).area.right), &notes);
    if (!EmptyRect(&notes)) InvalInWindow(doc, notes);
}

void ErasePreviewAndInvalPortee(Document* doc, PorteeHandle staff) { InvalPortee(doc, staff); }

// Leaves the ruler alone and draws nothing now, unlike RelayoutAndRedrawMusic; the margin, the
// range and the bands stay as they are.
void InvalMusicArea(Document* doc) {
    if (doc) InvalInWindow(doc, ViewBelowTopBands(doc));
}

void InvalContent(Document* doc) {
    if (doc) InvalInWindow(doc, doc->viewRect);
}
