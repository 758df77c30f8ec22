/*
 * Gathers drawing on the screen bitmap into one bounding box and copies it to the host window when
 * the outermost bracket closes. Drawing calls raise a nesting count and report device rects; at
 * zero the box is turned into client coordinates, emptied and blitted. While copying is off, the
 * blit converts its rect back and stores it in the box again. Resizing and release swap the bitmap
 * under this state, so both reset the count and the box.
 */
#include "toolbox/quickdraw/Screen.h"

#include <algorithm>

#include "host/host.h"
#include "toolbox/events/Cursors.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Geometry.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Shapes.h"

namespace {

int32_t gNesting = 0;
// Device coordinates, right and bottom exclusive; an empty rect means nothing is waiting.
Rect gDirty = {0, 0, 0, 0};
bool gCopyOn = true;
OrvoScreenHooks gHooks = {};

// Held as 32-bit values so that adding them to 16-bit coordinates cannot wrap.
struct Scroll {
    int32_t h, v, bar;
};

Scroll ScrollState() {
    int16_t h = 0, v = 0, bar = 0;
    OrvoGetScrollOffsets(&h, &v, &bar);
    return {h, v, bar};
}

// Saturates instead of wrapping: -32767 less a scroll of 100 stays -32767, where a bare cast would
// give 32669.
int16_t Clamp16(int32_t v) { return static_cast<int16_t>(std::clamp(v, -32767, 32767)); }

// Adds an exclusive device rect to the dirty rect.
void AddDirty(int64_t left, int64_t top, int64_t right, int64_t bottom) {
    // Empty pieces are dropped here, so callers may pass a split that leaves one side with no
    // rows.
    if (left >= right || top >= bottom) return;
    auto clamp = [](int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32767, 32767)); };
    Rect r = {clamp(top), clamp(left), clamp(bottom), clamp(right)};
    UnionRect(&gDirty, &r, &gDirty);
}

// Copies the window rect (left, top)-(right, bottom) from the bitmap at (srcLeft, srcTop), cut to
// what the bitmap holds so that a huge rect costs nothing.
void Copy(const OrvoPixels& px, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t srcLeft,
          int32_t srcTop) {
    if (!px.base) return;
    // A negative source start moves both sides equally: srcLeft -5 becomes 0 and left grows by 5,
    // so pixels keep their place in the window.
    int32_t cut = std::max(0, -srcLeft);
    left += cut;
    srcLeft += cut;
    cut = std::max(0, -srcTop);
    top += cut;
    srcTop += cut;
    // A source start beyond the bitmap makes the remaining width negative, which the test below
    // turns into no copy.
    right = std::min(right, left + (px.width - srcLeft));
    bottom = std::min(bottom, top + (px.height - srcTop));
    if (right <= left || bottom <= top) return;
    host::ScreenPixels screen = {px.base, px.width, px.height, px.rowBytes};
    host::CurrentPresenter().blitScreen(screen, left, top, right - left, bottom - top, srcLeft, srcTop);
}

}  // namespace

void OrvoBeginDraw() { ++gNesting; }

void OrvoEndDraw() {
    // Inner brackets stop here; a surplus call takes the count to -1, so it is set back to 0
    // before going on.
    if (--gNesting > 0) return;
    gNesting = 0;
    if (EmptyRect(&gDirty)) return;
    const Scroll s = ScrollState();
    Rect r = {Clamp16(gDirty.top - s.v), Clamp16(gDirty.left - s.h), Clamp16(gDirty.bottom - s.v),
              Clamp16(gDirty.right - s.h)};
    // Emptied first: while copies are deferred the blit puts the area back.
    gDirty = {0, 0, 0, 0};
    OrvoBlitScreenRect(&r);
}

void OrvoResetDrawNesting() {
    gNesting = 0;
    gDirty = {0, 0, 0, 0};
}

void OrvoAddDirtyRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const OrvoPixels& px = OrvoCurrentPixels();
    if (!px.base || px.id != OrvoScreenBitmapId()) return;
    // The inclusive corner becomes exclusive; widening first keeps the + 1 from overflowing.
    AddDirty(x1, y1, int64_t{x2} + 1, int64_t{y2} + 1);
}

int32_t OrvoDrawNesting() { return gNesting; }
Rect OrvoDirtyRect() { return gDirty; }

void OrvoBlitScreenRect(const Rect* rect) {
    if (!rect) return;
    const Scroll s = ScrollState();
    int32_t left = rect->left, top = rect->top, right = rect->right, bottom = rect->bottom;
    if (!gCopyOn) {
        // Back to device coordinates: the menu bar's rows are the same rows of the bitmap, the rest
        // lies v further down.
        int32_t split = s.v ? std::clamp(s.bar, top, std::max(top, bottom)) : top;
        // With bar 20, v 100 and client rows 0 to 50, split is 20: device rows 0 to 20 and 120 to
        // 150 are added. Without vertical scroll split equals top, so this piece is empty and the
        // next takes the whole rect.
        AddDirty(left + s.h, top, right + s.h, split);
        AddDirty(left + s.h, split + s.v, right + s.h, bottom + s.v);
        return;
    }
    const OrvoPixels px = OrvoBitmapPixels(OrvoScreenBitmapId());
    if (s.v != 0) {
        // The menu bar's rows are never scrolled vertically: they show the same rows of the bitmap.
        bool pinned = false;
        int32_t pinTop = 0;
        if (top < s.bar) {
            pinned = true;
            pinTop = top;
        }
        // A dirty rect that began in the menu bar arrives with v already subtracted. Device row 5
        // with v 100 comes in as -95; adding v finds row 5 again.
        if (top + s.v < s.bar) {
            pinned = true;
            pinTop = top + s.v;
        }
        if (pinned && pinTop < s.bar && left < right) {
            Copy(px, left, pinTop, right, s.bar, left + s.h, pinTop);
            // The scrolled copy starts below the bar, otherwise it would paint scrolled rows over
            // the menu.
            top = s.bar;
        }
    }
    Copy(px, left, top, right, bottom, left + s.h, top + s.v);
}

void OrvoBlitScreenRectTo(const Rect* rect, int16_t h, int16_t v) {
    if (!rect) return;
    const Scroll s = ScrollState();
    int32_t destLeft = h - s.h, destTop = v - s.v;
    int32_t srcTop = rect->top;
    if (destTop < s.bar) {
        // Source and destination advance together: with the bar at 20 and destTop 5, the first 15
        // source rows are skipped.
        srcTop += s.bar - destTop;
        destTop = s.bar;
    }
    int32_t height = rect->bottom - srcTop;
    int32_t width = rect->right - rect->left;
    if (height <= 0 || width <= 0) return;
    Copy(OrvoCurrentPixels(), destLeft, destTop, destLeft + width, destTop + height, rect->left, srcTop);
}

// Switching on copies nothing by itself; what has gathered goes out when the next outermost
// bracket ends.
void OrvoSetScreenCopy(bool on) { gCopyOn = on; }

void OrvoSetWinGColors() {
    uint32_t colours[256];
    const OrvoPaletteEntry* p = OrvoPaletteEntries();
    for (int i = 0; i < 256; ++i)
        colours[i] = (uint32_t{p[i].red} << 16) | (uint32_t{p[i].green} << 8) | p[i].blue;
    // Each entry is packed with red from bit 16, green from bit 8 and blue lowest: 255, 128, 0
    // gives 0xFF8000.
    host::CurrentPresenter().setScreenColours(colours);
}

bool OrvoResizeScreen(const Rect* rect) {
    if (!rect) return false;
    auto width = static_cast<int16_t>(std::clamp<int32_t>(rect->right - rect->left, kOrvoMinScreenWidth, 32767));
    auto height = static_cast<int16_t>(std::clamp<int32_t>(rect->bottom - rect->top, kOrvoMinScreenHeight, 32767));
    GrafPtr saved = thePort;
    // The screen keeps its id, so that every port opened on it stays on it.
    int32_t id = OrvoScreenBitmapId();
    if (id) {
        if (!OrvoReplaceBitmap(id, width, height)) return false;
    } else {
        id = OrvoNewBitmap(width, height);
        if (!id) return false;
    }
    // Holds the bitmap's id, not an address, so it must not be dereferenced.
    screenBits.baseAddr = reinterpret_cast<Ptr>(static_cast<intptr_t>(id));
    // Width is at most 32767, so the top bit is free for the flag: 640 becomes 0x8280.
    screenBits.rowBytes = static_cast<int16_t>(width | 0x8000);
    screenBits.bounds = {0, 0, height, width};
    OrvoResetScreenPort();
    SetPort(OrvoScreenPort());
    OrvoSelectPortBits(thePort);

    // Keeps PaintRect's own bracket from being the outermost, which would copy the grey.
    OrvoBeginDraw();
    const RGBColor grey = {0x8000, 0x8000, 0x8000};
    RGBForeColor(&grey);
    PaintRect(&screenBits.bounds);
    ForeColor(blackColor);
    // Nothing of the grey is copied: the window gets the finished screen below.
    OrvoResetDrawNesting();

    // One bracket around the hooks and the erase, so their drawing reaches the window as a single
    // copy.
    OrvoBeginDraw();
    if (gHooks.rebuildDesktop) gHooks.rebuildDesktop();
    EraseRect(&screenBits.bounds);
    if (gHooks.resetWindows) gHooks.resetWindows();
    ShowCursor();
    OrvoSelectPalette();
    OrvoEndDraw();
    SetPort(saved);
    return true;
}

int16_t OrvoGetScreenDepth(Rect* bounds) {
    if (bounds) *bounds = screenBits.bounds;
    return 8;
}

void OrvoReleaseWinG() {
    // Fetched before screenBits is emptied, as the id is still needed to free the bitmap.
    int32_t id = OrvoScreenBitmapId();
    screenBits = {nullptr, static_cast<int16_t>(0x8000), {0, 0, 0, 0}};
    OrvoDisposeBitmap(id);
    OrvoResetScreenPort();
    OrvoResetDrawNesting();
}

void OrvoSetScreenHooks(const OrvoScreenHooks& hooks) { gHooks = hooks; }
