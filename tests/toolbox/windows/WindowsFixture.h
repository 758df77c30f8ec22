// A fresh Window Manager on a 640 x 450 headless screen with a 20-pixel menu bar, the toolbox's
// resource file open (glyphs, fonts), the virtual clock and scripted mouse input.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "tests/support/ScriptedMouse.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/events/Events.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"
#include "toolbox/system/MainWindow.h"
#include "toolbox/windows/Windows.h"

namespace windows_test {

// The tests' coordinates assume this size, which SetUp gives to both the host window and the
// toolbox's screen.
constexpr int16_t kWidth = 640;
constexpr int16_t kHeight = 450;
constexpr Rect kMenuBar = {0, 0, 20, kWidth};

// A region owned by the test.
struct Rgn {
    RgnHandle h = NewRgn();
    Rgn() = default;
    explicit Rgn(const Rect& r) { RectRgn(h, &r); }
    ~Rgn() { DisposeRgn(h); }
    // A copy would dispose of the same handle twice.
    Rgn(const Rgn&) = delete;
    Rgn& operator=(const Rgn&) = delete;
    operator RgnHandle() const { return h; }
};

// Takes the sides in x, y order and stores them in Rect's own: R(100, 100, 400, 300) has top 100,
// left 100, bottom 300, right 400.
inline Rect R(int16_t left, int16_t top, int16_t right, int16_t bottom) { return Rect{top, left, bottom, right}; }

// Builds the toolbox from a clean reset before each test and takes it down again afterwards. The
// order in SetUp counts: resources are opened before the fonts and windows that use them, and the
// screen, menu bar and border are set before InitWindows.
class WindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::SetQuiet(true);
        host::headless::UseVirtualClock(1000000);
        host::headless::ClearInput();
        host::headless::ClearRecords();
        OrvoSetEventHooks({});
        testsupport::ResetToolbox();
        if (openResources_) {
            FILE* f = std::fopen(ORVO_STAGE_DIR "/Worvo/WINIT.RSR", "rb");
            // A fatal failure here skips the test body, but TearDown still runs.
            ASSERT_NE(f, nullptr);
            ASSERT_GT(OrvoOpenResStream(f, "WINIT.RSR"), 0);
        }
        OrvoInitQuickDraw();
        InitFonts();
        host::headless::ResizeWindow(kWidth, kHeight);
        Rect screen = {0, 0, kHeight, kWidth};
        ASSERT_TRUE(OrvoResizeScreen(&screen));
        OrvoResetWindows();
        OrvoSetMenuBarRect(kMenuBar);
        OrvoSetFrameBorderWidth(4);
        InitWindows();
    }
    // Windows go first, while the toolbox they belong to is still up. The real clock comes back
    // last, so later tests are not left on the virtual one.
    void TearDown() override {
        while (WindowList) DisposeWindow(reinterpret_cast<WindowPtr>(WindowList));
        OrvoSetScreenHooks({});
        OrvoSetEventHooks({});
        OrvoSetMainWindowHooks({});
        OrvoReleaseWinG();
        testsupport::ResetToolbox();
        InitFonts();
        OrvoInitQuickDraw();
        host::headless::ClearInput();
        host::headless::UseRealClock();
        host::headless::SetQuiet(false);
    }

    static WindowPtr New(const Rect& r, int16_t procID, bool goAway = true, const char* title = "Fenêtre",
                         bool visible = true) {
        // The -1 means in front of all other windows, so the window created last is on top.
        return NewWindow(nullptr, &r, title, visible, procID, reinterpret_cast<WindowPtr>(intptr_t{-1}), goAway, 0);
    }
    static WindowPeek Peek(WindowPtr w) { return reinterpret_cast<WindowPeek>(w); }

    static void Drag(const std::vector<Point>& points, uint64_t step = 10) { testsupport::ScriptDrag(points, step); }

    // Read by SetUp, so a derived fixture has to change it in its constructor.
    bool openResources_ = true;
};

}  // namespace windows_test
