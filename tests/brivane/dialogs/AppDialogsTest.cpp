// The application's dialogs driven by scripted keys and clicks: prompts, questions, alerts, the
// password prompt, and the item helpers.
#include <cstring>

#include "prompts.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Golden.h"

namespace appdialogs_test {
namespace {


// A click at the centre of item n of the front dialog.
void ClickFrontItem(int16_t n) {
    // Item rectangles are local to the dialog while the host's mouse works in screen points, so
    // the corner of the content rectangle is added: an item from 20 to 80 across, in a dialog
    // whose content starts at 100, is clicked at 100 + 50 = 150.
    DialogPtr dialog = FrontWindow();
    Rect r;
    ASSERT_TRUE(GetItemRect(dialog, n, &r));
    const Rect k = OrvoWindowContentRect(dialog);
    const int16_t h = static_cast<int16_t>(k.left + (r.left + r.right) / 2), v = static_cast<int16_t>(k.top + (r.top + r.bottom) / 2);
    host::headless::PushMouseButton(h, v, 1, true);
    host::headless::PushMouseButton(h, v, 1, false);
}

struct Answer {
    const char* what;
    const char* typed;  // typed first
    int clickItem;      // then this item clicked (0 none)
    bool closeWindow;   // or the host asks to close
    bool ok;
};

// The refusing rows type Sonate too: the text is in the field by then and must still not reach the
// caller.
const Answer kAnswers[] = {
    {"Return", "Sonate\r", 0, false, true},
    {"Enter", "Sonate\x03", 0, false, true},
    {"click on OK", "Sonate", 1, false, true},
    {"Escape", "Sonate\x1b", 0, false, false},
    {"click on Cancel", "Sonate", 2, false, false},
    {"closed window", "Sonate", 0, true, false},
};

// The step hook is a plain function pointer, so its lambda can capture nothing; the case it has to
// act on is handed over through this variable.
Answer gAfterTyping;

// Keys are queued at once, but a click or a close request waits in gStep until the modal loop has
// used them up, so that it meets a field already filled. The step clears gAfterTyping after
// acting, so a later one finds clickItem 0 and closeWindow false and pushes nothing more.
void Script(const Answer& a) {
    AppDialogsTest::Type(a.typed);
    if (a.clickItem || a.closeWindow) {
        gAfterTyping = a;
        AppDialogsTest::gStep = [](int) {
            if (gAfterTyping.clickItem) ClickFrontItem(static_cast<int16_t>(gAfterTyping.clickItem));
            if (gAfterTyping.closeWindow) host::headless::PushCloseRequest();
            gAfterTyping = {};
            return true;
        };
    }
}

// Typing Sonate replaces the starting Partition rather than adding to it. The caller's buffer
// changes when the answer is accepted and keeps Partition when it is refused; either way no window
// may remain in front.
TEST_F(AppDialogsTest, TextPromptAnswers) {
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.what);
        Script(a);
        char text[16] = "Partition";
        EXPECT_EQ(AskText("Titre :", text, sizeof text, 0), a.ok);
        EXPECT_STREQ(text, a.ok ? "Sonate" : "Partition");
        EXPECT_FALSE(gGuardFired);
        EXPECT_EQ(FrontWindow(), nullptr);
        // A click row's step returns true at every dry step, which keeps Idle from counting
        // towards its guard; left in place, it would do so for the next row as well.
        AppDialogsTest::gStep = nullptr;
    }
}

TEST_F(AppDialogsTest, TextPromptCutsToItsLengthAndRefusesNoRoom) {
    // Input is queued before the call because AskText runs its own modal loop and returns only
    // once answered. The size of 5 includes the terminator, so four of the nine letters remain.
    Type("Symphonie\r");
    char text[5] = "abc";
    EXPECT_TRUE(AskText("Titre :", text, 5, 0));
    EXPECT_STREQ(text, "Symp");
    // No room even for the terminator: nothing is asked and nothing written.
    EXPECT_FALSE(AskText("Titre :", text, 0, 0));
    EXPECT_EQ(FrontWindow(), nullptr);
    EXPECT_STREQ(text, "Symp");
}

// A refused entry brings a message and leaves the prompt open, so those rows need an Escape or a
// second try to end the loop; after Escape n keeps its starting 120. "\b\r" deletes the selected
// 120 and so tests an empty field, and 99999 is a number too big for 16 bits. In the last row the
// 16 typed after the refusal replaces the 17: had it been appended, 1716 would be out of range as
// well.
TEST_F(AppDialogsTest, NumberPromptRefusesJunkOverflowAndRange) {
    testsupport::ScopedAlertRecorder alerts;
    struct Case {
        const char* typed;
        int16_t min, max;
        bool ok;
        int16_t n;
        size_t messages;
    } cases[] = {
        {"40\r", INT16_MIN, INT16_MAX, true, 40, 0},
        {" -12 \r", INT16_MIN, INT16_MAX, true, -12, 0},
        {"4x\r\x1b", INT16_MIN, INT16_MAX, false, 120, 1},
        {"\b\r\x1b", INT16_MIN, INT16_MAX, false, 120, 1},
        {"99999\r\x1b", INT16_MIN, INT16_MAX, false, 120, 1},
        {"17\r\x1b", 1, 16, false, 120, 1},
        {"17\r16\r", 1, 16, true, 16, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // The recorder outlives the loop, so it is emptied here for the count of messages to be
        // this row's own.
        alerts.clear();
        Type(c.typed);
        int16_t n = 120;
        EXPECT_EQ(AskNumberInRange("Nombre :", &n, c.min, c.max, 0), c.ok);
        EXPECT_EQ(n, c.n);
        EXPECT_EQ(alerts.alerts().size(), c.messages);
        EXPECT_FALSE(gGuardFired);
    }
    // One more refusal, for its wording: the limits given to the call appear in the message.
    alerts.clear();
    Type("17\r\x1b");
    int16_t n = 0;
    AskNumberInRange("Nombre :", &n, 1, 16, 0);
    ASSERT_EQ(alerts.texts().size(), 1u);
    EXPECT_EQ(alerts.texts()[0], "128: Tapez un nombre entre 1 et 16.");
}

TEST_F(AppDialogsTest, NumberPromptShowsTheNumberSelected) {
    // Runs inside AskNumber before any key is typed, so item 3 still holds the starting number.
    // With the caret merely after it, typing 40 would give 12040.
    AppDialogsTest::gStep = [](int) {
        EXPECT_EQ(AppDialogsTest::Text(FrontWindow(), 3), "120");
        AppDialogsTest::Type("40\r");  // typing replaces the selection
        return true;
    };
    int16_t n = 120;
    EXPECT_TRUE(AskNumber("Nombre :", &n, 0));
    EXPECT_EQ(n, 40);
}

TEST_F(AppDialogsTest, PasswordNeverShowsReachesTheScrapOrStays) {
    // Typed, then the whole dialog redrawn by an update, then copy and cut tried.
    Type("Secret");
    // Idle calls this only when no input is pending, so a step starts after the keys of the one
    // before have been read. No Return is typed before step 3, which keeps the dialog open for the
    // checks; from step 4 on, false lets the guard count.
    AppDialogsTest::gStep = [](int step) {
        DialogPtr dialog = FrontWindow();
        if (step == 1) {
            EXPECT_EQ(AppDialogsTest::Text(dialog, 3), std::string(6, '\xA5'));
            SetPort(dialog);
            InvalRect(&dialog->portRect);
            return true;
        }
        // The range 0 to 32767 takes in the whole field, so that copy and cut have something to
        // act on.
        if (step == 2) {
            SelIText(dialog, 3, 0, 32767);
            AppDialogsTest::Command('c');
            AppDialogsTest::Command('x');
            return true;
        }
        // Six marks again show that the cut removed nothing. The backspace then takes off a single
        // letter, although step 2 had selected the field: Secret becomes Secre, then Secre!, as
        // the hash below confirms.
        if (step == 3) {
            EXPECT_EQ(AppDialogsTest::Text(dialog, 3), std::string(6, '\xA5'));
            testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "appdialogs-password");
            AppDialogsTest::Type("\b!\r");
            return true;
        }
        return false;
    };
    uint32_t hash = 0;
    EXPECT_TRUE(AskPassword("Mot de passe :", &hash, false));
    EXPECT_EQ(hash, HashPassword("Secre!"));
    // Capitals give the same hash as small letters.
    EXPECT_EQ(hash, HashPassword("SECRE!"));
    EXPECT_EQ(Scrap().find("Secret"), std::string::npos);
    EXPECT_FALSE(gGuardFired);
}

TEST_F(AppDialogsTest, PasswordAnswers) {
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.what);
        Script(a);
        // The 7 shows whether a refused prompt wrote to the hash: Escape, Cancel and a closed
        // window must leave it as it was.
        uint32_t hash = 7;
        EXPECT_EQ(AskPassword("Mot de passe :", &hash, false), a.ok);
        EXPECT_EQ(hash, a.ok ? HashPassword("Sonate") : 7u);
        AppDialogsTest::gStep = nullptr;
    }
    // Return with nothing typed counts as an answer, not as a cancel.
    Type("\r");
    uint32_t hash = 0;
    EXPECT_TRUE(AskPassword("Mot de passe :", &hash, false));
    EXPECT_EQ(hash, HashPassword(""));
}

// Clicking item 3, the text, does not answer the question, so that row adds a Return, which ends
// the loop and gives the yes. A closed window counts as no, like Escape.
TEST_F(AppDialogsTest, YesNoAndMessageBoxAnswers) {
    struct Case {
        const char* what;
        const char* typed;
        int clickItem;
        bool closeWindow;
        bool yes;
    } cases[] = {
        {"Return", "\r", 0, false, true}, {"Escape", "\x1b", 0, false, false},
        {"click on Oui", "", 1, false, true}, {"click on Non", "", 2, false, false},
        {"click on the text, then Return", "", 3, false, true}, {"closed window", "", 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Type(c.typed);
        gAfterTyping = {c.what, "", c.clickItem, c.closeWindow, false};
        // The step below acts at step 1 alone, and gAfterTyping is not cleared as in Script, so
        // the count has to restart for each row. Left running, it would be past 1 when a click row
        // came, and nothing would be clicked.
        gIdleSteps = 0;
        AppDialogsTest::gStep = [](int step) {
            if (step > 1) return false;
            if (gAfterTyping.clickItem) ClickFrontItem(static_cast<int16_t>(gAfterTyping.clickItem));
            if (gAfterTyping.clickItem == 3) AppDialogsTest::Type("\r");
            if (gAfterTyping.closeWindow) host::headless::PushCloseRequest();
            return gAfterTyping.clickItem || gAfterTyping.closeWindow;
        };
        EXPECT_EQ(AlertYesNo("Confirmez-vous ?", 0), c.yes);
        EXPECT_FALSE(gGuardFired);
        AppDialogsTest::gStep = nullptr;
    }
    for (const char* typed : {"\r", "\x1b"}) {
        Type(typed);
        AlertMessage("%s", "Fichier introuvable");
        EXPECT_FALSE(gGuardFired);
        EXPECT_EQ(FrontWindow(), nullptr);
    }
}

TEST_F(AppDialogsTest, AMessageTextIsNeverAFormat) {
    testsupport::ScopedAlertRecorder alerts;
    // Passed as the argument of "%s", the text must come out character for character. Taken as a
    // format itself, its %n would write through an argument that was never given.
    const char* fromAFile = "%s%n%d";
    AlertMessage("%s", fromAFile);
    ASSERT_EQ(alerts.texts().size(), 1u);
    EXPECT_EQ(alerts.texts()[0], "128: %s%n%d");
}

// Plays the document: AskSaveChanges hands the pointer on to save and discard, which count their
// calls here, and saveSucceeds is what save answers.
struct SaveRecord {
    int saves = 0, discards = 0;
    bool saveSucceeds = true;
};

// The result tells the caller whether it may go on. A failed save gives false although save was
// called once, and none of the three keyed rows may reach discard.
TEST_F(AppDialogsTest, SaveChangesNeverLosesTheScore) {
    struct Case {
        const char* what;
        const char* typed;
        bool saveSucceeds;
        bool result;
        int saves, discards;
    } cases[] = {
        {"Return saves", "\r", true, true, 1, 0},
        {"a failed save keeps the score", "\r", false, false, 1, 0},
        {"Escape cancels", "\x1b", true, false, 0, 0},
    };
    auto save = [](void* doc) {
        auto* r = static_cast<SaveRecord*>(doc);
        r->saves++;
        return r->saveSucceeds;
    };
    auto discard = [](void* doc) { static_cast<SaveRecord*>(doc)->discards++; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveRecord record;
        record.saveSucceeds = c.saveSucceeds;
        Type(c.typed);
        EXPECT_EQ(AskSaveChanges(true, "Sonate.mus", save, discard, &record), c.result);
        EXPECT_EQ(record.saves, c.saves);
        EXPECT_EQ(record.discards, c.discards);
        EXPECT_EQ(FrontWindow(), nullptr);
    }
    // The recorded answers: each item, and an answer no button gives.
    testsupport::ScopedAlertRecorder alerts;
    // The recorder gives the answer itself, so no key is typed. Answers 1 and 2 return true and 2
    // alone calls discard; 3, 4 and -1 return false and discard nothing.
    for (int16_t answer : {1, 2, 3, 4, -1}) {
        SCOPED_TRACE(answer);
        alerts.setAnswer(answer);
        SaveRecord record;
        EXPECT_EQ(AskSaveChanges(true, "Sonate.mus", save, discard, &record), answer == 1 || answer == 2);
        EXPECT_EQ(record.discards, answer == 2 ? 1 : 0);
    }
    // With false as first argument neither callback runs. The recorder still answers -1, which
    // would give false, so the true also shows that the question was not put.
    SaveRecord untouched;
    EXPECT_TRUE(AskSaveChanges(false, "Sonate.mus", save, discard, &untouched));
    EXPECT_EQ(untouched.saves + untouched.discards, 0);
}

// Blanks around a number are accepted, but 4x is refused rather than read as 4. 32767 and 32768
// stand on either side of the 16-bit limit, and the long run of nines overflows 64 bits too, so
// reading into a wider type is not enough to catch it.
TEST(ItemTexts, NumbersAndReals) {
    struct Number {
        const char* text;
        bool ok;
        int16_t n;
    } numbers[] = {{"40", true, 40}, {" -7 ", true, -7}, {"32767", true, 32767}, {"-32768", true, -32768},
                   {"32768", false, 0}, {"99999999999999999999", false, 0}, {"4x", false, 0}, {"", false, 0},
                   {"x", false, 0}};
    for (const Number& c : numbers) {
        SCOPED_TRACE(c.text);
        int16_t n = 0;
        EXPECT_EQ(ParseShortNumber(c.text, &n), c.ok);
        EXPECT_EQ(n, c.n);
    }
    char text[40];
    // The last argument chooses the comma as decimal mark, while reading takes either mark. Text
    // without a digit gives kNoReal, not 0.
    FormatRealText(text, sizeof text, 2.5, true);
    EXPECT_STREQ(text, "2,5");
    FormatRealText(text, sizeof text, 2.5, false);
    EXPECT_STREQ(text, "2.5");
    EXPECT_EQ(ParseRealText("2,5"), 2.5);
    EXPECT_EQ(ParseRealText("2.5"), 2.5);
    EXPECT_EQ(ParseRealText(""), kNoReal);
    EXPECT_EQ(ParseRealText("."), kNoReal);
}

TEST_F(AppDialogsTest, DisablingAFieldMakesItStaticText) {
    DialogContext ctx;
    ASSERT_NE(OpenModalDialog(1009, true, false, &ctx), nullptr);
    // Read afresh at each call, since SetItemEnabled changes the type. The mask drops the top bit,
    // the Toolbox's itemDisable flag, which when set would spoil the comparison with editText or
    // statText.
    auto kind = [&] { return Item(ctx.dialog, 3).type & 0x7F; };
    EXPECT_EQ(kind(), editText);
    SetItemEnabled(ctx.dialog, 3, false);
    EXPECT_EQ(kind(), statText);
    EXPECT_FALSE(IsItemEnabled(ctx.dialog, 3));
    SetItemEnabled(ctx.dialog, 3, true);
    EXPECT_EQ(kind(), editText);
    SetItemNumber(ctx.dialog, 3, -321);
    int16_t n = 0;
    EXPECT_TRUE(GetItemNumber(ctx.dialog, 3, &n));
    EXPECT_EQ(n, -321);
    // -321 lies outside 0 to 10, so the check fails and bad receives the number of the item at
    // fault.
    int16_t bad = 0;
    EXPECT_FALSE(CheckItemNumberRange(ctx.dialog, 3, &n, &bad, 0, 10));
    EXPECT_EQ(bad, 3);
    CloseModalDialog(&ctx);
}

// One dialog serves for the whole table: RunModalDialog reports Return as item 1 but does not
// close anything, which is left to CloseModalDialog.
TEST_F(AppDialogsTest, ModalKeysGivePseudoItems) {
    DialogContext ctx;
    ASSERT_NE(OpenModalDialog(1009, true, false, &ctx), nullptr);
    struct Case {
        const char* what;
        void (*script)();
        int16_t item;
    } cases[] = {
        {"Return", [] { Type("\r"); }, 1},
        {"help key", [] { Type("\x10"); }, kHelpItem},
        {"command-Z", [] { Command('z'); }, kUndoItem},
        {"command-P", [] { Command('p'); }, kPrintItem},
        {"command-A", [] { Command('a'); }, kHelpItem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.script();
        int16_t item = kNoItem;
        // A call may come back without an item, so it is repeated, 50 times at most; a key that
        // gives none then ends in a failed comparison and not in an endless loop.
        for (int i = 0; i < 50 && item == kNoItem; i++) RunModalDialog(&ctx, &item);
        EXPECT_EQ(item, c.item);
        // Anything a script left in the host's input or in the event queue would be read as the
        // next row's keys.
        host::headless::ClearInput();
        FlushEvents(everyEvent, 0);
    }
    CloseModalDialog(&ctx);
}

TEST_F(AppDialogsTest, MessageBoxAndPromptAsDrawn) {
    // The picture is compared from inside the modal loop, because the window is gone once the call
    // returns; the Return that closes it is therefore typed after the check.
    AppDialogsTest::gStep = [](int) {
        testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "appdialogs-message");
        AppDialogsTest::Type("\r");
        return true;
    };
    AlertMessage("Le fichier %s n'a pas pu \x90tre ouvert : le disque est plein.", "Sonate.mus");
    // Takes the place of the message's step before the prompt opens; otherwise the prompt would be
    // compared with the message's picture.
    AppDialogsTest::gStep = [](int) {
        testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "appdialogs-prompt");
        AppDialogsTest::Type("\x1b");
        return true;
    };
    char text[64] = "Partition sans titre";
    AskText("Titre de la partition :", text, sizeof text, 0);
    EXPECT_FALSE(gGuardFired);
}

}  // namespace
}  // namespace appdialogs_test
