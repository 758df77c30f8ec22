// The chord grid's row in the whole program: slots named under the ruler, a chord typed into a
// slot through the editor, and a shift-click splitting a measure.
#include <gtest/gtest.h>

#include <string>

#include "bricvt.h"
#include "briconv.h"
#include "bridial.h"
#include "brigrill.h"
#include "floatwin.h"
#include "gridrow.h"
#include "score.h"
#include "scorewindow.h"
#include "tests/app/AppFixture.h"
#include "tests/support/StaffText.h"
#include "host/headless/headless.h"
#include "toolbox/events/Events.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace apptest {
namespace {

// A dialog left waiting by the script is cancelled, so that a fault fails instead of hanging.
int gDry = 0;
void CancelWhenDry() {
    if (host::headless::PendingInput() > 0) return;
    if (++gDry > 200) {
        gDry = 0;
        host::headless::PushCharacter(0x1b);
    }
}

class GridAppTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure()) return;
        SetModalIdleHook(CancelWhenDry);
        doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
        ASSERT_NE(doc, nullptr);
        part = doc->currentPart;
        for (int16_t i = 0; i < (**part).staffCount; i++) testsupport::SetStaff((**part).staves[i], "");
        testsupport::SetStaff((**part).staves[0], "G4/96 B4/96 D5/192 | C4/192+ E4/192+ G4/192 D4/192+ F#4/192+ A4/192 |");
        doc->gridShown = 1;
        (**part).gridNamesValid = 0;
        RelayoutAndRedrawWindow(doc);
        app->RunUntilIdle();
    }
    // A click in the row over slot `slot` of `slots` in measure m, in global coordinates.
    void ClickRow(int16_t m, int16_t slot, int16_t slots, uint16_t modifiers = 0) {
        Rect row;
        GetGridRowRect(doc, &row);
        const Rect content = OrvoWindowContentRect(Window(doc));
        const int32_t x = TimeToWindowX(doc, GridSlotStart(part, m, slot, slots)) + 4;
        app->Click(static_cast<int16_t>(content.left + x), static_cast<int16_t>(content.top + row.top + 6), modifiers);
    }
    const Chord& Slot(int16_t m, int16_t j) { return reinterpret_cast<GridMeasure*>(*(**part).grid)[m].chords[j]; }
    std::string Shown(int16_t m, int16_t j) {
        char text[kChordTextSize];
        BuildChordName(&Slot(m, j), text, sizeof text);
        return Slot(m, j).fixedName ? Slot(m, j).name : text;
    }

    void TearDown() override {
        SetModalIdleHook(nullptr);
        AppTest::TearDown();
    }

    Document* doc = nullptr;
    PartHandle part = nullptr;
};

TEST_F(GridAppTest, SlotsEditedFromTheRow) {
    // Measure 2 in two halves, each recognised from the notes when the row is drawn.
    ClickRow(1, 0, 1, shiftKey);
    app->RunUntilIdle();
    EXPECT_EQ(reinterpret_cast<GridMeasure*>(*(**part).grid)[1].chordCount, 2);
    // The model score is in G.
    EXPECT_EQ(Shown(0, 0), "Sol");
    EXPECT_EQ(Shown(1, 0), "Do");
    EXPECT_EQ(Shown(1, 1), "R\x8E");

    // A chord typed into the third measure's slot is kept as typed; detection leaves it alone.
    ClickRow(2, 0, 1);
    for (const char* c = "Lam7\r"; *c; c++) app->Key(static_cast<uint8_t>(*c));
    app->RunUntilIdle();
    EXPECT_EQ(Slot(2, 0).fixedName, 1);
    EXPECT_STREQ(Slot(2, 0).name, "Lam7");
    EXPECT_EQ(Slot(2, 0).root, 5);
    EXPECT_EQ(doc->modified, 1);
    (**part).gridNamesValid = 0;
    DetectGridChords(part);
    EXPECT_STREQ(Slot(2, 0).name, "Lam7");
    app->MoveMouse(200, 700);  // no note ghost under the pointer
    app->RunUntilIdle();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "grid-row");

    // Escape in the editor changes nothing.
    ClickRow(0, 0, 1);
    app->Key(0x1b);
    app->RunUntilIdle();
    EXPECT_EQ(Slot(0, 0).fixedName, 0);
}

}  // namespace
}  // namespace apptest
