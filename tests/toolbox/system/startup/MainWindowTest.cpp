// The main window on the headless backend: the screen's size for a client area, scrolling, resizes
// and the close path.
#include <gtest/gtest.h>

#include <vector>

#include "host/headless/headless.h"
#include "tests/support/TempFolder.h"
#include "tests/support/ToolboxReset.h"
#include "toolbox/events/Events.h"
#include "toolbox/system/Ini.h"
#include "toolbox/system/MainWindow.h"

namespace {

struct GeometryCase {
    int32_t clientWidth, clientHeight, right, bottom;
    int32_t screenWidth, screenHeight, visibleWidth, visibleHeight, hRange, vRange;
};

TEST(ScreenGeometry, SizesTheScreenAndItsBars) {
    const GeometryCase cases[] = {
        // Large enough: no bars, the screen is the client area.
        {800, 600, 0, 0, 800, 600, 800, 600, 0, 0},
        // Smaller than 640 x 450 both ways: both bars.
        {600, 400, 0, 0, 640, 450, 584, 384, 56, 66},
        // A window reaching x = 1200: the horizontal bar, whose height leaves enough rows.
        {1024, 768, 1200, 300, 1200, 752, 1024, 752, 176, 0},
        // ... and when it does not, the vertical bar too.
        {1024, 768, 1200, 760, 1200, 760, 1008, 752, 192, 8},
        // Only the height short: the vertical bar, then the width is short as well.
        {700, 400, 0, 0, 684, 450, 684, 400, 0, 50},
        {650, 400, 0, 0, 640, 450, 634, 384, 6, 66},
        // A window placed far off by a damaged file cannot demand a huge screen.
        {1024, 768, 32767, 32767, 8192, 8192, 1008, 752, 7184, 7440},
    };
    for (const GeometryCase& c : cases) {
        const OrvoScreenGeometry g = OrvoComputeScreenGeometry(c.clientWidth, c.clientHeight, c.right, c.bottom, 16);
        SCOPED_TRACE(testing::Message() << c.clientWidth << "x" << c.clientHeight << " to " << c.right << "," << c.bottom);
        EXPECT_EQ(g.screenWidth, c.screenWidth);
        EXPECT_EQ(g.screenHeight, c.screenHeight);
        EXPECT_EQ(g.visibleWidth, c.visibleWidth);
        EXPECT_EQ(g.visibleHeight, c.visibleHeight);
        EXPECT_EQ(g.hRange, c.hRange);
        EXPECT_EQ(g.vRange, c.vRange);
    }
}

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::SetSettingsFolder(settings.path());
        host::headless::SetQuiet(true);
        host::headless::ClearRecords();
        host::headless::ClearInput();
        host::headless::ResetMainWindow();
        testsupport::ResetToolbox();
        gScreens.clear();
        gBlits.clear();
        gExtentRight = gExtentBottom = 0;
        gOnResize = nullptr;
        OrvoMainWindowHooks hooks = {};
        hooks.resizeScreen = [](const Rect* r) {
            gScreens.push_back(*r);
            if (auto again = gOnResize) {
                gOnResize = nullptr;
                again();
            }
            return true;
        };
        hooks.blitScreenRect = [](const Rect* r) { gBlits.push_back(*r); };
        hooks.windowExtent = [](int16_t* right, int16_t* bottom) {
            *right = gExtentRight;
            *bottom = gExtentBottom;
        };
        hooks.menuBarHeight = [] { return static_cast<int16_t>(20); };
        OrvoSetMainWindowHooks(hooks);
        OrvoSetAppHooks({});
    }
    void TearDown() override {
        if (OrvoHasMainWindow()) OrvoSaveAndCloseMainWindow();
        OrvoSetMainWindowHooks({});
        OrvoSetAppHooks({});
        OrvoSetEventHooks({});
        testsupport::ResetToolbox();
        host::headless::ClearInput();
        host::headless::ResetMainWindow();
        host::headless::SetQuiet(false);
        host::SetSettingsFolder("");
    }

    static int32_t ScrollV() {
        int32_t h = 0, v = 0;
        OrvoGetScreenScroll(&h, &v);
        return v;
    }

    testsupport::TempFolder settings;
    static std::vector<Rect> gScreens;
    static std::vector<Rect> gBlits;
    static int16_t gExtentRight, gExtentBottom;
    static void (*gOnResize)();
};
std::vector<Rect> MainWindowTest::gScreens;
std::vector<Rect> MainWindowTest::gBlits;
int16_t MainWindowTest::gExtentRight = 0;
int16_t MainWindowTest::gExtentBottom = 0;
void (*MainWindowTest::gOnResize)() = nullptr;

bool SameRect(const Rect& a, int16_t top, int16_t left, int16_t bottom, int16_t right) {
    return a.top == top && a.left == left && a.bottom == bottom && a.right == right;
}

TEST_F(MainWindowTest, ScrollsToTheLastRowAndColumnAndNoFurther) {
    OrvoMainWindowResized(600, 400);
    ASSERT_EQ(gScreens.size(), 1u);
    EXPECT_TRUE(SameRect(gScreens[0], 0, 0, 450, 640));
    EXPECT_EQ(host::headless::MainWindow().horizontal.range, 56);
    EXPECT_EQ(host::headless::MainWindow().vertical.range, 66);

    for (int i = 0; i < 9; i++) OrvoScrollAction(host::kVerticalBar, host::kScrollLineDown, 0);
    // 9 lines of 8 would pass the range: the offset stops at it, showing the screen's last row.
    EXPECT_EQ(ScrollV(), 66);
    EXPECT_EQ(host::headless::MainWindow().vertical.position, 66);
    ASSERT_FALSE(gBlits.empty());
    EXPECT_TRUE(SameRect(gBlits.back(), 0, 0, 384, 584));
    const size_t blits = gBlits.size();
    OrvoScrollAction(host::kVerticalBar, host::kScrollPageDown, 0);
    EXPECT_EQ(gBlits.size(), blits) << "nothing moved, nothing repainted";

    OrvoScrollAction(host::kHorizontalBar, host::kScrollThumbTrack, 1000);
    int32_t h = 0;
    OrvoGetScreenScroll(&h, nullptr);
    EXPECT_EQ(h, 56);
    OrvoScrollAction(host::kHorizontalBar, host::kScrollThumbPosition, -5);
    OrvoGetScreenScroll(&h, nullptr);
    EXPECT_EQ(h, 0);
    OrvoScrollAction(host::kVerticalBar, host::kScrollPageUp, 0);
    EXPECT_EQ(ScrollV(), 34);

    // The mouse reads on the screen through the offsets, except over the menu bar.
    OrvoPostMouseMove(10, 100, 0);
    Point p;
    OrvoGetRawMouse(&p);
    EXPECT_EQ(p.v, 134);
    EXPECT_EQ(p.h, 10);
    OrvoPostMouseMove(10, 5, 0);
    OrvoGetRawMouse(&p);
    EXPECT_EQ(p.v, 5);

    // A new size puts the offsets back to 0.
    OrvoMainWindowResized(800, 600);
    EXPECT_EQ(ScrollV(), 0);
    EXPECT_EQ(host::headless::MainWindow().vertical.range, 0);
}

TEST_F(MainWindowTest, AResizeDuringAResizeIsNotLost) {
    gOnResize = [] { OrvoMainWindowResized(1000, 700); };
    OrvoMainWindowResized(600, 400);
    ASSERT_EQ(gScreens.size(), 2u);
    EXPECT_TRUE(SameRect(gScreens[1], 0, 0, 700, 1000));
    EXPECT_EQ(OrvoCurrentScreenGeometry().screenWidth, 1000);
    EXPECT_EQ(OrvoCurrentScreenGeometry().hRange, 0);
    // A window beyond the client area's right edge widens the screen at the next resize.
    gExtentRight = 1200;
    OrvoMainWindowResized(1024, 768);
    EXPECT_EQ(OrvoCurrentScreenGeometry().screenWidth, 1200);
    // A minimised window keeps its screen.
    OrvoMainWindowResized(0, 0);
    EXPECT_EQ(gScreens.size(), 3u);
}

TEST_F(MainWindowTest, OpensWhereTheIniSaysAndServesTheWindowFromThePump) {
    OrvoWriteIniString("Brivane", "Aire", "10 20 710 520 0");
    Rect bounds;
    ASSERT_TRUE(OrvoCreateMainWindow(&bounds));
    const host::headless::MainWindowState w = host::headless::MainWindow();
    EXPECT_EQ(w.title, "Brivane");
    EXPECT_FALSE(w.placement.maximised);
    EXPECT_EQ(w.placement.normal.left, 10);
    EXPECT_EQ(w.placement.normal.bottom, 520);
    EXPECT_TRUE(SameRect(bounds, 0, 0, 500, 700));
    ASSERT_EQ(gScreens.size(), 1u);
    EXPECT_TRUE(SameRect(gScreens[0], 0, 0, 500, 700));

    host::headless::PushResize(500, 300);
    host::headless::PushScroll(host::kVerticalBar, host::kScrollLineDown);
    OrvoPumpMessages(0);
    EXPECT_TRUE(SameRect(gScreens.back(), 0, 0, 450, 640));
    EXPECT_EQ(ScrollV(), 8);

    // Closing asks the application; a no keeps the program running.
    static int asked = 0;
    asked = 0;
    OrvoSetAppHooks({nullptr, nullptr, [] {
                         asked++;
                         return false;
                     }});
    host::headless::PushCloseRequest();
    OrvoPumpMessages(0);
    EXPECT_EQ(asked, 1);
    // Alt+F4 takes the same way.
    host::headless::PushKey(0xE2, true);
    host::headless::PushKey(0x3D, true);
    OrvoPumpMessages(0);
    EXPECT_EQ(asked, 2);
    host::headless::PushKey(0xE2, false);
    OrvoPumpMessages(0);

    host::headless::MoveMainWindow({{30, 40, 730, 540}, true});
    OrvoSaveAndCloseMainWindow();
    EXPECT_FALSE(host::headless::MainWindow().open);
    EXPECT_EQ(OrvoReadIniString("Brivane", "Aire", ""), "30 40 730 540 1");
    EXPECT_EQ(OrvoReadIniInt("Brivane", "Crash", -1), 0);
}

}  // namespace
