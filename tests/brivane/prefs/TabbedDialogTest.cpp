// Tabbed dialogs on resources of their own: going from tab to tab with the buttons, the tab row
// and the keys, the callbacks' order, a leave that refuses, and tab lists, tabs and item lists that
// are missing or damaged.
#include <string>
#include <vector>

#include "tests/brivane/prefs/TabbedFixture.h"
#include "tests/support/ScriptedMouse.h"
#include "tests/support/SourceResources.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/memory/Memory.h"

namespace prefs_test {
namespace {

// Each test queues clicks and keys, then calls Run, which plays them in a dialog built from these
// resources while the callbacks log what they are asked. In the item lists that work, items 1 to 5
// are OK, Cancel, previous, next and the tab row, and a tab's own items start at 6. The faults are
// deliberate: 'Ongl' 7103 points to a missing item list, 7104 is cut short, 7106 has a list
// without a tab row, and 'Tong' 7001 refers to a missing 'Ongl'. The log's order is the main
// evidence of what the dialog did.
constexpr char kSource[] = R"(
'DLOG' 7000 { rect 60 60 300 460 procid 4 visible 0 goaway 0 items 7000 title "Onglets" }
'DITL' 7000 {
    button 200 300 220 380 "OK"
    button 200 200 220 280 "Annuler"
    button 200 16 220 46 "<"
    button 200 54 220 84 ">"
    user 8 4 30 396
    checkbox 44 24 62 300 "Zéro"
}
'DITL' 7001 {
    button 200 300 220 380 "OK"
    button 200 200 220 280 "Annuler"
    button 200 16 220 46 "<"
    button 200 54 220 84 ">"
    user 8 4 30 396
    checkbox 44 24 62 300 "Un"
    edit 72 24 88 100 "12"
}
'DITL' 7002 {
    button 200 300 220 380 "OK"
    button 200 200 220 280 "Annuler"
    button 200 16 220 46 "<"
    button 200 54 220 84 ">"
    user 8 4 30 396
    checkbox 44 24 62 300 "Deux"
    checkbox 66 24 84 300 "Deux bis"
}
'DITL' 7009 {
    button 200 300 220 380 "OK"
    button 200 200 220 280 "Annuler"
    button 200 16 220 46 "<"
    button 200 54 220 84 ">"
}
'Ongl' 7100 { title "Zéro" items 7000 }
'Ongl' 7101 { title "Un" items 7001 }
'Ongl' 7102 { title "Deux" items 7002 }
'Ongl' 7103 { title "Absent" items 7050 }
'Ongl' 7104 { hex { 41 42 43 } }
'Ongl' 7105 { title "Un titre bien plus long que les soixante-quatre octets que garde un onglet" items 7002 }
'Ongl' 7106 { title "Sans rangée" items 7009 }
'Tong' 7000 { tabs 7100 7101 7102 }
'Tong' 7001 { tabs 7100 7150 7102 }
'Tong' 7002 { tabs 7100 7103 7102 }
'Tong' 7003 { hex { 03 E8 1B BC 1B BD } }
'Tong' 7004 { tabs 7100 7104 7102 }
'Tong' 7005 { tabs 7105 7101 }
'Tong' 7006 { tabs 7100 7106 7102 }
'Tong' 7007 { hex { 00 } }
)";

std::vector<std::string> gLog;
// What Leave answers; false makes the dialog stay on its tab.
bool gLeaveAnswer = true;

// The callbacks get no context of the test, so they share the global log. An entry holds the
// callback's name and the tab, and for a hit the item too.
void Fill(DialogPtr, int16_t tab) { gLog.push_back("fill " + std::to_string(tab)); }
bool Leave(DialogPtr, int16_t tab) {
    gLog.push_back("leave " + std::to_string(tab));
    return gLeaveAnswer;
}
void Hit(DialogPtr, int16_t tab, int16_t item) { gLog.push_back("hit " + std::to_string(tab) + " " + std::to_string(item)); }

class TabbedDialog : public TabbedTest {
protected:
    void SetUp() override {
        TabbedTest::SetUp();
        // Opened after the base fixture is set up, and before a test runs dialog 7000, which is
        // defined there.
        testsupport::OpenSourceResources(kSource, "ONGLETS.RSR");
        gLog.clear();
        gLeaveAnswer = true;
    }
    // Returns once the dialog closes, true for OK and false for Cancel, so the input must be
    // queued beforehand.
    bool Run(int16_t tabList) { return RunTabbedDialog(7000, tabList, Fill, Leave, Hit); }
    testsupport::ScopedAlertRecorder alerts_;
};

// Every control of the dialog is its own, and the edit field is the list's.
void ExpectItemsOwned(int16_t count, int16_t editItem) {
    DialogPtr dialog = FrontWindow();
    EXPECT_EQ(CountDITL(dialog), count);
    // Controls come over from a transfer dialog when the tab changes; one still naming that dialog
    // as its owner would point to a window that is gone.
    for (ControlHandle c = reinterpret_cast<WindowPeek>(dialog)->controlList; c; c = (**c).nextControl)
        EXPECT_EQ((**c).contrlOwner, dialog);
    EXPECT_EQ(reinterpret_cast<DialogPeek>(dialog)->editField, editItem - 1);
}

// Only queues the round; Run plays it. The tabs go 0, 1, 0, 2, 0, then stay at 0 for the click on
// the current tab, then 2, 0, 2.
void ScriptRound() {
    TabbedTest::Click(kTabItemNext);
    TabbedTest::Then([] {
        EXPECT_EQ(GetCurrentTab(), 1);
        ExpectItemsOwned(7, 7);
    });
    TabbedTest::Click(kTabItemPrevious);
    TabbedTest::Then([] { ExpectItemsOwned(6, 0); });
    TabbedTest::Click(kTabItemPrevious);  // from the first to the last
    TabbedTest::Click(kTabItemNext);      // and on to the first
    TabbedTest::ClickTab(0);              // the current tab: nothing
    TabbedTest::ClickTab(2);
    // True moves forward, from the last tab round to the first, and false moves back again.
    TabbedTest::CommandArrow(true);
    TabbedTest::CommandArrow(false);
    TabbedTest::Click(6);
    TabbedTest::Click(kTabItemOK);
}

TEST_F(TabbedDialog, ButtonsRowAndKeysGoRoundTheTabs) {
    ScriptRound();
    EXPECT_TRUE(Run(7000));
    EXPECT_FALSE(gGuardFired);
    // A change of tab logs the leave of the old tab, then the fill of the new one. The click on
    // the current tab adds nothing, and OK asks the last tab to leave before the dialog closes.
    const std::vector<std::string> expected = {
        "fill 0",  "leave 0", "fill 1", "leave 1", "fill 0", "leave 0", "fill 2", "leave 2", "fill 0", "leave 0",
        "fill 2",  "leave 2", "fill 0", "leave 0", "fill 2", "hit 2 6", "leave 2",
    };
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(FrontWindow(), nullptr);
    EXPECT_TRUE(alerts_.alerts().empty());
    // Once the resources the dialog reads are loaded, the same round leaves no handle behind: the
    // item lists and controls of every tab left went with their transfer dialogs.
    const int32_t handles = OrvoCountHandles();
    ScriptRound();
    EXPECT_TRUE(Run(7000));
    EXPECT_EQ(OrvoCountHandles(), handles);
}

TEST_F(TabbedDialog, ALeaveThatRefusesKeepsTheTabAndCancelNeverAsks) {
    gLeaveAnswer = false;
    // Next, previous, a click in the row and OK are each refused, which gives the four leaves in
    // the log with no second fill. Only Escape can then end the dialog.
    Click(kTabItemNext);
    Click(kTabItemPrevious);
    ClickTab(1);
    Click(kTabItemOK);
    Then([] { EXPECT_EQ(GetCurrentTab(), 0); });
    Keys("\x1b");
    EXPECT_FALSE(Run(7000));
    EXPECT_EQ(gLog, (std::vector<std::string>{"fill 0", "leave 0", "leave 0", "leave 0", "leave 0"}));
    // Cancel by its button alike.
    gLog.clear();
    // The refusal is still in force here, yet Cancel closes the dialog without a leave in the log.
    Click(kTabItemCancel);
    EXPECT_FALSE(Run(7000));
    EXPECT_EQ(gLog, (std::vector<std::string>{"fill 0"}));
}

TEST_F(TabbedDialog, ATabThatCannotBeShownLeavesTheDialogAsItWas) {
    struct Case {
        int16_t tabList;
        const char* message;
    } cases[] = {
        {7002, "128: ChangeVoletEdition: DITL 7050 inconnu"},
        {7006, "128: ChangeVoletEdition: impossible de creer le dialogue de transfert"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabList);
        gLog.clear();
        alerts_.clear();
        // The box is checked just before the failing move, so the next step can tell whether the
        // old items were kept or rebuilt.
        Then([] {
            SetItemCheck(FrontWindow(), 6, 1);
            ClickItem(FrontWindow(), kTabItemNext);
        });
        Then([] {
            EXPECT_EQ(GetCurrentTab(), 0);
            ExpectItemsOwned(6, 0);
            EXPECT_EQ(GetItemCheck(FrontWindow(), 6), 1);
            ControlHandle box = GetItemControl(FrontWindow(), 6);
            ASSERT_NE(box, nullptr);
            // The title is in the Mac Roman character set, where 0x8E is é.
            EXPECT_STREQ((**box).contrlTitle, "Z\x8Ero");
        });
        ClickTab(2);
        Click(kTabItemOK);
        EXPECT_TRUE(Run(c.tabList));
        // The failed move asks tab 0 to leave but does not fill it again. The click on tab 2 asks
        // a second time and succeeds, so a bad tab does not block the ones after it.
        EXPECT_EQ(gLog, (std::vector<std::string>{"fill 0", "leave 0", "leave 0", "fill 2", "leave 2"}));
        EXPECT_EQ(alerts_.texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(gGuardFired);
    }
}

// A list ends at the first 'Ongl' that is missing or too short, even when later ones are good:
// 7001 and 7004 name three tabs and keep one.
TEST_F(TabbedDialog, TabListsAreTakenAsFarAsTheyHold) {
    struct Case {
        int16_t tabList;
        int16_t tabs;
        std::vector<std::string> messages;
    } cases[] = {
        {7999, 0, {}},  // no 'Tong': the dialog runs on its own items
        {7007, 0, {}},  // a count cut short
        {7001, 1, {"128: La ressource 'Tong' d'id 7001 indexe sur un 'Ongl' inconnu d'id 7150"}},
        {7004, 1, {"128: La ressource 'Tong' d'id 7004 indexe sur un 'Ongl' inconnu d'id 7104"}},
        {7003, 2, {}},  // a count of 1000 over two ids
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tabList);
        gLog.clear();
        alerts_.clear();
        // With fewer than two tabs, no button, key or row click goes anywhere.
        Click(kTabItemPrevious);
        Click(kTabItemNext);
        CommandArrow(true);
        Then([] { ClickLocal(150, 18); });
        Then([c] { EXPECT_EQ(GetTabCount(), c.tabs); });
        Click(kTabItemOK);
        EXPECT_TRUE(Run(c.tabList));
        EXPECT_EQ(alerts_.texts(), c.messages);
        // Below two tabs the log holds one fill and one leave. With two, previous, next and the
        // arrow key add a leave and a fill each, making 1 + 6 + 1 = 8, so the row click at (150,
        // 18) changes no tab there either.
        EXPECT_EQ(gLog.size(), c.tabs < 2 ? 2u : 8u);
        EXPECT_FALSE(gGuardFired);
    }
}

TEST_F(TabbedDialog, TitlesAreCutToTheirRecord) {
    Click(kTabItemOK);
    EXPECT_TRUE(Run(7005));
    // The tab records can still be read after the dialog has closed. The count is checked fatally
    // because the next lines dereference them.
    ASSERT_EQ(GetTabCount(), 2);
    // A title keeps 63 characters, leaving the last of its 64 bytes for the terminating zero.
    EXPECT_EQ(std::string(GetTabRecord(0)->title), std::string("Un titre bien plus long que les soixante-quatre octets que garde un onglet").substr(0, 63));
    // The tabs abut, the first 8 pixels in from the row.
    EXPECT_EQ(GetTabRecord(0)->rect.left, 4 + 8);
    EXPECT_EQ(GetTabRecord(1)->rect.left, GetTabRecord(0)->rect.right);
    EXPECT_EQ(GetTabRecord(1)->rect.top, 8);
    EXPECT_EQ(GetTabRecord(1)->rect.bottom, 30);
    // An index past the last tab gives null.
    EXPECT_EQ(GetTabRecord(2), nullptr);
}

TEST_F(TabbedDialog, TheNextDialogOpensWhereTheLastWasMoved) {
    // Static, so that the scripted lambda can fill it without a capture.
    static Rect first;
    Then([] {
        first = OrvoWindowContentRect(FrontWindow());
        // A point 8 above the content lies in the title bar, where a press drags the window. The
        // path ends 40 right and 30 down from its start, which are the offsets expected below.
        const int16_t h = static_cast<int16_t>(first.left + 100), v = static_cast<int16_t>(first.top - 8);
        testsupport::ScriptDrag({Point{v, h}, Point{static_cast<int16_t>(v + 10), static_cast<int16_t>(h + 20)},
                                 Point{static_cast<int16_t>(v + 30), static_cast<int16_t>(h + 40)}});
    });
    Wait();
    Keys("\x1b");
    Run(7000);
    // Taken in a second run of the dialog, so the new place must have outlived the first window.
    static Rect second;
    Then([] { second = OrvoWindowContentRect(FrontWindow()); });
    Keys("\x1b");
    Run(7000);
    EXPECT_EQ(second.left, first.left + 40);
    EXPECT_EQ(second.top, first.top + 30);
    EXPECT_FALSE(gGuardFired);
}

}  // namespace
}  // namespace prefs_test
