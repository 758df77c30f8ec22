// The diagram tool in the whole program on the model score: a click opens the diagram dialog and
// places the chart chosen, which is then dragged, resized, edited, copied and pasted through the
// Edit menu, and erased; undo follows each step. With no dictionary nothing is placed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridiagr.h"
#include "diagramclick.h"
#include "diagramdialog.h"
#include "guitarchords.h"
#include "menucommands.h"
#include "palettes.h"
#include "playbackhooks.h"
#include "services.h"
#include "tests/app/AppFixture.h"
#include "tests/app/DialogScript.h"
#include "undo.h"
#include "windowclick.h"

namespace apptest {
namespace {

class DiagramToolTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure()) return;
        doc = GetFrontScoreDocument();
        ASSERT_NE(doc, nullptr);
        part = doc->currentPart;
        content = OrvoWindowContentRect(Window(doc));
        TheDialogScript().Start({});
        SetModalIdleHook(PlayDialogScript);
        ResetDiagrammeTemplate();
        ASSERT_GT(GetGuitarChordCount(), 2);
    }
    void TearDown() override {
        SetModalIdleHook(PlaybackIdle);
        AppTest::TearDown();
    }
    PorteeHandle Staff(int i) const { return (**part).staves[i]; }
    ChordDiagram& Diagram(int staff, int n) const {
        return *RecordAt<ChordDiagram>((**Staff(staff)).diagrams, (**Staff(staff)).diagramCount, n);
    }
    Point Global(Point local) const {
        return Point{static_cast<int16_t>(content.top + local.v), static_cast<int16_t>(content.left + local.h)};
    }
    // The mouse through the points (window coordinates), after the double-click time.
    void DragThrough(std::vector<Point> local) {
        app->AdvanceTicks(GetDblTime() + 1);
        for (Point& p : local) p = Global(p);
        app->Drag(local);
        app->RunUntilIdle();
    }
    // Two presses in the double-click time (the button down while the diagram flashes).
    void DoubleClick(Point local) {
        app->AdvanceTicks(GetDblTime() + 1);
        const Point p = Global(local);
        app->Drag({p});
        app->RunUntilIdle();
        app->Drag({p});
        app->RunUntilIdle();
    }
    Rect RectOf(int staff, int n) const {
        Rect r{};
        EXPECT_TRUE(GetDiagrammeWindowRect(doc, Staff(staff), n, &r));
        return r;
    }
    static Point Offset(Point p, int dh, int dv) {
        return Point{static_cast<int16_t>(p.v + dv), static_cast<int16_t>(p.h + dh)};
    }

    Document* doc = nullptr;
    PartHandle part = nullptr;
    Rect content{};
    testsupport::ScopedAlertRecorder alerts;
};

TEST_F(DiagramToolTest, ADiagramIsPlacedMovedResizedEditedCopiedAndErased) {
    SetToolMode(kToolNoteEntry);
    SetInsertionFlags(kInsertDiagram);
    const Rect area = (**Staff(0)).area;
    const Point click = {static_cast<int16_t>(area.top + 22), static_cast<int16_t>(area.left + 260)};
    // The first entry, its name shown.
    TheDialogScript().Start({ClickStep(7), GoldenStep("diagram-dialog"), ClickStep(1)});
    DragThrough({click});
    EXPECT_TRUE(TheDialogScript().Spent());
    ASSERT_EQ((**Staff(0)).diagramCount, 1);
    EXPECT_EQ(GetUndoAction(doc), kUndoNewDiagramme);
    EXPECT_EQ(Diagram(0, 0).dictionaryIndex, 0);
    EXPECT_EQ(Diagram(0, 0).options, kDiagrammeShowName);
    EXPECT_EQ(Diagram(0, 0).pixelPosition, 1);
    Rect r = RectOf(0, 0);
    EXPECT_EQ(r.right - r.left, kDiagrammeFirstSide);
    EXPECT_EQ(r.bottom - r.top, kDiagrammeFirstSide);
    EXPECT_EQ((r.left + r.right) / 2, click.h);
    EXPECT_EQ((r.top + r.bottom) / 2, click.v);

    // Dragged right by the selection tool.
    SetToolMode(kToolSelection);
    SetInsertionFlags(0);
    const Point inside = Offset(Point{r.top, r.left}, 10, 10);
    DragThrough({inside, Offset(inside, 30, 0), Offset(inside, 60, 0)});
    EXPECT_EQ(GetUndoAction(doc), kUndoMoveDiagramme);
    EXPECT_EQ(RectOf(0, 0).left, r.left + 60);
    EXPECT_TRUE(Diagram(0, 0).selected);
    EXPECT_EQ(Diagram(0, 0).dragged, 0);

    // Its corner pushed past its top-left keeps 8 x 8; pulled out again it grows.
    r = RectOf(0, 0);
    const Point corner = {static_cast<int16_t>(r.bottom - 2), static_cast<int16_t>(r.right - 2)};
    DragThrough({corner, Offset(corner, -40, -40), Offset(corner, -80, -80)});
    EXPECT_EQ(GetUndoAction(doc), kUndoResizeDiagramme);
    r = RectOf(0, 0);
    EXPECT_EQ(r.right - r.left, kDiagrammeMinSide);
    EXPECT_EQ(r.bottom - r.top, kDiagrammeMinSide);
    const Point small = {static_cast<int16_t>(r.bottom - 1), static_cast<int16_t>(r.right - 1)};
    DragThrough({small, Offset(small, 30, 40), Offset(small, 60, 80)});
    r = RectOf(0, 0);
    EXPECT_EQ(r.right - r.left, kDiagrammeMinSide + 60);
    EXPECT_EQ(r.bottom - r.top, kDiagrammeMinSide + 80);

    // Edited by a double click of the diagram tool: another entry, anchored to the measures.
    SetToolMode(kToolNoteEntry);
    SetInsertionFlags(kInsertDiagram);
    // Left stale by a changed dictionary: shown as nothing, and edited from the first entry.
    Diagram(0, 0).transposition = 4;
    Diagram(0, 0).dictionaryIndex = 30000;
    InvalContent(doc);
    app->RunUntilIdle();
    TheDialogScript().Start({ClickAtStep(4, 40, 19), ClickStep(8), ClickStep(1)});
    DoubleClick(Offset(Point{r.top, r.left}, 10, 10));
    EXPECT_TRUE(TheDialogScript().Spent());
    EXPECT_EQ(GetUndoAction(doc), kUndoEditDiagramme);
    const ChordDiagram edited = Diagram(0, 0);
    ASSERT_GT(edited.dictionaryIndex, 0);
    EXPECT_TRUE(EqualChords(&edited.chord, &GetGuitarChord(edited.dictionaryIndex)->chord));
    EXPECT_EQ(edited.transposition, 0);
    EXPECT_EQ(edited.pixelPosition, 0);
    EXPECT_EQ(RectOf(0, 0).left, r.left);  // the same place, now in times
    r = RectOf(0, 0);

    // Copied and pasted through the Edit menu: the copy steps off the original.
    app->ChooseMenu(kMenuEdit, 4);
    app->RunUntilIdle();
    app->ChooseMenu(kMenuEdit, 5);
    app->RunUntilIdle();
    ASSERT_EQ((**Staff(0)).diagramCount, 2);
    EXPECT_EQ(RectOf(0, 1).left, r.left + 5);
    EXPECT_EQ(RectOf(0, 1).top, r.top + 5);

    // The copy dragged onto the bass staff, further right, by the selection tool.
    SetToolMode(kToolSelection);
    SetInsertionFlags(0);
    const Point grab = Offset(Point{RectOf(0, 1).top, RectOf(0, 1).left}, 20, 20);
    const int dv = (**Staff(1)).area.top - (**Staff(0)).area.top + 12;
    DragThrough({grab, Offset(grab, 60, dv / 2), Offset(grab, 120, dv)});
    ASSERT_EQ((**Staff(0)).diagramCount, 1);
    ASSERT_EQ((**Staff(1)).diagramCount, 1);
    EXPECT_GT(RectOf(1, 0).left, r.left + 100);  // in times, which may not fall on the pixel
    app->AdvanceTicks(60);
    app->RunUntilIdle();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "diagrams-program");

    // The eraser takes the copy; undo brings it back.
    SetToolMode(kToolEraser);
    const Rect copy = RectOf(1, 0);
    DragThrough({{static_cast<int16_t>(copy.bottom - 3), static_cast<int16_t>(copy.right - 3)}});
    EXPECT_EQ((**Staff(1)).diagramCount, 0);
    EXPECT_EQ(GetUndoAction(doc), kUndoEraseObject);
    DoUndo(doc);
    EXPECT_EQ((**Staff(1)).diagramCount, 1);
    for (const std::string& t : alerts.texts()) ADD_FAILURE() << t;
}

TEST_F(DiagramToolTest, AnEmptyDictionaryPlacesNothing) {
    DisposeGuitarChords();
    SetToolMode(kToolNoteEntry);
    SetInsertionFlags(kInsertDiagram);
    const Rect area = (**Staff(0)).area;
    DragThrough({{static_cast<int16_t>(area.top + 30), static_cast<int16_t>(area.left + 200)}});
    EXPECT_EQ((**Staff(0)).diagramCount, 0);
    ASSERT_EQ(alerts.texts().size(), 1u);
    EXPECT_EQ(alerts.alerts()[0].text, std::string(GetStrListText(1000, kEmptyDictionaryText)));
}

}  // namespace
}  // namespace apptest
