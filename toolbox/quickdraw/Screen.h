// The emulated screen: one 8-bit bitmap (Offscreen.h) the size of the virtual screen, shown in the
// host's main window through the palette, and the drawing bracket that copies what was drawn on it
// to the window when the outermost drawing call ends.
//
// Coordinates: the bitmap's are device coordinates; the window's client coordinates are those minus
// the scroll offsets (Events.h), except that the menu bar's rows never scroll vertically.
//
// The bitmaps are plain memory: there is no library to load or release for them, so the load
// messages of a missing graphics library cannot occur.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

// The smallest emulated screen.
constexpr int16_t kOrvoMinScreenWidth = 640;
constexpr int16_t kOrvoMinScreenHeight = 450;

// The drawing bracket: every QuickDraw call that writes pixels runs inside one; only the outermost
// OrvoEndDraw copies, once, the bounding box of everything drawn on the screen since the last copy.
void OrvoBeginDraw();
// Copies whatever the screen holds undrawn to the window, whatever port is current, so that screen
// drawing done during offscreen work is not left waiting. Unbalanced calls keep the count at 0.
void OrvoEndDraw();
void OrvoResetDrawNesting();
// Inclusive device coordinates; counts only while the current pixels are the screen's.
void OrvoAddDirtyRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t OrvoDrawNesting();
// The area of the screen drawn since the last copy (device coordinates), empty when none.
Rect OrvoDirtyRect();

// Copies a rect in client coordinates of the main window from the screen bitmap (also the repaint
// of the window). While copies are deferred it is added to the dirty rect instead, converted to
// device coordinates.
void OrvoBlitScreenRect(const Rect* rect);
// Copies a rect of the current port's bitmap (the screen's, or an offscreen port's for the live
// window drag) to the window at the screen position (h, v), moved by the scroll offsets; whatever
// would land above the menu bar's bottom is cut off.
void OrvoBlitScreenRectTo(const Rect* rect, int16_t h, int16_t v);
// On (the start): copies reach the window at once. Off: they only gather in the dirty rect.
void OrvoSetScreenCopy(bool on);
// Hands the palette's colours to the host's window, after the palette changed.
void OrvoSetWinGColors();

// Remakes the screen at the given size (at least 640 x 450): a new bitmap painted mid grey, the
// screen port re-opened over it, the layers above told (OrvoScreenHooks), the screen erased and
// copied. The old screen is kept when no new bitmap can be made (false).
bool OrvoResizeScreen(const Rect* rect);
// Depth 8 always; bounds gets screenBits.bounds when given.
int16_t OrvoGetScreenDepth(Rect* bounds);
// At exit (and in tests): the screen bitmap is freed and screenBits emptied.
void OrvoReleaseWinG();

// Calls into layers built above this one on every resize; each may be nullptr.
struct OrvoScreenHooks {
    // The desktop region and the desktop without the menu bar rebuilt, the painted desktop emptied.
    void (*rebuildDesktop)();
    // The Window Manager's port closed and its rect emptied, every window marked unshown.
    void (*resetWindows)();
};
void OrvoSetScreenHooks(const OrvoScreenHooks& hooks);
