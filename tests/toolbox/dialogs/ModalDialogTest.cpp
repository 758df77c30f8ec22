// The modal loop with scripted keys and clicks, the menu bar around it, and alerts.
#include "tests/toolbox/dialogs/DialogsFixture.h"
#include "toolbox/menus/MenuBar.h"

namespace dialogs_test {
namespace {

// Runs the modal loop on dialog 200 with input queued beforehand, and checks the item that ends
// each run. SetUp opens the dialog that the tests share through dialog and d; TearDown closes it
// unless a test has already done so and set the pointer to null. One Modal call returns one item,
// so a script that yields several items needs as many calls. The alert tests use the plain fixture
// instead, because an alert opens and closes its own dialog.
class ModalDialogTest : public DialogsTest {
protected:
    void SetUp() override {
        DialogsTest::SetUp();
        dialog = GetNewDialog(200, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
        ASSERT_NE(dialog, nullptr);
        d = reinterpret_cast<DialogPeek>(dialog);
    }
    void TearDown() override {
        // Must come before the base TearDown, which resets the Dialog Manager.
        if (dialog) DisposDialog(dialog);
        DialogsTest::TearDown();
    }
    DialogPtr dialog = nullptr;
    DialogPeek d = nullptr;
};

// The cases run in order on one dialog, so what one leaves in the fields is still there for the
// next. The key-code cases post events whose character byte is zero, so the code in the high byte
// alone must be recognised.
TEST_F(ModalDialogTest, KeysAndClicksGiveTheirItems) {
    struct Case {
        const char* what;
        void (*script)(DialogPtr);
        int16_t item;
    } cases[] = {
        {"Return typed", [](DialogPtr) { Type("\r"); }, 1},
        {"Enter typed", [](DialogPtr) { Type("\x03"); }, 1},
        {"Return's key code", [](DialogPtr) { PostEvent(keyDown, 0x2400); }, 1},
        {"Enter's key code", [](DialogPtr) { PostEvent(keyDown, 0x4C00); }, 1},
        {"a letter in the field", [](DialogPtr) { Type("z"); }, 6},
        {"Escape", [](DialogPtr) { Type("\x1b"); }, 2},
        {"click on Annuler", [](DialogPtr dlg) { ClickItem(dlg, 2); }, 2},
        {"click on the check box", [](DialogPtr dlg) { ClickItem(dlg, 3); }, 3},
        {"click on the static text", [](DialogPtr dlg) { ClickItem(dlg, 5); }, 5},
        {"click on the second field", [](DialogPtr dlg) { ClickItem(dlg, 7); }, 7},
        {"click on the disabled button, then Return", [](DialogPtr dlg) { ClickItem(dlg, 10); Type("\r"); }, 1},
        {"click outside, then Escape", [](DialogPtr) {
             // 10 across and 440 down is outside the dialog, which ends at 340 down. The click
             // gives no item and the loop goes on to Escape.
             host::headless::PushMouseButton(10, 440, 1, true);
             host::headless::PushMouseButton(10, 440, 1, false);
             Type("\x1b");
         }, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.script(dialog);
        EXPECT_EQ(Modal(), c.item);
        // Host input, the toolbox's input state and its event queue are emptied in turn, so
        // nothing unread can answer the next case.
        host::headless::ClearInput();
        OrvoResetInput();
        FlushEvents(everyEvent, 0);
    }
    // Only the "z" case typed into this field, at its start.
    EXPECT_EQ(Text(dialog, 6), "zabc");
}

TEST_F(ModalDialogTest, TypingEditsTheFieldAndTabWrapsSelectingAll) {
    SelIText(dialog, 6, 3, 3);
    Type("de");
    // Each key ends the loop with the field's item, so two letters take two calls.
    for (int16_t expected : {6, 6}) EXPECT_EQ(Modal(), expected);
    EXPECT_EQ(Text(dialog, 6), "abcde");
    Type("\t");
    EXPECT_EQ(Modal(), 7);
    EXPECT_EQ(d->editField, 6);
    // Tab selects the whole of "defg", 0 to 4.
    EXPECT_EQ((**d->textH).selStart, 0);
    EXPECT_EQ((**d->textH).selEnd, 4);
    Type("\t");
    EXPECT_EQ(Modal(), 6);  // the last field wraps to the first
    EXPECT_EQ((**d->textH).selEnd, 5);
    Type("Q");
    EXPECT_EQ(Modal(), 6);
    // The wrap had selected all of "abcde", so one letter replaces it.
    EXPECT_EQ(Text(dialog, 6), "Q");
}

TEST_F(ModalDialogTest, CommandKeysCopyCutAndPasteTheField) {
    SelIText(dialog, 7, 1, 3);
    Command('c');
    EXPECT_EQ(Modal(), 7);
    // Characters 1 to 3 of "defg". Cutting them leaves the insertion point at 1, where the paste
    // puts them back.
    EXPECT_EQ(Scrap(), "ef");
    EXPECT_EQ(Text(dialog, 7), "defg");
    Command('x');
    EXPECT_EQ(Modal(), 7);
    EXPECT_EQ(Text(dialog, 7), "dg");
    Command('v');
    EXPECT_EQ(Modal(), 7);
    EXPECT_EQ(Text(dialog, 7), "defg");
}

TEST_F(ModalDialogTest, TheBarIsDisabledFromTheLoopUntilCloseDialog) {
    MenuHandle file = NewMenu(1, "Fichier");
    AppendMenu(file, "Ouvrir");
    MenuHandle edit = NewMenu(2, "Edition");
    for (const char* item : {"/ZAnnuler", "-", "/XCouper", "/CCopier", "/VColler"}) AppendMenu(edit, item);
    InsertMenu(file, 0);
    InsertMenu(edit, 0);
    DrawMenuBar();
    Type("\r");
    EXPECT_EQ(Modal(), 1);
    EXPECT_FALSE(OrvoItemEnabled(file, 0));
    EXPECT_FALSE(OrvoItemEnabled(edit, 1));
    // A current field: cut, copy and paste are offered.
    EXPECT_TRUE(OrvoItemEnabled(edit, 0));
    EXPECT_TRUE(OrvoItemEnabled(edit, 4));
    // A nested dialog's loop keeps the first saving; its close puts the bar back.
    DialogPtr inner = GetNewDialog(200, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
    Type("\r");
    EXPECT_EQ(Modal(), 1);
    DisposDialog(inner);
    // The bar comes back although the outer dialog is still open.
    EXPECT_TRUE(OrvoItemEnabled(file, 0));
    EXPECT_TRUE(OrvoItemEnabled(edit, 1));
    // The next loop saves again.
    Type("\x1b");
    EXPECT_EQ(Modal(), 2);
    EXPECT_FALSE(OrvoItemEnabled(file, 0));
    DisposDialog(dialog);
    // Keeps TearDown from disposing the dialog a second time.
    dialog = nullptr;
    EXPECT_TRUE(OrvoItemEnabled(file, 0));
    // Each menu leaves the bar before its handle is freed.
    DeleteMenu(1);
    DeleteMenu(2);
    DisposeMenu(file);
    DisposeMenu(edit);
}

TEST_F(ModalDialogTest, WithoutAFrontDialogTheLoopReturnsAtOnce) {
    WindowPtr window = New(R(10, 30, 100, 100), documentProc);
    int16_t item = 7;
    // The document window is in front of the fixture's dialog. No filter is given, so Guard could
    // not end a loop that kept waiting; item starts at 7 to show that -1 was really written.
    ModalDialog(nullptr, &item);
    EXPECT_EQ(item, -1);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"Modal Dialog :ce n'est pas un dialog"});
    DisposeWindow(window);
}

// --- Alerts ---

int16_t gAlertItems = 0;
int16_t gAlertDefault = 0;
// The alert's dialog is gone by the time Alert returns, so its item count and default item are
// noted from inside the loop.
Boolean ScriptedAlert(DialogPtr dialog, EventRecord* event, int16_t* item) {
    gAlertItems = CountDITL(dialog);
    gAlertDefault = reinterpret_cast<DialogPeek>(dialog)->aDefItem;
    return DialogsTest::Guard(dialog, event, item);
}

TEST_F(DialogsTest, AlertStagesChooseTheDefaultItem) {
    struct Case {
        const char* what;
        int16_t id;
        int16_t (*run)(int16_t, ModalFilterProcPtr);
        const char* script;
        int16_t answer, items, defaultItem;
    } cases[] = {
        {"plain: Return gives 1", 500, Alert, "\r", 1, 3, 1},
        {"bold last stage: Return gives 2", 501, Alert, "\r", 2, 3, 2},
        {"Escape gives 2", 500, Alert, "\x1b", 2, 3, 1},
        {"a stop icon is added", 500, StopAlert, "\r", 1, 4, 1},
        {"a caution icon is added", 501, CautionAlert, "\r", 2, 4, 2},
    };
    // The stages word of alert 501, -10923, is 0xD555: its top four bits are 1101 where the other
    // groups are 0101, and Return then answers 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Zeroed so that a run in which the filter was never called fails the checks instead of
        // passing on old values.
        gAlertItems = gAlertDefault = 0;
        Type(c.script);
        EXPECT_EQ(c.run(c.id, ScriptedAlert), c.answer);
        // Three items come from the list; the stop and caution forms add their icon as a fourth.
        EXPECT_EQ(gAlertItems, c.items);
        EXPECT_EQ(gAlertDefault, c.defaultItem);
        EXPECT_EQ(WindowList, nullptr);
    }
    // A key that gives a field's item, or none, does not end an alert.
    Type("a\r");
    // The "a" is passed over, and the Return behind it gives 1.
    EXPECT_EQ(Alert(500, ScriptedAlert), 1);
    TakeMessages();
    // No alert 777 exists: that answers -1, while alert 502, which exists but names a missing item
    // list, answers 0.
    EXPECT_EQ(Alert(777, nullptr), -1);
    ASSERT_EQ(TakeMessages().size(), 1u);
    EXPECT_EQ(Alert(502, nullptr), 0);
    EXPECT_EQ(TakeMessages(), std::vector<std::string>{"ALRT: DITL inconnu"});
    // An empty list has nothing to choose: the alert answers at once, as for a missing list.
    EXPECT_EQ(Alert(503, nullptr), 0);
    EXPECT_EQ(WindowList, nullptr);
}

}  // namespace
}  // namespace dialogs_test
