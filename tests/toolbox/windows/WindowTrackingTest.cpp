// Hit testing, the resize edges and the mouse-tracking calls (grow, drag, the boxes) with scripted
// mouse input, and the zoom states.
#include <string>

#include "tests/support/SourceResources.h"
#include "tests/toolbox/windows/WindowsFixture.h"

namespace windows_test {
namespace {

// A zoomable, resizable document window with a close box and a collapse box. With B = 4 its
// structure is (96, 77, 404, 304); title bar (100, 81, 400, 100); boxes: icon (102, 83, 118, 97),
// collapse (348, 83, 364, 97), zoom (364, 83, 380, 97), close (382, 83, 398, 97); grow box
// (385, 285, 400, 300).
const Rect kDoc = R(100, 100, 400, 300);

// Puts a document window on the fixture's screen, plays mouse input into the toolbox's tracking
// calls, and checks the codes they return and where the window ends up. A tracking test queues its
// input first and only then makes the call, which reads that input as it runs. Points are written
// {v, h} while R takes left first, so {90, 390} is row 90, column 390, inside the close box.
class WindowTrackingTest : public WindowsTest {
protected:
    // The collapse box is a window flag, set once the window exists. Selecting makes the window
    // active, and its boxes and border answer with their own part codes only then.
    WindowPtr Doc(int16_t procID = zoomDocProc) {
        WindowPtr w = New(kDoc, procID);
        Peek(w)->windowFlags |= kOrvoWindowCollapseBox;
        SelectWindow(w);
        return w;
    }
    // In screen coordinates, so it compares directly with kDoc and the rectangles given to New.
    static Rect Content(WindowPtr w) { return OrvoWindowContentRect(w); }
};

TEST_F(WindowTrackingTest, FindWindowPartCodes) {
    // Partly under the document, but row 400 is below the document's frame, which ends at 304, so
    // a point there can only hit this window.
    WindowPtr back = New(R(20, 260, 200, 420), documentProc);
    WindowPtr doc = Doc();
    struct Case {
        const char* name;
        Point where;
        int16_t part;
        WindowPtr window;
    };
    // The close, icon and collapse boxes all answer inGoAway, so the part code alone does not tell
    // them apart; TrackGoAway settles what the click does. The border answers inGrow just like the
    // grow box.
    const Case active[] = {
        {"menu bar", {10, 50}, inMenuBar, nullptr},
        {"desktop", {380, 600}, inSysWindow, nullptr},
        {"content", {200, 200}, inContent, doc},
        {"title bar", {90, 200}, inDrag, doc},
        {"grow box", {290, 390}, inGrow, doc},
        {"left border", {200, 97}, inGrow, doc},
        {"close box", {90, 390}, inGoAway, doc},
        {"icon box", {90, 110}, inGoAway, doc},
        {"collapse box", {90, 355}, inGoAway, doc},
        {"zoom box, user state", {90, 370}, inZoomOut, doc},
        {"window behind", {400, 50}, inContent, back},
    };
    for (const Case& c : active) {
        // A bogus non-null start value, so the rows that expect nullptr prove that FindWindow
        // wrote the result itself.
        WindowPtr found = reinterpret_cast<WindowPtr>(1);
        EXPECT_EQ(FindWindow(c.where, &found), c.part) << c.name;
        EXPECT_EQ(found, c.window) << c.name;
    }
    ZoomWindow(doc, inZoomOut, false);
    WindowPtr found = nullptr;
    const Rect k = Content(doc);
    // The window has moved, so the point is taken from its new content: 10 above and 30 in from
    // the right, the same spot in the zoom box as {90, 370} with kDoc.
    EXPECT_EQ(FindWindow(Point{static_cast<int16_t>(k.top - 10), static_cast<int16_t>(k.right - 30)}, &found), inZoomIn);
    // Back to kDoc, which the fixed points below rely on.
    ZoomWindow(doc, inZoomIn, false);

    // Inactive: every box is the title bar, the grow box is content.
    SelectWindow(back);
    // Selecting the other window took the active look away; this brings the document forward
    // without giving it back, so it is in front but inactive.
    BringToFront(doc);
    EXPECT_EQ(FindWindow(Point{90, 390}, &found), inDrag);
    EXPECT_EQ(FindWindow(Point{90, 370}, &found), inDrag);
    EXPECT_EQ(FindWindow(Point{290, 390}, &found), inContent);
    EXPECT_EQ(FindWindow(Point{200, 97}, &found), inContent);

    // The toolbox's own modeless dialogs answer system window for any part.
    SetWRefCon(doc, -1);
    // The window is still reported, which tells this answer apart from the desktop's inSysWindow
    // with nullptr.
    EXPECT_EQ(FindWindow(Point{200, 200}, &found), inSysWindow);
    EXPECT_EQ(found, doc);

    // A hidden window is never found; what lies under it is.
    ShowHide(doc, false);
    EXPECT_EQ(FindWindow(Point{200, 200}, &found), inSysWindow);
    EXPECT_EQ(found, nullptr);
    EXPECT_EQ(FindWindow(Point{400, 50}, &found), inContent);
    EXPECT_EQ(found, back);
    EXPECT_EQ(OrvoWindowUnderPoint(Point{200, 200}), nullptr);
}

TEST_F(WindowTrackingTest, ResizeEdges) {
    WindowPtr doc = Doc(documentProc);
    struct Case {
        Point where;
        // A sum of the grabbed edges: 1 left, 2 top, 4 right, 8 bottom.
        int16_t edges;
    };
    // B + 20 = 24 from each side of the structure grabs that edge too.
    const Case cases[] = {
        {{78, 97}, 1 | 2},   {{200, 97}, 1},      {{302, 119}, 8 | 1}, {{302, 120}, 8},
        {{200, 403}, 4},     {{303, 200}, 8},     {{78, 200}, 2},      {{80, 380}, 2 | 4},
        {{290, 390}, 12},    {{200, 200}, 0},     {{90, 200}, 0},      {{50, 50}, 0},
    };
    // The structure's left side is 96, so the left corner zone ends at 96 + 24 = 120: on the
    // bottom border column 119 gives 8 | 1 and column 120 only 8. The right zone begins at 404 -
    // 24 = 380, hence 2 | 4 at {80, 380}.
    for (const Case& c : cases)
        EXPECT_EQ(OrvoGetResizeEdges(doc, c.where), c.edges) << c.where.h << ", " << c.where.v;
    WindowPtr fixed = New(R(420, 330, 600, 440), noGrowDocProc);
    // Column 417 is just left of the content at 420, where a resizable window would give its left
    // edge.
    EXPECT_EQ(OrvoGetResizeEdges(fixed, Point{400, 417}), 0);
    EXPECT_FALSE(OrvoOnResizeBorder(fixed, Point{400, 417}));
}

TEST_F(WindowTrackingTest, GrowWindowFollowsTheGrabbedEdges) {
    const Rect limits = {50, 80, 400, 600};  // minimum height, width; maximum height, width
    struct Case {
        const char* name;
        std::vector<Point> path;
        int32_t result;
        Rect content;  // after the grow, before any SizeWindow
    };
    // The result holds the new height in the high word and the width in the low one, or 0 when the
    // size ends unchanged. From {78, 97} to {70, 87} is 8 up and 10 left: 208 by 310, with the
    // window itself shifted to (90, 92) at its old size. A right or bottom drag leaves the window
    // where it is. The left-edge path would give 300 - 250 = 50, raised to 80; the last one asks
    // for 418 and gets 400.
    const Case cases[] = {
        {"grow box", {{290, 390}, {300, 420}, {310, 430}}, (220 << 16) | 340, kDoc},
        {"back to where it began", {{290, 390}, {330, 420}, {290, 390}}, 0, kDoc},
        {"left edge past the minimum", {{200, 97}, {200, 300}, {200, 347}}, (200 << 16) | 80, R(350, 100, 650, 300)},
        {"top-left corner", {{78, 97}, {60, 90}, {70, 87}}, (208 << 16) | 310, R(90, 92, 390, 292)},
        {"height past the maximum", {{302, 200}, {500, 200}, {520, 200}}, (400 << 16) | 300, kDoc},
    };
    for (const Case& c : cases) {
        // A fresh window for each path, because a left or top drag moves it.
        WindowPtr doc = Doc(documentProc);
        Drag(c.path);
        EXPECT_EQ(GrowWindow(doc, c.path.front(), &limits), c.result) << c.name;
        const Rect k = Content(doc);
        // Compared as vectors, so that a mismatch prints all four edges.
        EXPECT_EQ(std::vector<int16_t>({k.left, k.top, k.right, k.bottom}),
                  std::vector<int16_t>({c.content.left, c.content.top, c.content.right, c.content.bottom}))
            << c.name;
        DisposeWindow(doc);
        // Drops whatever the path left in the event queue before the next case.
        FlushEvents(everyEvent, 0);
    }
}

TEST_F(WindowTrackingTest, DragGrayRgnPinsFollowsTheAxisAndRefusesOutsideTheSlop) {
    Rgn shape(R(100, 100, 200, 150));
    // The mouse point, not the shape, is held inside this: from {120, 150} a move to {20, 400} is
    // pinned to {50, 300}, an offset of -70 and 150.
    const Rect limit = R(50, 50, 300, 300);
    struct Case {
        const char* name;
        std::vector<Point> path;
        int16_t axis;
        Rect slop;
        int32_t result;
    };
    // Without the 16-bit casts a negative dh would be sign-extended over the high word. For
    // example, -70 and 150 pack to 0xFFBA0096.
    auto offset = [](int16_t dv, int16_t dh) {
        return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(dv)) << 16) | static_cast<uint16_t>(dh));
    };
    const Rect screen = R(0, 0, kWidth, kHeight);
    // Axis 0 is free, 1 keeps the horizontal part and 2 the vertical. For the slop only the
    // release point counts: column 450 is past 400 and is refused there, but a path that comes
    // back in gives its normal offset.
    const Case cases[] = {
        {"free", {{120, 150}, {125, 160}, {130, 170}}, 0, screen, offset(10, 20)},
        {"horizontal only", {{120, 150}, {130, 170}}, 1, screen, offset(0, 20)},
        {"vertical only", {{120, 150}, {130, 170}}, 2, screen, offset(10, 0)},
        {"pinned to the limit", {{120, 150}, {20, 400}}, 0, screen, offset(-70, 150)},
        {"pinned to both ends", {{120, 150}, {300, 300}}, 0, screen, offset(180, 150)},
        {"released outside the slop", {{120, 150}, {130, 450}}, 0, R(0, 0, 400, 400), kOrvoDragOutside},
        {"out and back in", {{120, 150}, {130, 450}, {125, 160}}, 0, R(0, 0, 400, 400), offset(5, 10)},
    };
    // DragGrayRgn draws its outline in the current port, and the Window Manager's port covers the
    // whole screen.
    SetPort(&WMgrPort);
    for (const Case& c : cases) {
        Drag(c.path);
        EXPECT_EQ(DragGrayRgn(shape, c.path.front(), &limit, &c.slop, c.axis, nullptr), c.result) << c.name;
        FlushEvents(everyEvent, 0);
    }
    EXPECT_EQ(OrvoDrawNesting(), 0);
}

// Windows in the order the hook was called for them, at file scope because the hook is passed
// nothing but the window.
std::vector<WindowPtr> gServed;
bool gServeLeavesMore = false;

void Serve(WindowPtr w) {
    gServed.push_back(w);
    // A redraw that leaves more to redraw must not hold the drag up.
    Rect r = R(0, 0, 5, 5);
    if (gServeLeavesMore) InvalRect(&r);
}

TEST_F(WindowTrackingTest, DragWindowMovesByTheOffset) {
    struct Case {
        const char* name;
        bool live;
        std::vector<Point> path;
        Rect content;
        bool leavesMore = false;
    };
    // The inside paths end 50 down and 60 right of the press, so the content goes from (100, 100)
    // to (160, 150). Column 638 is on the 640-pixel screen but already counts as outside: the
    // outline drag is then dropped, while the live one keeps its last inside place.
    const Case cases[] = {
        {"outline", false, {{90, 200}, {120, 230}, {140, 260}}, R(160, 150, 460, 350)},
        {"outline released outside", false, {{90, 200}, {120, 230}, {200, 638}}, kDoc},
        {"live", true, {{90, 200}, {120, 230}, {140, 260}}, R(160, 150, 460, 350)},
        {"live ends where it last was inside", true, {{90, 200}, {140, 260}, {200, 638}}, R(160, 150, 460, 350)},
        {"live, with redraws that leave more to redraw", true, {{90, 200}, {140, 260}}, R(160, 150, 460, 350), true},
    };
    for (const Case& c : cases) {
        // The document overlaps this window, so taking the document off the screen gives this one
        // something to redraw.
        WindowPtr behind = New(R(300, 200, 600, 420), plainDBox);
        WindowPtr doc = Doc();
        // The hook decides the mode: with one set the window moves live, without one an outline is
        // dragged.
        OrvoWindowUpdateHook = c.live ? Serve : nullptr;
        gServeLeavesMore = c.leavesMore;
        // Creating the windows left areas to redraw; they are emptied so that gServed records only
        // what the drag causes.
        for (WindowPtr w : {behind, doc}) SetEmptyRgn(Peek(w)->updateRgn);
        gServed.clear();
        Drag(c.path);
        GrafPtr port = thePort;
        DragWindow(doc, c.path.front(), &screenBits.bounds);
        const Rect k = Content(doc);
        EXPECT_EQ(std::vector<int16_t>({k.left, k.top, k.right, k.bottom}),
                  std::vector<int16_t>({c.content.left, c.content.top, c.content.right, c.content.bottom}))
            << c.name;
        EXPECT_TRUE(Peek(doc)->visible) << c.name;
        EXPECT_EQ(FrontWindow(), doc) << c.name;
        if (c.live) {
            // The window behind was redrawn once, when the dragged one was taken off the screen;
            // then the dragged one, shown again at its new place (and whatever waits, once).
            const std::vector<WindowPtr> served =
                c.leavesMore ? std::vector<WindowPtr>{behind, doc, behind} : std::vector<WindowPtr>{behind, doc};
            EXPECT_EQ(gServed, served) << c.name;
        }
        EXPECT_EQ(OrvoDrawNesting(), 0) << c.name;
        EXPECT_EQ(thePort, port) << c.name;
        DisposeWindow(doc);
        DisposeWindow(behind);
        FlushEvents(everyEvent, 0);
    }
}

TEST_F(WindowTrackingTest, DraggingABackgroundWindowSelectsItUnlessTheCommandKeyIsDown) {
    for (bool cmd : {false, true}) {
        // Row 190 is in this window's title bar, and column 500 is clear of the front document,
        // whose frame ends at 404.
        WindowPtr back = New(R(300, 200, 600, 420), documentProc);
        WindowPtr front = Doc();
        OrvoWindowUpdateHook = nullptr;
        // Pushed ahead of the path, so the key is already down when the drag starts.
        if (cmd) host::headless::PushKey(0xE0, true);
        Drag({{190, 500}, {200, 520}, {210, 540}});
        DragWindow(back, Point{190, 500}, &screenBits.bounds);
        // The move, 20 down and 40 right, happens either way; only the selection depends on the
        // key.
        EXPECT_EQ(Content(back).left, 340);
        EXPECT_EQ(Content(back).top, 220);
        EXPECT_EQ(FrontWindow(), cmd ? front : back) << cmd;
        if (cmd) host::headless::PushKey(0xE0, false);
        OrvoPumpMessages(0);
        DisposeWindow(front);
        DisposeWindow(back);
        FlushEvents(everyEvent, 0);
    }
}

TEST_F(WindowTrackingTest, TrackBoxAndTrackGoAway) {
    WindowPtr doc = Doc();
    struct Case {
        const char* name;
        std::vector<Point> path;
        bool zoomBox;  // else the close box
        bool result;
    };
    // The release point decides: the zoom box spans columns 364 to 380 and rows 83 to 97, so
    // leaving it and coming back to {89, 372} still counts.
    const Case cases[] = {
        {"zoom box, released inside", {{90, 370}, {91, 371}}, true, true},
        {"zoom box, out and released outside", {{90, 370}, {90, 300}}, true, false},
        {"zoom box, out and back in", {{90, 370}, {90, 300}, {89, 372}}, true, true},
        {"close box, released inside", {{90, 390}, {92, 391}}, false, true},
        {"close box, released outside", {{90, 390}, {150, 391}}, false, false},
    };
    for (const Case& c : cases) {
        Drag(c.path);
        const bool result = c.zoomBox ? TrackBox(doc, c.path.front(), inZoomOut) : TrackGoAway(doc, c.path.front());
        EXPECT_EQ(result, c.result) << c.name;
        // The pressed look is a window flag, which must be gone whichever way the tracking ended.
        EXPECT_FALSE(Peek(doc)->windowFlags & kOrvoWindowZoomPressed) << c.name;
        FlushEvents(everyEvent, 0);
        // Far enough apart that no two presses make a double click.
        host::headless::AdvanceMillis(1000);
    }
    // A collapse-box click never closes.
    Drag({{90, 355}, {90, 356}});
    // FindWindow answers inGoAway for this box too, so a caller gets here with it; false is what
    // keeps that caller from closing the window.
    EXPECT_FALSE(TrackGoAway(doc, Point{90, 355}));
}

// The title-bar icon: a double click closes; a single click opens the window pop-up menu instead.
TEST_F(WindowTrackingTest, TheIconBoxClosesOnADoubleClick) {
    WindowPtr doc = Doc();
    for (bool twice : {true, false}) {
        const uint64_t now = host::headless::MonotonicNanos() / 1000000;
        // The host takes x before y, the reverse of Point, so this is the spot {90, 110}. The
        // second press, when there is one, comes 80 ms after the first.
        host::headless::PushMouseButton(110, 90, 1, true);
        host::headless::PushMouseButton(110, 90, 1, false, now + 30);
        if (twice) host::headless::PushMouseButton(110, 90, 1, true, now + 80);
        if (twice) host::headless::PushMouseButton(110, 90, 1, false, now + 120);
        OrvoPumpMessages(0);
        EXPECT_EQ(TrackGoAway(doc, Point{90, 110}), twice);
        // Keeps the single click of the second pass from pairing with the presses of the first.
        host::headless::AdvanceMillis(1000);
        OrvoPumpMessages(0);
        FlushEvents(everyEvent, 0);
    }
}

// Selecting reports the window that lost the active look and the one that took it; closing a
// window forgets what it had pending.
TEST_F(WindowTrackingTest, ActivationIsReported) {
    WindowPtr a = New(R(20, 40, 200, 200), documentProc);
    WindowPtr b = New(R(300, 40, 500, 200), documentProc);
    SelectWindow(a);
    EXPECT_EQ(CurActivate, a);
    SelectWindow(b);
    EXPECT_EQ(CurDeactive, a);
    EXPECT_EQ(CurActivate, b);
    EXPECT_TRUE(Peek(b)->hilited);
    EXPECT_FALSE(Peek(a)->hilited);
    EXPECT_EQ(FrontWindow(), b);
    // Cleared so that the values checked next come from DisposeWindow alone.
    CurDeactive = CurActivate = nullptr;
    DisposeWindow(b);
    EXPECT_EQ(OrvoActiveWindow, a) << "the new front window is selected";
    EXPECT_EQ(CurActivate, a);
    DisposeWindow(a);
    // With no window left to take over, the pending entry must not go on pointing at the disposed
    // one.
    EXPECT_EQ(CurActivate, nullptr);
    EXPECT_EQ(OrvoActiveWindow, nullptr);
}

TEST_F(WindowTrackingTest, ATitleDoubleClickZoomsOnce) {
    WindowPtr doc = Doc();
    const uint64_t now = host::headless::MonotonicNanos() / 1000000;
    host::headless::PushMouseButton(200, 90, 1, true);
    host::headless::PushMouseButton(200, 90, 1, false, now + 20);
    host::headless::PushMouseButton(200, 90, 1, true, now + 40);
    host::headless::PushMouseButton(200, 90, 1, false, now + 400);
    OrvoPumpMessages(0);
    OrvoPumpMessages(100);
    OrvoPumpMessages(100);
    FlushEvents(everyEvent, 0);  // taken by the application's event loop
    WindowPtr found = nullptr;
    // The zoom request is a flag on the window, so it outlives the flushed events. While it is
    // set, this title-bar point, otherwise inDrag, answers inZoomOut and leads the caller to
    // TrackBox, which accepts it although the point is outside the zoom box.
    ASSERT_EQ(FindWindow(Point{90, 200}, &found), inZoomOut);
    EXPECT_TRUE(TrackBox(doc, Point{90, 200}, inZoomOut));
    EXPECT_FALSE(Peek(doc)->windowFlags & kOrvoWindowZoomRequested);
    host::headless::AdvanceMillis(1000);
    OrvoPumpMessages(0);
    EXPECT_FALSE(TrackBox(doc, Point{90, 200}, inZoomOut)) << "the request is used once";
}

TEST_F(WindowTrackingTest, ZoomStates) {
    WindowPtr doc = Doc();
    // The top is menu bar 20 + border 4 + 21 = 45; the other sides keep 4 pixels for the border,
    // giving 4, 636 and 446.
    const Rect zoom = OrvoZoomRect();
    EXPECT_EQ(std::vector<int16_t>({zoom.left, zoom.top, zoom.right, zoom.bottom}),
              std::vector<int16_t>({4, 20 + 4 + 21, kWidth - 4, kHeight - 4}));
    EXPECT_FALSE(OrvoIsStdState(doc));
    ZoomWindow(doc, inZoomIn, false);  // already in the user state: nothing
    EXPECT_EQ(Content(doc).left, kDoc.left);
    ZoomWindow(doc, inZoomOut, false);
    EXPECT_EQ(Content(doc).left, zoom.left);
    EXPECT_EQ(Content(doc).bottom, zoom.bottom);
    EXPECT_TRUE(OrvoIsStdState(doc));
    // Near the standard state still counts as in it: 7 before to 6 after each corner.
    const struct {
        int16_t dh, dv;
        bool std;
    } nudges[] = {{6, 6, true}, {-7, -7, true}, {7, 0, false}, {0, -8, false}};
    // The order matters: {0, -8} comes last and is out of range, so its position is the one
    // remembered as the user state.
    for (const auto& n : nudges) {
        MoveWindow(doc, static_cast<int16_t>(zoom.left + n.dh), static_cast<int16_t>(zoom.top + n.dv), false);
        EXPECT_EQ(OrvoIsStdState(doc), n.std) << n.dh << ", " << n.dv;
    }
    // In range again, so this move leaves the remembered user state alone.
    MoveWindow(doc, zoom.left, zoom.top, false);
    ZoomWindow(doc, inZoomIn, false);
    EXPECT_EQ(Content(doc).top, zoom.top - 8) << "the user state the last move outside the standard state left";
    // Windows that cannot zoom stay where they are; the standard state follows the screen.
    WindowPtr plain = New(kDoc, documentProc);
    ZoomWindow(plain, inZoomOut, false);
    EXPECT_EQ(Content(plain).left, kDoc.left);
    OrvoSetMenuBarRect(R(0, 0, kWidth, 30));
    // Refits the stored standard states to the taller menu bar, so the next zoom puts the top at
    // 30 + 4 + 21 = 55.
    OrvoFitZoomStates();
    ZoomWindow(doc, inZoomOut, false);
    EXPECT_EQ(Content(doc).top, 30 + 4 + 21);
}

class MissingGlyphsTest : public WindowTrackingTest {
protected:
    // The constructor runs before SetUp, which then skips the toolbox's resource file, so the
    // frames find only what the test supplies.
    MissingGlyphsTest() { openResources_ = false; }
};

// Frames draw with whatever glyphs there are: a missing, empty, short or damaged picture draws
// nothing.
TEST_F(MissingGlyphsTest, FramesDrawWithoutTheirGlyphs) {
    const std::string source =
        "'PICT' -9000 { hex { } }\n"
        "'PICT' -8998 { hex { 00 0a 00 00 } }\n"
        "'PICT' -8996 { hex { 00 20 00 00 00 00 00 10 00 10 00 11 02 ff 0c 00 ff ff } }\n"
        "'PICT' -9002 { hex { 00 20 00 00 00 00 7f ff 7f ff 00 11 02 ff 00 90 00 02 } }\n"
        "'cicn' -9997 { hex { 00 00 00 01 } }\n";
    testsupport::OpenSourceResources(source, "glyphs.rsr");
    // A fatal failure inside the helper returns only from the helper, so the test has to stop
    // itself.
    if (HasFatalFailure()) return;
    // Nothing is checked for each window; getting through the drawing of every kind listed is the
    // test.
    for (int16_t procID : {documentProc, zoomDocProc, rDocProc, dBoxProc}) {
        WindowPtr w = Doc(procID);
        ZoomWindow(w, inZoomOut, false);
        OrvoCallWindowDef(w, wDraw, kOrvoDrawZoomToggle);
        OrvoCallWindowDef(w, wDrawGIcon, 0);
        DisposeWindow(w);
    }
    EXPECT_EQ(OrvoDrawNesting(), 0);
}

}  // namespace
}  // namespace windows_test
