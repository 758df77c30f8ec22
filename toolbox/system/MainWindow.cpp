#include "toolbox/system/MainWindow.h"

#include <algorithm>
#include <cstdlib>

#include "host/host.h"
#include "host/signals.h"
#include "toolbox/events/Events.h"
#include "toolbox/system/HandOver.h"
#include "toolbox/system/Prefs.h"

namespace {

constexpr int32_t kMinScreenWidth = 640;
constexpr int32_t kMinScreenHeight = 450;
constexpr Rect kDefaultArea = {0, 0, 480, 650};  // top, left, bottom, right
constexpr int32_t kLinePixels = 8;
constexpr int32_t kPagePixels = 32;
// Resizes that keep coming while one is handled are followed this many times in a row at most.
constexpr int kResizeRounds = 8;
// The host's wait sees only its own input: another copy's hand-over and the end signals are looked
// at between waits, so one wait lasts no longer than this.
constexpr uint32_t kMaxHostWaitMillis = 100;

OrvoAppHooks gApp = {};
OrvoMainWindowHooks gLayers = {};

bool gWindowOpen = false;
OrvoScreenGeometry gGeometry = {};
int32_t gScrollH = 0;
int32_t gScrollV = 0;

bool gResizing = false;
bool gResizePending = false;
int32_t gPendingWidth = 0;
int32_t gPendingHeight = 0;
bool gScreenResized = false;

bool gCloseAsked = false;
bool gEndAsked = false;
bool gConfirming = false;

int16_t MenuBarHeight() { return gLayers.menuBarHeight ? gLayers.menuBarHeight() : 0; }

int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp<int32_t>(v, INT16_MIN, INT16_MAX)); }

void ShowScroll() {
    OrvoSetScrollOffsets(Clamp16(gScrollH), Clamp16(gScrollV), MenuBarHeight());
    host::CurrentPresenter().setScrollBars(host::ScrollBarState{gGeometry.hRange, gScrollH},
                                  host::ScrollBarState{gGeometry.vRange, gScrollV});
}

void RepaintVisible() {
    if (!gLayers.blitScreenRect) return;
    const Rect visible = {0, 0, Clamp16(gGeometry.visibleHeight), Clamp16(gGeometry.visibleWidth)};
    gLayers.blitScreenRect(&visible);
}

void ApplySize(int32_t width, int32_t height) {
    // A minimised window keeps the screen it had.
    if (width <= 0 || height <= 0) return;
    int16_t right = 0, bottom = 0;
    if (gLayers.windowExtent) gLayers.windowExtent(&right, &bottom);
    gGeometry = OrvoComputeScreenGeometry(width, height, right, bottom, host::kScrollBarSize);
    gScrollH = gScrollV = 0;
    ShowScroll();
    const Rect screen = {0, 0, Clamp16(gGeometry.screenHeight), Clamp16(gGeometry.screenWidth)};
    if (gLayers.resizeScreen && gLayers.resizeScreen(&screen)) {
        if (gLayers.fitZoomStates) gLayers.fitZoomStates();
        gScreenResized = true;
    }
}

void Scrolled(int bar, int action, int32_t position) { OrvoScrollAction(bar, action, position); }

void Exposed() {
    if (gLayers.abortMenuTracking) gLayers.abortMenuTracking();
}

// Losing the focus: the scrap's text may go out first; gaining it, it may come in.
void Suspending() {
    if (gApp.allowScrapExport && gApp.allowScrapExport() && gLayers.exportScrap) gLayers.exportScrap();
}

void Resuming() {
    if (gApp.allowScrapImport && gApp.allowScrapImport() && gLayers.importScrap) gLayers.importScrap();
}

// A close, or an end asked by the system, is answered from the pump rather than from inside the
// host's delivery, so that ConfirmQuit may run a dialog with its own loop. While it is up, further
// requests are dropped.
void AnswerEndRequests() {
    if (host::TakeEndSignal() != 0) gEndAsked = true;
    if (gConfirming || (!gCloseAsked && !gEndAsked)) return;
    gConfirming = true;
    const bool agreed = !gApp.confirmQuit || gApp.confirmQuit();
    gConfirming = false;
    gCloseAsked = gEndAsked = false;
    if (!agreed) return;
    // The start-up above ends the program through its exit routines; without it, exit runs them.
    if (gLayers.endProgram)
        gLayers.endProgram();
    else
        std::exit(0);
}

}  // namespace

void OrvoSetAppHooks(const OrvoAppHooks& hooks) { gApp = hooks; }
const OrvoAppHooks& OrvoGetAppHooks() { return gApp; }

void OrvoSetMainWindowHooks(const OrvoMainWindowHooks& hooks) { gLayers = hooks; }
const OrvoMainWindowHooks& OrvoGetMainWindowHooks() { return gLayers; }

void OrvoPumpMessages(uint32_t waitMillis) {
    static const host::InputSink kSink = {
        .mouseMoved = OrvoPostMouseMove,
        .mouseButton = OrvoPostMouseButton,
        .key = OrvoPostKey,
        .character = OrvoPostChar,
        .activation = OrvoPostActivate,
        .resized = OrvoMainWindowResized,
        .closeRequested = OrvoRequestClose,
        .scrolled = Scrolled,
        .exposed = Exposed,
    };
    host::PumpEvents(kSink, std::min(waitMillis, kMaxHostWaitMillis));
    OrvoServeHandOvers();
    AnswerEndRequests();
    if (gScreenResized) {
        gScreenResized = false;
        if (gLayers.afterScreenResize) gLayers.afterScreenResize();
    }
    if (const auto after = OrvoGetEventHooks().afterPump) after();
}

bool OrvoCreateMainWindow(Rect* screenBounds) {
    if (gWindowOpen) return false;
    Rect area = kDefaultArea;
    Boolean maximised = true;
    OrvoReadWindowArea(&area, &maximised);
    const host::ScreenArea normal = {area.left, area.top, area.right, area.bottom};
    if (!host::CurrentPresenter().openWindow(kOrvoProductTitle, normal, maximised)) return false;
    gWindowOpen = true;

    OrvoEventHooks events = OrvoGetEventHooks();
    events.closeRequest = OrvoRequestClose;
    events.suspending = Suspending;
    events.resuming = Resuming;
    OrvoSetEventHooks(events);

    int32_t width = 0, height = 0;
    host::CurrentPresenter().clientSize(&width, &height);
    OrvoMainWindowResized(width, height);
    if (screenBounds) *screenBounds = Rect{0, 0, Clamp16(height), Clamp16(width)};
    return true;
}

void OrvoSaveAndCloseMainWindow() {
    host::WindowPlacement placement;
    if (gWindowOpen && host::CurrentPresenter().windowPlacement(&placement)) {
        const host::ScreenArea& n = placement.normal;
        const Rect rect = {Clamp16(n.top), Clamp16(n.left), Clamp16(n.bottom), Clamp16(n.right)};
        OrvoWriteWindowArea(&rect, placement.maximised);
    } else {
        // The run ended in order all the same: only the placement is not known.
        OrvoWriteWindowArea(nullptr, false);
    }
    if (gWindowOpen) host::CurrentPresenter().closeWindow();
    gWindowOpen = false;
}

void OrvoReleaseScreenAndCursor() {
    if (gLayers.releaseScreen) gLayers.releaseScreen();
    gWindowOpen = false;
}

bool OrvoHasMainWindow() { return gWindowOpen; }

OrvoScreenGeometry OrvoComputeScreenGeometry(int32_t clientWidth, int32_t clientHeight, int32_t neededRight,
                                             int32_t neededBottom, int32_t barSize) {
    const int32_t needW = std::clamp(neededRight, kMinScreenWidth, kOrvoMaxScreenSide);
    const int32_t needH = std::clamp(neededBottom, kMinScreenHeight, kOrvoMaxScreenSide);
    int32_t w = std::clamp(clientWidth, 0, kOrvoMaxScreenSide);
    int32_t h = std::clamp(clientHeight, 0, kOrvoMaxScreenSide);
    // A bar shown takes its thickness from the other direction, which may then need its own bar.
    if (w < needW) {
        h = std::max(h - barSize, 0);
        if (h < needH) w = std::max(w - barSize, 0);
    } else if (h < needH) {
        w = std::max(w - barSize, 0);
        if (w < needW) h = std::max(h - barSize, 0);
    }
    OrvoScreenGeometry g;
    g.visibleWidth = w;
    g.visibleHeight = h;
    g.screenWidth = std::max(w, needW);
    g.screenHeight = std::max(h, needH);
    g.hRange = g.screenWidth - w;
    g.vRange = g.screenHeight - h;
    return g;
}

const OrvoScreenGeometry& OrvoCurrentScreenGeometry() { return gGeometry; }

void OrvoGetScreenScroll(int32_t* h, int32_t* v) {
    if (h) *h = gScrollH;
    if (v) *v = gScrollV;
}

void OrvoMainWindowResized(int32_t width, int32_t height) {
    if (gResizing) {
        gResizePending = true;
        gPendingWidth = width;
        gPendingHeight = height;
        return;
    }
    gResizing = true;
    for (int round = 0; round < kResizeRounds; round++) {
        ApplySize(width, height);
        if (!gResizePending) break;
        gResizePending = false;
        width = gPendingWidth;
        height = gPendingHeight;
    }
    gResizing = false;
}

void OrvoScrollScreen(int bar, int32_t delta) {
    const bool vertical = bar == host::kVerticalBar;
    int32_t& offset = vertical ? gScrollV : gScrollH;
    const int32_t range = vertical ? gGeometry.vRange : gGeometry.hRange;
    // Up to the range itself, so that the last row and column can be brought into view.
    const int64_t wanted = static_cast<int64_t>(offset) + delta;
    const int32_t next = static_cast<int32_t>(std::clamp<int64_t>(wanted, 0, std::max(range, 0)));
    if (next == offset) return;
    offset = next;
    ShowScroll();
    RepaintVisible();
}

void OrvoScrollAction(int bar, int action, int32_t position) {
    const int32_t offset = bar == host::kVerticalBar ? gScrollV : gScrollH;
    switch (action) {
        case host::kScrollLineUp: OrvoScrollScreen(bar, -kLinePixels); break;
        case host::kScrollLineDown: OrvoScrollScreen(bar, kLinePixels); break;
        case host::kScrollPageUp: OrvoScrollScreen(bar, -kPagePixels); break;
        case host::kScrollPageDown: OrvoScrollScreen(bar, kPagePixels); break;
        case host::kScrollThumbTrack:
        case host::kScrollThumbPosition: OrvoScrollScreen(bar, position - offset); break;
        default: break;
    }
}

void OrvoRequestClose() { gCloseAsked = true; }
