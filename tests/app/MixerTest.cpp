// The mixer on the program started headless with the model score (treble, bass and drum staves have
// rows; the tempo staff has none): its knobs' reckoning, its meters, a knob turned with the mouse.
#include <gtest/gtest.h>

#include <vector>

#include "floatwin.h"
#include "mixer.h"
#include "score.h"
#include "scorewindow.h"
#include "sinstrum.h"
#include "tests/app/AppFixture.h"
#include "toolbox/dialogs/Dialogs.h"

namespace apptest {
namespace {

TEST(MixerKnob, AngleFromStraightDownWithItsGapAtTheBottom) {
    struct Case {
        int16_t dx, dy;  // from the centre, dy upwards
        int16_t previous;
        int16_t value;
        int16_t quadrantAfter;
    };
    const Case cases[] = {
        {0, -10, -1, 0, 0},     // straight down: in the dead zone
        {-10, 0, -1, 27, 0},    // left: just short of 90 degrees (a turn is 6.28 radians)
        {0, 10, -1, 63, 1},     // up
        {10, 0, 1, 99, 3},      // right
        {-1, -10, 3, 127, 3},   // past the bottom from the right: held at the end
        {1, -10, 0, 0, 0},      // past the bottom from the left: held at 0
        {10, 1, 0, 0, 0},       // and still held further round
        {-10, -10, 1, 9, 0},    // half way down the left side
    };
    for (const Case& c : cases) {
        int16_t quadrant = c.previous;
        EXPECT_EQ(KnobValueAt(c.dx, c.dy, &quadrant), c.value) << c.dx << "," << c.dy << " from " << c.previous;
        EXPECT_EQ(quadrant, c.quadrantAfter) << c.dx << "," << c.dy;
    }
}

TEST(MixerMeter, PanSplitsTheLevelAndAPeakFallsTwoATick) {
    struct Case {
        int16_t level, pan, left, right;
    } cases[] = {{200, 0, 200, 0}, {200, 127, 0, 200}, {200, 64, 196, 200}, {0, 10, 0, 0}};
    for (const Case& c : cases) {
        int16_t left = -1, right = -1;
        MeterLevels(c.level, c.pan, &left, &right);
        EXPECT_EQ(left, c.left) << c.pan;
        EXPECT_EQ(right, c.right) << c.pan;
    }
    MeterChannel channel{};
    StepMeterChannel(&channel, 200, 1000);
    EXPECT_EQ(channel.shown, 200);
    StepMeterChannel(&channel, 0, 1010);
    EXPECT_EQ(channel.shown, 180);
    StepMeterChannel(&channel, 150, 1020);  // below what is shown: the fall goes on
    EXPECT_EQ(channel.shown, 160);
    StepMeterChannel(&channel, 0, 1000 + 128);
    EXPECT_EQ(channel.shown, 0);  // dark at most 128 ticks after the peak
    StepMeterChannel(&channel, 0, 2000);
    EXPECT_EQ(channel.shown, 0);
}

class MixerTest : public AppTest {
protected:
    DialogPtr Mixer() {
        FloatingWindow* f = FindFloatingWindow(kFloatMixer);
        return f && f->isOpen ? reinterpret_cast<DialogPtr>(&f->dialog) : nullptr;
    }
};

TEST_F(MixerTest, RowsForTheSoundingStavesAndAVolumeKnobTurned) {
    Document* doc = ScoreDocumentOfWindow(FrontNonFloatingWindow());
    ASSERT_NE(doc, nullptr);
    OpenFloatingWindow(kFloatMixer);
    app->RunUntilIdle();
    DialogPtr mixer = Mixer();
    ASSERT_NE(mixer, nullptr);
    // Three rows of 13 pixels, the header twice (12) and the title strip (10).
    EXPECT_EQ(mixer->portRect.bottom - mixer->portRect.top, 3 * 13 + 2 * 12 + 10);
    EXPECT_EQ(mixer->portRect.right - mixer->portRect.left, 178);
    app->CheckGolden(ORVO_GOLDEN_DIR, ORVO_OUTPUT_DIR, "mixer-fr");

    // The first row's volume knob, turned from its centre to straight up: about half way.
    PorteeHandle first = (**doc->currentPart).staves[0];
    Instrument* instrument = GetAllocatedInstrument(doc->currentPart, (**first).instrument);
    ASSERT_NE(instrument, nullptr);
    const Rect content = OrvoWindowContentRect(mixer);
    const Point centre = {static_cast<int16_t>(content.top + 22 + 6), static_cast<int16_t>(content.left + 48 + 6)};
    app->Drag({centre, Point{static_cast<int16_t>(centre.v - 20), static_cast<int16_t>(centre.h + 1)},
               Point{static_cast<int16_t>(centre.v - 20), centre.h}});
    app->RunUntilIdle();
    EXPECT_EQ(instrument->volumeOn, 1);
    EXPECT_EQ(instrument->volume, 63);
    EXPECT_EQ(doc->modified, 0);  // the playback hears it; the score is not changed
}

}  // namespace
}  // namespace apptest
