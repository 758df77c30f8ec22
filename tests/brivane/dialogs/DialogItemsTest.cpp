// The item helpers that move, size, shift and redraw items, the picture button, and the menu
// commands a running dialog lets through.
#include <string>
#include <vector>

#include "host/headless/screen.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/AlertRecorder.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/windows/Windows.h"

namespace appdialogs_test {
namespace {

bool Same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

class DialogItemsTest : public AppDialogsTest {
protected:
    // Opening the dialog leaves updates pending; they are cleared here so that a test sees only
    // the redrawing it asks for itself.
    void SetUp() override {
        AppDialogsTest::SetUp();
        ASSERT_NE(OpenModalDialog(200, true, true, &ctx), nullptr);
        FlushUpdateEvents();
    }
    // The dialog is closed before the base fixture takes down what it was opened on, and the menu
    // hooks are removed so that no later test runs with them.
    void TearDown() override {
        CloseModalDialog(&ctx);
        SetDialogMenuHooks(nullptr);
        AppDialogsTest::TearDown();
    }
    // Pixels of the item's rectangle that are black.
    int BlackPixels(int16_t item) {
        // Pixel reads through the current port, so the dialog must be the port when this is
        // called. Black is turned into its colour index because the screen's pixels hold indexes.
        Rect r;
        EXPECT_TRUE(GetItemRect(ctx.dialog, item, &r));
        const RGBColor black = {0, 0, 0};
        const auto ink = static_cast<uint8_t>(Color2Index(&black));
        int n = 0;
        for (int16_t v = r.top; v < r.bottom; v++)
            for (int16_t h = r.left; h < r.right; h++) n += Pixel(h, v) == ink;
        return n;
    }
    DialogContext ctx;
};

// Item 6's abc goes to item 5 and item 7's defg to item 6, and the last item of the range takes
// the new text.
TEST_F(DialogItemsTest, ShiftItemTextsMovesEachTextUpOne) {
    ShiftItemTexts(ctx.dialog, 5, 7, "neuf");
    EXPECT_EQ(Text(ctx.dialog, 5), "abc");
    EXPECT_EQ(Text(ctx.dialog, 6), "defg");
    EXPECT_EQ(Text(ctx.dialog, 7), "neuf");
}

TEST_F(DialogItemsTest, SizeAndMoveKeepWhatIsNegativeAndTakeTheControlAlong) {
    // a and b are width and height when size is true, else left and top, and a negative one leaves
    // that side alone. From a start of 80 x 20 at left 300, a width of 100 moves the right edge to
    // 400, while a left of 10 keeps the width and puts it at 10 + 80 = 90.
    struct Case {
        const char* what;
        bool size;
        int16_t a, b;
        Rect expected;
    } cases[] = {
        {"width only", true, 100, -1, {200, 300, 220, 400}},
        {"both", true, 60, 30, {200, 300, 230, 360}},
        {"left only", false, 10, -1, {200, 10, 220, 90}},
        {"top only", false, -1, 5, {5, 300, 25, 380}},
        {"both", false, 40, 50, {50, 40, 70, 120}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Rect start = {200, 300, 220, 380};
        // The row before moved both the item and its control, so both are put back; the control's
        // own rectangle is compared at the end as well.
        SetItemRect(ctx.dialog, 1, &start);
        ControlHandle button = GetItemControl(ctx.dialog, 1);
        ASSERT_NE(button, nullptr);
        MoveControl(button, start.left, start.top);
        SizeControl(button, 80, 20);
        c.size ? SizeItem(ctx.dialog, 1, c.a, c.b) : MoveItem(ctx.dialog, 1, c.a, c.b);
        Rect r;
        ASSERT_TRUE(GetItemRect(ctx.dialog, 1, &r));
        EXPECT_TRUE(Same(r, c.expected)) << r.top << " " << r.left << " " << r.bottom << " " << r.right;
        EXPECT_TRUE(Same((**button).contrlRect, c.expected));
    }
    // A user item has no control to take along.
    MoveItem(ctx.dialog, 12, 0, 0);
    Rect r;
    ASSERT_TRUE(GetItemRect(ctx.dialog, 12, &r));
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.bottom, 30);
}

// A 'CNTL' item holds the resource, not a control: the control helpers refuse it rather than
// read the resource as one.
TEST_F(DialogItemsTest, AResourceControlItemIsNoControl) {
    // The recorder catches the messages the helpers give when they refuse: three in all for the
    // four calls. SizeItem does not refuse, since the item's rectangle can change without a
    // control.
    testsupport::ScopedAlertRecorder alerts;
    EXPECT_EQ(GetItemControl(ctx.dialog, 14), nullptr);
    EXPECT_EQ(GetItemCheck(ctx.dialog, 14), -1);
    EXPECT_FALSE(SetItemCheck(ctx.dialog, 14, 1));
    EXPECT_FALSE(ActivateItem(ctx.dialog, 14, false));
    EXPECT_EQ(alerts.alerts().size(), 3u);
    SizeItem(ctx.dialog, 14, 10, 10);
    Rect r;
    ASSERT_TRUE(GetItemRect(ctx.dialog, 14, &r));
    EXPECT_EQ(r.right - r.left, 10);
}

TEST_F(DialogItemsTest, RedrawRgnDrawsAtOnceAndLeavesNothingToUpdate) {
    Rect r;
    ASSERT_TRUE(GetItemRect(ctx.dialog, 5, &r));
    // PaintRect, InvalRect and BlackPixels all work in the current port. The item is blackened and
    // marked for update, so that a redraw shows in its pixels and a leftover in the update region.
    SetPort(ctx.dialog);
    PaintRect(&r);
    InvalRect(&r);
    const int painted = BlackPixels(5);
    RgnHandle region = NewRgn();
    RectRgn(region, &r);
    RedrawRgn(ctx.dialog, region);
    DisposeRgn(region);
    // Less than half the black remains, so the item was drawn again during the call, with no
    // update event handled. The empty update region means it will not be drawn a second time.
    EXPECT_LT(BlackPixels(5), painted / 2);
    EXPECT_TRUE(EmptyRgn(reinterpret_cast<WindowPeek>(ctx.dialog)->updateRgn));
}

TEST_F(DialogItemsTest, PictureButtonPressedAndGreyed) {
    ASSERT_TRUE(InstallItemPicture(ctx.dialog, 12));
    RedrawItem(ctx.dialog, 12);
    const int plain = BlackPixels(12);
    DrawItemPicture(ctx.dialog, 12, true);
    const int pressed = BlackPixels(12);
    // Without this check a picture that drew nothing would still pass the next one, as 3 x 0 is
    // easily exceeded.
    EXPECT_GT(plain, 0);
    EXPECT_GT(pressed, 3 * plain);
    SetItemEnabled(ctx.dialog, 12, false);  // redrawn at once, greyed
    const int greyed = BlackPixels(12);
    EXPECT_GT(greyed, 0);
    EXPECT_LT(greyed, plain);
}

// Global because the hooks are plain function pointers and can capture nothing.
struct MenuRecord {
    std::vector<std::string> commands;
    bool helpMode = false;
    int helpEnded = 0;
} gMenus;

TEST_F(DialogItemsTest, MenuCommandsWhileTheDialogRuns) {
    // In order: receives a command passed on to the program, tells whether help mode is on, and
    // ends it.
    static constexpr DialogMenuHooks kHooks = {
        [](int16_t menu, int16_t item) { gMenus.commands.push_back(std::to_string(menu) + "/" + std::to_string(item)); },
        [] { return gMenus.helpMode; },
        [] {
            gMenus.helpMode = false;
            gMenus.helpEnded++;
        },
    };
    SetDialogMenuHooks(&kHooks);
    // 1001/13 is answered to the dialog as kPrintItem and not passed on, while 1001/3 and 1003/1
    // are dropped without answer or command. In help mode a choice gives kHelpItem instead,
    // reaches no command, and ends the mode exactly once.
    struct Case {
        int16_t menu, item;
        bool helpMode;
        int16_t answer;
        const char* command;  // passed to the program, or ""
    } cases[] = {
        {1001, 13, false, kPrintItem, ""},   {1001, 12, false, kNoItem, "1001/12"},
        {1001, 3, false, kNoItem, ""},       {1000, 1, false, kNoItem, "1000/1"},
        {1006, 2, false, kNoItem, "1006/2"}, {1009, 4, false, kNoItem, "1009/4"},
        {1003, 1, false, kNoItem, ""},       {1001, 13, true, kHelpItem, ""},
        {1000, 1, true, kHelpItem, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.menu) + "/" + std::to_string(c.item));
        gMenus = {};
        gMenus.helpMode = c.helpMode;
        int16_t item = kNoItem;
        // The choice is packed as MenuSelect returns it, the menu in the high 16 bits and the item
        // in the low.
        DoDialogMenuCommand(ctx.dialog, (int32_t{c.menu} << 16) | c.item, &item);
        EXPECT_EQ(item, c.answer);
        EXPECT_EQ(gMenus.commands, *c.command ? std::vector<std::string>{c.command} : std::vector<std::string>{});
        EXPECT_EQ(gMenus.helpEnded, c.helpMode ? 1 : 0);
    }
    // The Edit menu's commands act in the text field.
    SelIText(ctx.dialog, 6, 0, 32767);
    int16_t item = kNoItem;
    DoDialogMenuCommand(ctx.dialog, (1002 << 16) | 4, &item);
    EXPECT_EQ(Scrap(), "abc");
    DoDialogMenuCommand(ctx.dialog, (1002 << 16) | 3, &item);
    EXPECT_EQ(Text(ctx.dialog, 6), "");
    DoDialogMenuCommand(ctx.dialog, (1002 << 16) | 5, &item);
    DoDialogMenuCommand(ctx.dialog, (1002 << 16) | 5, &item);
    EXPECT_EQ(Text(ctx.dialog, 6), "abcabc");
    EXPECT_EQ(item, kNoItem);
}

}  // namespace
}  // namespace appdialogs_test
