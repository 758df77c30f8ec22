// The drawing helpers: the palette (short ones included), the bevelled box and dimming as pixels,
// and the colour picker's placement and choice with the mouse.
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"
#include "host/headless/screen.h"
#include "toolbox/quickdraw/Primitives.h"

namespace appdialogs_test {
namespace {

uint8_t IndexOf(int16_t entry) {
    RGBColor c;
    GetPaletteRGB(entry, &c);
    return static_cast<uint8_t>(Color2Index(&c));
}

TEST_F(AppDialogsTest, BevelBoxEdgesAndDimming) {
    WindowPtr w = New(windows_test::R(100, 100, 300, 200), documentProc);
    SetPort(w);
    Rect box = {10, 10, 40, 70};
    DrawBevelBox(&box, true);
    EXPECT_EQ(Pixel(10, 20), IndexOf(255));  // outer left
    EXPECT_EQ(Pixel(30, 10), IndexOf(255));  // outer top
    EXPECT_EQ(Pixel(69, 20), IndexOf(251));  // outer right
    EXPECT_EQ(Pixel(30, 39), IndexOf(251));  // outer bottom
    EXPECT_EQ(Pixel(11, 20), IndexOf(246));  // inner left
    EXPECT_EQ(Pixel(68, 20), IndexOf(249));  // inner right
    EXPECT_EQ(Pixel(30, 38), IndexOf(249));  // inner bottom
    EXPECT_EQ(Pixel(30, 11), IndexOf(246));  // inner top
    EXPECT_EQ(Pixel(30, 25), IndexOf(247));  // the face

    Rect dim = {50, 10, 60, 20};
    ForeColor(blackColor);
    PaintRect(&dim);
    DimRect(&dim);
    int whites = 0;
    for (int16_t v = 50; v < 60; v++)
        for (int16_t h = 10; h < 20; h++) whites += Pixel(h, v) == IndexOf(0) ? 0 : Pixel(h, v) != Pixel(10, 50) || (h + v) % 2 == 0;
    EXPECT_GT(whites, 0);
    int changed = 0;
    for (int16_t h = 10; h < 20; h++) changed += Pixel(h, 50) != Pixel(static_cast<int16_t>(h + 1), 50);
    EXPECT_GE(changed, 8);  // every other pixel
}

TEST_F(AppDialogsTest, AShortPaletteIsNeverReadPastItsEnd) {
    ResetDrawHelpers();
    testsupport::OpenSourceResources("'pltt' 128 {\n color 0xFFFF 0 0\n color 0 0xFFFF 0\n}\n", "SHORT.RSR");
    ASSERT_TRUE(LoadColorPalette());
    RGBColor c;
    GetPaletteRGB(1, &c);
    EXPECT_EQ(c.green, 0xFFFF);
    for (int16_t i : {2, 200, 255}) {
        GetPaletteRGB(i, &c);
        EXPECT_EQ(c.red + c.green + c.blue, 0) << i;
    }
    GetPaletteRGB(300, &c);
    EXPECT_EQ(c.red + c.green + c.blue, 0);
    const RGBColor green = {0, 0xFFFF, 0};
    EXPECT_EQ(FindPaletteIndex(&green), 1);
    const RGBColor none = {1, 2, 3};
    EXPECT_EQ(FindPaletteIndex(&none), -1);
}

TEST(PalettePickerTest, PlacementKeepsThePickerOnTheScreen) {
    const Rect screen = {0, 0, 450, 640};
    struct Case {
        Point mouse;
        uint8_t index;
        Rect expected;
    } cases[] = {
        {{200, 300}, 0, {200, 300, 280, 620}},
        {{200, 300}, 33, {190, 290, 270, 610}},   // cell (1, 1) under the mouse
        {{200, 630}, 0, {200, 320, 280, 640}},    // right edge
        {{440, 10}, 255, {370, 0, 450, 320}},     // left and bottom edges
        {{5, 5}, 250, {0, 0, 80, 320}},           // top
    };
    for (const Case& c : cases) {
        Rect r = PalettePickerRect(c.mouse, c.index, &screen);
        EXPECT_EQ(r.top, c.expected.top);
        EXPECT_EQ(r.left, c.expected.left);
        EXPECT_EQ(r.bottom, c.expected.bottom);
        EXPECT_EQ(r.right, c.expected.right);
    }
    const Rect port = {0, 0, 80, 320};
    EXPECT_EQ(PaletteCellAtPoint(&port, Point{0, 0}), 0);
    EXPECT_EQ(PaletteCellAtPoint(&port, Point{15, 25}), 34);
    EXPECT_EQ(PaletteCellAtPoint(&port, Point{79, 319}), 255);
    EXPECT_EQ(PaletteCellAtPoint(&port, Point{80, 10}), -1);
    EXPECT_EQ(PaletteCellAtPoint(&port, Point{-1, 10}), -1);
}

// The picker opens with the current cell (40: column 8, row 1) under the mouse. Each pick starts
// from a queue without the mouse events of the one before, as an event loop leaves it.
TEST_F(AppDialogsTest, PickerChoosesTheCellReleasedOver) {
    WindowPtr w = New(windows_test::R(20, 60, 620, 420), documentProc);
    SetPort(w);
    struct Case {
        const char* what;
        int16_t dh, dv;  // from the mouse at the start
        bool ok;
        uint8_t index;
    } cases[] = {
        {"the next cell", 10, 0, true, 41},
        {"a row down", 0, 10, true, 72},
        {"cell 0", -80, -10, true, 0},
        {"off the picker", -400, -400, false, 40},
        {"released where it started", 0, 0, true, 40},
    };
    const Point m = {240, 320};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FlushEvents(everyEvent, 0);
        host::headless::PushMouseMove(m.h, m.v, 0);
        OrvoPumpMessages(0);
        testsupport::ScriptDrag({m, Point{static_cast<int16_t>(m.v + c.dv), static_cast<int16_t>(m.h + c.dh)}});
        uint8_t index = 40;
        EXPECT_EQ(PickPaletteColor(&index), c.ok);
        EXPECT_EQ(index, c.index);
    }
    // The picker as the user sees it, the button held over the current colour, then released.
    FlushEvents(everyEvent, 0);
    host::headless::PushMouseMove(m.h, m.v, 0);
    host::headless::PushMouseButton(m.h, m.v, 1, true);
    OrvoPumpMessages(0);
    FlushEvents(mDownMask, 0);  // taken by the event loop that opened the picker
    gIdleSteps = 0;
    // By the fourth poll the cell under the mouse is framed.
    gStep = [](int step) {
        if (step < 4) return false;
        testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "appdialogs-picker");
        host::headless::PushMouseMove(330, 240, 1);
        host::headless::PushMouseButton(330, 240, 1, false);
        return true;
    };
    uint8_t index = 40;
    EXPECT_TRUE(PickPaletteColor(&index));
    EXPECT_EQ(index, 41);
    EXPECT_FALSE(gGuardFired);
    gStep = nullptr;
}

}  // namespace
}  // namespace appdialogs_test
