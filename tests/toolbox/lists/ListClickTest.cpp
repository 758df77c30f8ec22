// LClick with scripted mouse input: the selection each selection flag gives for plain, command and
// shift clicks and drags, double clicks, and the scroll bar.
#include "tests/toolbox/lists/ListsFixture.h"

namespace lists_test {
namespace {

constexpr int16_t kCommand = cmdKey;
constexpr int16_t kShift = shiftKey;

class ListClickTest : public ListsTest {
protected:
    // The local point in the middle of the cell's rect.
    static Point Centre(ListHandle l, Cell c) {
        Rect r;
        LRect(&r, c, l);
        return P(static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2));
    }
    // Presses at the path's first local point, follows it and releases at its last; what LClick
    // answers. The clock is moved on first so that no two calls make a double click by accident.
    Boolean Click(ListHandle l, std::vector<Point> path, int16_t modifiers, bool later = true) {
        if (later) host::headless::AdvanceMillis(2000);
        std::vector<Point> global;
        for (Point p : path) global.push_back(Global(p));
        Drag(global);
        const Boolean dbl = LClick(path.front(), modifiers, l);
        FlushEvents(everyEvent, 0);
        return dbl;
    }
};

// One click or drag: the rows pressed and released over (column 0), the modifiers.
struct Step {
    int16_t from;
    int16_t to;
    int16_t modifiers;
};

TEST_F(ListClickTest, SelectionFlagsDecideWhatClicksAndDragsSelect) {
    struct Case {
        const char* name;
        uint8_t flags;
        std::vector<Step> steps;
        const char* selection;
    };
    const Case cases[] = {
        {"a click selects one cell", 0, {{2, 2, 0}, {5, 5, 0}}, "5,0"},
        {"a command click adds a cell", 0, {{5, 5, 0}, {7, 7, kCommand}}, "5,0 7,0"},
        {"a command click takes one away", 0, {{5, 5, 0}, {7, 7, kCommand}, {5, 5, kCommand}}, "7,0"},
        {"a shift click extends from the first selected", 0, {{5, 5, 0}, {2, 2, kCommand}, {7, 7, kShift}},
         "2,0 3,0 4,0 5,0 6,0 7,0"},
        {"a drag moves the selected cell", 0, {{2, 5, 0}}, "5,0"},
        {"a command drag adds the cells it passes", 0, {{8, 8, 0}, {2, 4, kCommand}}, "2,0 3,0 4,0 8,0"},
        {"a shift drag spans from the clicked cell", 0, {{1, 1, 0}, {3, 6, kShift}}, "3,0 4,0 5,0 6,0"},
        {"extend drag selects a range and keeps the rest", lExtendDrag, {{8, 8, 0}, {2, 5, 0}},
         "2,0 3,0 4,0 5,0 8,0"},
        {"no extend makes a shift click plain", lNoExtend, {{5, 5, 0}, {7, 7, kShift}}, "7,0"},
        {"use sense: a click on a selected cell deselects it", lUseSense,
         {{5, 5, 0}, {7, 7, kCommand}, {5, 5, 0}}, "7,0"},
        {"use sense: a click elsewhere selects it alone", lUseSense, {{5, 5, 0}, {7, 7, kCommand}, {2, 2, 0}},
         "2,0"},
        {"only one: click", lOnlyOne, {{2, 2, 0}, {6, 6, 0}}, "6,0"},
        {"only one: shift click", lOnlyOne, {{2, 2, 0}, {6, 6, kShift}}, "6,0"},
        {"only one: command click", lOnlyOne, {{2, 2, 0}, {6, 6, kCommand}}, "6,0"},
        {"only one: drag", lOnlyOne, {{2, 2, 0}, {1, 8, 0}}, "8,0"},
        {"only one: shift drag", lOnlyOne, {{2, 2, 0}, {6, 3, kShift}}, "3,0"},
        {"a click below the data changes nothing", 0, {{4, 4, 0}, {11, 11, 0}}, "4,0"},
    };
    for (const Case& c : cases) {
        ListHandle l = Make(10, 1, 12);
        (**l).selFlags = c.flags;
        for (const Step& s : c.steps) {
            const Point from = Centre(l, Cell{s.from, 0});
            const Point to = Centre(l, Cell{s.to, 0});
            const Point mid = P(from.h, static_cast<int16_t>((from.v + to.v) / 2));
            Click(l, {from, mid, to}, s.modifiers);
        }
        EXPECT_EQ(Selection(l), c.selection) << c.name;
    }
}

TEST_F(ListClickTest, ShiftClickSelectsARectangleOfAGrid) {
    ListHandle l = Make(3, 3);
    Click(l, {Centre(l, Cell{0, 0})}, 0);
    Click(l, {Centre(l, Cell{1, 2})}, kShift);
    EXPECT_EQ(Selection(l), "0,0 0,1 0,2 1,0 1,1 1,2");
    Click(l, {Centre(l, Cell{2, 1})}, kShift);
    EXPECT_EQ(Selection(l), "0,0 0,1 1,0 1,1 2,0 2,1");
}

TEST_F(ListClickTest, DoubleClickNeedsTheSamePointInTime) {
    ListHandle l = Make(10, 1);
    const Point p = Centre(l, Cell{3, 0});
    const Point q = P(static_cast<int16_t>(p.h + 2), p.v);
    EXPECT_FALSE(Click(l, {p}, 0));
    EXPECT_TRUE(Click(l, {p}, 0, false));
    EXPECT_FALSE(Click(l, {q}, 0, false)) << "another point of the same cell";
    host::headless::AdvanceMillis(2000);
    EXPECT_FALSE(Click(l, {q}, 0, false)) << "too late";
    EXPECT_EQ(Selection(l), "3,0");
}

TEST_F(ListClickTest, TheScrollBarAndDraggingPastTheViewScroll) {
    ListHandle l = Make(30, 1, 10, true);
    ControlHandle bar = (**l).vScroll;
    ASSERT_NE(bar, nullptr);
    const OrvoScrollBarParts parts = OrvoScrollBarGeometry(bar);
    auto mid = [](const Rect& r) {
        return P(static_cast<int16_t>((r.left + r.right) / 2), static_cast<int16_t>((r.top + r.bottom) / 2));
    };
    Click(l, {mid(parts.pageDown)}, 0);
    EXPECT_EQ((**l).visible.top, 10);
    EXPECT_EQ(GetCtlValue(bar), 10);
    Click(l, {mid(parts.firstArrow)}, 0);
    EXPECT_EQ((**l).visible.top, 9);
    // Held down, the arrow keeps scrolling, never past the end.
    const Point down = mid(parts.secondArrow);
    std::vector<Point> held(200, down);
    Click(l, held, 0);
    EXPECT_EQ((**l).visible.top, 20);
    EXPECT_EQ(GetCtlValue(bar), 20);
    // Dragging above the view scrolls back and selects the edge cell.
    const Point start = Centre(l, Cell{22, 0});
    std::vector<Point> drag = {start};
    for (int i = 0; i < 5; i++) drag.push_back(P(start.h, 2));
    Click(l, drag, 0);
    EXPECT_LT((**l).visible.top, 20);
    EXPECT_EQ(Selection(l), std::to_string((**l).visible.top) + ",0");
    EXPECT_TRUE(TakeMessages().empty());
}

}  // namespace
}  // namespace lists_test
