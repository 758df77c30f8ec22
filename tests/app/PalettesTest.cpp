// The editing palettes on the program started headless: clicks on their items and the editor's
// keys move the tool state the event loop reads, the magnification drag stays within its range,
// the help line follows its preference, and the palettes as they are drawn.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bridial.h"
#include "briioelt.h"
#include "drawhelpers.h"
#include "floatwin.h"
#include "measures.h"
#include "palettes.h"
#include "preferences.h"
#include "scoda.h"
#include "score.h"
#include "scorewindow.h"
#include "services.h"
#include "tests/app/AppFixture.h"
#include "tests/support/ScriptedMouse.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/Rasterizer.h"

namespace apptest {
namespace {

// Yields null for a palette that is unknown or closed, so callers can tell it apart from one they
// can click. The cast holds because the dialog record is embedded in the floating window.
DialogPtr PaletteDialog(int16_t id) {
    FloatingWindow* f = FindFloatingWindow(id);
    return f && f->isOpen ? reinterpret_cast<DialogPtr>(&f->dialog) : nullptr;
}

// The global centre of a palette's item.
Point ItemCentre(int16_t id, int16_t item) {
    // The palette has to be open. A closed one fails the expectation, and the point (0, 0) comes
    // back so that the run goes on without touching a null dialog; ASSERT_NE can't be used in a
    // function that returns a value.
    DialogPtr dialog = PaletteDialog(id);
    EXPECT_NE(dialog, nullptr) << id;
    if (!dialog) return Point{0, 0};
    int16_t type = 0;
    Handle h = nullptr;
    Rect r{};
    GetDItem(dialog, item, &type, &h, &r);
    // Item rectangles are local to the dialog, so the content area's top left corner is added to
    // reach the global coordinates that clicks use. A Point takes v before h.
    const Rect content = OrvoWindowContentRect(dialog);
    return Point{static_cast<int16_t>(content.top + (r.top + r.bottom) / 2),
                 static_cast<int16_t>(content.left + (r.left + r.right) / 2)};
}

// Input is written as short strings, so a whole sequence of clicks, keys and closings fits in one
// table row. The rows of a test share one running program, which is why Restart has to come before
// each of them.
class PalettesTest : public AppTest {
protected:
    // A step: "c6002:5" clicks item 5 of 6002, "k+" types '+', "x6005" closes 6005.
    void Run(const std::vector<std::string>& steps) {
        // The parsing goes by position: a click needs a four-digit window id, then one separator,
        // then the item from index 6 on. So "c6002:5" gives 6002 from characters 1 to 4 and item
        // 5. A key step sends just the one character after the 'k'.
        for (const std::string& s : steps) {
            if (s[0] == 'c') {
                const int16_t id = static_cast<int16_t>(std::stoi(s.substr(1, 4)));
                const int16_t item = static_cast<int16_t>(std::stoi(s.substr(6)));
                const Point p = ItemCentre(id, item);
                app->Click(p.h, p.v);
            } else if (s[0] == 'k') {
                app->Key(static_cast<uint8_t>(s[1]));
            } else if (s[0] == 'x') {
                CloseFloatingWindow(static_cast<int16_t>(std::stoi(s.substr(1))));
            }
            // Each step is handled completely before the next, since a later click may depend on
            // the state or the windows the earlier one left.
            app->RunUntilIdle();
        }
    }
    // Every palette open again and the state as a run starts.
    static void Restart() {
        // Reopening matters as much as the reset: a row with an "x" step leaves its palette
        // closed, and ItemCentre would then fail in the next row that clicks there.
        ResetToolState();
        for (int16_t id : {kFloatModes, kFloatDurations, kFloatAccidentals, kFloatRests, kFloatStaffSymbols,
                           kFloatObjectTools})
            OpenFloatingWindow(id);
    }
    // One digit each for text, diagram, signature and graphic, in that order, so "0100" means that
    // the diagram tool alone is on.
    static std::string Tools() {
        std::string s;
        for (bool on : {IsTextToolOn(), IsDiagramToolOn(), IsSignatureToolOn(), IsGraphicToolOn()}) s += on ? '1' : '0';
        return s;
    }
    // A dotted sixteenth, a sharp, the repeat end and the selection mode chosen, and the help line
    // showing the durations' text.
    void ShowChosenPalettes() {
        gPreferences.helpLine = 1;
        // The selection mode is clicked last because a click on a duration goes back to note entry
        // and would undo it.
        Run({"c6002:6", "c6003:6", "c6003:2", "c6005:5", "c6000:3"});
        ShowFloatingWindowHelp(reinterpret_cast<WindowPtr>(PaletteDialog(kFloatDurations)), 3);
        app->RunUntilIdle();
    }
    // Null when the front window has no score document or the document has no parts, so a test
    // should assert on it before dereferencing.
    static PartHandle FrontPart() {
        Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
        return doc && doc->partCount > 0 ? doc->parts[doc->currentIndex] : nullptr;
    }
};

TEST_F(PalettesTest, ClicksAndKeysDriveTheToolState) {
    // duration is the plain value and effective the one after the dot or triplet: 48 becomes 72
    // dotted (times 3/2) and 32 as a triplet (times 2/3). durationItem and restItem are item
    // numbers in their palettes, with 0 for none chosen.
    struct Row {
        const char* name;
        std::vector<std::string> steps;
        int16_t mode, duration, effective, durationItem, restItem, accidental, symbol;
        const char* tools;
    };
    // From item 2 on, each duration is half the one before: 384, 192, 96, 48, 24, 12. So '+' moves
    // one item up and doubles the value, and has nowhere to go from item 2. Choosing a symbol or a
    // tool sets both item numbers to 0 but leaves the duration as it was, and closing that palette
    // doesn't bring the item back.
    const Row rows[] = {
        {"start", {}, 1, 96, 96, 4, 0, kAccidentalByKey, 0, "0000"},
        {"the chosen note entry again: no tool", {"c6000:2"}, 0, 96, 96, 4, 0, kAccidentalByKey, 0, "0000"},
        {"selection", {"c6000:3"}, 3, 96, 96, 4, 0, kAccidentalByKey, 0, "0000"},
        {"selection twice", {"c6000:3", "c6000:3"}, 0, 96, 96, 4, 0, kAccidentalByKey, 0, "0000"},
        {"a palette click enters notes", {"c6000:4", "c6002:3"}, 1, 192, 192, 3, 0, kAccidentalByKey, 0, "0000"},
        {"dotted eighth", {"c6002:5", "c6003:6"}, 1, 48, 72, 5, 0, kAccidentalByKey, 0, "0000"},
        {"triplet eighth", {"c6002:5", "c6003:5"}, 1, 48, 32, 5, 0, kAccidentalByKey, 0, "0000"},
        {"the triplet clears the dot", {"c6002:5", "c6003:6", "c6003:5"}, 1, 48, 32, 5, 0, kAccidentalByKey, 0, "0000"},
        {"the dot clears the triplet", {"c6003:5", "c6003:6"}, 1, 96, 144, 4, 0, kAccidentalByKey, 0, "0000"},
        {"sharp", {"c6003:2"}, 1, 96, 96, 4, 0, kAccidentalSharp, 0, "0000"},
        {"sharp twice", {"c6003:2", "c6003:2"}, 1, 96, 96, 4, 0, kAccidentalByKey, 0, "0000"},
        {"flat after natural", {"c6003:4", "c6003:3"}, 1, 96, 96, 4, 0, kAccidentalFlat, 0, "0000"},
        {"'+' on a sixty-fourth", {"c6002:8", "k+"}, 1, 12, 12, 7, 0, kAccidentalByKey, 0, "0000"},
        {"'+' on a whole note is ignored", {"c6002:2", "k+"}, 1, 384, 384, 2, 0, kAccidentalByKey, 0, "0000"},
        {"keys with the durations closed", {"x6002", "k+", "k<"}, 1, 96, 96, 4, 0, kAccidentalByKey, 0, "0000"},
        {"a rest answers 99", {"c6003:2", "c6004:3"}, 1, 192, 192, 0, 3, kAccidentalRestEntry, 0, "0000"},
        {"'-' on a rest picks the next rest", {"c6004:3", "k-"}, 1, 96, 96, 0, 4, kAccidentalRestEntry, 0, "0000"},
        {"a duration clears the rest", {"c6004:3", "c6002:6"}, 1, 24, 24, 6, 0, kAccidentalByKey, 0, "0000"},
        {"the sign", {"c6005:9"}, 1, 96, 96, 0, 0, kAccidentalByKey, kMarkSign, "0000"},
        {"the volta end", {"c6004:2", "c6005:7"}, 1, 384, 384, 0, 0, kAccidentalByKey, kMarkVoltaEnd, "0000"},
        {"a tool clears the symbol", {"c6005:4", "c6006:2"}, 1, 96, 96, 0, 0, kAccidentalByKey, 0, "1000"},
        {"a second click keeps the tool", {"c6006:3", "c6006:3"}, 1, 96, 96, 0, 0, kAccidentalByKey, 0, "0100"},
        {"one tool at a time", {"c6006:3", "c6006:5"}, 1, 96, 96, 0, 0, kAccidentalByKey, 0, "0001"},
        {"closing the symbols clears them", {"c6005:9", "x6005"}, 1, 96, 96, 0, 0, kAccidentalByKey, 0, "0000"},
        {"closing the tools clears them", {"c6006:4", "x6006"}, 1, 96, 96, 0, 0, kAccidentalByKey, 0, "0000"},
        {"closing the durations keeps them", {"c6002:6", "x6002"}, 1, 24, 24, 6, 0, kAccidentalByKey, 0, "0000"},
        {"closing the rests keeps them", {"c6004:5", "x6004"}, 1, 48, 48, 0, 5, kAccidentalRestEntry, 0, "0000"},
    };
    for (const Row& row : rows) {
        Restart();
        Run(row.steps);
        const ToolState& t = GetToolState();
        EXPECT_EQ(GetToolMode(), row.mode) << row.name;
        EXPECT_EQ(GetToolDuration(), row.duration) << row.name;
        EXPECT_EQ(GetEffectiveDuration(), row.effective) << row.name;
        EXPECT_EQ(t.durationItem, row.durationItem) << row.name;
        EXPECT_EQ(t.restItem, row.restItem) << row.name;
        EXPECT_EQ(GetNoteAccidental(), row.accidental) << row.name;
        EXPECT_EQ(GetStaffSymbol(), row.symbol) << row.name;
        EXPECT_EQ(Tools(), row.tools) << row.name;
        // Checked on every row, also those that use neither: a dot and a triplet must not be in
        // force together.
        EXPECT_FALSE(GetDotFlag() && GetTripletDivisor() != 0) << row.name;
    }
}

// Each call moves the zoom by at most one: down with the mouse below the line, up with it above,
// unchanged on it. The ends 1 and 64 hold, yet a zoom that starts too high comes back by a step,
// 80 to 79, and doesn't jump to 64.
TEST(ZoomDrag, StepsTowardsTheMouseWithinItsRange) {
    struct Case {
        int16_t zoom, mouseV, want;
    };
    // The item's top at 100: the line lies at 116.
    const Case cases[] = {{10, 117, 9}, {10, 115, 11}, {10, 116, 10}, {1, 200, 1}, {2, 200, 1},
                          {64, 0, 64},  {63, 0, 64},   {0, 0, 1},     {80, 200, 79}};
    for (const Case& c : cases) EXPECT_EQ(NextDragZoom(c.zoom, c.mouseV, 100), c.want) << c.zoom << " " << c.mouseV;
}

TEST_F(PalettesTest, MagnificationDragClampsAndKeepsTheSelectionTimes) {
    PartHandle part = FrontPart();
    ASSERT_NE(part, nullptr);
    WindowPtr front = FrontNonFloatingWindow();
    // The selection is stored as X positions, which depend on the zoom, so the test fixes two
    // times and follows those through the drag.
    const int32_t startTime = 2 * (**part).measureLength, endTime = 4 * (**part).measureLength;
    struct Case {
        int16_t from;
        int16_t dv;  // from the item's centre
        int16_t want;
    };
    for (const Case& c : {Case{3, 40, 1}, Case{62, -40, 64}}) {
        // The zoom has to be set before the selection is, because TimeToX converts at the zoom
        // then in force.
        SetPartZoom(front, c.from);
        (**part).selection.startX = TimeToX(part, startTime);
        (**part).selection.endX = TimeToX(part, endTime);
        const Point p = ItemCentre(kFloatModes, 6);
        std::vector<Point> path;
        // Sixty points are far more than the two steps needed from 3 to 1 or from 62 to 64, so the
        // rest of the drag pushes against the limit. The first point is put back to the item's
        // centre so that the press lands on the item.
        for (int i = 0; i < 60; i++) path.push_back(Point{static_cast<int16_t>(p.v + c.dv), p.h});
        path.front() = p;
        testsupport::ScriptDrag(path);
        app->RunUntilIdle();
        EXPECT_EQ(GetPartZoom(front), c.want) << c.from;
        // Compared as times, since the X positions themselves must change with the zoom.
        EXPECT_EQ(XToTime(part, (**part).selection.startX), startTime) << c.from;
        EXPECT_EQ(XToTime(part, (**part).selection.endX), endTime) << c.from;
    }
    // Set from outside, the zoom is held to the same range.
    SetPartZoom(front, 0);
    EXPECT_EQ(GetPartZoom(front), 1);
    SetPartZoom(front, 500);
    EXPECT_EQ(GetPartZoom(front), 64);
}

TEST_F(PalettesTest, HelpLineShowsEachItemsTextWhileItsPreferenceIsOn) {
    gPreferences.helpLine = 1;
    // Closed first, so that finding it open afterwards shows that the help call opened it.
    CloseFloatingWindow(kFloatHelpLine);
    ShowFloatingWindowHelp(reinterpret_cast<WindowPtr>(PaletteDialog(kFloatStaffSymbols)), 4);
    EXPECT_TRUE(IsFloatingWindowOpen(kFloatHelpLine));
    // The palette's items count from 2, so item 4 is the third symbol and its text lies 2 after
    // the first.
    EXPECT_EQ(GetHelpLineEntry(), kHelpFirstStaffSymbol + 2);
    EXPECT_STREQ(GetHelpLineText(), GetStrListText(kHelpLineTextsId, kHelpFirstStaffSymbol + 2));
    // Without this, an empty string on both sides would pass the comparison above.
    EXPECT_GT(std::strlen(GetHelpLineText()), 0u);
    ShowFloatingWindowHelp(reinterpret_cast<WindowPtr>(PaletteDialog(kFloatObjectTools)), 5);
    EXPECT_EQ(GetHelpLineEntry(), kHelpGraphicTool);
    // Reopened, it starts empty.
    CloseFloatingWindow(kFloatHelpLine);
    OpenFloatingWindow(kFloatHelpLine);
    EXPECT_EQ(GetHelpLineEntry(), -1);
    EXPECT_STREQ(GetHelpLineText(), "...");

    gPreferences.helpLine = 0;
    // The window is still open from the steps above and has to go first, or the check that it
    // stays closed would mean nothing.
    CloseFloatingWindow(kFloatHelpLine);
    ShowHelpLine(kHelpZoom);
    EXPECT_FALSE(IsFloatingWindowOpen(kFloatHelpLine));
    EXPECT_EQ(GetHelpLineEntry(), -1);
    EXPECT_STREQ(GetHelpLineText(), "...");
}

// A selected button is sunken: its face in colour 250, its top-left edge in 252 and its
// bottom-right edge in 246; a raised one has the bevelled box's light edge and face.
TEST_F(PalettesTest, GlyphButtonsSinkWhenSelected) {
    DialogPtr dialog = PaletteDialog(kFloatDurations);
    ASSERT_NE(dialog, nullptr);
    // Drawing and LocalToGlobal both work on the current port, so it must be this dialog.
    SetPort(dialog);
    int16_t type = 0;
    Handle h = nullptr;
    Rect r{}, spare{};
    GetDItem(dialog, 2, &type, &h, &r);
    GetDItem(dialog, 3, &type, &h, &spare);
    auto pixel = [](int16_t x, int16_t y) {
        Point p{y, x};
        LocalToGlobal(&p);
        return OrvoPrimGetPixel(p.h, p.v);
    };
    // What each palette colour becomes on the screen, painted in the other item.
    auto colour = [&](int16_t index) {
        // Painting one pixel and reading it back gives the expected value in the same form as
        // pixel() does, whatever the screen makes of the index. The pen colour is put back to
        // black so that the buttons drawn later are not affected.
        SetForePaletteColor(index);
        MoveTo(spare.left, spare.top);
        LineTo(spare.left, spare.top);
        ForeColor(blackColor);
        return pixel(spare.left, spare.top);
    };
    const int16_t font = GetMusicFontNumber();
    const auto right = static_cast<int16_t>(r.right - 2), bottom = static_cast<int16_t>(r.bottom - 2);
    // If both edges looked the same on the screen, the checks below could not tell a sunken button
    // from a raised one.
    ASSERT_NE(colour(246), colour(252));
    DrawGlyphButton(119, true, &r, 0, -6, font, 18);
    EXPECT_EQ(pixel(r.left, r.top), colour(252));
    EXPECT_EQ(pixel(r.left, static_cast<int16_t>(r.top + 5)), colour(252));
    EXPECT_EQ(pixel(right, bottom), colour(246));
    EXPECT_EQ(pixel(static_cast<int16_t>(r.left + 5), bottom), colour(246));
    EXPECT_EQ(pixel(static_cast<int16_t>(r.left + 3), static_cast<int16_t>(r.top + 3)), colour(250));
    // Drawn over the sunken button in the same rectangle, so the raised look must replace all that
    // is checked here.
    DrawGlyphButton(119, false, &r, 0, -6, font, 18);
    EXPECT_EQ(pixel(r.left, r.top), colour(255));
    EXPECT_EQ(pixel(static_cast<int16_t>(r.left + 3), static_cast<int16_t>(r.top + 3)), colour(247));
    // Both items were painted on by hand, the button in one and the sample pixels in the other, so
    // they are drawn afresh.
    RedrawItem(dialog, 2);
    RedrawItem(dialog, 3);
}

TEST_F(PalettesTest, GoldenFrench) {
    ShowChosenPalettes();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "palettes-fr");
}

class PalettesTestUs : public PalettesTest {
protected:
    // Replaces the inherited set-up without calling it, so the program is started just once, with
    // language 1. A failed start is fatal here, and the test body is then skipped.
    void SetUp() override {
        app = std::make_unique<testsupport::ProgramHarness>(ORVO_STAGE_DIR, 1);
        ASSERT_TRUE(app->Start());
    }
};

TEST_F(PalettesTestUs, GoldenEnglish) {
    ShowChosenPalettes();
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "palettes-us");
}

}  // namespace
}  // namespace apptest
