// The Control Manager without the mouse: values and their clamping, what each call redraws, the
// window's list, part codes per kind, the scroll bar's mapping. The system error box's texts are in
// the Macintosh character set.
#include <functional>

#include "tests/support/Allocators.h"
#include "tests/toolbox/controls/ControlsFixture.h"
#include "toolbox/memory/Memory.h"

namespace controls_test {
namespace {

// A definition that records what it is asked to draw and answers nothing.
std::vector<intptr_t> gDrawn;
// The param of a draw message tells what to draw: 0 for the whole control, inThumb for the
// indicator, or the new hilite state. Keeping them in order lets a test compare the exact sequence
// of draws.
int32_t RecordingDef(int16_t, ControlHandle, int16_t message, intptr_t param) {
    if (message == drawCntl) gDrawn.push_back(param);
    return 0;
}

// Each case makes a bar with the range 0 to 100, applies one change and checks value, minimum and
// maximum together, because moving a limit can take the value with it: lowering the maximum to 50
// brings 80 down to 50 but leaves 30 alone.
TEST_F(ControlsTest, ValuesAreClampedToTheRange) {
    struct Case {
        const char* name;
        int16_t value;  // as created, 0..100
        std::function<void(ControlHandle)> change;
        int16_t wantValue, wantMin, wantMax;
    };
    const Case cases[] = {
        {"value above max", 10, [](ControlHandle c) { SetCtlValue(c, 500); }, 100, 0, 100},
        {"value below min", 10, [](ControlHandle c) { SetCtlValue(c, -5); }, 0, 0, 100},
        {"max lowered under the value", 80, [](ControlHandle c) { SetCtlMax(c, 50); }, 50, 0, 50},
        {"max lowered above the value", 30, [](ControlHandle c) { SetCtlMax(c, 50); }, 30, 0, 50},
        {"min raised over the value", 10, [](ControlHandle c) { SetCtlMin(c, 20); }, 20, 20, 100},
        // Created out of range (NewControl does not clamp): min only raises a value below it.
        {"min raised, value above max kept", 200, [](ControlHandle c) { SetCtlMin(c, 20); }, 200, 20, 100},
        {"clamp then lower max", 10,
         [](ControlHandle c) {
             // 500 is first cut to 100, and then to 50 when the maximum drops below it.
             SetCtlValue(c, 500);
             SetCtlMax(c, 50);
         },
         50, 0, 50},
    };
    for (const Case& c : cases) {
        const Rect r = R(10, 10, 26, 200);
        ControlHandle bar = NewControl(window, &r, "", true, c.value, 0, 100, scrollBarProc, 0);
        ASSERT_NE(bar, nullptr);
        // The starting value must come back as given, even 200 in a range of 0 to 100; otherwise
        // the case that keeps a value above the maximum would start from the wrong state.
        EXPECT_EQ(GetCtlValue(bar), c.value) << c.name;
        c.change(bar);
        EXPECT_EQ(GetCtlValue(bar), c.wantValue) << c.name;
        EXPECT_EQ((**bar).contrlMin, c.wantMin) << c.name;
        EXPECT_EQ(GetCtlMax(bar), c.wantMax) << c.name;
        DisposeControl(bar);
    }
    // A record made by hand, with no window, keeps its values and is never drawn.
    auto bare = reinterpret_cast<ControlHandle>(NewHandleClear(sizeof(ControlRecord)));
    (**bare).contrlMax = 10;
    (**bare).contrlVis = 255;
    // 20 is over the maximum of 10, so the value is cut to 10 even though the cleared record has a
    // null owner and no definition to draw with.
    SetCtlValue(bare, 20);
    Draw1Control(bare);
    EXPECT_EQ(GetCtlValue(bare), 10);
    DisposeHandle(reinterpret_cast<Handle>(bare));
    SetCtlValue(nullptr, 1);
    SetCtlMin(nullptr, 1);
    SetCtlMax(nullptr, 1);
    // The comparison is exact, so it also shows that the calls on the bare control above raised no
    // message.
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"SETCTLVALUE erreur", "SETCTLMIN erreur", "SETCTLMAX erreur"}));
}

// Each case runs one change on a fresh bar and compares the recorded draws exactly, so a needless
// redraw fails just as a missing one does.
TEST_F(ControlsTest, EachCallRedrawsWhatItChanges) {
    struct Case {
        const char* name;
        std::function<void(ControlHandle)> change;
        std::vector<intptr_t> drawn;
    };
    // The bar starts active and visible, 16 wide and 120 high, with value 0 in 0 to 10. That is
    // why hilite 0 and size 16 by 120 count as unchanged.
    const Case cases[] = {
        {"value: the indicator", [](ControlHandle c) { SetCtlValue(c, 3); }, {inThumb}},
        {"min and max: the indicator", [](ControlHandle c) { SetCtlMin(c, 1), SetCtlMax(c, 4); }, {inThumb, inThumb}},
        {"value in a hidden window: nothing",
         [this](ControlHandle c) {
             ShowHide(window, false);
             SetCtlValue(c, 3);
         },
         {}},
        {"hilite: the state as the part", [](ControlHandle c) { HiliteControl(c, inUpButton), HiliteControl(c, 255); },
         {inUpButton, 255}},
        {"hilite unchanged: nothing", [](ControlHandle c) { HiliteControl(c, 0); }, {}},
        {"show a visible control: nothing", [](ControlHandle c) { ShowControl(c); }, {}},
        {"hide then show: drawn once", [](ControlHandle c) { HideControl(c), ShowControl(c); }, {0}},
        {"move: drawn at the new place", [](ControlHandle c) { MoveControl(c, 200, 50); }, {0}},
        {"size unchanged: nothing", [](ControlHandle c) { SizeControl(c, 16, 120); }, {}},
        {"size changed", [](ControlHandle c) { SizeControl(c, 16, 150); }, {0}},
        {"title", [](ControlHandle c) { SetCTitle(c, "Autre"); }, {0}},
        {"hidden control moved: nothing", [](ControlHandle c) { HideControl(c), MoveControl(c, 5, 5); }, {}},
    };
    for (const Case& c : cases) {
        // One case hides the window; without this the cases after it would have nothing drawn.
        ShowHide(window, true);
        const Rect r = R(10, 10, 26, 130);
        ControlHandle bar = NewControl(window, &r, "", true, 0, 0, 10, scrollBarProc, 0);
        (**bar).contrlDefProc = RecordingDef;
        // Drops what the previous case and its disposal recorded, so that only the change below
        // counts.
        gDrawn.clear();
        c.change(bar);
        EXPECT_EQ(gDrawn, c.drawn) << c.name;
        DisposeControl(bar);
    }
}

TEST_F(ControlsTest, MovingInvalidatesTheOldRectangleOnly) {
    ControlHandle button = Make(pushButProc, R(20, 20, 100, 40));
    // Emptied first, so that the box checked below comes from the move alone and not from making
    // the window or the button.
    SetEmptyRgn(Peek(window)->updateRgn);
    MoveControl(button, 150, 60);
    EXPECT_EQ((**button).contrlRect, R(150, 60, 230, 80));
    // The update region is in screen coordinates while the control's rectangle is local to the
    // window, so the old corner is converted before comparing. The size stays 80 by 20.
    const Point topLeft = Global(P(20, 20));
    const Rect old = R(topLeft.h, topLeft.v, static_cast<int16_t>(topLeft.h + 80), static_cast<int16_t>(topLeft.v + 20));
    EXPECT_EQ((*Peek(window)->updateRgn)->rgnBBox, old);
    // The old place is light grey again.
    EXPECT_EQ(Pixel(21, 21), Pixel(390, 290));
    SetEmptyRgn(Peek(window)->updateRgn);
    // The top left corner stays put: 150 + 100 gives the right edge 250, and 60 + 30 the bottom
    // edge 90.
    SizeControl(button, 100, 30);
    EXPECT_EQ((**button).contrlRect, R(150, 60, 250, 90));
}

// A new control goes to the head of the window's list, so the chain runs third, second, first.
// Disposing the middle one must join its two neighbours, and the last one must still end the chain
// with null.
TEST_F(ControlsTest, TheListIsNewestFirstAndDisposingRelinksIt) {
    ControlHandle first = Make(pushButProc, R(10, 10, 50, 30));
    ControlHandle second = Make(checkBoxProc, R(10, 40, 100, 56));
    ControlHandle third = Make(radioButProc, R(10, 60, 100, 76));
    EXPECT_EQ(Peek(window)->controlList, third);
    EXPECT_EQ((**third).nextControl, second);
    EXPECT_EQ((**second).nextControl, first);
    EXPECT_EQ((**first).contrlOwner, window);
    DisposeControl(second);
    EXPECT_EQ((**third).nextControl, first);
    EXPECT_EQ((**first).nextControl, nullptr);

    // A control its owner does not list is reported and left alone.
    auto stray = reinterpret_cast<ControlHandle>(NewHandleClear(sizeof(ControlRecord)));
    (**stray).contrlOwner = window;
    // The stray names the window as its owner but was never linked into its list. Its handle must
    // survive the call, so the test frees it itself.
    DisposeControl(stray);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"DISPOSECONTROL: Controle non trouv\x8e associ\x8e \x88 la fenetre "});
    EXPECT_TRUE(OrvoIsValidHandle(reinterpret_cast<Handle>(stray)));
    DisposeHandle(reinterpret_cast<Handle>(stray));

    // Counted once the stray is gone, with first and third still listed; the drop of two below is
    // one handle for each of them.
    const int32_t handles = OrvoCountHandles();
    KillControls(window);
    EXPECT_EQ(Peek(window)->controlList, nullptr);
    EXPECT_EQ(OrvoCountHandles(), handles - 2);
}

// Lets 0, then 1, then 2 allocations succeed before the heap fails, until a control can be made.
// In this way each allocation that creation depends on gets its turn to fail, and the handle count
// shows whether anything was left behind.
TEST_F(ControlsTest, NothingIsKeptWhenMemoryRunsOut) {
    const int32_t handles = OrvoCountHandles();
    bool made = false;
    for (int successes = 0; !made && successes < 8; successes++) {
        testsupport::ScopedFailingHeap heap;
        testsupport::FailingHeap::FailAfter(successes);
        ControlHandle c = Make(pushButProc, R(10, 10, 60, 30), 0, 0, 0, "Un titre");
        // Ends the shortage before the checks and the disposal, so that they run with a working
        // heap.
        testsupport::FailingHeap::Reset();
        if (c) {
            made = true;
            EXPECT_STREQ((**c).contrlTitle, "Un titre");
            DisposeControl(c);
        } else {
            EXPECT_EQ(Peek(window)->controlList, nullptr) << successes;
        }
        // Holds on both paths: a failed creation gives back the handles it took, and a made
        // control gives them back when disposed.
        EXPECT_EQ(OrvoCountHandles(), handles) << successes;
    }
    // Without this, eight failures in a row would pass with the successful path never tried.
    EXPECT_TRUE(made);
}

TEST_F(ControlsTest, AnUnknownProcIDComplainsAtEveryUse) {
    // Creation still returns a control for a procID with no definition; the complaint goes to the
    // error box. Creating it and testing it give the two messages expected below.
    ControlHandle c = Make(5, R(10, 10, 60, 30));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(TestControl(c, P(20, 20)), 0);
    // The literal is split because a hex escape takes in every hex digit after it, and the f of
    // the next word would be read as part of the character code.
    const std::string undefined = "Vecteur procedure Control non d\x8e" "fini";
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{undefined, undefined}));
    // Push buttons refuse the messages they do not know.
    ControlHandle button = Make(pushButProc, R(10, 40, 60, 60));
    RgnHandle rgn = NewRgn();
    // The definition is called directly, past the Control Manager, to hand it chosen messages.
    // Each refused message answers 0 and adds one text to the error box.
    EXPECT_EQ((**button).contrlDefProc(0, button, calcCRgns, reinterpret_cast<intptr_t>(rgn)), 0);
    EXPECT_EQ((**button).contrlDefProc(0, button, 9, 0), 0);
    DisposeRgn(rgn);
    EXPECT_EQ(TakeMessages(), (std::vector<std::string>{"Vect : Ctrl : Bad message", "Vect : Ctrl : Bad message"}));
    ControlHandle bar = Make(scrollBarProc, R(100, 10, 116, 110));
    EXPECT_EQ((**bar).contrlDefProc(0, bar, 9, 0), 0);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Vect Scroll Bar Code inconnu"});
}

// Probes points through FindControl, which has to name both the part and the control, and then
// repeats some with TestControl in the states that change the answer.
TEST_F(ControlsTest, PartCodesPerKind) {
    // Vertical bar: arrows (10, 10)-(26, 26) and (10, 94)-(26, 110); value 5 of 10 puts the thumb
    // at offset 27: (11, 53)-(25, 69), page up (11, 27)-(25, 52), page down (11, 70)-(25, 93).
    ControlHandle bar = Make(scrollBarProc, R(10, 10, 26, 110), 5, 0, 10);
    // Horizontal: the same turned.
    ControlHandle hbar = Make(scrollBarProc, R(10, 200, 110, 216), 5, 0, 10);
    ControlHandle button = Make(pushButProc, R(40, 10, 120, 30));
    ControlHandle check = Make(checkBoxProc, R(40, 40, 160, 56));
    ControlHandle radio = Make(radioButProc, R(40, 60, 160, 76));
    struct Case {
        Point where;
        int16_t part;
        ControlHandle control;
    };
    // (18, 52) falls in the gap between page up and the thumb: a rectangle excludes its bottom
    // edge, so page up ends at row 51 and the thumb starts at 53. Radio buttons answer inCheckBox,
    // as check boxes do.
    const Case cases[] = {
        {P(18, 15), inUpButton, bar},  {P(18, 100), inDownButton, bar}, {P(18, 60), inThumb, bar},
        {P(18, 35), inPageUp, bar},    {P(18, 80), inPageDown, bar},    {P(18, 52), 0, nullptr},
        {P(15, 208), inUpButton, hbar}, {P(105, 208), inDownButton, hbar}, {P(60, 208), inThumb, hbar},
        {P(35, 208), inPageUp, hbar},  {P(80, 208), inPageDown, hbar},
        {P(50, 20), inButton, button}, {P(150, 48), inCheckBox, check}, {P(41, 75), inCheckBox, radio},
        {P(5, 5), 0, nullptr},          {P(200, 20), 0, nullptr},
    };
    for (const Case& c : cases) {
        // Starts as a non-null junk value, so the cases expecting null prove that FindControl
        // writes its result even when it finds nothing.
        ControlHandle found = reinterpret_cast<ControlHandle>(1);
        EXPECT_EQ(FindControl(c.where, window, &found), c.part) << c.where.h << "," << c.where.v;
        EXPECT_EQ(found, c.control) << c.where.h << "," << c.where.v;
    }
    // Inactive and disabled controls answer nothing; hidden ones still do.
    for (ControlHandle c : {bar, button, check, radio}) {
        // Two pixels in from the corner lies inside all four kinds; on the bar, (12, 12) is in the
        // up arrow.
        const Point inside = P(static_cast<int16_t>((**c).contrlRect.left + 2), static_cast<int16_t>((**c).contrlRect.top + 2));
        for (int16_t state : {254, 255}) {
            HiliteControl(c, state);
            ControlHandle found = nullptr;
            EXPECT_EQ(FindControl(inside, window, &found), 0) << state;
            EXPECT_EQ(TestControl(c, inside), 0) << state;
        }
        // Made active again before hiding, so that the answer below depends on visibility alone.
        HiliteControl(c, 0);
        HideControl(c);
        EXPECT_NE(TestControl(c, inside), 0);
        ShowControl(c);
    }
    // An empty range acts disabled but keeps its state.
    SetCtlMax(bar, 0);
    SetCtlMin(bar, 0);
    // The same point answered inUpButton while the range was 0 to 10.
    EXPECT_EQ(TestControl(bar, P(18, 15)), 0);
    EXPECT_EQ((**bar).contrlHilite, 0);
    // The caller may pass null when it does not want the control.
    EXPECT_EQ(FindControl(P(18, 15), window, nullptr), 0);
}

// Checks the conversions between value and thumb position at their limits, then there and back
// over whole ranges, and last on real bars too short to hold a thumb.
TEST_F(ControlsTest, ScrollBarMapping) {
    struct Case {
        int32_t value, length, min, max;
        int16_t pos;
    };
    // A length of 54 gives positions 0 to 53: the middle value 5 of 0 to 10 lands on 27, and -60,
    // below its minimum of -50, on 0. A range with equal limits also gives 0.
    const Case toPos[] = {
        {10, 54, 0, 10, 53},  // the last position, L - 1
        {0, 54, 0, 10, 0},     {5, 54, 0, 10, 27},      {-60, 54, -50, 50, 0},
        {7, 54, 7, 7, 0},      {32767, 254, -32768, 32767, 253},  // no 16-bit overflow
        {3, 0, 0, 10, 0},      {3, -20, 0, 10, 0},      // bars too short for a thumb
    };
    for (const Case& c : toPos)
        EXPECT_EQ(OrvoScrollValueToPos(c.value, c.length, c.min, c.max), c.pos) << c.value << " " << c.length;
    // The other way round, a bar without length answers the minimum, and a position past the end,
    // such as 300 in a length of 254, answers the maximum.
    EXPECT_EQ(OrvoScrollPosToValue(10, 0, 4, 9), 4);
    EXPECT_EQ(OrvoScrollPosToValue(10, -3, 4, 9), 4);
    EXPECT_EQ(OrvoScrollPosToValue(300, 254, -32768, 32767), 32767);
    // Value -> position -> value stays within one position's worth of values.
    for (int32_t length : {1, 54, 254}) {
        for (auto [min, max] : {std::pair{0, 10}, {0, 1000}, {-50, 50}, {-32768, 32767}}) {
            // Takes about 37 samples of a wide range. The step must be at least 1: for 0 to 10 the
            // division gives 0, and the loop would never end.
            for (int32_t v = min; v <= max; v += std::max(1, (max - min) / 37)) {
                const int32_t back = OrvoScrollPosToValue(OrvoScrollValueToPos(v, length, min, max), length, min, max);
                // Many values can share a position, so the way back may miss by the values one
                // position covers: for 0 to 1000 over 54 positions, 1000 / 54 + 1 = 19. With
                // length 1 the allowance is the whole range plus one.
                EXPECT_LE(std::abs(back - v), (max - min) / length + 1) << v << " " << length;
            }
        }
    }
    // Short bars have arrows and no thumb, and survive every message.
    for (int16_t height : {0, 20, 32, 46, 47}) {
        ControlHandle bar = Make(scrollBarProc, R(300, 10, 316, static_cast<int16_t>(10 + height)), 3, 0, 10);
        const OrvoScrollBarParts g = OrvoScrollBarGeometry(bar);
        // 46 is the greatest height without a thumb and 47 the least with one, so the last two
        // heights pin the limit from both sides.
        EXPECT_EQ(EmptyRect(&g.thumb), height <= 46) << height;
        // The offset is packed like a Point, vertical part in the high 16 bits, so this asks for a
        // move of 5 pixels down.
        OrvoScrollBarPosition(bar, 5 << 16);
        Draw1Control(bar);
        EXPECT_GE(GetCtlValue(bar), 0);
        DisposeControl(bar);
    }
}

}  // namespace
}  // namespace controls_test
