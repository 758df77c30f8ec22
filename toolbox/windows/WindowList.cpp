// The window list, its layering and the update regions: the recomputation every change ends with.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "toolbox/controls/Controls.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/system/SysError.h"
#include "toolbox/windows/Desktop.h"
#include "toolbox/windows/WindowsInternal.h"

using orvo_windows::Peek;
using orvo_windows::AsPtr;

namespace {

// Keeps the windows in one front-to-back list and works out from it what each shows on the screen.
// Calls that change the order or visibility edit the list first, then run OrvoRecalcWindowRegions,
// which compares each window's visible part with its recorded shownRgn, draws the newly exposed
// frame and desktop, and adds exposed content to updateRgn. BeginUpdate and EndUpdate then limit
// redrawing to that part. Structure, content, shown and update regions are global, while visRgn is
// local to its port. InitWindows must run first, because the recomputation does nothing without
// its port and desktop regions.
constexpr int16_t kCommandKeyCode = 55;

// In global coordinates; an empty rect means there is no menu bar to keep clear.
Rect gMenuBar = {0, 0, 0, 0};
// Window regions computed with an earlier width stay as they are until the window's next
// wCalcRgns.
int16_t gBorderWidth = 2;

// Dialog windows get their items redrawn; the application puts its own routine in place.
void RedrawDialogItems(WindowPtr window) {
    // Runs inside the update bracket OrvoServePendingUpdates opens, so visRgn is by then just the
    // part that needs redrawing.
    if (Peek(window)->windowKind == dialogKind) UpdtDialog(window, window->visRgn);
}

// The desktop: the screen less the menu bar. The painted part keeps only what is still desktop.
void RebuildDesktop(bool forgetPainted) {
    if (!GrayRgn) GrayRgn = NewRgn();
    if (!OrvoShownDesktopRgn) OrvoShownDesktopRgn = NewRgn();
    if (!GrayRgn || !OrvoShownDesktopRgn) return;
    RectRgn(GrayRgn, &screenBits.bounds);
    if (!EmptyRect(&gMenuBar)) {
        if (RgnHandle bar = NewRgn()) {
            RectRgn(bar, &gMenuBar);
            DiffRgn(GrayRgn, bar, GrayRgn);
            DisposeRgn(bar);
        }
    }
    // Forgetting makes the next recomputation paint all the visible desktop again. Keeping the
    // painted part avoids that, less whatever now lies under the menu bar.
    if (forgetPainted)
        SetEmptyRgn(OrvoShownDesktopRgn);
    else
        SectRgn(OrvoShownDesktopRgn, GrayRgn, OrvoShownDesktopRgn);
}

void ScreenRebuilt() {
    RebuildDesktop(true);
    OrvoFrameDesktop(&screenBits.bounds);
}

void ScreenReset() {
    if (WMgrPort.visRgn) ClosePort(&WMgrPort);
    // InitWindows opens the port again only when this rect is empty.
    WMgrPort.portRect = Rect{0, 0, 0, 0};
    OrvoMarkWindowsUnshown();
}

// The order matters: the port has to exist and the painted desktop be forgotten before the
// recomputation, which then paints the visible desktop afresh.
void AfterScreenResize() {
    InitWindows();
    if (OrvoShownDesktopRgn) SetEmptyRgn(OrvoShownDesktopRgn);
    OrvoRecalcWindowRegions();
}

// Only widens the values passed in, so the caller must give them a starting value.
void WindowExtent(int16_t* right, int16_t* bottom) {
    for (WindowPeek w = WindowList; w; w = w->nextWindow) {
        if (!w->visible || !w->strucRgn) continue;
        const Rect& box = (*w->strucRgn)->rgnBBox;
        *right = std::max(*right, box.right);
        *bottom = std::max(*bottom, box.bottom);
    }
}

// Goes by OrvoWindowUnderPoint and not FindWindow, because a wHit message can restore a collapsed
// window or mark a zoom.
int16_t ResizeEdgesUnder(Point where) {
    WindowPtr w = OrvoWindowUnderPoint(where);
    if (!w || !Peek(w)->hilited) return 0;
    return OrvoGetResizeEdges(w, where);
}

void InstallHooks() {
    OrvoScreenHooks screen{};
    screen.rebuildDesktop = ScreenRebuilt;
    screen.resetWindows = ScreenReset;
    OrvoSetScreenHooks(screen);

    // The current set is fetched, changed and put back, so hooks installed by others survive.
    OrvoEventHooks events = OrvoGetEventHooks();
    events.updateWindow = OrvoPendingUpdateWindow;
    events.resizeEdges = ResizeEdgesUnder;
    // GetMouse answers in the current port's coordinates, as every tracking loop expects.
    events.globalToLocal = GlobalToLocal;
    OrvoSetEventHooks(events);

    OrvoMainWindowHooks layers = OrvoGetMainWindowHooks();
    layers.windowExtent = WindowExtent;
    layers.fitZoomStates = OrvoFitZoomStates;
    // A resize routine already in place is left alone.
    if (!layers.afterScreenResize) layers.afterScreenResize = AfterScreenResize;
    OrvoSetMainWindowHooks(layers);
}

// The pointer is compared and not followed, so a window already disposed of can be asked about.
bool InList(WindowPeek window) {
    for (WindowPeek w = WindowList; w; w = w->nextWindow)
        if (w == window) return true;
    return false;
}

// The current port when it is a window's.
WindowPeek CurrentWindow() {
    WindowPeek w = Peek(thePort);
    // An offscreen port or WMgrPort is not in the list and gives null, which makes the
    // invalidating and validating calls do nothing.
    return thePort && InList(w) ? w : nullptr;
}

// Also used when NewWindow fails halfway, with some of the regions still null. Clearing the fields
// keeps a region from being disposed of twice.
void DisposeWindowRegions(WindowPeek w) {
    for (RgnHandle* r : {&w->strucRgn, &w->contRgn, &w->updateRgn, &w->shownRgn, &w->orvoSavedVisRgn}) {
        DisposeRgn(*r);
        *r = nullptr;
    }
}

// rgn in the current window's local coordinates, made global: a copy, nil when none can be made.
RgnHandle ToGlobal(WindowPeek w, RgnHandle rgn) {
    RgnHandle global = NewRgn();
    if (!global) return nullptr;
    CopyRgn(rgn, global);
    // With bounds.left at -100, a local column 10 becomes 110. The caller disposes of the copy.
    OffsetRgn(global, static_cast<int16_t>(-w->port.portBits.bounds.left),
              static_cast<int16_t>(-w->port.portBits.bounds.top));
    return global;
}

// The offset from global coordinates to the port's, as visRgn and the update bracket use it.
void PortOffset(const GrafPort& port, int16_t* dh, int16_t* dv) {
    *dh = static_cast<int16_t>(port.portBits.bounds.left - port.portRect.left);
    *dv = static_cast<int16_t>(port.portBits.bounds.top - port.portRect.top);
}

// Changes the region passed in. Limiting it to the content and the screen keeps out pixels the
// window could not redraw.
void AddUpdate(WindowPeek w, RgnHandle global) {
    SectRgn(global, w->contRgn, global);
    if (GrafPtr screen = OrvoScreenPort(); screen && screen->visRgn) SectRgn(global, screen->visRgn, global);
    UnionRgn(w->updateRgn, global, w->updateRgn);
}

}  // namespace

// Front to back, hidden windows included.
WindowPeek WindowList = nullptr;
GrafPort WMgrPort = {};
RgnHandle GrayRgn = nullptr;
// The desktop pixels already painted. The recomputation paints what is visible beyond this, then
// stores the new visible part.
RgnHandle OrvoShownDesktopRgn = nullptr;
WindowPtr OrvoActiveWindow = nullptr;
void (*DragHook)() = nullptr;
void (*OrvoWindowUpdateHook)(WindowPtr window) = RedrawDialogItems;

namespace orvo_windows {

// Walks the links themselves and not the windows, so removing the first window needs no separate
// case. False means the window wasn't in the list.
bool Unlink(WindowPeek window) {
    for (WindowPeek* link = &WindowList; *link; link = &(*link)->nextWindow) {
        if (*link == window) {
            *link = window->nextWindow;
            window->nextWindow = nullptr;
            return true;
        }
    }
    return false;
}

}  // namespace orvo_windows

// --- Start ---

void InitWindows() {
    // InitWindows may run again, as after a screen resize; the port is opened just when its rect
    // is empty.
    if (EmptyRect(&WMgrPort.portRect)) {
        GrafPtr saved = thePort;
        OpenPort(&WMgrPort);
        SetPort(saved);
    }
    if (!GrayRgn) RebuildDesktop(true);
    InstallHooks();
    ClipAbove(Peek(FrontWindow()));
    // WMgrPort stays current afterwards, so a caller that needs its own port must set it again.
    SetPort(&WMgrPort);
}

// Updates the desktop regions but draws nothing; windows and desktop follow at the next
// recomputation.
void OrvoSetMenuBarRect(const Rect& bar) {
    gMenuBar = bar;
    RebuildDesktop(false);
}

Rect OrvoMenuBarRect() { return gMenuBar; }

void OrvoSetFrameBorderWidth(int16_t width) { gBorderWidth = std::max<int16_t>(width, 0); }

int16_t OrvoFrameBorderWidth() { return gBorderWidth; }

// --- Making and closing ---

WindowPtr NewWindow(void* storage, const Rect* bounds, const char* title, Boolean visible, int16_t procID,
                    WindowPtr behind, Boolean goAwayFlag, int32_t refCon) {
    if (!bounds) return nullptr;
    const WindowDefProcPtr def = OrvoWindowDefFor(procID);
    if (!def) {
        // Refused before anything is made, so nothing is left behind.
        char text[64];
        std::snprintf(text, sizeof text, "NEW WINDOW: Type (%d) non impl\x8ement\x8e", procID);
        OrvoShowSystemError(text);
        return nullptr;
    }
    auto* w = static_cast<WindowPeek>(storage ? storage : static_cast<void*>(NewPtrClear(sizeof(WindowRecord))));
    if (!w) return nullptr;
    // The caller's storage may hold anything. The zeros keep the failure path from disposing of
    // stray handles, and the null windowDefProc keeps SetWTitle from drawing a half-made window.
    std::memset(static_cast<void*>(w), 0, sizeof(WindowRecord));
    w->orvoOwnsStorage = storage == nullptr;

    // Put back if making the window fails; otherwise the new window's port stays current.
    GrafPtr saved = thePort;
    OpenPort(&w->port);
    w->strucRgn = NewRgn();
    w->contRgn = NewRgn();
    w->updateRgn = NewRgn();
    w->shownRgn = NewRgn();
    // Undoes everything made so far, and frees the record only if it was allocated here.
    if (!w->port.visRgn || !w->port.clipRgn || !w->strucRgn || !w->contRgn || !w->updateRgn || !w->shownRgn) {
        ClosePort(&w->port);
        DisposeWindowRegions(w);
        SetPort(saved);
        if (w->orvoOwnsStorage) DisposePtr(reinterpret_cast<Ptr>(w));
        return nullptr;
    }
    TextFont(1);
    SetWTitle(AsPtr(w), title);
    w->goAwayFlag = goAwayFlag;
    w->refCon = refCon;
    w->visible = visible;
    OrvoPlacePort(bounds);
    w->contentColour = whiteColor;
    w->fieldColour = whiteColor;
    w->windowKind = userKind;
    w->procID = procID;
    w->tileIconID = -9999;
    w->titleIconID = -9997;
    w->windowDefProc = def;

    // A behind of -1 puts the window in front, as does an empty list. A null behind goes through
    // SendBehind and puts it at the back.
    if (behind != reinterpret_cast<WindowPtr>(intptr_t{-1}) && WindowList) {
        SendBehind(AsPtr(w), behind);
    } else {
        w->nextWindow = WindowList;
        WindowList = w;
    }
    // wNew comes first because it makes the data and flags that wCalcRgns reads.
    def(procID, AsPtr(w), wNew, 0);
    def(0, AsPtr(w), wCalcRgns, 0);
    if (!visible) SetEmptyRgn(w->port.visRgn);
    OrvoRecalcWindowRegions();
    return AsPtr(w);
}

WindowPtr NewCWindow(void* storage, const Rect* bounds, const char* title, Boolean visible, int16_t procID,
                     WindowPtr behind, Boolean goAwayFlag, int32_t refCon) {
    // Every port draws in colour here: there is nothing more to mark.
    return NewWindow(storage, bounds, title, visible, procID, behind, goAwayFlag, refCon);
}

void CloseWindow(WindowPtr window) {
    WindowPeek w = Peek(window);
    // A window no longer in the list has been closed already, so a second close does nothing.
    if (!w || !InList(w)) return;
    if (CurActivate == window) CurActivate = nullptr;
    if (CurDeactive == window) CurDeactive = nullptr;
    KillControls(window);
    orvo_windows::Unlink(w);
    // Sent while strucRgn still exists; OrvoCallWindowDef ignores a window without one.
    OrvoCallWindowDef(window, wDispose, 0);
    if (OrvoActiveWindow == window) {
        // Cleared first, so SelectWindow has no previous window to dim and doesn't draw the
        // closing one. With no visible window left, this stays null.
        OrvoActiveWindow = nullptr;
        SelectWindow(FrontWindow());
    }
    // The window is out of the list, so what it covered now counts as exposed.
    OrvoRecalcWindowRegions();
    // A bracket left open on it closes with it.
    for (; w->orvoUpdateDepth > 0; w->orvoUpdateDepth--) OrvoEndDraw();
    ClosePort(&w->port);
    DisposeWindowRegions(w);
}

void DisposeWindow(WindowPtr window) {
    WindowPeek w = Peek(window);
    if (!w) return;
    CloseWindow(window);
    // CloseWindow leaves the record itself in place, so the flag can still be read here.
    if (w->orvoOwnsStorage) DisposePtr(reinterpret_cast<Ptr>(w));
}

WindowPtr FrontWindow() {
    for (WindowPeek w = WindowList; w; w = w->nextWindow)
        if (w->visible) return AsPtr(w);
    return nullptr;
}

// --- Layering ---

void ShowHide(WindowPtr window, Boolean show) {
    WindowPeek w = Peek(window);
    if (!w || w->visible == show) return;
    w->visible = show;
    // Forgets what was on the screen, so a window shown again is drawn whole.
    SetEmptyRgn(w->shownRgn);
    OrvoRecalcWindowRegions();
}

void ShowWindow(WindowPtr window) {
    if (!window || Peek(window)->visible) return;
    ShowHide(window, true);
    // A window that appears behind another is shown without being activated.
    if (FrontWindow() == window) SelectWindow(window);
}

void SelectWindow(WindowPtr window) {
    // The active window is not raised again if it has slipped behind others; BringToFront does
    // that.
    if (!window || window == OrvoActiveWindow) return;
    OrvoBeginDraw();
    WindowPtr previous = OrvoActiveWindow;
    OrvoActiveWindow = window;
    // Comes before the raise, so frame pixels the raise exposes are drawn in the active look at
    // once.
    HiliteWindow(window, true);
    BringToFront(window);
    if (previous) HiliteWindow(previous, false);
    OrvoEndDraw();
}

void HiliteWindow(WindowPtr window, Boolean on) {
    WindowPeek w = Peek(window);
    if (!w || w->hilited == on) return;
    w->hilited = on;
    GrafPtr saved = thePort;
    SetPort(&WMgrPort);
    // The definition reads hilited, which is why that was set first. A hidden window isn't drawn,
    // but its change is still recorded for the activate event.
    OrvoCallWindowDef(window, wDraw, 0);
    SetPort(saved);
    (on ? CurActivate : CurDeactive) = window;
}

void BringToFront(WindowPtr window) {
    WindowPeek w = Peek(window);
    if (!w) return;
    // A window outside the list is not added to it.
    if (WindowList != w && orvo_windows::Unlink(w)) {
        w->nextWindow = WindowList;
        WindowList = w;
    }
    OrvoRecalcWindowRegions();
}

void SendBehind(WindowPtr window, WindowPtr behind) {
    WindowPeek w = Peek(window);
    if (!w || window == behind) return;
    // Taken out before the search for the last window, which could otherwise find this one and
    // link it to itself. In a list A, B, C, sending A behind B gives B, A, C, and a null behind
    // gives B, C, A.
    orvo_windows::Unlink(w);
    WindowPeek after = Peek(behind);
    // A window not in the list counts as none: the back.
    if (!after || !InList(after)) {
        after = WindowList;
        while (after && after->nextWindow) after = after->nextWindow;
    }
    if (after) {
        w->nextWindow = after->nextWindow;
        after->nextWindow = w;
    } else {
        w->nextWindow = nullptr;
        WindowList = w;
    }
    SelectWindow(FrontWindow());
    // SelectWindow returns early when the front window is already active, so the new order still
    // needs its own recomputation.
    OrvoRecalcWindowRegions();
}

int16_t FindWindow(Point where, WindowPtr* window) {
    if (window) *window = nullptr;
    if (PtInRect(where, &gMenuBar)) return inMenuBar;
    for (WindowPeek w = Peek(FrontWindow()); w; w = w->nextWindow) {
        const int32_t hit = OrvoCallWindowDef(AsPtr(w), wHit, orvo_windows::PackPoint(where));
        // The point may be in this window's box and still miss it, as at a rounded corner; the
        // search goes on behind.
        if (hit == wNoHit) continue;
        if (window) *window = AsPtr(w);
        // A negative refCon marks a system window, whichever part was hit.
        if (w->refCon < 0) return inSysWindow;
        switch (hit) {
            case wInContent: return inContent;
            case wInDrag: return inDrag;
            case wInGrow: return inGrow;
            case wInGoAway: return inGoAway;
            case wInZoomIn: return inZoomIn;
            case wInZoomOut: return inZoomOut;
            default: return inContent;
        }
    }
    // No window was hit: *window stays null.
    return inSysWindow;
}

// Tests the structure's bounding box, so rounded corners count as inside, and sends no message to
// the definition.
WindowPtr OrvoWindowUnderPoint(Point where) {
    if (PtInRect(where, &gMenuBar)) return nullptr;
    for (WindowPeek w = Peek(FrontWindow()); w; w = w->nextWindow)
        if (w->visible && PtInRect(where, &(*w->strucRgn)->rgnBBox)) return AsPtr(w);
    return nullptr;
}

void SetWTitle(WindowPtr window, const char* title) {
    WindowPeek w = Peek(window);
    if (!w) return;
    // A longer title is cut to leave room for the closing zero; a null title becomes an empty one.
    const size_t n = title ? strnlen(title, sizeof w->title - 1) : 0;
    std::memcpy(w->title, title ? title : "", n);
    w->title[n] = 0;
    OrvoCallWindowDef(window, wDraw, 0);
}

void GetWTitle(WindowPtr window, char* title) {
    if (!window || !title) return;
    // No length is passed, so the caller's buffer must have room for a full title field.
    std::memcpy(title, Peek(window)->title, std::strlen(Peek(window)->title) + 1);
}

void SetWRefCon(WindowPtr window, int32_t refCon) {
    if (window) Peek(window)->refCon = refCon;
}

int32_t GetWRefCon(WindowPtr window) { return window ? Peek(window)->refCon : 0; }

// --- Updates ---

void InvalRect(const Rect* r) {
    WindowPeek w = CurrentWindow();
    if (!w || !r) return;
    if (RgnHandle rgn = NewRgn()) {
        RectRgn(rgn, r);
        InvalRgn(rgn);
        DisposeRgn(rgn);
    }
}

// Works on the current port's window with rgn in local coordinates. The region is copied, so the
// caller's stays unchanged.
void InvalRgn(RgnHandle rgn) {
    WindowPeek w = CurrentWindow();
    if (!w || !rgn) return;
    if (RgnHandle global = ToGlobal(w, rgn)) {
        AddUpdate(w, global);
        DisposeRgn(global);
    }
}

void ValidRect(const Rect* r) {
    WindowPeek w = CurrentWindow();
    if (!w || !r) return;
    if (RgnHandle rgn = NewRgn()) {
        RectRgn(rgn, r);
        ValidRgn(rgn);
        DisposeRgn(rgn);
    }
}

void ValidRgn(RgnHandle rgn) {
    WindowPeek w = CurrentWindow();
    if (!w || !rgn) return;
    if (RgnHandle global = ToGlobal(w, rgn)) {
        // Needs no clipping: taking away pixels that were not pending changes nothing.
        DiffRgn(w->updateRgn, global, w->updateRgn);
        DisposeRgn(global);
    }
}

void BeginUpdate(WindowPtr window) {
    WindowPeek w = Peek(window);
    if (!w || !w->updateRgn || !window->visRgn) return;
    // One saved visRgn per window: an inner bracket on it would lose the outer one's.
    if (w->orvoUpdateDepth > 0) {
        w->orvoUpdateDepth++;
        return;
    }
    OrvoBeginDraw();
    w->orvoUpdateDepth = 1;
    w->orvoSavedVisRgn = NewRgn();
    if (RgnHandle local = NewRgn(); local && w->orvoSavedVisRgn) {
        CopyRgn(window->visRgn, w->orvoSavedVisRgn);
        CopyRgn(w->updateRgn, local);
        int16_t dh, dv;
        PortOffset(*window, &dh, &dv);
        // updateRgn is global and visRgn local, so the copy must be moved before the two are
        // intersected.
        OffsetRgn(local, dh, dv);
        SectRgn(window->visRgn, local, window->visRgn);
        DisposeRgn(local);
    } else {
        DisposeRgn(local);
    }
    // Emptied before the drawing starts, so anything invalidated while redrawing waits for the
    // next update.
    SetEmptyRgn(w->updateRgn);
    // visRgn was changed in place, so a clip worked out from its old value no longer holds.
    OrvoInvalClipCache();
}

void EndUpdate(WindowPtr window) {
    WindowPeek w = Peek(window);
    if (!w || w->orvoUpdateDepth <= 0) return;
    // An inner bracket only counts down; the outermost one restores visRgn and ends the drawing.
    if (--w->orvoUpdateDepth > 0) return;
    if (w->orvoSavedVisRgn) {
        CopyRgn(w->orvoSavedVisRgn, window->visRgn);
        DisposeRgn(w->orvoSavedVisRgn);
        w->orvoSavedVisRgn = nullptr;
    }
    OrvoInvalClipCache();
    OrvoEndDraw();
}

// The frontmost window with something pending is served first.
WindowPtr OrvoPendingUpdateWindow() {
    for (WindowPeek w = WindowList; w; w = w->nextWindow)
        if (w->visible && !EmptyRgn(w->updateRgn)) return AsPtr(w);
    return nullptr;
}

// --- Drawing ---

void ClipAbove(WindowPeek window) {
    // Leaves the desktop less the visible windows in front of the given one; null takes away every
    // visible window.
    if (!WMgrPort.clipRgn || !GrayRgn) return;
    CopyRgn(GrayRgn, WMgrPort.clipRgn);
    for (WindowPeek w = WindowList; w && w != window; w = w->nextWindow)
        if (w->visible) DiffRgn(WMgrPort.clipRgn, w->strucRgn, WMgrPort.clipRgn);
    if (thePort == &WMgrPort) OrvoInvalClipCache();
}

// Walks front to back. remaining starts as the desktop, and each visible window claims its part
// and takes it away, so a window further back gets what is left and the desktop gets the rest.
void OrvoRecalcWindowRegions() {
    if (!WMgrPort.visRgn || !GrayRgn || !OrvoShownDesktopRgn) return;
    RgnHandle remaining = NewRgn(), visible = NewRgn(), exposed = NewRgn(), spare = NewRgn(),
              clip = NewRgn();
    // Stops before anything is changed, so shownRgn still matches the screen and a later call can
    // catch up.
    if (!remaining || !visible || !exposed || !spare || !clip) {
        for (RgnHandle r : {remaining, visible, exposed, spare, clip}) DisposeRgn(r);
        return;
    }
    GrafPtr saved = thePort;
    SetPort(&WMgrPort);
    OrvoBeginDraw();
    // The erasing and the desktop are limited by the regions themselves, not by ClipAbove's clip.
    GetClip(clip);
    ClipRect(&kOrvoWideOpen);
    CopyRgn(GrayRgn, remaining);
    for (WindowPeek w = WindowList; w; w = w->nextWindow) {
        if (!w->visible) {
            SetEmptyRgn(w->shownRgn);
            SetEmptyRgn(w->port.visRgn);
            continue;
        }
        SectRgn(remaining, w->strucRgn, visible);
        // Just the pixels not shown before. If a window spans columns 50 to 199 and the one
        // covering 0 to 99 goes away, 50 to 99 is exposed. This must precede the copy into
        // shownRgn, or nothing would ever count as exposed.
        DiffRgn(visible, w->shownRgn, exposed);
        CopyRgn(visible, w->shownRgn);

        // Uses remaining before this window is taken out of it; the result is global until the
        // offset below.
        SectRgn(remaining, w->contRgn, w->port.visRgn);
        int16_t dh, dv;
        PortOffset(w->port, &dh, &dv);
        OffsetRgn(w->port.visRgn, dh, dv);

        SectRgn(exposed, w->contRgn, spare);
        if (!EmptyRgn(spare)) {
            BackColor(w->contentColour);
            EraseRgn(spare);
            // Content is only erased here; the window's owner redraws it when the update is
            // served.
            UnionRgn(w->updateRgn, spare, w->updateRgn);
        }
        DiffRgn(exposed, w->contRgn, spare);
        if (!EmptyRgn(spare)) {
            // The definition draws only within shownRgn: lend it just the new frame pixels.
            std::swap(w->shownRgn, spare);
            OrvoCallWindowDef(AsPtr(w), wDraw, 0);
            std::swap(w->shownRgn, spare);
        }
        // Last, so the windows behind and the desktop lose the whole structure, frame included.
        DiffRgn(remaining, w->strucRgn, remaining);
    }
    DiffRgn(remaining, OrvoShownDesktopRgn, spare);
    CopyRgn(remaining, OrvoShownDesktopRgn);
    if (!EmptyRgn(spare)) OrvoPaintDesktop(spare);
    // OrvoPaintDesktop and the content erasing leave their own background colour in WMgrPort.
    BackColor(whiteColor);
    SetClip(clip);
    for (RgnHandle r : {remaining, visible, exposed, spare, clip}) DisposeRgn(r);
    OrvoEndDraw();
    SetPort(saved);
}

// Draws nothing itself: the next recomputation treats these windows as wholly exposed.
void OrvoMarkWindowsUnshown() {
    for (WindowPeek w = WindowList; w; w = w->nextWindow)
        if (w->visible) SetEmptyRgn(w->shownRgn);
}

void OrvoPaintDesktop(RgnHandle rgn) {
    if (!rgn || !thePort) return;
    PenState pen;
    GetPenState(&pen);
    int16_t width = 0, height = 0;
    const uint8_t* tile = OrvoDesktopTile(&width, &height);
    if (tile && width > 0 && height > 0) {
        ForeColor(blackColor);
        BackColor(whiteColor);
        // The pen state is put back at the end, but the fore and back colours are not.
        PenMode(patCopy);
        RgnHandle clip = NewRgn();
        if (clip) {
            GetClip(clip);
            // Whole tiles are drawn, and the clip cuts them at the region's edge.
            SetClip(rgn);
            const Rect box = (*rgn)->rgnBBox;
            // Rounds down to a multiple of the tile size, below zero too, where plain division
            // would round up. With a step of 128, 300 gives 256 and -5 gives -128. Tiles thus line
            // up whichever part is repainted.
            auto floorTo = [](int32_t v, int32_t step) { return v >= 0 ? v / step * step : -((-v + step - 1) / step) * step; };
            for (int32_t y = floorTo(box.top, height); y < box.bottom; y += height) {
                for (int32_t x = floorTo(box.left, width); x < box.right; x += width) {
                    const Rect cell = {static_cast<int16_t>(y), static_cast<int16_t>(x), static_cast<int16_t>(y + height),
                                       static_cast<int16_t>(x + width)};
                    // Skips tiles that lie in the bounding box but miss the region.
                    if (RectInRgn(&cell, rgn))
                        OrvoDrawPixelBuffer(tile, width, height, kInversionIndex, cell.left, cell.top);
                }
            }
            SetClip(clip);
            DisposeRgn(clip);
        }
    } else {
        Pattern pattern;
        int32_t fore = blackColor, back = whiteColor;
        OrvoDesktopPattern(&pattern, &fore, &back);
        ForeColor(fore);
        BackColor(back);
        PenMode(patCopy);
        PenPat(&pattern);
        PaintRgn(rgn);
    }
    SetPenState(&pen);
}

Boolean OrvoCmdKeyDown() {
    KeyMap keys;
    GetKeys(keys);
    return OrvoTestKeyMapBit(keys, kCommandKeyCode);
}

void OrvoResetWindows() {
    // The list is dropped without closing its windows, so no wDispose is sent and their records
    // are not freed here.
    WindowList = nullptr;
    OrvoActiveWindow = nullptr;
    CurActivate = CurDeactive = nullptr;
    if (WMgrPort.visRgn) ClosePort(&WMgrPort);
    // The empty portRect makes the next InitWindows open the port again, and the null GrayRgn
    // below makes it rebuild the desktop.
    WMgrPort = GrafPort{};
    DisposeRgn(GrayRgn);
    DisposeRgn(OrvoShownDesktopRgn);
    GrayRgn = OrvoShownDesktopRgn = nullptr;
    gMenuBar = Rect{0, 0, 0, 0};
    gBorderWidth = 2;
    OrvoResetDesktop();
    DragHook = nullptr;
    OrvoWindowUpdateHook = RedrawDialogItems;
}
