// The desktop picture, windows collapsed to tiles and back, the window pop-up menu's rules and the
// per-window resources.
#include <cstring>

#include "tests/support/Golden.h"
#include "tests/support/SourceResources.h"
#include "tests/toolbox/windows/WindowsFixture.h"
#include "toolbox/menus/Menus.h"
#include "toolbox/windows/Desktop.h"

namespace windows_test {
namespace {

class DesktopTest : public WindowsTest {
protected:
    static WindowPtr Doc(const Rect& r, const char* title = "Partition") {
        WindowPtr w = New(r, zoomDocProc, true, title);
        Peek(w)->windowFlags |= kOrvoWindowCollapseBox;
        return w;
    }
    static Point TopLeft(WindowPtr w) {
        const Rect k = OrvoWindowContentRect(w);
        return Point{k.top, k.left};
    }
    static uint8_t PixelAt(int16_t h, int16_t v) {
        const OrvoPixels p = OrvoBitmapPixels(OrvoScreenBitmapId());
        return p.base[v * p.rowBytes + h];
    }
    static void SetPixel(int16_t h, int16_t v, uint8_t value) {
        const OrvoPixels p = OrvoBitmapPixels(OrvoScreenBitmapId());
        p.base[v * p.rowBytes + h] = value;
    }
    // The desktop tile's pixel that belongs at a screen point.
    static uint8_t TilePixel(int16_t h, int16_t v) {
        int16_t width = 0, height = 0;
        const uint8_t* tile = OrvoDesktopTile(&width, &height);
        return tile[(v % height) * width + h % width];
    }
};

// Four tiles fill a row, the fifth starts the next at top 160; a cell that another window's tile
// remembers stays free for it; with the 20 cells taken a collapse does nothing.
TEST_F(DesktopTest, TilesFillTheGridAndThenCollapsingStops) {
    WindowPtr first = Doc(R(300, 200, 400, 260));
    OrvoCollapseWindow(first);
    OrvoRestoreFromTile(first);
    std::vector<WindowPtr> w;
    for (int i = 0; i < 20; i++) w.push_back(Doc(R(200 + i * 5, 100 + i * 5, 400, 300)));
    for (int i = 0; i < 19; i++) {
        OrvoCollapseWindow(w[i]);
        const int cell = i + 1;  // cell 0 is the restored window's
        const Point at = TopLeft(w[i]);
        EXPECT_EQ(at.h, 16 + (cell % 4) * 144) << i;
        EXPECT_EQ(at.v, 80 + (cell / 4) * 80) << i;
        EXPECT_TRUE(Peek(w[i])->windowFlags & kOrvoWindowCollapsed);
    }
    EXPECT_EQ(TopLeft(w[3]).v, 160) << "the fifth tile";
    const Rect before = (*Peek(w[19])->strucRgn)->rgnBBox;
    OrvoCollapseWindow(w[19]);
    EXPECT_FALSE(Peek(w[19])->windowFlags & kOrvoWindowCollapsed);
    EXPECT_EQ(std::memcmp(&(*Peek(w[19])->strucRgn)->rgnBBox, &before, sizeof before), 0);
    OrvoCollapseWindow(first);
    EXPECT_EQ(TopLeft(first).h, 16);
    EXPECT_EQ(TopLeft(first).v, 80);
}

// Collapsing and restoring give back the same regions and place; the tile returns where it was,
// or where it was dragged to; the desktop under the old window is painted.
TEST_F(DesktopTest, CollapseAndRestoreRoundTrip) {
    WindowPtr w = Doc(R(200, 150, 450, 350), "Un titre");
    SelectWindow(w);
    BeginUpdate(w);
    EndUpdate(w);
    Rgn struc, cont;
    CopyRgn(Peek(w)->strucRgn, struc);
    CopyRgn(Peek(w)->contRgn, cont);
    const uint8_t desktop = PixelAt(600, 400);
    ASSERT_NE(PixelAt(300, 250), desktop);

    OrvoCollapseWindow(w);
    EXPECT_TRUE(Peek(w)->visible);
    EXPECT_TRUE(EmptyRgn(Peek(w)->contRgn));
    const Rect s = (*Peek(w)->strucRgn)->rgnBBox;
    EXPECT_EQ(s.top, 80);
    EXPECT_EQ(s.bottom, 80 + 32 + Peek(w)->tileTextHeight);
    EXPECT_GT(Peek(w)->tileTextHeight, 2);
    EXPECT_TRUE(PtInRgn(Point{90, 80}, Peek(w)->strucRgn)) << "the icon, centred";
    EXPECT_FALSE(PtInRgn(Point{90, 20}, Peek(w)->strucRgn)) << "beside the icon";
    EXPECT_EQ(PixelAt(300, 250), desktop) << "the desktop under the old window";
    EXPECT_EQ(OrvoPendingUpdateWindow(), nullptr) << "a tile has no content to update";

    OrvoRestoreFromTile(w);
    EXPECT_FALSE(Peek(w)->windowFlags & kOrvoWindowCollapsed);
    EXPECT_TRUE(EqualRgn(Peek(w)->strucRgn, struc));
    EXPECT_TRUE(EqualRgn(Peek(w)->contRgn, cont));
    EXPECT_TRUE(EqualRgn(Peek(w)->updateRgn, cont)) << "the content is drawn again";
    EXPECT_EQ(PixelAt(16 + 64, 90), desktop) << "the desktop under the tile";

    OrvoCollapseWindow(w);
    EXPECT_EQ(TopLeft(w).h, 16);
    EXPECT_EQ(TopLeft(w).v, 80);
    MoveWindow(w, 300, 200, false);
    OrvoRestoreFromTile(w);
    OrvoCollapseWindow(w);
    EXPECT_EQ(TopLeft(w).h, 300) << "back where the tile was dragged";
    EXPECT_EQ(TopLeft(w).v, 200);
}

// A tile answers on its icon and title only; the rest of its cell is the desktop or the windows
// behind it.
TEST_F(DesktopTest, FindWindowOnATile) {
    WindowPtr behind = Doc(R(10, 120, 300, 300));
    WindowPtr w = Doc(R(200, 150, 450, 350));
    OrvoCollapseWindow(w);
    const Rect s = (*Peek(w)->strucRgn)->rgnBBox;
    WindowPtr hit = nullptr;
    EXPECT_EQ(FindWindow(Point{90, 80}, &hit), inDrag);
    EXPECT_EQ(hit, w);
    EXPECT_EQ(FindWindow(Point{static_cast<int16_t>(s.bottom - 2), 80}, &hit), inDrag) << "the title box";
    EXPECT_EQ(hit, w);
    EXPECT_EQ(FindWindow(Point{84, 20}, &hit), inSysWindow) << "the cell's corner over the desktop";
    EXPECT_EQ(hit, nullptr);
    EXPECT_EQ(FindWindow(Point{140, 20}, &hit), inContent) << "the cell's corner over a window";
    EXPECT_EQ(hit, behind);
}

// The picture is repeated over the desktop; a window hidden repaints only what it uncovers.
TEST_F(DesktopTest, TheDesktopPictureIsPaintedOnlyWhereUncovered) {
    WindowPtr w = Doc(R(200, 150, 450, 350));
    OrvoSetDesktopPicture(-9996);
    int16_t width = 0, height = 0;
    ASSERT_NE(OrvoDesktopTile(&width, &height), nullptr);
    EXPECT_EQ(width, 32);
    EXPECT_EQ(height, 32);
    int wrong = 0;
    for (int16_t v = kMenuBar.bottom; v < kHeight; v += 3)
        for (int16_t h = 0; h < kWidth; h += 3)
            if (!PtInRgn(Point{v, h}, Peek(w)->strucRgn) && PixelAt(h, v) != TilePixel(h, v)) wrong++;
    EXPECT_EQ(wrong, 0);

    SetPixel(600, 400, 77);
    ShowHide(w, false);
    EXPECT_EQ(PixelAt(600, 400), 77) << "painted desktop is left alone";
    for (Point p : {Point{150, 200}, Point{300, 330}, Point{349, 449}})
        EXPECT_EQ(PixelAt(p.h, p.v), TilePixel(p.h, p.v)) << p.h << "," << p.v;
}

// A missing or damaged picture leaves the desktop without a tile, painted with the pattern.
TEST_F(DesktopTest, AMissingOrDamagedPictureGivesThePlainDesktop) {
    OrvoSetDesktopPicture(500);
    EXPECT_EQ(OrvoDesktopTile(nullptr, nullptr), nullptr) << "no such picture";
    const uint8_t plain = PixelAt(600, 400), plainNext = PixelAt(601, 400);
    EXPECT_NE(plain, plainNext) << "the pattern";
    testsupport::OpenSourceResources(
        "'PICT' 1 { hex { 00 } }\n"
        "'PICT' 2 { hex { 00 20 00 00 00 00 7F FF 7F FF } }\n"
        "'PICT' 3 { hex { 00 20 00 10 00 10 00 00 00 00 } }\n"
        "'PICT' 4 { hex { 00 30 00 00 00 00 00 08 00 08 00 11 02 FF 0C 00 FF FF FF FF 90 90 } }\n",
        "pictures.rsr");
    for (int16_t id : {1, 2, 3, 4}) {
        OrvoSetDesktopPicture(-9996);
        OrvoSetDesktopPicture(id);
        int16_t width = 0, height = 0;
        const uint8_t* tile = OrvoDesktopTile(&width, &height);
        if (tile) {
            // A picture whose data stop early still has its frame: whatever was drawn of it.
            EXPECT_EQ(width, 8) << id;
            EXPECT_EQ(height, 8) << id;
        } else {
            EXPECT_EQ(PixelAt(600, 400), plain) << id;
            EXPECT_EQ(PixelAt(601, 400), plainNext) << id;
        }
    }
    EXPECT_EQ(OrvoDesktopPictureID(), 4);
}

// 'wwnd' gives the collapse box and the send-behind lock; without it, or too short, the collapse
// box follows the close box. 'wicn' and 'wcic' give the icons.
TEST_F(DesktopTest, WindowResourcesGiveFlagsAndIcons) {
    testsupport::OpenSourceResources(
        "'wwnd' 100 { hex { 01 00 01 } }\n'wwnd' 101 { hex { 00 07 00 } }\n'wwnd' 102 { hex { 01 } }\n"
        "'wicn' 100 { hex { FF 00 } }\n'wcic' 100 { hex { 12 34 } }\n'wicn' 102 { hex { 01 } }\n",
        "windows.rsr");
    struct Case {
        int16_t id;
        bool goAway;
        bool collapseBox;
        bool noSendBehind;
        int16_t tileIcon;
        int16_t titleIcon;
    };
    const Case cases[] = {
        {100, false, true, true, -256, 0x1234}, {101, true, false, false, -9999, -9997},
        {102, false, false, false, -9999, -9997}, {102, true, true, false, -9999, -9997},
        {200, true, true, false, -9999, -9997},  {200, false, false, false, -9999, -9997},
    };
    for (const Case& c : cases) {
        WindowPtr w = New(R(100, 100, 300, 200), zoomDocProc, c.goAway);
        Peek(w)->windowFlags |= kOrvoWindowCollapseBox | kOrvoWindowNoSendBehind;
        OrvoReadWindowFlags(w, c.id);
        OrvoReadWindowIcons(w, c.id);
        EXPECT_EQ(bool(Peek(w)->windowFlags & kOrvoWindowCollapseBox), c.collapseBox) << c.id;
        EXPECT_EQ(bool(Peek(w)->windowFlags & kOrvoWindowNoSendBehind), c.noSendBehind) << c.id;
        EXPECT_EQ(Peek(w)->tileIconID, c.tileIcon) << c.id;
        EXPECT_EQ(Peek(w)->titleIconID, c.titleIcon) << c.id;
        DisposeWindow(w);
    }
}

// Which items of the pop-up are enabled, and what each does.
TEST_F(DesktopTest, WindowPopUpItems) {
    MenuHandle menu = NewMenu(-9999, "");
    for (const char* text : {"1", "2", "3", "-", "5", "-", "7", "8"}) AppendMenu(menu, text);
    WindowPtr back = Doc(R(20, 250, 200, 400));
    WindowPtr w = Doc(R(200, 150, 450, 350));
    auto disabled = [&] {
        OrvoEnableWindowPopUp(w, menu);
        std::string off;
        for (int item : {1, 2, 3, 7, 8})
            if (!((**menu).enableFlags & (1u << item))) off += static_cast<char>('0' + item);
        return off;
    };
    EXPECT_EQ(disabled(), "1");
    Peek(w)->windowFlags |= kOrvoWindowNoSendBehind;
    EXPECT_EQ(disabled(), "178");
    Peek(w)->windowFlags &= static_cast<uint8_t>(~kOrvoWindowNoSendBehind);
    OrvoCollapseWindow(w);
    EXPECT_EQ(disabled(), "2");
    OrvoRestoreFromTile(w);
    ZoomWindow(w, inZoomOut, false);
    ASSERT_TRUE(OrvoIsStdState(w));
    EXPECT_EQ(disabled(), "3");
    Peek(w)->windowFlags &= static_cast<uint8_t>(~(kOrvoWindowZoomable | kOrvoWindowCollapseBox));
    SendBehind(w, nullptr);
    EXPECT_EQ(disabled(), "12378") << "not zoomable, no collapse box, the last window";
    Peek(w)->windowFlags |= kOrvoWindowZoomable | kOrvoWindowCollapseBox;
    BringToFront(w);

    EXPECT_EQ(OrvoDoWindowPopUpItem(w, kOrvoPopUpRestore), wInZoomIn) << "a zoomed window zooms back";
    EXPECT_TRUE(Peek(w)->windowFlags & kOrvoWindowZoomRequested);
    Peek(w)->windowFlags &= static_cast<uint8_t>(~kOrvoWindowZoomRequested);
    ZoomWindow(w, inZoomIn, false);
    EXPECT_EQ(OrvoDoWindowPopUpItem(w, kOrvoPopUpZoom), wInZoomOut);
    EXPECT_TRUE(Peek(w)->windowFlags & kOrvoWindowZoomRequested);
    Peek(w)->windowFlags &= static_cast<uint8_t>(~kOrvoWindowZoomRequested);
    EXPECT_EQ(OrvoDoWindowPopUpItem(w, kOrvoPopUpCollapse), 0);
    EXPECT_TRUE(Peek(w)->windowFlags & kOrvoWindowCollapsed);
    EXPECT_EQ(OrvoDoWindowPopUpItem(w, kOrvoPopUpRestore), 0);
    EXPECT_FALSE(Peek(w)->windowFlags & kOrvoWindowCollapsed);
    EXPECT_EQ(OrvoDoWindowPopUpItem(w, kOrvoPopUpClose), wInGoAway);
    EXPECT_EQ(OrvoDoWindowPopUpItem(w, kOrvoPopUpSendBackOne), 0);
    EXPECT_EQ(FrontWindow(), back);
    EXPECT_EQ(reinterpret_cast<WindowPtr>(Peek(back)->nextWindow), w);
    BringToFront(w);
    EXPECT_EQ(OrvoDoWindowPopUpItem(w, kOrvoPopUpSendToBack), 0);
    EXPECT_EQ(Peek(w)->nextWindow, nullptr);
    EXPECT_EQ(OrvoDoWindowPopUpItem(w, 9), 9);
    DisposeMenu(menu);
}

// Zoom chosen in the pop-up of the title-bar icon zooms the window there and then, rather than
// at the next click in its title bar.
TEST_F(DesktopTest, ZoomChosenFromTheIconBoxZoomsAtOnce) {
    FILE* f = std::fopen(ORVO_STAGE_DIR "/Worvo/WLANG.RSR", "rb");
    ASSERT_NE(f, nullptr);
    ASSERT_GT(OrvoOpenResStream(f, "WLANG.RSR"), 0);
    WindowPtr w = Doc(R(100, 100, 400, 300));
    SelectWindow(w);
    ASSERT_FALSE(OrvoIsStdState(w));
    // Where the menu's Zoom item comes, popped up with item 1 at the content's top-left.
    MenuHandle menu = GetMenu(-9999);
    ASSERT_NE(menu, nullptr);
    CalcMenuSize(menu);
    Rect r{};
    int16_t item = kOrvoPopUpRestore;
    (**menu).menuProc(mPopUpMsg, menu, &r, TopLeft(w), &item);
    const Rect z = OrvoFindMenuItem(menu, kOrvoPopUpZoom)->itemRect;
    const Point zoom = {static_cast<int16_t>(r.top + (z.top + z.bottom) / 2),
                        static_cast<int16_t>(r.left + (z.left + z.right) / 2)};
    DisposeMenu(menu);
    // Held still past the double-click time; once the menu is up it is dragged onto the item (and
    // should the menu not end, Escape ends it).
    static Point gZoom;
    static int gSteps;
    gZoom = zoom;
    gSteps = 0;
    DragHook = [] {
        if (++gSteps == 1) {
            const uint64_t now = host::headless::MonotonicNanos() / 1000000;
            host::headless::PushMouseMove(gZoom.h, gZoom.v, 1, now + 10);
            host::headless::PushMouseButton(gZoom.h, gZoom.v, 1, false, now + 20);
        } else if (gSteps == 1000) {
            host::headless::PushCharacter(27);
        }
    };
    const Point icon = {90, 110};
    host::headless::PushMouseButton(icon.h, icon.v, 1, true);
    OrvoPumpMessages(0);
    EXPECT_FALSE(TrackGoAway(w, icon));
    EXPECT_TRUE(OrvoIsStdState(w));
    EXPECT_FALSE(Peek(w)->windowFlags & kOrvoWindowZoomRequested);
    EXPECT_LT(gSteps, 1000);
    DragHook = nullptr;
}

// The desktop picture, two tiles (the active one inverted) and a window beside them. Titles are
// in the Macintosh character set.
TEST_F(DesktopTest, GoldenTileBesideAWindow) {
    SetPort(OrvoScreenPort());
    EraseRect(&kMenuBar);
    OrvoSetDesktopPicture(-9996);
    WindowPtr tile = Doc(R(60, 200, 300, 400), "Partition r\x8E" "duite au titre assez long");
    WindowPtr other = Doc(R(300, 180, 600, 420), "Partition");
    OrvoCollapseWindow(tile);
    WindowPtr second = Doc(R(100, 300, 300, 400), "B");
    OrvoCollapseWindow(second);
    SelectWindow(other);
    SelectWindow(tile);
    (void)second;
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "windows-desktop");
}

}  // namespace
}  // namespace windows_test
