// The emulated screen and the host window it is shown in: the drawing bracket, the scroll offsets
// with the pinned menu bar, deferred copies, the live-drag copy and the resize.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/headless/screen.h"
#include "tests/support/TempFolder.h"
#include "tests/toolbox/quickdraw/QDTestSupport.h"
#include "toolbox/events/Events.h"

using qdtest::QuickDrawTest;
using qdtest::R;

namespace {

class ScreenTest : public QuickDrawTest {
protected:
    void SetUp() override {
        QuickDrawTest::SetUp();
        host::headless::ResizeWindow(650, 480);
        Rect size = R(0, 0, 480, 650);
        ASSERT_TRUE(OrvoResizeScreen(&size));
        SetPort(OrvoScreenPort());
        Reset();
    }
    void TearDown() override {
        OrvoSetScreenCopy(true);
        OrvoSetScrollOffsets(0, 0, 0);
        OrvoReleaseWinG();
        QuickDrawTest::TearDown();
    }
    // Forgets the copies counted so far and blanks the window.
    static void Reset() {
        host::headless::ResizeWindow(0, 0);
        host::headless::ResizeWindow(650, 480);
    }
    static int Blits() { return host::headless::Window().blits; }
    static uint8_t WindowPixel(int x, int y) {
        host::headless::WindowImage w = host::headless::Window();
        return w.pixels[static_cast<size_t>(y) * w.width + x];
    }
    static void Paint(int16_t top, int16_t left, int16_t bottom, int16_t right) {
        Rect r = R(top, left, bottom, right);
        PaintRect(&r);
    }
};

TEST_F(ScreenTest, TheScreenAndItsPort) {
    EXPECT_EQ(screenBits.bounds.right, 650);
    EXPECT_EQ(screenBits.bounds.bottom, 480);
    EXPECT_EQ(static_cast<uint16_t>(screenBits.rowBytes), 0x8000 | 650);
    EXPECT_EQ(OrvoBitmapId(OrvoScreenPort()), OrvoScreenBitmapId());
    EXPECT_EQ(OrvoScreenPort()->portRect.right, 650);
    Rect bounds;
    EXPECT_EQ(OrvoGetScreenDepth(&bounds), 8);
    EXPECT_EQ(bounds.bottom, 480);
    // A plain port opened now draws on the screen.
    GrafPort port = {};
    OpenPort(&port);
    EXPECT_EQ(OrvoCurrentPixels().id, OrvoScreenBitmapId());
    ClosePort(&port);
    // The window got the palette's colours.
    const OrvoPaletteEntry& black = OrvoPaletteEntries()[qdtest::BlackIndex()];
    EXPECT_EQ(host::headless::Window().colours[qdtest::BlackIndex()],
              (uint32_t{black.red} << 16) | (uint32_t{black.green} << 8) | black.blue);
}

TEST_F(ScreenTest, NestedDrawingCopiesOnceWhenTheOutermostEnds) {
    OrvoBeginDraw();
    Paint(10, 10, 12, 12);
    Paint(40, 30, 41, 35);
    EXPECT_EQ(Blits(), 0);
    EXPECT_EQ(WindowPixel(10, 10), 0);
    OrvoEndDraw();
    EXPECT_EQ(Blits(), 1);
    EXPECT_EQ(WindowPixel(10, 10), qdtest::BlackIndex());
    EXPECT_EQ(WindowPixel(34, 40), qdtest::BlackIndex());
    // One rectangle, the bounding box: the white between the two is copied too.
    EXPECT_EQ(WindowPixel(20, 20), qdtest::WhiteIndex());
    EXPECT_EQ(WindowPixel(36, 40), 0);
    Rect dirty = OrvoDirtyRect();
    EXPECT_TRUE(EmptyRect(&dirty));

    // Drawing into an offscreen port copies nothing.
    GrafPtr off = NewPort(20, 20);
    Reset();
    Paint(0, 0, 20, 20);
    EXPECT_EQ(Blits(), 0);
    // Screen drawing left waiting is copied by the next outermost end, whatever port is current.
    SetPort(OrvoScreenPort());
    OrvoBeginDraw();
    Paint(5, 5, 6, 6);
    SetPort(off);
    OrvoEndDraw();
    EXPECT_EQ(Blits(), 1);
    EXPECT_EQ(WindowPixel(5, 5), qdtest::BlackIndex());
    OrvoEndDraw();  // unbalanced: nothing more, and the count stays at 0
    EXPECT_EQ(OrvoDrawNesting(), 0);
    EXPECT_EQ(Blits(), 1);
}

TEST_F(ScreenTest, ScrollOffsetsKeepTheMenuBarInPlace) {
    OrvoSetScrollOffsets(7, 30, 20);
    // On the menu bar: the same window rows, columns moved by the horizontal offset.
    Paint(3, 50, 4, 51);
    EXPECT_EQ(WindowPixel(43, 3), qdtest::BlackIndex());
    // Below it: rows moved up by the vertical offset.
    Reset();
    Paint(100, 50, 101, 51);
    EXPECT_EQ(Blits(), 1);
    EXPECT_EQ(WindowPixel(43, 70), qdtest::BlackIndex());
    // Rows of the bitmap just below the menu bar lie under it in the window: the window keeps
    // showing the menu bar there.
    Reset();
    Paint(25, 50, 45, 51);
    EXPECT_EQ(WindowPixel(43, 10), qdtest::WhiteIndex());  // bitmap row 10, not row 40
    EXPECT_EQ(WindowPixel(43, 20), 0);  // bitmap row 50 was not drawn: not copied
}

TEST_F(ScreenTest, DeferredCopiesGatherInDeviceCoordinates) {
    OrvoSetScrollOffsets(4, 30, 20);
    OrvoSetScreenCopy(false);
    Paint(100, 50, 101, 51);
    EXPECT_EQ(Blits(), 0);
    Rect dirty = OrvoDirtyRect();
    EXPECT_EQ(dirty.top, 100);  // still where it was drawn, not moved into the window's rows
    EXPECT_EQ(dirty.left, 50);
    // A repaint of window rows 10 to 40: rows 10-19 are the menu bar's, 20-39 bitmap rows 50-69.
    OrvoResetDrawNesting();
    Rect repaint = R(10, 0, 40, 10);
    OrvoBlitScreenRect(&repaint);
    dirty = OrvoDirtyRect();
    EXPECT_EQ(dirty.top, 10);
    EXPECT_EQ(dirty.bottom, 70);
    EXPECT_EQ(dirty.left, 4);
    EXPECT_EQ(dirty.right, 14);
    OrvoSetScreenCopy(true);
    OrvoBeginDraw();
    OrvoEndDraw();
    EXPECT_EQ(Blits(), 2);  // the menu bar's rows and the rest
}

TEST_F(ScreenTest, LiveDragCopiesFromTheCurrentPortToAScreenPosition) {
    GrafPtr image = NewPort(10, 10);
    Paint(0, 0, 10, 10);
    OrvoSetScrollOffsets(0, 5, 20);
    // At screen (100, 22), window row 17: the three rows above the menu bar's bottom are cut off.
    Rect all = R(0, 0, 10, 10);
    OrvoBlitScreenRectTo(&all, 100, 22);
    EXPECT_EQ(Blits(), 1);
    EXPECT_EQ(WindowPixel(100, 19), 0);
    EXPECT_EQ(WindowPixel(100, 20), qdtest::BlackIndex());
    EXPECT_EQ(WindowPixel(109, 26), qdtest::BlackIndex());
    EXPECT_EQ(WindowPixel(109, 27), 0);
    EXPECT_EQ(WindowPixel(110, 20), 0);
    (void)image;
}

TEST_F(ScreenTest, ResizeKeepsTheScreenIdAndCopiesTheErasedScreenOnce) {
    int32_t id = OrvoScreenBitmapId();
    GrafPort window = {};
    OpenPort(&window);  // a port on the screen, as a window's is
    Paint(0, 0, 480, 650);
    static int desktops = 0, windows = 0;
    desktops = windows = 0;
    OrvoSetScreenHooks({[] { desktops++; }, [] { windows++; }});
    Reset();
    Rect small = R(0, 0, 100, 100);
    ASSERT_TRUE(OrvoResizeScreen(&small));
    // Never below the smallest screen.
    EXPECT_EQ(screenBits.bounds.right, kOrvoMinScreenWidth);
    EXPECT_EQ(screenBits.bounds.bottom, kOrvoMinScreenHeight);
    EXPECT_EQ(OrvoScreenBitmapId(), id);
    EXPECT_EQ(desktops, 1);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(Blits(), 1);
    EXPECT_EQ(WindowPixel(639, 449), qdtest::WhiteIndex());
    EXPECT_EQ(WindowPixel(645, 449), 0);
    // The window's port still draws on the screen, within its new size.
    SetPort(&window);
    Paint(-10, -10, 2000, 2000);
    EXPECT_EQ(OrvoCurrentPixels().width, kOrvoMinScreenWidth);
    Rect large = R(0, 0, 600, 800);
    ASSERT_TRUE(OrvoResizeScreen(&large));
    EXPECT_EQ(thePort, &window);  // the caller's port is current again
    EXPECT_EQ(OrvoCurrentPixels().width, 800);
    ClosePort(&window);
    OrvoSetScreenHooks({});
}

TEST_F(ScreenTest, WindowImageAsPng) {
    Paint(0, 0, 10, 20);
    testsupport::TempFolder folder;
    std::string path = folder.path() + "window.png";
    ASSERT_TRUE(host::headless::SaveWindowPng(path));
    int32_t w = 0, h = 0;
    std::vector<uint32_t> rgb;
    ASSERT_TRUE(host::headless::LoadPngRgb(path, &w, &h, &rgb));
    EXPECT_EQ(w, 650);
    EXPECT_EQ(h, 480);
    host::headless::WindowImage image = host::headless::Window();
    EXPECT_EQ(rgb[19], image.colours[qdtest::BlackIndex()]);
    EXPECT_EQ(rgb[20], image.colours[0]);  // never copied
    EXPECT_FALSE(host::headless::SaveWindowPng(folder.path() + "missing/window.png"));
}

}  // namespace
