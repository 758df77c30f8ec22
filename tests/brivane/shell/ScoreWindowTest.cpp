// The score window on the headless screen: its geometry and scroll ranges, scrolling by moved
// pixels against a full redraw, the selection's incremental highlight, the tracking loops under a
// scripted mouse, the ruler's width arithmetic, closing, and its picture.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "bricvt.h"
#include "bridial.h"
#include "bripobj.h"
#include "measures.h"
#include "preferences.h"
#include "ruler.h"
#include "score.h"
#include "scoreselection.h"
#include "scorewindow.h"
#include "sclesol.h"
#include "services.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"
#include "tests/support/StaffText.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/time/Time.h"
#include "undo.h"

inline bool operator==(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}
inline std::ostream& operator<<(std::ostream& os, const Rect& r) {
    return os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

enum : int16_t { kPageDown = 23, kThumb = 129 };

class ScoreWindowTest : public appdialogs_test::AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        savedPreferences_ = gPreferences;
        gPreferences = Preferences{};
        gPreferences.fillRestMode = 1;
        gPreferences.headerIcons = 1;
        doc = NewScoreWindow();
        ASSERT_NE(doc, nullptr);
        window = reinterpret_cast<WindowPtr>(doc);
        part = doc->currentPart;
        MoveWindow(window, 20, 40, false);
        Resize(560, 300);
        ShowHide(window, true);
        SetPort(window);
        Redraw();
    }
    void TearDown() override {
        if (doc) DisposeScoreWindow(doc);
        gPreferences = savedPreferences_;
        AppDialogsTest::TearDown();
    }
    void Resize(int16_t width, int16_t height) {
        SizeWindow(window, width, height, true);
        LayoutScoreWindow(doc);
    }
    // Everything drawn again, as a full update would.
    void Redraw() {
        RelayoutAndRedrawWindow(doc);
        ValidRect(&window->portRect);
    }
    // What the pending update draws.
    void Update() {
        BeginUpdate(window);
        UpdtDialog(window, window->visRgn);
        EndUpdate(window);
    }
    PorteeHandle Staff(int16_t i) { return (**part).staves[i]; }
    PorteeHandle AddStaff() { return NewPorteeOfKind(part, kPorteeTreble); }
    std::vector<uint8_t> Snap() const {
        std::vector<uint8_t> pixels;
        const Rect r = window->portRect;
        for (int16_t v = r.top; v < r.bottom; v++)
            for (int16_t h = r.left; h < r.right; h++) pixels.push_back(PixelAt(h, v));
        return pixels;
    }
    uint8_t PixelAt(int16_t h, int16_t v) const {
        Point p = {v, h};
        LocalToGlobal(&p);
        return OrvoPrimGetPixel(p.h, p.v);
    }
    // The local points where two snapshots differ, as their bounding box and their count.
    struct Difference {
        Rect box;
        int32_t count;
    };
    Difference Diff(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) const {
        const Rect r = window->portRect;
        const int32_t width = r.right - r.left;
        Difference d{{INT16_MAX, INT16_MAX, INT16_MIN, INT16_MIN}, 0};
        for (size_t i = 0; i < a.size() && i < b.size(); i++) {
            if (a[i] == b[i]) continue;
            auto h = static_cast<int16_t>(i % width), v = static_cast<int16_t>(i / width);
            d.box = Rect{std::min(d.box.top, v), std::min(d.box.left, h), std::max<int16_t>(d.box.bottom, v + 1),
                         std::max<int16_t>(d.box.right, h + 1)};
            d.count++;
        }
        return d;
    }
    Point GlobalPoint(int16_t h, int16_t v) const {
        Point p = {v, h};
        LocalToGlobal(&p);
        return p;
    }
    // As the event loop hands a click on: its mouse-down taken from the queue.
    static void Drag(const std::vector<Point>& points, uint64_t step = 10) {
        FlushEvents(everyEvent, 0);
        testsupport::ScriptDrag(points, step);
        EventRecord e;
        GetNextEvent(mDownMask, &e);
    }
    Rect Music() const {
        Rect r;
        GetMusicRect(doc, &r);
        return r;
    }
    // Five measures on each staff, times repeats.
    void FillStaves(int repeats = 1) {
        std::string upper, lower;
        for (int i = 0; i < repeats; i++) {
            upper += "C5/96 D5/96 E5/48 F5/48 G5/96 | A4/192 B4/96+ D5/96 C5/96 | "
                     "E5/48 E5/48 F#5/96 G5/192 | C5/384 | D5/96 E5/96 F5/96 G5/96 | ";
            lower += "C3/192 G2/192 | A2/384 | D3/96 D3/96 D3/192 | G2/384 | C3/384 | ";
        }
        testsupport::SetStaff(Staff(0), upper);
        testsupport::SetStaff(Staff(1), lower);
    }

    Document* doc = nullptr;
    WindowPtr window = nullptr;
    PartHandle part = nullptr;
    testsupport::ScopedAlertRecorder alerts;

private:
    Preferences savedPreferences_{};
};

// Every rectangle of the window for the header strip at 12 and 8 pixels and the ruler shown or not.
TEST_F(ScoreWindowTest, GeometryFollowsHeaderStripAndRuler) {
    struct Case {
        uint8_t icons, ruler;
        int16_t strip, top;
    } cases[] = {{1, 1, 12, 15}, {0, 1, 8, 15}, {1, 0, 12, 0}, {0, 0, 8, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.icons) << " " << int(c.ruler));
        gPreferences.headerIcons = c.icons;
        doc->rulerShown = c.ruler;
        RelayoutWholeWindow(doc);
        const Rect view = doc->viewRect;
        EXPECT_EQ(view.right, 560 - 16);
        EXPECT_EQ(view.bottom, 300 - 16);
        const int16_t margin = (**part).leftMargin;
        EXPECT_EQ(Music().left, view.left + margin + c.strip);
        EXPECT_EQ(Music().top, view.top + c.top);
        Rect column;
        EXPECT_EQ(GetMusicColumnRect(doc, &column), margin + c.strip);
        EXPECT_EQ(column.top, view.top);

        Rect first, second, below, header;
        ASSERT_TRUE(GetPorteeRect(doc, 0, &first));
        ASSERT_TRUE(GetPorteeRect(doc, 1, &second));
        EXPECT_EQ(first, (Rect{c.top, c.strip, static_cast<int16_t>(c.top + (**Staff(0)).height), view.right}));
        EXPECT_EQ(second.top, first.bottom);
        EXPECT_EQ(second.bottom - second.top, (**Staff(1)).height);
        // Under the last staff, where a new one would go; nothing beyond.
        ASSERT_TRUE(GetPorteeRect(doc, 2, &below));
        EXPECT_EQ(below, (Rect{second.bottom, c.strip, second.bottom, view.right}));
        EXPECT_FALSE(GetPorteeRect(doc, 3, &below));
        EXPECT_FALSE(GetPorteeRect(doc, -1, &below));
        GetPorteeHeaderRect(Staff(0), &header);
        EXPECT_EQ(header, (Rect{first.top, 0, first.bottom, static_cast<int16_t>(c.strip - 1)}));

        // A staff's bottom edge answers over its last two rows only.
        EXPECT_EQ(FindPorteeBottomEdge(doc, static_cast<int16_t>(first.bottom - 3)), -1);
        EXPECT_EQ(FindPorteeBottomEdge(doc, static_cast<int16_t>(first.bottom - 2)), 0);
        EXPECT_EQ(FindPorteeBottomEdge(doc, static_cast<int16_t>(first.bottom - 1)), 0);
        EXPECT_EQ(FindPorteeBottomEdge(doc, first.bottom), -1);
        EXPECT_EQ(FindPorteeBottomEdge(doc, static_cast<int16_t>(second.bottom - 1)), 1);
    }
    // A hidden staff keeps an empty band at its place.
    (**Staff(0)).shown = 0;
    RelayoutWholeWindow(doc);
    Rect first, second;
    GetPorteeRect(doc, 0, &first);
    GetPorteeRect(doc, 1, &second);
    EXPECT_EQ(first.top, first.bottom);
    EXPECT_EQ(second.top, first.top);
}

// A part without staves answers empty rectangles and never reaches for staff -1.
TEST_F(ScoreWindowTest, PartWithoutStaves) {
    ASSERT_TRUE(DeletePortee(part, 1));
    ASSERT_TRUE(DeletePortee(part, 0));
    ASSERT_EQ((**part).staffCount, 0);
    Redraw();
    Rect r;
    ASSERT_TRUE(GetPorteeRect(doc, 0, &r));
    EXPECT_TRUE(EmptyRect(&r));
    EXPECT_EQ(r.top, Music().top);
    EXPECT_FALSE(GetPorteeRect(doc, 1, &r));
    EXPECT_EQ(FindPorteeBottomEdge(doc, 20), -1);
    SelectMeasureRange(doc, 0, 0, 200, 3);
    EXPECT_FALSE(GetSelectionRect(doc, &r));
    ShowSelection(doc);
    EXPECT_EQ(GetCtlMax(doc->vScroll), 0);
}

// The end of a staff is where its running time stops: chord members start together.
TEST_F(ScoreWindowTest, EndTimeIsTheRunningTime) {
    EXPECT_EQ(GetPorteeEndTime(Staff(0)), 0);
    testsupport::SetStaff(Staff(0), "C4/96+ E4/96+ G4/96 D4/48");
    testsupport::SetStaff(Staff(1), "C3/96");
    EXPECT_EQ(GetPorteeEndTime(Staff(0)), 96 + 48 - 2);
    EXPECT_EQ(GetPorteeEndTime(Staff(1)), 94);
    EXPECT_EQ(GetPartEndTime(part), 142);
    EXPECT_EQ(GetPorteeEndTime(nullptr), 0);
}

// However far the fret was stepped, a tablature note stays a pitch of 0..127.
TEST(TablatureFretTest, PitchStaysInRange) {
    struct Case {
        int32_t open, fret, pitch;
    } cases[] = {{40, 0, 40}, {40, 5, 45}, {64, 63, 127}, {64, 64, 127}, {64, 200, 127},
                 {64, INT32_MAX, 127}, {40, -3, 40}, {-5, 2, 0}};
    for (const Case& c : cases) EXPECT_EQ(TablatureFretPitch(c.open, c.fret), c.pitch) << c.open << "+" << c.fret;
}

// The range keeps 32 pixels under the last staff; a drop below the value scrolls the picture first.
TEST_F(ScoreWindowTest, VerticalRange) {
    EXPECT_EQ(GetCtlMax(doc->vScroll), 0);  // two staves and the spare fit
    for (int i = 0; i < 6; i++) ASSERT_NE(AddStaff(), nullptr);
    UpdateVScrollRange(doc);
    int32_t total = 32;
    for (int16_t i = 0; i < (**part).staffCount; i++) total += (**Staff(i)).height;
    const int16_t max = GetCtlMax(doc->vScroll);
    EXPECT_EQ(max, total - (Music().bottom - Music().top));
    ASSERT_GT(max, 0);
    // Hidden staves do not count.
    (**Staff(7)).shown = 0;
    UpdateVScrollRange(doc);
    EXPECT_EQ(GetCtlMax(doc->vScroll), max - (**Staff(7)).height);
    (**Staff(7)).shown = 1;
    UpdateVScrollRange(doc);

    VScrollAction(doc->vScroll, kPageDown);
    VScrollAction(doc->vScroll, kPageDown);
    VScrollAction(doc->vScroll, kPageDown);
    ASSERT_EQ(GetCtlValue(doc->vScroll), max);
    const std::vector<uint8_t> before = Snap();
    ASSERT_TRUE(DeletePortee(part, 2));
    UpdateVScrollRange(doc);
    const int16_t lower = GetCtlMax(doc->vScroll);
    EXPECT_LT(lower, max);
    EXPECT_EQ(GetCtlValue(doc->vScroll), lower);
    // The picture moved down by the drop before the value followed.
    const auto drop = static_cast<int16_t>(max - lower);
    const std::vector<uint8_t> after = Snap();
    const int16_t width = window->portRect.right, v = static_cast<int16_t>(Music().top + 4);
    ASSERT_LT(v + drop, doc->viewRect.bottom);
    for (int16_t h = 0; h < doc->viewRect.right; h++)
        ASSERT_EQ(after[(v + drop) * width + h], before[v * width + h]) << h;
}

// Scrolling moves pixels and draws only what it uncovers; the result is the full redraw's.
TEST_F(ScoreWindowTest, IncrementalScrollingMatchesFullRedraw) {
    FillStaves(3);
    for (int i = 0; i < 4; i++) ASSERT_NE(AddStaff(), nullptr);
    Redraw();
    ASSERT_GT(GetCtlMax(doc->hScroll), 4);
    ASSERT_GT(GetCtlMax(doc->vScroll), 8);
    SelectMeasureRange(doc, MeasureToX(part, 1), 0, MeasureToX(part, 3) + 1, 1);
    ShowSelection(doc);
    struct Step {
        bool horizontal;
        int16_t delta;
    } steps[] = {{true, -1}, {true, -2}, {false, -4}, {false, -5}, {true, 1}, {false, 4}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << s.horizontal << " " << s.delta);
        const std::vector<uint8_t> before = Snap();
        if (s.horizontal) ScrollViewHorizontally(doc, s.delta);
        else ScrollViewVertically(doc, s.delta);
        const std::vector<uint8_t> moved = Snap();
        EXPECT_GT(Diff(before, moved).count, 0);
        Redraw();
        const Difference d = Diff(moved, Snap());
        EXPECT_EQ(d.count, 0) << d.box;
    }
}

// A page is the whole quarters the view shows; a view narrower than one quarter pages by none.
TEST_F(ScoreWindowTest, HorizontalPage) {
    FillStaves(3);
    Redraw();
    const int32_t right = WindowXToTime(doc, doc->viewRect.right + 1);
    HScrollAction(doc->hScroll, kPageDown);
    const int32_t t0 = GetHScrollTime(doc);
    EXPECT_GT(t0, 0);
    EXPECT_LE(t0, right);
    EXPECT_GT(t0 + 96, right);
    HScrollAction(doc->hScroll, kThumb);  // relays out, moves nothing
    EXPECT_EQ(GetHScrollTime(doc), t0);

    Resize(70, 120);
    const int16_t value = GetCtlValue(doc->hScroll);
    HScrollAction(doc->hScroll, kPageDown);
    EXPECT_EQ(GetCtlValue(doc->hScroll), value);
}

TEST_F(ScoreWindowTest, SelectionRectangle) {
    FillStaves(3);
    for (int i = 0; i < 6; i++) ASSERT_NE(AddStaff(), nullptr);
    Redraw();
    SelectionRange& sel = (**part).selection;
    Rect first, second, r;
    GetPorteeRect(doc, 0, &first);
    GetPorteeRect(doc, 1, &second);

    SelectMeasureRange(doc, 0, 0, 100, 1);
    ASSERT_TRUE(GetSelectionRect(doc, &r));
    EXPECT_EQ(r, (Rect{first.top, static_cast<int16_t>(PartXToWindowX(doc, 0)), static_cast<int16_t>(second.bottom - 1),
                       static_cast<int16_t>(PartXToWindowX(doc, 100))}));
    // Reversed ends give the same rectangle.
    SetSelectionRange(&sel, 100, 1, 0, 0);
    Rect reversed;
    ASSERT_TRUE(GetSelectionRect(doc, &reversed));
    EXPECT_EQ(reversed, r);

    // Staff numbers beyond the part are brought back into it, both of them, and stored so.
    SetSelectionRange(&sel, 0, 100, 100, 100);
    GetSelectionRect(doc, &r);
    EXPECT_EQ(sel.firstStaff, 7);
    EXPECT_EQ(sel.lastStaff, 7);
    SetSelectionRange(&sel, 0, -5, 100, 0);
    ASSERT_TRUE(GetSelectionRect(doc, &r));
    EXPECT_EQ(sel.firstStaff, 0);
    EXPECT_EQ(r.top, first.top);

    // The whole-height flag starts it at the view's top, over the ruler.
    (**part).measureSelection = 1;
    ASSERT_TRUE(GetSelectionRect(doc, &r));
    EXPECT_EQ(r.top, doc->viewRect.top);
    (**part).measureSelection = 0;

    // Scrolled right, a range from the start is cut at the view's left edge.
    ScrollViewHorizontally(doc, -8);
    SetSelectionRange(&sel, 0, 0, MeasureToX(part, 4), 0);
    ASSERT_TRUE(GetSelectionRect(doc, &r));
    EXPECT_EQ(r.left, doc->viewRect.left);

    // Staves all above the first visible one show nothing.
    ScrollViewVertically(doc, static_cast<int16_t>(-(first.bottom + 20)));
    ASSERT_GT(FindFirstVisiblePortee(part), 0);
    SetSelectionRange(&sel, 0, 0, 100, 0);
    EXPECT_FALSE(GetSelectionRect(doc, &r));
}

// Extending a range inverts only the added strip; clearing it and updating gives the screen back.
TEST_F(ScoreWindowTest, IncrementalHighlight) {
    FillStaves();
    Redraw();
    const std::vector<uint8_t> plain = Snap();
    const int32_t a = MeasureToX(part, 1), b = MeasureToX(part, 2), c = MeasureToX(part, 3);
    SelectMeasureRange(doc, a, 0, b, 0);
    ShowSelection(doc);
    Rect r;
    ASSERT_TRUE(GetSelectionRect(doc, &r));
    const std::vector<uint8_t> one = Snap();
    Difference d = Diff(plain, one);
    EXPECT_EQ(d.box, r);
    EXPECT_EQ(d.count, (r.right - r.left) * (r.bottom - r.top));

    SetSelectionRange(&(**part).selection, a, 0, c, 0);
    ShowSelection(doc);
    const std::vector<uint8_t> two = Snap();
    d = Diff(one, two);
    const Rect strip = {r.top, r.right, r.bottom,
                        static_cast<int16_t>(std::min<int32_t>(PartXToWindowX(doc, c), doc->viewRect.right))};
    EXPECT_EQ(d.box, strip);
    EXPECT_EQ(d.count, (strip.right - strip.left) * (strip.bottom - strip.top));
    // Showing it again changes nothing.
    ShowSelection(doc);
    EXPECT_EQ(Diff(two, Snap()).count, 0);

    ClearSelection(doc);
    Update();
    EXPECT_EQ(Diff(plain, Snap()).count, 0);
}

int gImageCalls = 0;
void DrawBlock(const Rect* bounds, void*) {
    gImageCalls++;
    PaintRect(bounds);
}

// The tracking loops under a scripted mouse on the virtual clock.
TEST_F(ScoreWindowTest, DragAndResizeTracking) {
    FillStaves(3);
    Redraw();
    const Rect music = Music();
    const Rect start = {60, static_cast<int16_t>(music.left + 60), 90, static_cast<int16_t>(music.left + 120)};
    const Point p = GlobalPoint(static_cast<int16_t>(music.left + 80), 70);
    auto at = [&](int16_t dh, int16_t dv) { return Point{static_cast<int16_t>(p.v + dv), static_cast<int16_t>(p.h + dh)}; };

    // Released at once where it was pressed: nothing moved.
    Rect r = start;
    Drag({p, p});
    EXPECT_FALSE(DragRectInView(doc, &r, nullptr, nullptr, true, true));
    EXPECT_EQ(r, start);

    Drag({p, at(5, 2), at(10, 5)});
    EXPECT_TRUE(DragRectInView(doc, &r, nullptr, nullptr, true, true));
    Rect moved = start;
    OffsetRect(&moved, 10, 5);
    EXPECT_EQ(r, moved);

    // A still press of more than 30 ticks turns the outline into the object's live image.
    gImageCalls = 0;
    r = start;
    Drag({p, p, at(4, 0)}, 400);
    EXPECT_TRUE(DragRectInView(doc, &r, DrawBlock, nullptr, true, true));
    EXPECT_GT(gImageCalls, 0);
    // Before the hold, only the frame.
    gImageCalls = 0;
    r = start;
    Drag({p, at(4, 0)});
    DragRectInView(doc, &r, DrawBlock, nullptr, true, true);
    EXPECT_EQ(gImageCalls, 0);

    // Resizing never goes below 8 by 8.
    r = start;
    Drag({p, at(-100, -100)});
    EXPECT_TRUE(ResizeRectInView(doc, &r, nullptr, nullptr));
    EXPECT_EQ(r.right - r.left, 8);
    EXPECT_EQ(r.bottom - r.top, 8);

    // Against the music area's left edge the view scrolls back a quarter a step, while the mouse is
    // held there, instead of the outline moving.
    ScrollViewHorizontally(doc, -6);
    const int16_t value = GetCtlValue(doc->hScroll);
    r = start;
    const int16_t dh = static_cast<int16_t>(music.left - 5 - (music.left + 80));
    Drag({p, at(dh, 0)});
    DragRectInView(doc, &r, nullptr, nullptr, true, false);
    EXPECT_LT(GetCtlValue(doc->hScroll), value);
    EXPECT_EQ(r.left, start.left);
    // The screen is as a full redraw leaves it: every frame was taken away again.
    const std::vector<uint8_t> after = Snap();
    Redraw();
    EXPECT_EQ(Diff(after, Snap()).count, 0);
}

// The XOR marks of playback come off with a second call.
TEST_F(ScoreWindowTest, MarksToggle) {
    FillStaves();
    Redraw();
    const std::vector<uint8_t> plain = Snap();
    ToggleMeasureCursor(doc, 1);
    ToggleNoteMark(doc, Staff(0), 2);
    EXPECT_GT(Diff(plain, Snap()).count, 0);
    ToggleNoteMark(doc, Staff(0), 2);
    ToggleMeasureCursor(doc, 1);
    EXPECT_EQ(Diff(plain, Snap()).count, 0);
    ToggleMeasureCursor(doc, -1);  // nothing
    ToggleNoteMark(doc, Staff(0), 999);
    EXPECT_EQ(Diff(plain, Snap()).count, 0);
}

TEST_F(ScoreWindowTest, RulerEdgesAndWidths) {
    Rect ruler;
    GetRulerRect(doc, &ruler);
    EXPECT_EQ(ruler.top, doc->viewRect.top);
    EXPECT_EQ(ruler.bottom, doc->viewRect.top + 14);
    EXPECT_EQ(ruler.left, Music().left);
    const int16_t bar = static_cast<int16_t>(PartXToWindowX(doc, MeasureToX(part, 2)));
    struct Case {
        int16_t dh;
        bool edge;
    } cases[] = {{-5, false}, {-4, true}, {0, true}, {3, true}, {4, false}};
    for (uint8_t proportional : {1, 0}) {
        gPreferences.proportionalWidths = proportional;
        for (const Case& c : cases) {
            Point p = {5, static_cast<int16_t>(bar + c.dh)};
            EXPECT_EQ(IsOnMeasureEdge(doc, p), proportional && c.edge) << c.dh;
        }
        EXPECT_EQ(IsInRulerPopup(doc, Point{5, 3}), proportional != 0);
    }
    EXPECT_TRUE(IsInRuler(doc, Point{5, static_cast<int16_t>(ruler.left + 1)}));
    doc->rulerShown = 0;
    EXPECT_FALSE(IsInRuler(doc, Point{5, static_cast<int16_t>(ruler.left + 1)}));
    EXPECT_EQ(GetRulerHeight(doc), 0);

    // The factor that gives a cell its width, and none for a measure of no natural width.
    gPreferences.proportionalWidths = 1;
    const int32_t natural = TicksToPixels(part, GetMeasureLength(part, 0));
    const int32_t header = GetMeasureHeaderWidth(part, 0);
    EXPECT_EQ(MeasureWidthFactorFor(part, 0, static_cast<int32_t>(header + natural)), 1000);
    EXPECT_EQ(MeasureWidthFactorFor(part, 0, static_cast<int32_t>(header + 2 * natural)), 2000);
    (**part).zoom = 1;
    (**part).numerator = 1;
    (**part).denominator = 64;
    (**part).measureLength = 6;
    ComputeMeasurePositions(part);
    ASSERT_EQ(TicksToPixels(part, GetMeasureLength(part, 0)), 0);
    EXPECT_EQ(MeasureWidthFactorFor(part, 0, 40), GetMeasureWidthFactor(part, 0));
}

// A press in the ruler dragged over two bar lines selects the three measures on every shown staff,
// over the whole height.
TEST_F(ScoreWindowTest, RulerSelectsWholeMeasures) {
    FillStaves();
    Redraw();
    auto middle = [&](int32_t m) {
        return static_cast<int16_t>((PartXToWindowX(doc, MeasureToX(part, m)) + PartXToWindowX(doc, MeasureToX(part, m + 1))) / 2);
    };
    const Point press = {5, middle(2)};
    Drag({GlobalPoint(press.h, press.v), GlobalPoint(middle(1), 5), GlobalPoint(middle(0), 5)});
    MeasureSelectionClick(doc, press, 0);
    const SelectionRange& sel = (**part).selection;
    EXPECT_EQ((**part).selectionMode, 1);
    EXPECT_EQ((**part).measureSelection, 1);
    EXPECT_EQ(sel.startX, MeasureToX(part, 0));
    EXPECT_EQ(sel.endX, MeasureToX(part, 2) + 1);
    EXPECT_EQ(sel.firstStaff, 0);
    EXPECT_EQ(sel.lastStaff, 1);
    Rect r;
    ASSERT_TRUE(GetSelectionRect(doc, &r));
    EXPECT_EQ(r.top, doc->viewRect.top);
}

// A drag on a bar line sets the measure's factor from the cell's width, never below 32 pixels,
// with one undo copy.
TEST_F(ScoreWindowTest, RulerWidthDrag) {
    gPreferences.proportionalWidths = 1;
    Redraw();
    const auto bar = static_cast<int16_t>(PartXToWindowX(doc, MeasureToX(part, 2)));
    const int32_t left = PartXToWindowX(doc, MeasureToX(part, 1));
    const Point press = {5, static_cast<int16_t>(bar + 2)};
    ASSERT_TRUE(IsOnMeasureEdge(doc, press));
    Drag({GlobalPoint(press.h, 5), GlobalPoint(static_cast<int16_t>(press.h + 40), 5),
          GlobalPoint(static_cast<int16_t>(press.h + 80), 5)});
    MeasureWidthDrag(doc, press, 0);
    // The cell's right edge followed the mouse: 80 pixels wider.
    EXPECT_EQ(GetMeasureWidthFactor(part, 1), MeasureWidthFactorFor(part, 1, bar + 80 - left));
    EXPECT_GT(GetMeasureWidthFactor(part, 1), 1000);
    EXPECT_EQ(GetUndoAction(doc), 71);
    EXPECT_TRUE(doc->modified);

    const auto narrowBar = static_cast<int16_t>(PartXToWindowX(doc, MeasureToX(part, 2)));
    const int32_t narrowLeft = PartXToWindowX(doc, MeasureToX(part, 1));
    Drag({GlobalPoint(narrowBar, 5), GlobalPoint(static_cast<int16_t>(narrowLeft - 50), 5)});
    MeasureWidthDrag(doc, Point{5, narrowBar}, 0);
    EXPECT_EQ(GetMeasureWidthFactor(part, 1), MeasureWidthFactorFor(part, 1, 32));
}

// Notes narrower than 8 pixels widen their measure; larger factors stay; drum staves are not read.
TEST_F(ScoreWindowTest, WidenCrowdedMeasures) {
    gPreferences.proportionalWidths = 1;
    testsupport::SetStaff(Staff(0), "C5/6 D5/6 E5/6 F5/6 G5/360 | C5/384 | C5/384 |");
    PorteeHandle drums = NewPorteeOfKind(part, kPorteeDrum);
    ASSERT_NE(drums, nullptr);
    testsupport::SetStaff(drums, "r/384 | C3/6 C3/6 C3/372 | r/384 |");
    SetMeasureWidth(part, 2, 9000);
    ComputeMeasurePositions(part);
    WidenCrowdedMeasures(part);
    EXPECT_GT(GetMeasureWidthFactor(part, 0), 1000);
    EXPECT_EQ(GetMeasureWidthFactor(part, 1), 1000);
    EXPECT_EQ(GetMeasureWidthFactor(part, 2), 9000);
    const int16_t widened = GetMeasureWidthFactor(part, 0);
    WidenCrowdedMeasures(part);
    EXPECT_GE(GetMeasureWidthFactor(part, 0), widened);
}

// Cancel at the save question leaves the window; Don't Save closes it.
TEST_F(ScoreWindowTest, CloseAsksForChangedScores) {
    doc->modified = 1;
    alerts.setAnswer(3);
    EXPECT_FALSE(CloseScoreWindow(doc));
    EXPECT_EQ(GetWRefCon(window), kScoreWindowTag);
    EXPECT_EQ(doc->partCount, 1);
    alerts.setAnswer(2);
    EXPECT_TRUE(CloseScoreWindow(doc));
    doc = nullptr;
    EXPECT_EQ(alerts.alerts().size(), 2u);
}

// The window with a small score: ruler, header strips, two staves, a selected measure.
TEST_F(ScoreWindowTest, Picture) {
    gPreferences.headerIcons = 0;
    FillStaves();
    SetPorteeName(Staff(0), "Violon");
    SetPorteeName(Staff(1), "Basse");
    (**Staff(1)).playOn = 0;
    Redraw();
    SelectMeasureRange(doc, MeasureToX(part, 2), 0, MeasureToX(part, 3) + 1, 1);
    (**part).measureSelection = 1;
    ShowSelection(doc);
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "scorewindow-small");
}

}  // namespace
