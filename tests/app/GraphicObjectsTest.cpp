// The graphic tool in the whole program on the model score: a BMP file chosen in the picture
// dialog becomes an object on the staff clicked, which is then dragged, resized, copied and
// pasted through the Edit menu, and erased; undo follows each step.
#include <filesystem>
#include <string>
#include <vector>

#include "AppFixture.h"
#include "bridial.h"
#include "floatwin.h"
#include "liaisonclick.h"
#include "briliais.h"
#include "host/headless/headless.h"
#include "menucommands.h"
#include "palettes.h"
#include "picturedialog.h"
#include "playbackhooks.h"
#include "sdomuse.h"
#include "services.h"
#include "scoreselection.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/Golden.h"
#include "tests/support/HandleData.h"
#include "tests/support/ScriptedMouse.h"
#include "toolbox/events/Events.h"
#include "toolbox/files/Files.h"
#include "undo.h"
#include "windowclick.h"

namespace apptest {
namespace {

// What the modal loops are given, one step each time they wait for input: a click on an item of
// the front dialog (and a key after it), or the screen checked against a golden picture once drawn.
struct Step {
    int16_t item;
    char key;
    const char* golden;
};
std::vector<Step> gScript;
size_t gAt = 0;
int gIdle = 0;

void Idle() {
    PlaybackIdle();
    if (!NoInputWaiting()) return;
    if (gAt >= gScript.size()) {
        if (++gIdle > 200) host::headless::PushCharacter(27);  // a stuck dialog is cancelled
        return;
    }
    const Step s = gScript[gAt++];
    if (s.golden) {
        if (!testsupport::CheckGoldenWindowOnceDrawn(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, s.golden)) gAt--;
    } else {
        const Point p = FrontDialogItemCentre(s.item);
        testsupport::ScriptDrag({p, p});
        // A key for the dialog the click opens, whose own loop runs no script.
        if (s.key) host::headless::PushCharacter(static_cast<uint8_t>(s.key));
    }
}

class GraphicObjectsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        if (HasFatalFailure()) return;
        doc = GetFrontScoreDocument();
        ASSERT_NE(doc, nullptr);
        part = doc->currentPart;
        content = OrvoWindowContentRect(Window(doc));
        gScript.clear();
        gAt = 0;
        gIdle = 0;
        SetModalIdleHook(Idle);
        ResetLiaisonTemplate();
    }
    void TearDown() override {
        SetModalIdleHook(PlaybackIdle);
        AppTest::TearDown();
    }
    PorteeHandle Staff(int i) const { return (**part).staves[i]; }
    Liaison& Object(int staff, int n) const {
        return *RecordAt<Liaison>((**Staff(staff)).liaisons, (**Staff(staff)).liaisonCount, n);
    }
    Point Global(Point local) const {
        return Point{static_cast<int16_t>(content.top + local.v), static_cast<int16_t>(content.left + local.h)};
    }
    void DragThrough(std::vector<Point> local, uint32_t hold = 0) {
        app->AdvanceTicks(GetDblTime() + 1);
        for (Point& p : local) p = Global(p);
        app->Drag(local, 0, hold);
        app->RunUntilIdle();
    }
    Rect RectOf(int staff, int n) const {
        Rect r{};
        EXPECT_TRUE(GetLiaisonRect(doc, Staff(staff), n, &r));
        return r;
    }

    Document* doc = nullptr;
    PartHandle part = nullptr;
    Rect content{};
};

TEST_F(GraphicObjectsTest, ABmpFileBecomesAnObjectThatMovesResizesCopiesAndErases) {
    testsupport::ScopedAlertRecorder alerts;
    // A folder of its own holding one BMP, current when the file dialog opens.
    std::vector<std::vector<uint32_t>> rows(20, std::vector<uint32_t>(40, 0xFFFFFF));
    for (int y = 0; y < 20; y++)
        for (int x = 0; x < 40; x++)
            if (y < 2 || y > 17 || x < 2 || x > 37) rows[y][x] = 0;
            else if ((x / 6 + y / 6) % 2) rows[y][x] = 0x2040E0;
    const std::vector<uint8_t> bmp =
        testsupport::MakeBmp({.width = 40, .height = 20, .bits = 24, .pixels = testsupport::PackRows(rows, 24)});
    const std::string folder = app->Program() + "/Images";
    std::filesystem::create_directories(folder);
    {
        FILE* f = std::fopen((folder + "/DAMIER.BMP").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bmp.data(), 1, bmp.size(), f);
        std::fclose(f);
    }
    std::string path;
    ASSERT_TRUE(OrvoFromHostPath(folder, &path));
    ASSERT_TRUE(OrvoEnterFolder(path.c_str()));

    // The graphic tool on the treble staff: the dialog, the file, the preview, OK.
    SetToolMode(kToolNoteEntry);
    SetInsertionFlags(kInsertGraphic);
    const Rect area = (**Staff(0)).area;
    const Point click = {static_cast<int16_t>(area.top + 20), static_cast<int16_t>(area.left + 260)};
    gScript = {{5, '\r', nullptr}, {0, 0, "graphic-objects-dialog"}, {1, 0, nullptr}};
    DragThrough({click});
    EXPECT_EQ(gAt, gScript.size());
    ASSERT_EQ((**Staff(0)).liaisonCount, 1);
    EXPECT_EQ(Object(0, 0).kind, kLiaisonBmp);
    EXPECT_EQ(testsupport::BytesIn(Object(0, 0).data), std::string(bmp.begin(), bmp.end()));
    EXPECT_EQ(GetUndoAction(doc), kUndoNewLiaison);
    Rect r = RectOf(0, 0);
    EXPECT_EQ(r.right - r.left, 40);
    EXPECT_EQ(r.bottom - r.top, 20);
    EXPECT_EQ((r.left + r.right) / 2, click.h);

    // Dragged right by the selection tool, then its corner pulled out.
    SetToolMode(kToolSelection);
    SetInsertionFlags(0);
    const Point inside = {static_cast<int16_t>(r.top + 5), static_cast<int16_t>(r.left + 5)};
    DragThrough({inside, {inside.v, static_cast<int16_t>(inside.h + 30)}, {inside.v, static_cast<int16_t>(inside.h + 60)}});
    EXPECT_EQ(GetUndoAction(doc), kUndoMoveLiaison);
    EXPECT_EQ(RectOf(0, 0).left, r.left + 60);
    r = RectOf(0, 0);
    const Point corner = {static_cast<int16_t>(r.bottom - 2), static_cast<int16_t>(r.right - 2)};
    DragThrough({corner, {static_cast<int16_t>(corner.v + 10), static_cast<int16_t>(corner.h + 20)},
                 {static_cast<int16_t>(corner.v + 20), static_cast<int16_t>(corner.h + 40)}});
    EXPECT_EQ(GetUndoAction(doc), kUndoResizeLiaison);
    r = RectOf(0, 0);
    EXPECT_EQ(r.right - r.left, 80);
    EXPECT_EQ(r.bottom - r.top, 40);
    EXPECT_TRUE(Object(0, 0).selected);

    // Copied and pasted: the copy steps off the original, with its own data.
    app->ChooseMenu(kMenuEdit, 4);  // Copy
    app->RunUntilIdle();
    app->ChooseMenu(kMenuEdit, 5);  // Paste
    app->RunUntilIdle();
    ASSERT_EQ((**Staff(0)).liaisonCount, 2);
    EXPECT_EQ(RectOf(0, 1).left, r.left + 5);
    EXPECT_EQ(RectOf(0, 1).top, r.top + 5);
    EXPECT_NE(Object(0, 1).data, Object(0, 0).data);
    app->RunUntilIdle();
    app->AdvanceTicks(60);
    app->RunUntilIdle();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "graphic-objects-program");

    // The eraser takes the copy; undo brings it back.
    SetToolMode(kToolEraser);
    const Rect copy = RectOf(0, 1);
    DragThrough({{static_cast<int16_t>(copy.bottom - 3), static_cast<int16_t>(copy.right - 3)}});
    EXPECT_EQ((**Staff(0)).liaisonCount, 1);
    EXPECT_EQ(GetUndoAction(doc), kUndoEraseObject);
    DoUndo(doc);
    EXPECT_EQ((**Staff(0)).liaisonCount, 2);
    for (const std::string& t : alerts.texts()) ADD_FAILURE() << t;
}

// The program ships its graphics bank: the dialog's bar steps through its pictures and the new object
// takes the one shown (a first object starts from picture 0, which the bank does not hold).
TEST_F(GraphicObjectsTest, ANewObjectTakesAPictureOfTheGraphicsBank) {
    SetToolMode(kToolNoteEntry);
    SetInsertionFlags(kInsertGraphic);
    const Rect area = (**Staff(0)).area;
    const Point click = {static_cast<int16_t>(area.top + 20), static_cast<int16_t>(area.left + 260)};
    gScript = {{4, 0, nullptr}, {0, 0, "graphic-bank-dialog"}, {1, 0, nullptr}};
    DragThrough({click});
    EXPECT_EQ(gAt, gScript.size());
    ASSERT_EQ((**Staff(0)).liaisonCount, 1);
    EXPECT_NE(Object(0, 0).kind, kLiaisonBmp);
    EXPECT_NE(Object(0, 0).kind, kLiaisonPicture);
    EXPECT_GT(Object(0, 0).pictureId, 1000);
    EXPECT_LE(Object(0, 0).pictureId, 1011);
}

}  // namespace
}  // namespace apptest
