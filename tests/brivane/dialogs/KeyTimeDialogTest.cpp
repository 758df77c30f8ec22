// The key and time dialog driven by scripted keys and clicks: what each way out answers, the
// numbers it refuses, the question on an inexact division, the key's scroll bar, and its looks in
// both languages.
#include "bricvt.h"
#include "bripobj.h"
#include "measures.h"
#include "sclesol.h"
#include "signatures.h"
#include "undo.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"
#include "toolbox/controls/Controls.h"

namespace appdialogs_test {
namespace {

// Checks the table between key numbers and scroll bar positions, then runs the dialog itself,
// first alone and then through the command that edits a document. Keys typed before the call wait
// in the queue, and a step callback adds clicks and later keys while the dialog is open. The
// callback reads its case from a global, and input left over is cleared between cases.
TEST(KeyTimeDialog, KeyOrderRunsFromSevenFlatsToSevenSharps) {
    // Positions 0 to 6 hold keys 14 down to 8 and positions 7 to 14 hold keys 0 to 7, so position
    // 4 is key 14 - 4 = 10 and position 9 is key 9 - 7 = 2.
    const int16_t expected[] = {14, 13, 12, 11, 10, 9, 8, 0, 1, 2, 3, 4, 5, 6, 7};
    for (int16_t p = 0; p < 15; p++) {
        EXPECT_EQ(KeyAtPosition(p), expected[p]) << p;
        EXPECT_EQ(PositionOfKey(expected[p]), p) << p;
    }
    EXPECT_EQ(KeyAtPosition(-1), 0);
    EXPECT_EQ(KeyAtPosition(15), 0);
    // An unknown key falls back to position 7, the place of key 0, which matches the fallback of
    // KeyAtPosition.
    EXPECT_EQ(PositionOfKey(-1), 7);
    EXPECT_EQ(PositionOfKey(15), 7);
}

// The centre of item n of the front dialog, global.
Point ItemCentre(int16_t n) {
    // Works only while the dialog is open and in front. Item rectangles are relative to the
    // dialog, so the content's corner is added.
    DialogPtr dialog = FrontWindow();
    Rect r = {0, 0, 0, 0};
    EXPECT_TRUE(GetItemRect(dialog, n, &r));
    const Rect k = OrvoWindowContentRect(dialog);
    return Point{static_cast<int16_t>(k.top + (r.top + r.bottom) / 2), static_cast<int16_t>(k.left + (r.left + r.right) / 2)};
}

struct Answer {
    const char* what;
    const char* typed;  // typed first
    int16_t click;      // then this item clicked (0 none; 4 the key bar's right arrow)
    const char* after;  // then typed
    // The reply to the inexact division question: 1 accepts the denominator, 2 returns to the
    // dialog.
    int16_t alertAnswer;
    bool ok;
    int16_t key, mode, numerator, denominator;
    // Alerts expected. A whole note is 384 ticks: 384 / 10 is not whole and asks, 384 / 12 = 32
    // does not. A refused number raises no alert; the dialog just stays open.
    size_t questions;
};

// The dialog opens on D major in 3/4 with the numerator selected.
const Answer kAnswers[] = {
    {"Return", "\r", 0, "", 1, true, 2, 0, 3, 4, 0},
    {"Enter", "\x03", 0, "", 1, true, 2, 0, 3, 4, 0},
    {"click on OK", "", 1, "", 1, true, 2, 0, 3, 4, 0},
    {"Escape", "\x1b", 0, "", 1, false, 2, 0, 3, 4, 0},
    {"click on Cancel", "", 2, "", 1, false, 2, 0, 3, 4, 0},
    {"transpose up", "", 6, "\r", 1, true, 2, 1, 3, 4, 0},
    {"6/8 transposed down", "6\t8", 7, "\r", 1, true, 2, 2, 6, 8, 0},
    {"typed then cancelled", "6\t8", 0, "\x1b", 1, false, 2, 0, 3, 4, 0},
    {"one sharp more", "", 4, "\r", 1, true, 3, 0, 3, 4, 0},
    {"numerator 17 refused, then 5", "17\r5\r", 0, "", 1, true, 2, 0, 5, 4, 0},
    {"numerator 1 refused, then 2", "1\r2\r", 0, "", 1, true, 2, 0, 2, 4, 0},
    {"denominator 0 refused, then 8", "\t0\r8\r", 0, "", 1, true, 2, 0, 3, 8, 0},
    {"denominator 17 refused, then 16", "\t17\r16\r", 0, "", 1, true, 2, 0, 3, 16, 0},
    {"no number refused", "x\r4\r", 0, "", 1, true, 2, 0, 4, 4, 0},
    {"inexact 10 confirmed", "\t10\r", 0, "", 1, true, 2, 0, 3, 10, 1},
    {"inexact 10 declined, then 8", "\t10\r8\r", 0, "", 2, true, 2, 0, 3, 8, 1},
    {"12 asks nothing", "\t12\r", 0, "", 1, true, 2, 0, 3, 12, 0},
};

// A global copy, because the step callback captures nothing.
Answer gAnswer;

class KeyTimeDialogTest : public AppDialogsTest {};

TEST_F(KeyTimeDialogTest, EachWayOutAnswersAsItShould) {
    for (const Answer& a : kAnswers) {
        SCOPED_TRACE(a.what);
        testsupport::ScopedAlertRecorder alerts;
        alerts.setAnswer(a.alertAnswer);
        Type(a.typed);
        gAnswer = a;
        // Restarts the count, so that the callback acts once for each case.
        gIdleSteps = 0;
        gStep = [](int step) {
            if (step > 1 || (!gAnswer.click && !*gAnswer.after)) return false;
            if (gAnswer.click == 4) {
                // The right arrow, held for one step of the key.
                DialogPtr dialog = FrontWindow();
                Rect r;
                GetItemRect(dialog, 4, &r);
                const Rect k = OrvoWindowContentRect(dialog);
                // The arrow is at the right end of the bar; the item's centre would miss it.
                const Point arrow = {static_cast<int16_t>(k.top + (r.top + r.bottom) / 2), static_cast<int16_t>(k.left + r.right - 4)};
                testsupport::ScriptDrag({arrow, arrow, arrow}, 20);
            } else if (gAnswer.click) {
                const Point p = ItemCentre(gAnswer.click);
                host::headless::PushMouseButton(p.h, p.v, 1, true);
                host::headless::PushMouseButton(p.h, p.v, 1, false);
            }
            // Queued after the click, so Return confirms what the click changed.
            Type(gAnswer.after);
            return true;
        };
        // A cancelled dialog must leave these four as they are, even after 6/8 was typed.
        int16_t key = 2, mode = 0, numerator = 3, denominator = 4;
        EXPECT_EQ(AskKeyAndTime(&key, &mode, &numerator, &denominator), a.ok);
        EXPECT_EQ(key, a.key);
        EXPECT_EQ(mode, a.mode);
        EXPECT_EQ(numerator, a.numerator);
        EXPECT_EQ(denominator, a.denominator);
        EXPECT_EQ(alerts.alerts().size(), a.questions);
        EXPECT_FALSE(gGuardFired);
        EXPECT_EQ(FrontWindow(), nullptr);
        gStep = nullptr;
        // Unused input would otherwise answer the next case's dialog.
        host::headless::ClearInput();
        FlushEvents(everyEvent, 0);
    }
}

// The command offers what is in force at the measure clicked and stores the answer there.
TEST_F(KeyTimeDialogTest, TheCommandChangesTheMeasureUnderThePoint) {
    Document* doc = AllocDocument();
    ASSERT_NE(doc, nullptr);
    PartHandle part = NewPart(nullptr);
    ASSERT_NE(part, nullptr);
    (**part).document = doc;
    ASSERT_NE(NewPorteeOfKind(part, kPorteeTreble), nullptr);
    doc->viewRect = Rect{0, 0, 300, 600};
    doc->currentPart = part;
    (**part).usedMeasures = 8;
    ComputeMeasurePositions(part);
    ASSERT_TRUE(SetInitialKey(part, 2));
    // Measures count from 0, so 2 is the third; 10 pixels further is inside it. The positions must
    // have been computed before this.
    const Point inThird = {50, static_cast<int16_t>(MeasureToWindowX(doc, 2) + 10)};
    // Tab leaves the numerator at 4 and goes to the denominator, giving 4/8.
    Type("\t8\r");
    EXPECT_TRUE(DoKeyTimeChange(doc, inThird));
    int16_t key = -1, numerator = 0, denominator = 0;
    // The result is the measure's length in ticks: 384 * 4 / 8 = 192. The measure before keeps 4/4
    // and 384.
    EXPECT_EQ(GetTimeSignatureAt(part, 2, &key, &numerator, &denominator), 192);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(numerator, 4);
    EXPECT_EQ(denominator, 8);
    EXPECT_EQ(GetTimeSignatureAt(part, 1, &key, &numerator, &denominator), 384);
    Type("\x1b");
    EXPECT_FALSE(DoKeyTimeChange(doc, inThird));
    EXPECT_FALSE(gGuardFired);
    // Undo is cleared while the part and document still exist.
    ClearUndo(doc);
    DisposePart(part);
    DisposePtr(reinterpret_cast<Ptr>(doc));
}

TEST_F(KeyTimeDialogTest, AsDrawn) {
    gStep = [](int) {
        testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "appdialogs-keytime");
        Type("\x1b");
        return true;
    };
    int16_t key = 10, mode = 0, numerator = 6, denominator = 8;  // E flat major
    EXPECT_FALSE(AskKeyAndTime(&key, &mode, &numerator, &denominator));
    EXPECT_FALSE(gGuardFired);
}

}  // namespace
}  // namespace appdialogs_test
