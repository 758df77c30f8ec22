// The custom scroll bar: values against thumb offsets, parts along the bar, inactive bars, the
// live thumb drag with the mouse resting and not, the arrows tracked, the keyboard, and its look.
#include "customscroll.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"

namespace appdialogs_test {
namespace {

TEST(CustomScrollGeometryTest, OffsetsPartsAndInactiveBars) {
    // Vertical 16 x 146: L = 100. Horizontal 162 x 16: L = 100.
    const Rect vertical = {0, 0, 146, 16}, horizontal = {0, 0, 16, 162};
    // In these rows the offset is value x L / max, held at L - 1: 5 in 0 to 10 gives 5 x 100 / 10
    // = 50, while 10 would give 100 and is held at 99.
    struct Case {
        int16_t min, max, value, offset;
    } cases[] = {
        {0, 100, 0, 0}, {0, 100, 50, 50}, {0, 100, 100, 99},  // the last value never reaches L
        {0, 10, 5, 50},  {0, 10, 10, 99}, {0, 1000, 999, 99},
    };
    for (const Rect& r : {vertical, horizontal}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.max << " " << c.value);
            CustomScrollGeometry g = ComputeCustomScrollGeometry(r, c.value, c.min, c.max);
            ASSERT_TRUE(g.active);
            EXPECT_EQ(g.length, 100);
            // The first arrow takes 16 pixels, so the thumb's near edge less 16 is its offset, on
            // either axis.
            EXPECT_EQ(g.vertical ? g.thumb.top - 16 : g.thumb.left - 16, c.offset);
        }
    }
    // The value of an offset rounds to the nearest of (max - min + 1) x p / L.
    EXPECT_EQ(OrvoScrollPosToValue(50, 100, 0, 10), 6);  // 5.5 rounds up
    // 11 x 49 / 100 = 5.39 goes down to 5. The two conversions are not inverses: value 5 of 0 to
    // 10 is drawn at offset 50, and offset 50 reads back as 6.
    EXPECT_EQ(OrvoScrollPosToValue(49, 100, 0, 10), 5);

    // Value 50 puts the thumb at 16 + 50 = 66, and it is 16 pixels long. The points are the first
    // and last pixel of each part, so an edge off by one shows; 146 is the rectangle's bottom and
    // already outside.
    CustomScrollGeometry g = ComputeCustomScrollGeometry(vertical, 50, 0, 100);
    struct Hit {
        int16_t v, part;
    } hits[] = {{0, inUpButton},    {15, inUpButton},   {16, inPageUp},   {65, inPageUp}, {66, inThumb},
                {81, inThumb},      {82, inPageDown},   {129, inPageDown}, {130, inDownButton}, {145, inDownButton},
                {146, 0}};
    for (const Hit& h : hits) EXPECT_EQ(CustomScrollPart(g, Point{h.v, 8}), h.part) << h.v;

    // An empty range, and bars too small for their arrows and thumb, answer no part and show no thumb.
    for (const Rect& r : {Rect{0, 0, 146, 16}, Rect{0, 0, 46, 16}, Rect{0, 0, 20, 16}, Rect{0, 0, 16, 62}, Rect{}}) {
        // The first bar is long enough and gets the empty range 0 to 0; the others get 0 to 100,
        // so that size alone makes them inactive. Arrows and thumb use up 146 - 100 = 46 pixels of
        // a vertical bar and 162 - 100 = 62 of a horizontal one, so lengths of 46 and 62 leave L =
        // 0.
        const int16_t max = r.bottom == 146 ? 0 : 100;
        CustomScrollGeometry none = ComputeCustomScrollGeometry(r, 0, 0, max);
        EXPECT_FALSE(none.active);
        EXPECT_TRUE(EmptyRect(&none.thumb));
        for (int16_t v = 0; v < r.bottom; v += 4) EXPECT_EQ(CustomScrollPart(none, Point{v, 4}), 0);
    }
}

class CustomScrollTest : public AppDialogsTest {
protected:
    // gCalls is static and outlasts a test, so it is emptied before each one.
    void SetUp() override {
        AppDialogsTest::SetUp();
        window = New(windows_test::R(20, 40, 620, 440), documentProc);
        ASSERT_NE(window, nullptr);
        SetPort(window);
        gCalls.clear();
    }
    // A press on a local point of the window, moves and a release, each at its own time.
    void Drag(Point from, Point to, uint64_t releaseAfter) {
        FlushEvents(mDownMask | mUpMask, 0);
        const Point a = Global(window, from.h, from.v), b = Global(window, to.h, to.v);
        // Times are in milliseconds of the host's clock. The move comes 10 after now, so
        // releaseAfter must be greater for the release to follow it. With both points equal no
        // move is sent.
        const uint64_t now = host::headless::MonotonicNanos() / 1000000;
        host::headless::PushMouseButton(a.h, a.v, 1, true);
        if (a.h != b.h || a.v != b.v) host::headless::PushMouseMove(b.h, b.v, 1, now + 10);
        host::headless::PushMouseButton(b.h, b.v, 1, false, now + releaseAfter);
        OrvoPumpMessages(0);
    }
    // Finds the bar from the point, as the owner of a window would, then tracks it until the
    // release. The part returned is the one under the press, not TrackControl's answer.
    int16_t Track(ControlHandle bar, Point at) {
        ControlHandle found = nullptr;
        const int16_t part = FindControl(at, window, &found);
        EXPECT_EQ(found, bar);
        if (found) TrackControl(found, at, kOrvoOwnAction);
        return part;
    }
    // A plain function with no fixture to write to, hence the static list. The value is read
    // during the call, so a test sees whether the bar had already moved when its owner was told.
    static void Record(ControlHandle control, int16_t part) { gCalls.push_back({part, GetCtlValue(control)}); }
    struct Call {
        int16_t part, value;
    };
    static inline std::vector<Call> gCalls;
    WindowPtr window = nullptr;
};

TEST_F(CustomScrollTest, TheThumbDragScrollsWhenTheMouseRests) {
    const Rect r = {10, 10, 156, 26};  // vertical, L = 100
    ControlHandle bar = NewScrollBar(window, &r, 0, 100, nullptr, Record);
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(IsCustomScrollBar(bar));
    // The move comes at 10 ms, so a release at 40 leaves the mouse resting for 30 ms, too short
    // for a call while held, and one at 400 leaves 390. A drag of 30 reads as 101 x 30 / 100 =
    // 30.3, so 30. At the end of the track, offset 99 gives 99.99, which rounds to 100: the last
    // value can be reached although the thumb stops short of L.
    struct Case {
        const char* what;
        int16_t start, dv;
        uint64_t releaseAfter;
        int16_t value;
        size_t calls;  // with part 129
    } cases[] = {
        {"a quick drag: once, at release", 0, 30, 40, 30, 1},
        {"resting: once while held, once at release", 0, 30, 400, 30, 2},
        {"past the end: the last value", 0, 300, 40, 100, 1},
        {"back past the start", 50, -300, 40, 0, 1},
        {"released without a move: nothing", 40, 0, 400, 40, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetCtlValue(bar, c.start);
        gCalls.clear();
        // The thumb's place follows the starting value, so the press is worked out for each row: a
        // start of 50 puts its top at 10 + 16 + 50 = 76 and the press at 84.
        const CustomScrollGeometry g = ComputeCustomScrollGeometry(r, GetCtlValue(bar), 0, 100);
        const Point thumb = {static_cast<int16_t>(g.thumb.top + 8), static_cast<int16_t>(g.thumb.left + 7)};
        Drag(thumb, Point{static_cast<int16_t>(thumb.v + c.dv), thumb.h}, c.releaseAfter);
        EXPECT_EQ(Track(bar, thumb), inThumb);
        EXPECT_EQ(GetCtlValue(bar), c.value);
        EXPECT_EQ(gCalls.size(), c.calls);
        for (const Call& call : gCalls) EXPECT_EQ(call.part, inThumb);
    }
    DisposeControl(bar);
}

TEST_F(CustomScrollTest, ArrowsPagesAndKeysCallTheOwner) {
    const Rect r = {300, 10, 316, 172};  // horizontal, L = 100
    ControlHandle bar = NewScrollBar(window, &r, 0, 20, nullptr, Record);
    ASSERT_NE(bar, nullptr);
    SetCtlValue(bar, 10);
    // Value 10 of 0 to 20 puts the thumb's left edge at 10 + 16 + 50 = 76. So 18 and 165 fall in
    // the arrows, 40 before the thumb and 140 beyond it.
    struct Click {
        int16_t h, part;
    } clicks[] = {{18, inUpButton}, {165, inDownButton}, {40, inPageUp}, {140, inPageDown}};
    for (const Click& c : clicks) {
        SCOPED_TRACE(c.part);
        gCalls.clear();
        const Point at = {308, c.h};
        Drag(at, at, 30);
        EXPECT_EQ(Track(bar, at), c.part);
        // How many calls a held press makes is left open; what counts is that there is one and
        // that each names the part pressed.
        ASSERT_FALSE(gCalls.empty());
        for (const Call& call : gCalls) EXPECT_EQ(call.part, c.part);
    }
    // Arrow and page keys only report their part: the value stays 10 and moving it is left to the
    // owner. Home and End set the value before the call, as the recorded 0 and 20 show, and report
    // it as a thumb move.
    struct Key {
        char key;
        int16_t part, value;
    } keys[] = {
        {kTELeftArrow, inUpButton, 10},   {kTERightArrow, inDownButton, 10}, {11, inPageUp, 10},
        {12, inPageDown, 10},             {kTEHomeKey, inThumb, 0},          {kTEEndKey, inThumb, 20},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(static_cast<int>(k.key));
        SetCtlValue(bar, 10);
        gCalls.clear();
        EXPECT_TRUE(CustomScrollKey(bar, k.key));
        ASSERT_EQ(gCalls.size(), 1u);
        EXPECT_EQ(gCalls[0].part, k.part);
        EXPECT_EQ(gCalls[0].value, k.value);
    }
    // Keys across the bar, or any other, are not its own.
    gCalls.clear();
    // The up arrow belongs to the other axis. False leaves the key to the caller, and a null bar
    // gets the same answer.
    EXPECT_FALSE(CustomScrollKey(bar, kTEUpArrow));
    EXPECT_FALSE(CustomScrollKey(bar, 'a'));
    EXPECT_FALSE(CustomScrollKey(nullptr, kTELeftArrow));
    // An inactive bar takes its keys and scrolls nothing.
    SetCtlMax(bar, 0);
    EXPECT_TRUE(CustomScrollKey(bar, kTERightArrow));
    EXPECT_TRUE(gCalls.empty());
    DisposeControl(bar);
}

TEST_F(CustomScrollTest, LabelledBarsAsDrawn) {
    const Rect h1 = {20, 20, 36, 240}, h2 = {60, 20, 76, 240}, v1 = {100, 20, 300, 36}, none = {100, 80, 300, 96};
    // At 50 pixels wide it is shorter than the 62 that arrows and thumb take in a horizontal bar,
    // so its size makes it inactive, where the bar in none is inactive through its empty range.
    const Rect small = {320, 20, 336, 70};
    ControlHandle measure = NewScrollBar(window, &h1, 0, 40, nullptr, nullptr);
    // This bar names its own values: at 40 the procedure writes 40 x 2, so m80.
    ControlHandle named = NewScrollBar(
        window, &h2, 0, 40,
        [](ControlHandle control, char* buffer, size_t size, bool) {
            std::snprintf(buffer, size, "m%d", GetCtlValue(control) * 2);
        },
        nullptr);
    ControlHandle vertical = NewScrollBar(window, &v1, 0, 40, nullptr, nullptr);
    ControlHandle flat = NewScrollBar(window, &none, 0, 0, nullptr, nullptr);
    ControlHandle tiny = NewScrollBar(window, &small, 0, 40, nullptr, nullptr);
    for (ControlHandle c : {measure, named, vertical, flat, tiny}) ASSERT_NE(c, nullptr);
    SetCtlValue(measure, 11);
    SetCtlValue(named, 40);
    SetCtlValue(vertical, 20);
    char text[16];
    GetCustomScrollLabel(measure, text, sizeof text);
    EXPECT_STREQ(text, "12");  // value + 1 without a label procedure
    GetCustomScrollLabel(named, text, sizeof text);
    EXPECT_STREQ(text, "m80");
    // Both points lie inside their bars, yet an inactive bar answers no part.
    EXPECT_EQ(TestControl(flat, Point{200, 88}), 0);
    EXPECT_EQ(TestControl(tiny, Point{328, 40}), 0);
    // Compared last, once the values are set, since the thumbs' places and labels depend on them.
    testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "appdialogs-scrollbar");
}

}  // namespace
}  // namespace appdialogs_test
