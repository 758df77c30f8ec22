// TrackControl with scripted mouse input: buttons released inside and outside, the scroll bar's
// arrows and pages repeating an action, and thumb drags.
#include "tests/toolbox/controls/ControlsFixture.h"

namespace controls_test {
namespace {

struct ActionCall {
    int16_t part;
    uint8_t hilite;
};
std::vector<ActionCall> gCalls;
int16_t gStep = 0;

void Record(ControlHandle control, int16_t part) { gCalls.push_back({part, (**control).contrlHilite}); }

// Moves the value by gStep while the pressed part is under the mouse.
void Scroll(ControlHandle control, int16_t part) {
    Record(control, part);
    if (part) SetCtlValue(control, static_cast<int16_t>(GetCtlValue(control) + gStep));
}

class ControlTrackingTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        gCalls.clear();
        gStep = 0;
    }
    // Presses at the path's first local point, follows it and releases at its last.
    int16_t Track(ControlHandle control, std::vector<Point> path, ControlActionProcPtr action, uint64_t step = 10) {
        std::vector<Point> global;
        for (Point p : path) global.push_back(Global(p));
        Drag(global, step);
        const int16_t part = TrackControl(control, path.front(), action);
        FlushEvents(everyEvent, 0);
        return part;
    }
    static bool AllParts(int16_t part) {
        for (const ActionCall& c : gCalls)
            if (c.part != 0 && c.part != part) return false;
        return true;
    }
};

TEST_F(ControlTrackingTest, ButtonsAnswerThePartTheyAreReleasedIn) {
    ControlHandle button = Make(pushButProc, R(40, 10, 120, 30));
    ControlHandle check = Make(checkBoxProc, R(40, 40, 160, 56));
    struct Case {
        const char* name;
        ControlHandle* control;
        std::vector<Point> path;
        int16_t part;
    };
    const Case cases[] = {
        {"button released inside", &button, {P(50, 20), P(60, 22)}, inButton},
        {"button released outside", &button, {P(50, 20), P(200, 200)}, 0},
        {"button left and came back", &button, {P(50, 20), P(200, 200), P(55, 20)}, inButton},
        {"check box", &check, {P(150, 48), P(150, 50)}, inCheckBox},
        {"check box released outside", &check, {P(150, 48), P(150, 90)}, 0},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        EXPECT_EQ(Track(*c.control, c.path, Record), c.part) << c.name;
        EXPECT_EQ((***c.control).contrlHilite, 0) << c.name;
        ASSERT_FALSE(gCalls.empty()) << c.name;
        // Pressed while over the part, unpressed while off it.
        const int16_t part = (***c.control).procID == pushButProc ? inButton : inCheckBox;
        for (const ActionCall& call : gCalls) EXPECT_EQ(call.hilite, call.part ? part : 0) << c.name;
    }
    // A value is the application's business: tracking leaves it alone.
    EXPECT_EQ(GetCtlValue(check), 0);
    HiliteControl(button, 255);
    host::headless::ClearInput();
    EXPECT_EQ(TrackControl(button, P(50, 20), Record), 0);
}

TEST_F(ControlTrackingTest, ArrowsRepeatTheActionWhileHeld) {
    ControlHandle bar = Make(scrollBarProc, R(10, 10, 26, 110), 0, 0, 1000);
    gStep = 1;
    EXPECT_EQ(Track(bar, {P(18, 100), P(18, 101)}, Scroll, 200), inDownButton);
    EXPECT_GT(gCalls.size(), 10u);
    EXPECT_TRUE(AllParts(inDownButton));
    EXPECT_EQ(gCalls.front().hilite, inDownButton);
    EXPECT_EQ(GetCtlValue(bar), static_cast<int16_t>(gCalls.size()) - (gCalls.back().part ? 0 : 1));
    EXPECT_EQ((**bar).contrlHilite, 0);

    // The control's own action, and arrows clamped at the end of the range.
    gCalls.clear();
    gStep = -1;
    SetCtlAction(bar, Scroll);
    SetCtlValue(bar, 3);
    EXPECT_EQ(Track(bar, {P(18, 15), P(18, 16)}, kOrvoOwnAction, 100), inUpButton);
    EXPECT_GT(gCalls.size(), 5u);
    EXPECT_EQ(GetCtlValue(bar), 0);
}

TEST_F(ControlTrackingTest, PageAreasIgnoreTheThumbComingUnderTheMouse) {
    // Value 500 of 1000: thumb (11, 53)-(25, 69), page up above, page down below.
    ControlHandle bar = Make(scrollBarProc, R(10, 10, 26, 110), 500, 0, 1000);
    EXPECT_EQ(Track(bar, {P(18, 80), P(18, 81)}, Record, 50), inPageDown);
    EXPECT_TRUE(AllParts(inPageDown));
    EXPECT_EQ(gCalls.front().hilite, inPageDown);

    // Dragged from page up onto the thumb: the thumb's passes do not count.
    gCalls.clear();
    EXPECT_EQ(Track(bar, {P(18, 30), P(18, 60), P(18, 61)}, Record, 50), 0);
    ASSERT_FALSE(gCalls.empty());
    EXPECT_TRUE(AllParts(inPageUp));
    EXPECT_EQ((**bar).contrlHilite, 0);
    EXPECT_EQ(GetCtlValue(bar), 500);
}

TEST_F(ControlTrackingTest, ThumbDragsLandOnTheValueOfTheirOffset) {
    struct Case {
        const char* name;
        Rect bounds;
        int16_t max;
        std::vector<Point> path;
        int16_t value;
    };
    const Case cases[] = {
        // L' = 52: offset 27 maps to (2 * 27 * 11 + 52) / 104 = 6.
        {"vertical, part way", R(10, 10, 26, 110), 10, {P(18, 30), P(18, 45), P(18, 57)}, 6},
        // Pinned at the far end: position L' - 1 = 51 stops short of 1000.
        {"vertical, far end", R(10, 10, 26, 110), 1000, {P(18, 30), P(18, 200)}, 982},
        {"horizontal, far end", R(10, 200, 110, 216), 1000, {P(30, 208), P(200, 208)}, 1000},
        // The slop reaches 120 pixels past the bar's ends.
        {"released outside the slop", R(10, 10, 26, 110), 10, {P(18, 30), P(18, 60), P(18, 300)}, 0},
        {"moved across the bar only", R(10, 10, 26, 110), 10, {P(18, 30), P(30, 30)}, 0},
    };
    for (const Case& c : cases) {
        gCalls.clear();
        ControlHandle bar = NewControl(window, &c.bounds, "", true, 0, 0, c.max, scrollBarProc, 0);
        EXPECT_EQ(Track(bar, c.path, Record), inThumb) << c.name;
        EXPECT_EQ(GetCtlValue(bar), c.value) << c.name;
        EXPECT_TRUE(gCalls.empty()) << c.name;
        DisposeControl(bar);
    }
}

}  // namespace
}  // namespace controls_test
