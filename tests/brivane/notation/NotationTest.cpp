// Staff geometry, the pitch-to-line mapping, duration splitting and the kinds' own answers.
#include <gtest/gtest.h>

#include "bripobj.h"
#include "saffinst.h"
#include "sclebat.h"
#include "sclegraf.h"
#include "sclesol.h"
#include "scletemp.h"
#include "score.h"
#include "signatures.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ScoreFixture.h"

namespace {

class NotationTest : public testsupport::ScoreTest {
protected:
    void Place(PorteeHandle s, int16_t top, int16_t extra = 0) {
        (**s).area = Rect{top, 0, static_cast<int16_t>(top + GetPorteeBaseHeight(s) + extra), 600};
        SetPorteeHeight(s, extra);
    }
    int16_t Y(PorteeHandle s, int pitch, uint8_t accidental, uint8_t* shown) {
        NoteEvent ev{static_cast<int8_t>(pitch), 64, 0, static_cast<uint8_t>(accidental << kEventAccidentalShift), 96, 100};
        return (**s).kindProcs.noteToY(s, 0, 0, &ev, shown);
    }
    testsupport::ScopedAlertRecorder alerts;
};

TEST_F(NotationTest, TrebleGeometryAndStemHints) {
    Place(staff, 0, 20);
    EXPECT_EQ((**staff).lineGap, 6);
    EXPECT_EQ(GetPorteeBaseHeight(staff), 90);
    EXPECT_EQ((**staff).bottomLine, 59);
    uint8_t shown = 0;
    EXPECT_EQ(Y(staff, 64, kAccidentalByKey, &shown), 59);
    EXPECT_EQ(shown, kAccidentalByKey);
    EXPECT_EQ(Y(staff, 71, kAccidentalByKey, &shown), 59 - 12);
    EXPECT_EQ(shown & 0x80, 0x80);
    Y(staff, 69, kAccidentalByKey, &shown);
    EXPECT_EQ(shown & 0x80, 0);
    // F sharp in C shows its sharp; in G major the key carries it.
    Y(staff, 66, kAccidentalByKey, &shown);
    EXPECT_EQ(shown & 0x7F, kAccidentalSharp);
    ASSERT_TRUE(SetInitialKey(part, 1));
    Place(staff, 0, 20);
    Y(staff, 66, kAccidentalByKey, &shown);
    EXPECT_EQ(shown & 0x7F, kAccidentalByKey);
    Y(staff, 65, kAccidentalByKey, &shown);
    EXPECT_EQ(shown & 0x7F, kAccidentalNatural);
}

// A click asks for a sharp or a flat on the step under it; E and B have no sharp of their own
// letter and C and F no flat, so those requests let the key decide.
TEST_F(NotationTest, ClickedAccidentalsTheStepCannotTakeFollowTheKey) {
    const struct {
        int16_t key;
        int step;  // the natural pitch of the step clicked
        uint8_t asked;
        int pitch;
        uint8_t stored;
    } cases[] = {
        {0, 64, kAccidentalSharp, 64, kAccidentalByKey},  {0, 71, kAccidentalSharp, 71, kAccidentalByKey},
        {0, 72, kAccidentalFlat, 72, kAccidentalByKey},   {0, 65, kAccidentalFlat, 65, kAccidentalByKey},
        {0, 67, kAccidentalSharp, 68, kAccidentalSharp},  {0, 62, kAccidentalFlat, 61, kAccidentalFlat},
        {0, 64, kAccidentalNatural, 64, kAccidentalNatural}, {6, 64, kAccidentalSharp, 65, kAccidentalByKey},
        {13, 72, kAccidentalFlat, 71, kAccidentalByKey},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(SetInitialKey(part, c.key));
        Place(staff, 200);
        uint8_t shown = 0;
        NoteEvent ev{};
        int16_t y = Y(staff, c.step, kAccidentalNatural, &shown);
        EXPECT_EQ((**staff).kindProcs.yToNote(staff, Point{y, 300}, c.asked, &ev), c.pitch) << c.step << " key " << c.key;
        EXPECT_EQ(ev.flags >> kEventAccidentalShift, c.stored) << c.step << " key " << c.key;
    }
}

// For every clef, size and key, the y of each pitch of the key's scale clicked with the key's own
// accidental gives the pitch back; and every natural clicked with a natural in C.
TEST_F(NotationTest, PitchToLineRoundTrip) {
    for (int16_t kind : {kPorteeTreble, kPorteeBass, kPorteeAlto, kPorteeTenor}) {
        ASSERT_TRUE(SetPorteeKind(staff, kind));
        for (int16_t size : {14, 18, 24, 36}) {
            (**staff).fontSize = size;
            (**staff).kindProcs.prepare(staff);
            Place(staff, 200);
            for (int16_t key = 0; key <= 14; key++) {
                ASSERT_TRUE(SetInitialKey(part, key));  // lays the staves out again
                Place(staff, 200);
                for (int p = 24; p <= 108; p++) {
                    uint8_t shown = 0;
                    int16_t y = Y(staff, p, kAccidentalByKey, &shown);
                    if ((shown & 0x7F) != kAccidentalByKey) continue;  // not in the key's scale
                    NoteEvent ev{};
                    int16_t got = (**staff).kindProcs.yToNote(staff, Point{y, 300}, kAccidentalByKey, &ev);
                    EXPECT_EQ(got, p) << "kind " << kind << " size " << size << " key " << key;
                    EXPECT_EQ(ev.pitch, p);
                }
            }
            ASSERT_TRUE(SetInitialKey(part, 0));
            Place(staff, 200);
            for (int p : {36, 38, 40, 41, 43, 45, 47, 60, 62, 64, 65, 67, 69, 71, 72, 84, 88}) {
                uint8_t shown = 0;
                NoteEvent ev{};
                int16_t y = Y(staff, p, kAccidentalNatural, &shown);
                EXPECT_EQ((**staff).kindProcs.yToNote(staff, Point{y, 300}, kAccidentalNatural, &ev), p)
                    << "kind " << kind << " size " << size;
            }
        }
    }
    NoteEvent ev{};
    EXPECT_EQ((**staff).kindProcs.yToNote(staff, Point{0, 0}, 99, &ev), kRestPitch);
    EXPECT_EQ(ev.pitch, kRestPitch);
}

TEST_F(NotationTest, AFontSizeOutsideTheFourFallsBackTo24) {
    (**staff).fontSize = 20;
    (**staff).kindProcs.prepare(staff);
    EXPECT_EQ((**staff).fontSize, 24);
    EXPECT_EQ((**staff).lineGap, 6);
    ASSERT_EQ(alerts.texts().size(), 1u);
    EXPECT_EQ(alerts.texts()[0], "0: Fichier '\\brivane\\sclegraf' : erreur 1");
}

struct SplitCase {
    int32_t room, remaining;
    bool rest;
    int32_t duration, headValue;
    int16_t flags, tuplet;
    bool fitsBar;
};

TEST(SplitDurationTest, Table) {
    const SplitCase cases[] = {
        {384, 352, false, 288, 288, 0, 0, false},  // a dotted half first
        {96, 64, false, 64, 96, 0, 3, false},       // then a triplet quarter, no flag
        {96, 192, false, 96, 96, 0, 0, true},      // up to the bar line
        {384, 64, false, 64, 96, 0, 3, false},
        {384, 32, false, 32, 96, 1, 3, false},
        {384, 40, true, 36, 36, -1, 0, false},     // a dotted sixteenth rest
        {348, 4, true, 4, 4, -1, 0, false},        // then the boxed value 4
        {384, 256, false, 256, 384, -1, 3, false}, // a whole head, no stem
        {384, 128, false, 128, 192, 0, 3, false},
        {384, 384, false, 384, 384, -1, 0, true},
        {384, 192, false, 192, 192, 0, 0, false},
        {384, 48, false, 48, 96, 1, 0, false},
        {384, 144, false, 144, 144, 0, 0, false},
        {384, 8, false, 8, 96, 3, 3, false},
        {384, 6, false, 6, 96, 4, 0, false},
        {0, 96, false, 96, 96, 0, 0, true},        // no room left: never a piece of 0
        {-40, 96, false, 96, 96, 0, 0, true},
        {384, 1, false, 1, 144, 6, 0, false},
    };
    for (const SplitCase& c : cases) {
        DurationPiece p = SplitDuration(c.room, c.remaining, c.rest);
        EXPECT_EQ(p.duration, c.duration) << c.room << "/" << c.remaining;
        EXPECT_EQ(p.headValue, c.headValue) << c.room << "/" << c.remaining;
        EXPECT_EQ(p.flagCount, c.flags) << c.room << "/" << c.remaining;
        EXPECT_EQ(p.tuplet, c.tuplet) << c.room << "/" << c.remaining;
        EXPECT_EQ(p.fitsBar, c.fitsBar) << c.room << "/" << c.remaining;
    }
}

TEST_F(NotationTest, TempoStaffScalesWithoutDividingByItsHeight) {
    PorteeHandle tempo = NewPorteeOfKind(part, kPorteeTempo);
    ASSERT_NE(tempo, nullptr);
    Place(tempo, 100);
    EXPECT_EQ((**tempo).height, 72);
    for (int step = 1; step <= 127; step++) {
        NoteEvent ev{static_cast<int8_t>(step), 0, 0, 0, 96, 100};
        uint8_t shown = 0;
        int16_t y = (**tempo).kindProcs.noteToY(tempo, 0, 0, &ev, &shown);
        EXPECT_EQ(y, 172 - step * 72 / 128);
        NoteEvent back{};
        int16_t got = (**tempo).kindProcs.yToNote(tempo, Point{y, 300}, 0, &back);
        // A pixel holds 128/72 steps; the step read back draws at the same height.
        ev.pitch = static_cast<int8_t>(got);
        EXPECT_EQ((**tempo).kindProcs.noteToY(tempo, 0, 0, &ev, &shown), y) << step;
    }
    NoteEvent ev{};
    (**tempo).area.bottom = (**tempo).area.top;  // a staff of no height answers without a fault
    EXPECT_EQ((**tempo).kindProcs.yToNote(tempo, Point{50, 300}, 0, &ev), 127);
    EXPECT_EQ(TempoStepToPercent(64), 100);
    EXPECT_EQ(TempoStepToPercent(1), 25);
    EXPECT_EQ(TempoStepToPercent(200), 400);
    EXPECT_EQ(TempoPercentToStep(1000), 127);
    for (int16_t s = 1; s <= 127; s++) {
        if (s == 1 || TempoStepToPercent(s) != TempoStepToPercent(static_cast<int16_t>(s - 1))) {
            EXPECT_EQ(TempoPercentToStep(TempoStepToPercent(s)), s);
        }
    }
}

TEST_F(NotationTest, DrumGridResolutionIsCheckedInEveryMeasure) {
    ASSERT_TRUE(SetPorteeKind(staff, kPorteeDrum));
    int16_t division = 16;
    EXPECT_TRUE(CheckDrumGridResolution(staff, &division));  // 4/4: 6 ticks
    EXPECT_EQ(division, 16);
    ASSERT_GE(SetSignatureChange(part, 3, kNoKeyChange, 3, 16), 0);
    alerts.setAnswer(2);  // No
    EXPECT_FALSE(CheckDrumGridResolution(staff, &division));
    ASSERT_EQ(alerts.alerts().size(), 1u);
    alerts.setAnswer(1);  // Yes
    EXPECT_TRUE(CheckDrumGridResolution(staff, &division));
    EXPECT_EQ(division, 12);
    (**staff).drumDivision = 32;
    EXPECT_GE(GetDrumGridTicks(staff, MeasureToTime(part, 3)), 1);
}

// A staff whose kind was refused keeps the empty callbacks, and one with no callbacks at all
// (damaged) is passed over: neither draws or crashes.
TEST_F(NotationTest, AStaffOfNoKindDrawsNothing) {
    EXPECT_FALSE(SetPorteeKind(staff, 9));
    Rect clip = {0, 0, 100, 100};
    (**staff).area = clip;
    EXPECT_EQ(DrawPorteeRange(staff, &clip, 0, 1000, true), (**staff).height);
    (**staff).kindProcs = PorteeKind{};
    EXPECT_EQ(DrawPorteeRange(staff, &clip, 0, 1000, true), (**staff).height);
    (**staff).kind = kPorteeMetronome;
    EXPECT_EQ(DrawPorteeRange(staff, &clip, 0, 1000, true), (**staff).height);
}

}  // namespace
