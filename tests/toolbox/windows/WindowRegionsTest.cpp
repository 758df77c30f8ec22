// What each change of the window list touches, checked against a model computed from the window
// rectangles alone: the update regions, the frame drawings and the pixels written (content erased,
// frames drawn, desktop painted). A screen painted with a colour nothing draws shows every pixel the
// change wrote, so both too much and too little work show.
#include <functional>
#include <map>
#include <string>

#include "tests/toolbox/windows/WindowsFixture.h"
#include "toolbox/memory/Memory.h"

namespace windows_test {
namespace {

// Three plain boxes, A in front of B in front of C, each overlapping the others.
const Rect kStart[3] = {R(80, 80, 280, 220), R(200, 140, 420, 300), R(250, 50, 500, 200)};

struct Model {
    Rect content[3];
    bool visible[3] = {true, true, true};
    bool closed[3] = {false, false, false};
    std::vector<int> order = {0, 1, 2};  // front to back
};

Rect Struc(const Rect& k) { return R(k.left - 1, k.top - 1, k.right + 1, k.bottom + 1); }

// What of window i shows, and (i = -1) what of the desktop shows.
void Shown(const Model& m, int i, RgnHandle out) {
    Rgn desk(R(0, kMenuBar.bottom, kWidth, kHeight));
    CopyRgn(desk, out);
    for (int j : m.order) {
        if (m.closed[j] || !m.visible[j]) continue;
        Rgn s(Struc(m.content[j]));
        if (j == i) {
            SectRgn(out, s, out);
            return;
        }
        DiffRgn(out, s, out);
    }
    if (i >= 0) SetEmptyRgn(out);
}

std::map<WindowPtr, int> gDraws;
WindowDefProcPtr gPlainDef = nullptr;

int32_t CountingDef(int16_t varCode, WindowPtr w, int16_t message, intptr_t param) {
    if (message == wDraw && param == 0) gDraws[w]++;
    return gPlainDef(varCode, w, message, param);
}

std::vector<uint8_t> ScreenPixels() {
    const OrvoPixels p = OrvoBitmapPixels(OrvoScreenBitmapId());
    std::vector<uint8_t> out(static_cast<size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; y++)
        for (int x = 0; x < kWidth; x++) out[static_cast<size_t>(y) * kWidth + x] = p.base[y * p.rowBytes + x];
    return out;
}

std::vector<uint8_t> Mask(RgnHandle rgn) {
    std::vector<uint8_t> mask(static_cast<size_t>(kWidth) * kHeight, 0);
    OrvoRgnCursor cursor(rgn);
    int32_t top, bottom;
    std::vector<int16_t> spans;
    while (cursor.NextBand(&top, &bottom, spans))
        for (int32_t y = std::max(top, 0); y < std::min<int32_t>(bottom, kHeight); y++)
            for (size_t k = 0; k + 1 < spans.size(); k += 2)
                for (int32_t x = std::max<int32_t>(spans[k], 0); x < std::min<int32_t>(spans[k + 1], kWidth); x++)
                    mask[static_cast<size_t>(y) * kWidth + x] = 1;
    return mask;
}

struct Case {
    const char* name;
    bool frontHidden;  // A is hidden before the change
    std::function<void(WindowPtr*)> op;
    std::function<void(Model&)> model;  // the change's effect on the model
    int moved = -1;                     // a window whose pixels travel with it
    int16_t dh = 0, dv = 0;
    int sized = -1;  // a window whose frame is redrawn whole, keeping its old content
    std::vector<int> hilited;  // windows whose look changes (they are drawn whole)
};

class WindowRegionsTest : public WindowsTest {};

TEST_F(WindowRegionsTest, EachChangeTouchesExactlyWhatItExposes) {
    const Case cases[] = {
        {"show over the others", true, [](WindowPtr* w) { ShowHide(w[0], true); },
         [](Model& m) { m.visible[0] = true; }, -1, 0, 0, -1, {}},
        {"hide the front window", false, [](WindowPtr* w) { ShowHide(w[0], false); },
         [](Model& m) { m.visible[0] = false; }, -1, 0, 0, -1, {}},
        {"close the active window", false, [](WindowPtr* w) { DisposeWindow(w[0]); w[0] = nullptr; },
         [](Model& m) { m.closed[0] = true; }, -1, 0, 0, -1, {1}},
        {"move a partly covered window", false, [](WindowPtr* w) { MoveWindow(w[1], 230, 170, false); },
         [](Model& m) { OffsetRect(&m.content[1], 30, 30); }, 1, 30, 30, -1, {}},
        {"move the back window under the others", false,
         [](WindowPtr* w) { MoveWindow(w[2], 150, 100, false); },
         [](Model& m) { OffsetRect(&m.content[2], -100, 50); }, 2, -100, 50, -1, {}},
        {"size smaller", false, [](WindowPtr* w) { SizeWindow(w[0], 150, 100, true); },
         [](Model& m) { m.content[0] = R(80, 80, 230, 180); }, -1, 0, 0, 0, {}},
        {"size a covered window larger", false, [](WindowPtr* w) { SizeWindow(w[2], 300, 200, true); },
         [](Model& m) { m.content[2] = R(250, 50, 550, 250); }, -1, 0, 0, 2, {}},
        {"select the back window", false, [](WindowPtr* w) { SelectWindow(w[2]); },
         [](Model& m) { m.order = {2, 0, 1}; }, -1, 0, 0, -1, {0, 2}},
        {"send the front window to the back", false, [](WindowPtr* w) { SendBehind(w[0], nullptr); },
         [](Model& m) { m.order = {1, 2, 0}; }, -1, 0, 0, -1, {0, 1}},
        {"bring the middle window forward", false, [](WindowPtr* w) { BringToFront(w[1]); },
         [](Model& m) { m.order = {1, 0, 2}; }, -1, 0, 0, -1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowPtr w[3];
        for (int i = 2; i >= 0; i--) {
            w[i] = New(kStart[i], plainDBox);
            ASSERT_NE(w[i], nullptr);
            gPlainDef = Peek(w[i])->windowDefProc;
            Peek(w[i])->windowDefProc = CountingDef;
        }
        SelectWindow(w[0]);
        Model model;
        for (int i = 0; i < 3; i++) model.content[i] = kStart[i];
        if (c.frontHidden) {
            ShowHide(w[0], false);
            model.visible[0] = false;
        }
        for (WindowPtr x : w) SetEmptyRgn(Peek(x)->updateRgn);

        // What shows before, as the change will have moved it.
        Rgn before[3], deskBefore;
        for (int i = 0; i < 3; i++) {
            Shown(model, i, before[i]);
            if (i == c.moved) OffsetRgn(before[i], c.dh, c.dv);
        }
        Shown(model, -1, deskBefore);
        const Rect oldContent = c.sized >= 0 ? model.content[c.sized] : Rect{};

        SetPort(OrvoScreenPort());
        ForeColor(redColor);
        PaintRect(&screenBits.bounds);
        ForeColor(blackColor);
        const std::vector<uint8_t> marked = ScreenPixels();
        gDraws.clear();

        c.op(w);
        c.model(model);

        Rgn touched, deskAfter;
        Shown(model, -1, deskAfter);
        DiffRgn(deskAfter, deskBefore, touched);
        for (int i = 0; i < 3; i++) {
            if (model.closed[i]) continue;
            Rgn after, exposed, content(model.content[i]);
            Shown(model, i, after);
            if (i == c.sized) {
                Rgn kept(oldContent);
                SectRgn(kept, content, kept);
                SectRgn(before[i], kept, before[i]);
            }
            DiffRgn(after, before[i], exposed);
            UnionRgn(touched, exposed, touched);
            Rgn update, frame;
            SectRgn(exposed, content, update);
            DiffRgn(exposed, content, frame);
            EXPECT_TRUE(EqualRgn(Peek(w[i])->updateRgn, update)) << "update region of window " << i;
            const bool looks = std::find(c.hilited.begin(), c.hilited.end(), i) != c.hilited.end();
            if (looks) {
                Rgn whole;
                DiffRgn(after, content, whole);
                UnionRgn(touched, whole, touched);
            }
            EXPECT_EQ(gDraws[w[i]], (EmptyRgn(frame) ? 0 : 1) + (looks ? 1 : 0)) << "frame drawings of window " << i;
        }
        const std::vector<uint8_t> now = ScreenPixels(), expected = Mask(touched);
        size_t wrong = 0, first = now.size();
        for (size_t p = 0; p < now.size(); p++) {
            if ((now[p] != marked[p]) != (expected[p] != 0)) {
                wrong++;
                first = std::min(first, p);
            }
        }
        EXPECT_EQ(wrong, 0u) << "pixels written that should not be, or not written; the first at ("
                             << first % kWidth << ", " << first / kWidth << ")";
        for (WindowPtr x : w)
            if (x) DisposeWindow(x);
    }
}

uint8_t PixelAt(int16_t h, int16_t v) {
    const OrvoPixels p = OrvoBitmapPixels(OrvoScreenBitmapId());
    return p.base[v * p.rowBytes + h];
}

// A moved window's visible pixels travel with it, over nothing in front of it; only what comes
// into view is erased.
TEST_F(WindowRegionsTest, MovingCarriesTheVisiblePixels) {
    WindowPtr back = New(R(200, 150, 450, 350), plainDBox);
    WindowPtr front = New(R(100, 100, 300, 250), plainDBox);
    for (auto [w, colour] : {std::pair{back, blueColor}, std::pair{front, greenColor}}) {
        SetPort(w);
        ForeColor(colour);
        PaintRect(&w->portRect);
        SetEmptyRgn(Peek(w)->updateRgn);
    }
    const uint8_t blue = PixelAt(420, 300), green = PixelAt(150, 150);
    int32_t white = 0;
    ASSERT_TRUE(OrvoClassicColourIndex(whiteColor, &white));
    MoveWindow(back, 230, 150, false);
    EXPECT_EQ(PixelAt(450, 300), blue) << "moved";
    EXPECT_EQ(PixelAt(475, 300), blue) << "moved";
    EXPECT_EQ(PixelAt(290, 200), green) << "what was under the front window stays under it";
    EXPECT_EQ(PixelAt(150, 150), green);
    // What was under the front window before comes out from under it.
    EXPECT_EQ(PixelAt(310, 200), white) << "newly shown: erased";
    EXPECT_TRUE(PtInRgn(Point{200, 310}, Peek(back)->updateRgn));
    EXPECT_FALSE(PtInRgn(Point{300, 440}, Peek(back)->updateRgn));
    EXPECT_TRUE(EmptyRgn(Peek(front)->updateRgn));
}

// The invalidations an application makes are kept to the window's content and the screen.
TEST_F(WindowRegionsTest, InvalAndValidWorkInTheCurrentWindowsCoordinates) {
    WindowPtr w = New(R(100, 100, 300, 250), documentProc);
    SetEmptyRgn(Peek(w)->updateRgn);
    SetPort(w);
    Rect r = R(-50, 10, 60, 40);  // runs off the content's left
    InvalRect(&r);
    Rgn expect(R(100, 110, 160, 140));
    EXPECT_TRUE(EqualRgn(Peek(w)->updateRgn, expect));
    r = R(0, 0, 30, 200);
    ValidRect(&r);
    Rgn left(R(130, 110, 160, 140));
    EXPECT_TRUE(EqualRgn(Peek(w)->updateRgn, left));
    // Not a window's port: nothing is touched.
    SetPort(OrvoScreenPort());
    InvalRect(&r);
    EXPECT_TRUE(EqualRgn(Peek(w)->updateRgn, left));
}

// An update bracket limits drawing to what waits to be redrawn; a nested one on the same window
// changes nothing and leaves nothing behind.
TEST_F(WindowRegionsTest, UpdateBracketsNestHarmlessly) {
    WindowPtr w = New(R(100, 100, 300, 250), plainDBox);
    Rgn whole;
    CopyRgn(w->visRgn, whole);
    SetEmptyRgn(Peek(w)->updateRgn);
    SetPort(w);
    BeginUpdate(w);  // once, for what is made on first use
    EndUpdate(w);
    Rect r = R(10, 10, 50, 50);
    InvalRect(&r);
    Rgn part(R(10, 10, 50, 50));
    const int32_t handles = OrvoCountHandles();
    BeginUpdate(w);
    EXPECT_TRUE(EqualRgn(w->visRgn, part));
    EXPECT_TRUE(EmptyRgn(Peek(w)->updateRgn));
    BeginUpdate(w);
    EXPECT_TRUE(EqualRgn(w->visRgn, part));
    EndUpdate(w);
    EXPECT_TRUE(EqualRgn(w->visRgn, part)) << "the inner end restores nothing";
    EndUpdate(w);
    EXPECT_TRUE(EqualRgn(w->visRgn, whole));
    EndUpdate(w);  // one too many: nothing
    EXPECT_TRUE(EqualRgn(w->visRgn, whole));
    EXPECT_EQ(OrvoCountHandles(), handles);
    EXPECT_EQ(OrvoDrawNesting(), 0);
}

TEST_F(WindowRegionsTest, AnUnknownProcIdIsRefusedLeavingNothingBehind) {
    const int32_t handles = OrvoCountHandles();
    GrafPtr port = thePort;
    WindowRecord storage{};
    const Rect r = R(10, 40, 100, 100);
    EXPECT_EQ(NewWindow(nullptr, &r, "x", true, 6, nullptr, false, 0), nullptr);
    EXPECT_EQ(NewWindow(&storage, &r, "x", true, 32 + 7, nullptr, false, 0), nullptr);
    EXPECT_EQ(OrvoCountHandles(), handles);
    EXPECT_EQ(thePort, port);
    EXPECT_EQ(WindowList, nullptr);
    const auto messages = host::headless::Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].text, "NEW WINDOW: Type (6) non impl\x8ement\x8e");
    EXPECT_EQ(messages[1].text, "NEW WINDOW: Type (39) non impl\x8ement\x8e");
}

// Closing every window leaves no region, handle or definition data behind, whatever was open.
TEST_F(WindowRegionsTest, ClosingFreesEverything) {
    WindowRecord storage{};
    const Rect r = R(10, 40, 200, 200);
    const int16_t procIDs[] = {documentProc, dBoxProc, plainDBox, altDBoxProc, noGrowDocProc, zoomDocProc, zoomNoGrow,
                               rDocProc};
    // Once first, so that the glyphs and fonts the frames load stay out of the count.
    for (int16_t procID : procIDs) {
        WindowPtr a = New(r, procID);
        SelectWindow(a);
        DisposeWindow(a);
    }
    const int32_t handles = OrvoCountHandles();
    for (int16_t procID : procIDs) {
        WindowPtr a = New(r, procID);
        WindowPtr b = NewWindow(&storage, &r, "b", true, procID, nullptr, true, 0);
        ASSERT_NE(a, nullptr) << procID;
        ASSERT_EQ(b, reinterpret_cast<WindowPtr>(&storage));
        SelectWindow(a);
        BeginUpdate(b);  // closed in the middle of an update
        DisposeWindow(b);
        DisposeWindow(a);
        EXPECT_EQ(OrvoCountHandles(), handles) << procID;
        EXPECT_EQ(OrvoActiveWindow, nullptr);
        EXPECT_EQ(OrvoDrawNesting(), 0);
    }
}

}  // namespace
}  // namespace windows_test
