// The program's one main window: made at start-up where it was last left, its client area showing
// the emulated screen. The screen is at least 640 x 450 and at least as large as every window on
// it; a smaller client area scrolls it, the menu bar staying in place. The message pump
// (OrvoPumpMessages, Events.h) delivers the host's input, the window's resizes, scrolls and close
// requests, the requests of later copies of the program and the system's end signals.
#pragma once

#include "toolbox/MacTypes.h"

// What the application supplies; a null slot gives the answer shown.
struct OrvoAppHooks {
    // The program loses activation: may the scrap's text go to the desktop's clipboard? Null: no.
    Boolean (*allowScrapExport)();
    // The program is activated: may the clipboard's text come into the scrap? Null: no.
    Boolean (*allowScrapImport)();
    // The window is being closed, or the system asks the program to end: may it end? Null: yes.
    Boolean (*confirmQuit)();
};
void OrvoSetAppHooks(const OrvoAppHooks& hooks);
// The hooks set now, so that a modal loop can answer a close itself and put them back.
const OrvoAppHooks& OrvoGetAppHooks();

// Calls into the managers built above this one; a null slot does nothing.
struct OrvoMainWindowHooks {
    // The screen remade at the size of rect (from 0, 0); false when there is no screen to show.
    bool (*resizeScreen)(const Rect* rect);
    // Copies a rect of the client area from the screen, through the scroll offsets.
    void (*blitScreenRect)(const Rect* rect);
    // At exit: the screen's bitmap freed.
    void (*releaseScreen)();
    // The largest right and bottom edges of the windows' structure regions.
    void (*windowExtent)(int16_t* right, int16_t* bottom);
    // The windows' zoom states fitted to a new screen.
    void (*fitZoomStates)();
    // From the pump after the screen changed size: the painted desktop emptied, every window's
    // regions recomputed, the menu bar redrawn.
    void (*afterScreenResize)();
    // The menu bar's height, whose rows never scroll vertically. Null: 0.
    int16_t (*menuBarHeight)();
    // A repaint ends any menu being tracked.
    void (*abortMenuTracking)();
    // The scrap's text to and from the desktop's clipboard.
    void (*exportScrap)();
    void (*importScrap)();
    // The program ends once the close or the system's end request is agreed to (the start-up's
    // ExitToShell). Null: exit.
    void (*endProgram)();
};
void OrvoSetMainWindowHooks(const OrvoMainWindowHooks& hooks);
// The hooks set now, so that a manager can set its own slots and keep the others.
const OrvoMainWindowHooks& OrvoGetMainWindowHooks();

// Makes the window with the placement the INI file keeps (which also opens this run's statistics),
// else 650 x 480 maximised, and sizes the screen to its client area (given in screenBounds when not
// null). False when no window can be made.
bool OrvoCreateMainWindow(Rect* screenBounds);
// The exit routine: the placement (the normal rect and the maximised flag) and the run's statistics
// to the INI file, then the window destroyed. Without a window the statistics are still written.
void OrvoSaveAndCloseMainWindow();
// The exit routine: the screen's bitmap and the cursor freed, the main window forgotten.
void OrvoReleaseScreenAndCursor();
bool OrvoHasMainWindow();

// The screen needed for a client area of that size (scroll bars included) and windows reaching to
// neededRight and neededBottom. The screen is never below 640 x 450 nor above kOrvoMaxScreenSide,
// whatever positions windows were given.
constexpr int32_t kOrvoMaxScreenSide = 8192;
struct OrvoScreenGeometry {
    int32_t screenWidth;
    int32_t screenHeight;
    int32_t visibleWidth;  // the part of the client area left to the screen by the bars
    int32_t visibleHeight;
    int32_t hRange;  // the largest scroll offsets; 0 when that bar is hidden
    int32_t vRange;
};
OrvoScreenGeometry OrvoComputeScreenGeometry(int32_t clientWidth, int32_t clientHeight, int32_t neededRight,
                                             int32_t neededBottom, int32_t barSize);
// The geometry in use and the scroll offsets, within 0 and the ranges.
const OrvoScreenGeometry& OrvoCurrentScreenGeometry();
void OrvoGetScreenScroll(int32_t* h, int32_t* v);

// The client area has a new size: the screen is remade for it and the scroll offsets return to 0.
// A size that comes while one is being handled is handled next, so the last one always holds.
void OrvoMainWindowResized(int32_t width, int32_t height);
// Scrolls by delta pixels (bar: host::ScrollBarKind), within 0 and the range; the window shows the
// screen again at the new offsets.
void OrvoScrollScreen(int bar, int32_t delta);
// A scroll bar's action (host::ScrollBarAction): a line is 8 pixels, a page 32; the thumb goes to
// its position.
void OrvoScrollAction(int bar, int action, int32_t position);
// The window's close box or Alt+F4: from the pump, ConfirmQuit, and the program ends when it agrees.
void OrvoRequestClose();
