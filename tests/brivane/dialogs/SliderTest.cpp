// The 'POTA' slider: its resource read with every count checked, its geometry and value mapping,
// and a drag with the mouse in a dialog.
#include "potard.h"
#include "prompts.h"
#include "tests/brivane/dialogs/AppDialogsFixture.h"
#include "tests/support/Golden.h"
#include "tests/support/ScriptedMouse.h"

namespace appdialogs_test {
namespace {

// Builds a resource in memory without going through ParsePota, so the geometry tests can use
// shapes such as equal bounds or a 200-character name directly.
PotaResource Pota(int16_t min, int16_t max, uint8_t flags, std::vector<std::string> names, std::string label = "") {
    PotaResource p;
    p.label = label;
    p.minimum = min;
    p.maximum = max;
    p.flags = flags;
    p.names = names;
    return p;
}

TEST(PotaResourceTest, DamagedResourcesAreRefused) {
    // Read in order: a length byte and the label "Vol", minimum 0 and maximum 9 as big-endian
    // words, one flags byte, a name count of 2 as a word, then each name behind its own length
    // byte.
    const std::vector<uint8_t> whole = {3, 'V', 'o', 'l', 0, 0, 0, 9, 0xA0, 0, 2, 1, 'a', 2, 'b', 'c'};
    PotaResource p;
    ASSERT_TRUE(ParsePota(whole.data(), whole.size(), &p));
    EXPECT_EQ(p.label, "Vol");
    EXPECT_EQ(p.maximum, 9);
    EXPECT_EQ(p.names, (std::vector<std::string>{"a", "bc"}));
    // Tries every prefix from 0 to 15 of the 16 bytes. The longest one lacks just the 'c', so the
    // second name claims two bytes where one is left.
    for (size_t cut = 0; cut < whole.size(); cut++) {
        SCOPED_TRACE(cut);
        EXPECT_FALSE(ParsePota(whole.data(), cut, &p));
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> data;
    } bad[] = {
        {"more names than bytes", {0, 0, 0, 0, 9, 0, 0xFF, 0xFF, 0}},
        {"a label past the end", {200, 'a'}},
        {"minimum above maximum", {0, 0, 9, 0, 0, 0, 0, 0}},
    };
    // In the first case the count word 0xFFFF promises 65535 names with a single byte behind it;
    // in the second a label of 200 has one byte. The third is well formed in length and fails on
    // its bounds alone, 9 above 0.
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(ParsePota(c.data.data(), c.data.size(), &p));
    }
}

TEST(PotardGeometryTest, ValuesPositionsAndNames) {
    // Rect lists top, left, bottom, right, so this item is 40 high and 209 wide; being wider than
    // high makes it horizontal, and the travel is 9 less than the width.
    const Rect r = {0, 0, 40, 209};  // travel 200
    PotaResource p = Pota(0, 99, 0, {});
    PotardGeometry g = ComputePotardGeometry(r, p);
    EXPECT_TRUE(g.horizontal);
    EXPECT_EQ(g.travel, 200);
    struct Case {
        int32_t position;
        int16_t value;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {100, 50}, {199, 99}, {200, 99}, {500, 99}, {-20, 0}};
    // With 100 values over 200 pixels each value covers two positions: 0 and 1 give 0, 2 gives 1,
    // 199 gives 99. Position 200 would work out at 100 and is held at 99, as is 500, while -20 is
    // held at 0.
    for (const Case& c : cases) EXPECT_EQ(PotardValueOfPosition(g, p, c.position), c.value) << c.position;
    // Value 50 covers positions 100 and 101 and is placed on the second, so converting the
    // position back gives 50 again.
    EXPECT_EQ(PotardPositionOfValue(g, p, 50), 101);

    PotaResource named = Pota(0, 9, kPotaReadout, {"lent", "moyen", "vif"});
    PotardGeometry gn = ComputePotardGeometry(r, named);
    // Ten values shared by three names follow v * 3 / 10 rounded down: 3 gives 0, 4 gives 1, 6
    // still gives 1 and 7 gives 2. The first name therefore gets four values and the others three.
    const char* expected[] = {"lent", "lent", "lent", "lent", "moyen", "moyen", "moyen", "vif", "vif", "vif"};
    for (int16_t v = 0; v <= 9; v++) EXPECT_EQ(PotardReadout(gn, named, v), expected[v]) << v;

    std::string lo, hi;
    // Without names the end texts are the bounds themselves, written as numbers.
    PotardEndTexts(Pota(-5, 12, kPotaEndTexts, {}), &lo, &hi);
    EXPECT_EQ(lo + "|" + hi, "-5|12");
    PotaResource two = Pota(0, 1, kPotaEndTexts | kPotaReadout, {"non", "oui"});
    PotardEndTexts(two, &lo, &hi);
    EXPECT_EQ(lo + "|" + hi, "non|oui");
    // Here the two names already label the ends, so the readout shows the number 1 and not "oui".
    EXPECT_EQ(PotardReadout(ComputePotardGeometry(r, two), two, 1), "1");
    // Without the end-text flag both strings must come back empty, although lo and hi still hold
    // "non" and "oui" from the call before.
    PotardEndTexts(Pota(0, 1, 0, {"non", "oui"}), &lo, &hi);
    EXPECT_EQ(lo + hi, "");
    PotardEndTexts(Pota(0, 1, kPotaEndTexts, {std::string(200, 'x'), "oui"}), &lo, &hi);
    // A name of 200 characters is cut to 79 when used as an end text.
    EXPECT_EQ(lo.size(), 79u);
}

TEST(PotardGeometryTest, NarrowItemsAndEqualBoundsDivideByNothing) {
    for (const Rect& r : {Rect{0, 0, 40, 3}, Rect{0, 0, 4, 3}, Rect{0, 0, 0, 0}}) {
        for (const PotaResource& p : {Pota(5, 5, 0, {"a", "b", "c"}), Pota(0, 100, 0, {})}) {
            PotardGeometry g = ComputePotardGeometry(r, p);
            // A travel of at least 1 keeps the conversion from position to value from dividing by
            // zero, even for the empty rectangle.
            EXPECT_GE(g.travel, 1);
            for (int32_t pos : {-5, 0, 1, 50}) {
                int16_t v = PotardValueOfPosition(g, p, pos);
                EXPECT_GE(v, p.minimum);
                EXPECT_LE(v, p.maximum);
            }
            EXPECT_GE(PotardPositionOfValue(g, p, p.maximum), 0);
            // Both resources give index 0: the first has three names but a single value to share
            // among them, the second has no names.
            EXPECT_EQ(PotardNameIndex(g, p, p.maximum), p.names.empty() || p.maximum == p.minimum ? 0 : 2);
        }
    }
}

class SliderDialogTest : public AppDialogsTest {
protected:
    void SetUp() override {
        AppDialogsTest::SetUp();
        testsupport::OpenSourceResources(R"(
'DLOG' 700 {
    rect 100 100 200 400
    procid 1
    visible 1
    items 700
    title ""
}
'DITL' 700 {
    button 70 220 90 290 "OK"
    static 10 10 60 219 "701"
}
'POTA' 701 { hex { 06 56 6f 6c 75 6d 65 00 00 00 63 e0 00 00 } }
)", "SLIDER.RSR");
        dialog = GetNewDialog(700, nullptr, reinterpret_cast<WindowPtr>(intptr_t{-1}));
        ASSERT_NE(dialog, nullptr);
        SetPort(dialog);
        // Item 2 is the static text whose content, "701", is the id of the 'POTA' resource. The
        // initial value 500 lies above the slider's maximum on purpose, so that the clamping can
        // be checked.
        slider = InstallPotard(dialog, 2, 500);
        ASSERT_NE(slider, nullptr);
        // The counter is static so that the action, a lambda without captures, can reach it. It
        // outlives each test object and has to be reset here.
        gActions = 0;
        SetPotardAction(slider, [](ControlHandle, int16_t) { gActions++; });
    }
    void TearDown() override {
        // TearDown also runs after a failed assertion in SetUp, when the dialog may still be null.
        if (dialog) DisposeDialog(dialog);
        AppDialogsTest::TearDown();
    }
    // Works from the thumb's current rectangle, so it must be called again after the value
    // changes. The result is in screen coordinates, as the scripted mouse expects.
    Point ThumbCentre() {
        Rect t = GetPotardThumbRect(slider);
        return Global(dialog, static_cast<int16_t>((t.left + t.right) / 2), static_cast<int16_t>((t.top + t.bottom) / 2));
    }
    DialogPtr dialog = nullptr;
    ControlHandle slider = nullptr;
    static inline int gActions = 0;
};

// Each drag starts from a queue without the mouseUp of the one before, as the dialog's event loop
// leaves it: a waiting mouseUp means the button is no longer held.
TEST_F(SliderDialogTest, DragsFollowTheMouseAndTheTrackDoesNothing) {
    EXPECT_EQ(GetCtlValue(slider), 99);  // the initial value is clamped
    // The item is 209 wide: 200 pixels of travel for 100 values; value 0 sits at position 1.
    struct Step {
        int16_t dh;
        int16_t value;
    } steps[] = {{40, 20}, {100, 50}, {-300, 0}, {400, 99}, {0, 0}};
    auto drag = [this](Point from, Point to) {
        FlushEvents(mDownMask | mUpMask, 0);
        testsupport::ScriptDrag({from, Point{from.v, static_cast<int16_t>((from.h + to.h) / 2)}, to});
        EventRecord e;
        // Takes just the mouse-down out of the queue and leaves the rest of the script for the
        // tracking to read.
        EXPECT_TRUE(GetNextEvent(mDownMask, &e));
        int16_t item = 0;
        return TrackDialogClick(dialog, &e, &item);
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dh);
        // Restarting at value 0, position 1, makes each step independent: 40 pixels lead to
        // position 41, which is value 20, and 100 lead to 101, which is 50. A drag of 0 stays at
        // 0.
        SetCtlValue(slider, 0);
        Draw1Control(slider);
        const Point from = ThumbCentre();
        EXPECT_TRUE(drag(from, Point{from.v, static_cast<int16_t>(from.h + s.dh)}));
        EXPECT_EQ(GetCtlValue(slider), s.value);
    }
    EXPECT_GT(gActions, 0);
    // A click on the track beside the thumb.
    SetCtlValue(slider, 10);
    // Cleared after the value is set, so that the final check counts calls made during the track
    // click alone.
    gActions = 0;
    const Point t = ThumbCentre();
    drag(Point{t.v, static_cast<int16_t>(t.h + 60)}, Point{t.v, static_cast<int16_t>(t.h + 90)});
    EXPECT_EQ(GetCtlValue(slider), 10);
    EXPECT_EQ(gActions, 0);
}

TEST_F(SliderDialogTest, KeyboardSetsTheValueInThePrompt) {
    ShowHide(dialog, false);  // only the prompt on the golden screen
    // The value prompt: a number typed in its field moves the slider, kept within its range.
    Type("\t");
    AppDialogsTest::gStep = [](int step) {
        if (step == 1) {
            // Selects the whole field first, so that "250" replaces the 120 shown there instead of
            // being added to it.
            SelIText(FrontWindow(), 4, 0, 32767);
            AppDialogsTest::Type("250");
            return true;
        }
        if (step == 2) {
            testsupport::CheckGoldenWindow(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "appdialogs-slider");
            AppDialogsTest::Type("\r");
            return true;
        }
        return false;
    };
    int16_t value = 120;
    EXPECT_TRUE(AskValueWithSlider(128, &value, true, nullptr, 0));
    EXPECT_EQ(value, 250);
    EXPECT_FALSE(gGuardFired);
    // The slider follows each keystroke: "9" and "99" within 20..300, "999" and "9999" kept at
    // 300, and "99999", no 16-bit number, leaves it there; junk never moves it.
    struct Case {
        const char* typed;
        int16_t value;
    } cases[] = {{"99999\r", 300}, {"9\r", 20}, {"abc\r", 120}, {"-5\r", 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A lambda without captures can use a static local. There is one such variable for the
        // whole loop, so it is assigned anew for each case.
        static const char* typed;
        typed = c.typed;
        AppDialogsTest::gStep = [](int step) {
            if (step > 1) return false;
            AppDialogsTest::Type(typed);
            return true;
        };
        gIdleSteps = 0;
        value = 120;
        EXPECT_TRUE(AskValueWithSlider(128, &value, true, nullptr, 0));
        EXPECT_EQ(value, c.value);
        EXPECT_FALSE(gGuardFired);
    }
    AppDialogsTest::gStep = nullptr;
    Type("\x1b");
    // Escape is already queued when the prompt opens. A cancelled prompt returns false and leaves
    // the caller's 77 untouched.
    value = 77;
    EXPECT_FALSE(AskValueWithSlider(128, &value, false, nullptr, 0));
    EXPECT_EQ(value, 77);
}

}  // namespace
}  // namespace appdialogs_test
