// The owner-drawn pop-up menu tracked with the mouse and as drawn, its placement on the screen,
// the duration glyphs, a picture drawn in one colour, and the debug status line.
#include <string>

#include "host/headless/screen.h"
#include "services.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"
#include "toolbox/menus/MenuBar.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Picture.h"
#include "toolbox/quickdraw/Primitives.h"

namespace appdialogs_test {
namespace {

// Each test starts from a window made the current port and a five-item pop-up built over a
// rectangle of that port: item 1 checked, item 2 with a command key, item 3 a separator and item 4
// disabled. The tracking test goes through PopUpMenuSelect with a scripted drag, while the
// placement and drawing tests send the menu procedure its messages directly, sizing the menu
// before asking for its rectangle. The glyph, picture and status tests leave the menu alone and
// check the port or the screen after one drawing call.
class DrawnPopupTest : public AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        window = New(windows_test::R(60, 80, 260, 400), documentProc);
        SetPort(window);
        // The rectangle is read in the coordinates of the current port, so SetPort has to come
        // first.
        menu = NewDrawnPopupMenu(&over);
        ASSERT_NE(menu, nullptr);
        for (const char* text : {"Noire", "Blanche", "-", "Ronde", "Croche"}) AppendMenu(menu, text);
        CheckItem(menu, 1, true);
        SetItemCmd(menu, 2, 'B');
        DisableItem(menu, 4);
    }
    void TearDown() override {
        DisposeDrawnPopupMenu(menu);
        AppDialogsTest::TearDown();
    }
    // The global centre of row i of the menu popped up with item `under` over the rectangle.
    Point Row(int16_t under, int16_t i) {
        // Rows are counted from the one lying over the rectangle. With item 1 over it, row 3 is
        // centred at 40 + 2 * 12 + 6 = 70; with item 2 over it, row 0 gives 22, which is 6 above
        // the menu's top at 28 and so outside it.
        Point p = {static_cast<int16_t>(over.top + (i - under) * kDrawnPopupRow + kDrawnPopupRow / 2),
                   static_cast<int16_t>((over.left + over.right) / 2)};
        LocalToGlobal(&p);
        return p;
    }
    WindowPtr window = nullptr;
    // One row high (12) and 120 wide; the menu takes its width from here.
    const Rect over = {40, 30, 52, 150};
    MenuHandle menu = nullptr;
};

TEST_F(DrawnPopupTest, TheRowReleasedOverIsChosenUnlessItCannotBe) {
    struct Case {
        int16_t under;  // the item popped up over the rectangle
        int16_t row;    // released over
        // 0 means nothing chosen: row 3 is the separator, row 4 is disabled and row 0 lies above
        // the menu.
        int16_t chosen;
    } cases[] = {{1, 2, 2}, {1, 5, 5}, {1, 3, 0}, {1, 4, 0}, {3, 1, 1}, {2, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.under) + " " + std::to_string(c.row));
        const Point start = Row(c.under, c.under), end = Row(c.under, c.row);
        // The 3 keeps the middle point off a row boundary. From row 1 to row 2 the centres are 6
        // and 18 below the menu's top, so half way is 12, exactly the boundary, and 15 is inside
        // row 2.
        testsupport::ScriptDrag({start, Point{static_cast<int16_t>((start.v + end.v) / 2 + 3), start.h}, end}, 5);
        const int32_t result = PopUpMenuSelect(menu, start.v, start.h, c.under);
        // The menu's ID is in the high word and the item in the low word; with no choice the whole
        // result is 0, ID included.
        EXPECT_EQ(result, c.chosen ? (int32_t{kDrawnPopupMenuId} << 16) | c.chosen : 0);
        FlushEvents(everyEvent, 0);
    }
}

TEST_F(DrawnPopupTest, PlacementKeepsTheMenuOnTheScreen) {
    Point g = {over.top, over.left};
    LocalToGlobal(&g);
    const int16_t width = over.right - over.left, height = 5 * kDrawnPopupRow;
    const Rect screen = screenBits.bounds;
    struct Case {
        const char* what;
        Rect at;  // global rectangle it pops up over
        int16_t under;
        // Expected corner after the menu is pushed back on the screen. Item 4 over a rectangle at
        // 5 would put the top at 5 - 3 * 12 = -31, so it becomes 0; at the right and bottom the
        // menu's far edge meets the screen's.
        int16_t top, left;
    } cases[] = {
        {"item 1 over the rectangle", {g.v, g.h, static_cast<int16_t>(g.v + 12), static_cast<int16_t>(g.h + width)}, 1, g.v, g.h},
        {"item 3 over it", {g.v, g.h, static_cast<int16_t>(g.v + 12), static_cast<int16_t>(g.h + width)}, 3,
         static_cast<int16_t>(g.v - 24), g.h},
        {"above the screen", {5, 20, 17, 140}, 4, 0, 20},
        {"left of it", {100, -40, 112, 80}, 1, 100, 0},
        {"right of it", {100, static_cast<int16_t>(screen.right - 60), 112, static_cast<int16_t>(screen.right + 60)}, 1, 100,
         static_cast<int16_t>(screen.right - 120)},
        {"below it", {static_cast<int16_t>(screen.bottom - 20), 20, static_cast<int16_t>(screen.bottom - 8), 140}, 1,
         static_cast<int16_t>(screen.bottom - height), 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GrafPtr saved;
        GetPort(&saved);
        // With the window's port current, the global rectangle would be shifted by the window's
        // position.
        SetPort(OrvoScreenPort());  // global coordinates
        MenuHandle m = NewDrawnPopupMenu(&c.at);
        SetPort(saved);
        for (int i = 0; i < 5; i++) AppendMenu(m, "x");
        CalcMenuSize(m);
        // The width follows the rectangle and not the text, since items reading "x" would need far
        // less than 120.
        EXPECT_EQ((**m).menuWidth, c.at.right - c.at.left);
        EXPECT_EQ((**m).menuHeight, height);
        Rect r = {0, 0, 0, 0};
        int16_t under = c.under;
        // The point is {0, 0} in each case, so the placement can come only from the rectangle
        // given at creation and the item. The item goes in through a pointer, hence the copy of
        // the const case's value.
        DrawnPopupMenuProc(mPopUpMsg, m, &r, Point{0, 0}, &under);
        EXPECT_EQ(r.top, c.top);
        EXPECT_EQ(r.left, c.left);
        EXPECT_EQ(r.bottom - r.top, height);
        EXPECT_EQ(r.right - r.left, c.at.right - c.at.left);
        DisposeMenu(m);
    }
}

TEST_F(DrawnPopupTest, SeparatorsAreNeverChosenAndHighItemsAlwaysEnabled) {
    const Rect r = {100, 10, 160, 130};
    for (int16_t i = 1; i <= 5; i++) {
        const Rect row = DrawnPopupItemRect(&r, i);
        // Finding an item and asking whether it is enabled are separate: item 4 is disabled and is
        // still returned here, whereas the separator gives 0.
        EXPECT_EQ(DrawnPopupItemAt(menu, &r, Point{static_cast<int16_t>(row.top + 6), 50}), i == 3 ? 0 : i);
    }
    EXPECT_EQ(DrawnPopupItemAt(menu, &r, Point{99, 50}), 0);
    // The bottom edge is outside: five rows of 12 from 100 cover 100 to 159.
    EXPECT_EQ(DrawnPopupItemAt(menu, &r, Point{160, 50}), 0);
    EXPECT_FALSE(IsDrawnPopupItemEnabled(menu, 4));
    EXPECT_TRUE(IsDrawnPopupItemEnabled(menu, 5));
    for (int16_t i = 6; i <= 32; i++) AppendMenu(menu, "x");
    DisableItem(menu, 30);
    DisableItem(menu, 31);  // the menu's own bits stop at 31, the drawn menu's at 30
    EXPECT_FALSE(IsDrawnPopupItemEnabled(menu, 30));
    EXPECT_TRUE(IsDrawnPopupItemEnabled(menu, 31));
    EXPECT_TRUE(IsDrawnPopupItemEnabled(menu, 32));
}

TEST_F(DrawnPopupTest, AsDrawn) {
    CalcMenuSize(menu);
    Rect r = {0, 0, 0, 0};
    // Item 2 is placed over the rectangle, so the menu starts one row above it.
    int16_t item = 2;
    DrawnPopupMenuProc(mPopUpMsg, menu, &r, Point{0, 0}, &item);
    GrafPtr saved;
    GetPort(&saved);
    SetPort(OrvoScreenPort());
    OrvoDrawMenuFrame(menu, &r);
    SetPort(saved);
    DrawnPopupMenuProc(mDrawMsg, menu, &r, Point{0, 0}, nullptr);
    // No row is highlighted yet; the choose message reads the old item from here and writes the
    // new one back.
    item = 0;
    const Rect row = DrawnPopupItemRect(&r, 5);
    DrawnPopupMenuProc(mChooseMsg, menu, &r, Point{static_cast<int16_t>(row.top + 5), static_cast<int16_t>(row.left + 20)}, &item);
    EXPECT_EQ(item, 5);
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "appdialogs-drawnpopup");
    // The menu has to stay on the screen until the picture has been compared.
    OrvoRestoreMenuBits(menu);
}

TEST(DurationGlyph, EachRestValueRoundedDownToSixTicks) {
    struct Case {
        int32_t ticks;
        uint8_t glyph;
    } cases[] = {{6, 244},  {11, 244}, {12, 168}, {24, 197}, {48, 228}, {96, 206}, {100, 206},
                 {192, 238}, {384, 183}, {389, 183}, {390, 0},  {5, 0},    {0, 0},    {36, 0}, {-6, 0}};
    // Ticks are cut down to a multiple of 6 and must then equal one of 6, 12, 24 and so on,
    // doubling up to 384. So 100 becomes 96 and has a glyph, 390 stays 390 and has none, and 36 is
    // a multiple of 6 but no rest value.
    for (const Case& c : cases) EXPECT_EQ(DurationGlyph(c.ticks), c.glyph) << c.ticks;
}

TEST_F(DrawnPopupTest, DurationGlyphLeavesFontThreeSizeZero) {
    // Starting from another font and size shows that the call sets both and does not put them
    // back; a caller drawing text afterwards must choose its own.
    TextFont(0);
    TextSize(12);
    DrawDurationGlyph(20, 40, 96);
    EXPECT_EQ(thePort->txFont, 3);
    EXPECT_EQ(thePort->txSize, 0);
}

TEST_F(DrawnPopupTest, PictureInColourInksOnlyItsBlack) {
    PicHandle picture = GetPicture(-132);
    ASSERT_NE(picture, nullptr);
    const Rect r = {20, 20, 36, 40};  // the picture's own size: one pixel each
    // A grey ground tells unpainted pixels from white ones: if the picture's white were copied,
    // the paper pixels below would change.
    BackColor(kLightGreyColor);
    EraseRect(&r);
    const uint8_t paper = Pixel(21, 21);
    DrawPictureInColor(picture, &r, 100);
    RGBColor c;
    GetPaletteRGB(100, &c);
    const auto ink = static_cast<uint8_t>(Color2Index(&c));
    EXPECT_EQ(Pixel(20, 20), ink);  // the frame
    EXPECT_EQ(Pixel(31, 23), ink);  // the stem
    EXPECT_EQ(Pixel(21, 21), paper);
    EXPECT_EQ(Pixel(25, 30), paper);
    // The ink colour must not stay behind in the port.
    EXPECT_EQ(thePort->fgColor, blackColor);
}

TEST_F(DrawnPopupTest, DebugStatusOnlyWhenAskedAndOnlyWhenItChanges) {
    // A fixed figure: the machine's free memory moves with whatever else runs.
    static constexpr DebugStatusHooks kVoices = {.countVoices =
                                                     [](int16_t* busy, int16_t* count) {
                                                         *busy = 3;
                                                         *count = 16;
                                                     },
                                                 .freeMemory = [] { return int64_t{123456789}; }};
    SetDebugStatusHooks(&kVoices);
    ResetDebugStatus();
    DrawDebugStatus();
    // Until the status is switched on, the text is not even built.
    EXPECT_STREQ(GetDebugStatusText(), "");
    SetDebugStatusShown(true);
    DrawDebugStatus();
    const std::string first = GetDebugStatusText();
    const long total = 123456789;
    // The baseline is still 0 after the reset, so the first difference equals the total.
    EXPECT_EQ(first, "Tot : " + std::to_string(total) + " Diff : " + std::to_string(total) + " (Voix : 3/16)");
    // The first call took the total as the baseline.
    DrawDebugStatus();
    EXPECT_EQ(std::string(GetDebugStatusText()), "Tot : " + std::to_string(total) + " Diff : 0 (Voix : 3/16)");
    const Rect screen = screenBits.bounds;
    const RGBColor black = {0, 0, 0};
    EXPECT_EQ(OrvoPrimGetPixel(screen.right - 1, 6), Color2Index(&black));
    EXPECT_EQ(OrvoPrimGetPixel(screen.right - 300, 6), Color2Index(&black));
    // The text is now the same as at the last call, so a further call must send nothing to the
    // window.
    const int32_t blits = host::headless::Window().blits;
    DrawDebugStatus();
    EXPECT_EQ(host::headless::Window().blits, blits);
    // The text, baseline and hooks outlive the test, so they are cleared for the next one.
    ResetDebugStatus();
    SetDebugStatusHooks(nullptr);
}

}  // namespace
}  // namespace appdialogs_test
