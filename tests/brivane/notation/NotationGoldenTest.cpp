// Staves drawn on the headless screen with the music font and compared with the pictures under
// tests/golden/ (ORVO_UPDATE_GOLDEN=1 writes them again; look at each before committing it).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/brivane/notation/StaffGoldenFixture.h"
#include "bricvt.h"
#include "bripobj.h"
#include "host/headless/headless.h"
#include "host/headless/screen.h"
#include "measures.h"
#include "saffinst.h"
#include "scoda.h"
#include "score.h"
#include "sclesol.h"
#include "signatures.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ScoreFixture.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/Primitives.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/resources/Resources.h"

namespace {

class NotationGoldenTest : public testsupport::StaffGoldenTest {};

// A C major scale up and down on treble and bass staves, with a key and a time signature.
TEST_F(NotationGoldenTest, ScalesOnTrebleAndBass) {
    Screen(900, 230);
    ASSERT_TRUE(SetInitialKey(part, 2));
    (**part).zoom = 6;
    testsupport::SetStaff(staff, "D4/48 E4/48 F#4/48 G4/48 A4/48 B4/48v C#5/48v D5/48v | E5/96v Cn5/96v A3/96 r/96 |");
    PorteeHandle bass = Add(kPorteeBass, "D2/48 E2/48 F#2/48 G2/48 A2/48 B2/48 C#3/48v D3/48v | G3/192v F3/192v |");
    SetPorteeName(staff, "Violon");
    SetPorteeName(bass, "Violoncelle solo");  // broken over two lines
    DrawStaves(0, 768);
    Check("notation-scales");
    EXPECT_TRUE(alerts.texts().empty());
}

// Every note and rest value, dotted and triplets, stems both ways, beams, chords with accidentals
// and seconds, ledger lines and a tie over the bar line.
TEST_F(NotationGoldenTest, ValuesBeamsChordsAndTies) {
    Screen(1400, 340);
    (**part).zoom = 14;
    testsupport::SetStaff(staff,
                          "C5/384v | G4/192 G4/96 G4/48 G4/24 G4/12 A4/6 A4/6 |"
                          " G4/288 E4/64~ F4/32 | r/192 r/96 r/48 r/24 r/12 r/12 |");
    Add(kPorteeTreble,
        "C4/32~ D4/32~ E4/32 F4/32~ G4/32~ A4/32 B4/48v~ C5/24v~ D5/24v E5/48v~ F5/48v |"
        " C4/96+ E4/96+ G#4/96 D4/96+ E4/96+ F4/96 A5/96v+ C6/96v+ Eb6/96v Bb3/72 A3/24 |"
        " r/288 G4/192 r/288 |");
    Add(kPorteeBass, "C2/144 E2/48 A3/96v r/384 C1/192 G1/96 D4/96v");
    DrawStaves(10);
    Check("notation-values");
}

// Key signatures of 1 to 7 sharps, then of 1 to 7 flats, as changes along the staves of each clef,
// with changes of time among them.
TEST_F(NotationGoldenTest, KeySignaturesOnEveryClef) {
    Screen(1000, 700);
    (**part).zoom = 2;
    Add(kPorteeBass, "");
    Add(kPorteeAlto, "");
    Add(kPorteeTenor, "");
    for (int16_t flats = 0; flats <= 1; flats++) {
        for (int16_t m = 1; m <= 7; m++)
            ASSERT_GE(SetSignatureChange(part, m, static_cast<int16_t>(m + 7 * flats), m % 3 ? 4 : 3, m % 2 ? 4 : 8), 0);
        DrawStaves(0, 8 * 384, static_cast<int16_t>(4 + 340 * flats));
    }
    Check("notation-keys");
}

// A drum staff, a tempo staff with changes and a framed text staff with bar numbers.
TEST_F(NotationGoldenTest, DrumTempoAndTextStaves) {
    Screen(800, 330);
    (**part).zoom = 6;
    ASSERT_TRUE(SetPorteeKind(staff, kPorteeDrum));
    testsupport::SetStaff(staff, "0/6 r/90 0/6 r/42 0/6 r/42 0/6 r/186 | 0/6 r/18 0/6 r/18 0/6 r/18 0/6 r/306 |");
    PorteeHandle tempo = Add(kPorteeTempo, "64/384 | 90/192 110/96 127/96 | 20/192 1/192 |");
    PorteeHandle text = Add(kPorteeText, "");
    (**text).frameTexts = 1;
    (**text).barNumbers = 1;
    (**tempo).fontSize = 24;
    DrawStaves(0, 4 * 384);
    Check("notation-drum-tempo-text");
}

// Several staves with repeat marks, a volta pair and a sign with its jump.
TEST_F(NotationGoldenTest, RepeatMarksAcrossStaves) {
    Screen(1000, 240);
    (**part).zoom = 4;
    testsupport::SetStaff(staff, "C5/384v | D5/384v | E5/384v | F5/384v | G5/384v | A5/384v |");
    Add(kPorteeBass, "C3/384 | D3/384 | E3/384 | F3/384 | G3/384 | A3/384 |");
    (**staff).barNumbers = 1;
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatStart, MeasureToTime(part, 1)));
    ASSERT_TRUE(AddRepeatMark(part, kMarkVoltaStart, MeasureToTime(part, 2)));
    ASSERT_TRUE(AddRepeatMark(part, kMarkRepeatEnd, MeasureToTime(part, 3)));
    ASSERT_TRUE(AddRepeatMark(part, kMarkVoltaStart, MeasureToTime(part, 3)));
    ASSERT_TRUE(AddRepeatMark(part, kMarkVoltaEnd, MeasureToTime(part, 4)));
    ASSERT_TRUE(AddRepeatMark(part, kMarkSign, MeasureToTime(part, 4)));
    ASSERT_TRUE(AddRepeatMark(part, kMarkJump, MeasureToTime(part, 6)));
    ASSERT_TRUE(AddRepeatMark(part, kMarkEnd, MeasureToTime(part, 6)));
    RepeatMark* marks = reinterpret_cast<RepeatMark*>(*(**part).repeatMarks);
    for (int16_t i = 0, volta = 1; i < (**part).repeatCount; i++)
        if (marks[i].type == kMarkVoltaStart) marks[i].count = volta++;
    LinkRepeatMarks(part, false);
    DrawStaves(0, 7 * 384);
    Check("notation-repeats");
}

// The objects other modules draw come through the hooks, in the pass's order: graphics under the
// notes, texts and diagrams over them, the chord line last and only where the staff shows one.
std::vector<std::string> gCalls;

TEST_F(NotationGoldenTest, ObjectHooksRunInTheirPlaces) {
    Screen(400, 120);
    testsupport::SetStaff(staff, "C5/384 |");
    PorteeObjectHooks hooks{};
    hooks.drawGraphics = [](PorteeHandle, int32_t, int32_t) { gCalls.push_back("graphics"); };
    hooks.drawTexts = [](PorteeHandle, int32_t, int32_t) { gCalls.push_back("texts"); };
    hooks.drawDiagrams = [](PorteeHandle, int32_t, int32_t) { gCalls.push_back("diagrams"); };
    hooks.drawChordLine = [](PorteeHandle, int32_t, int32_t, int32_t) { gCalls.push_back("chords"); };
    hooks.drawTablatureBar = [](PorteeHandle, int16_t, int32_t) { gCalls.push_back("tab bar"); };
    SetPorteeObjectHooks(&hooks);
    gCalls.clear();
    DrawStaves(0, 384);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"graphics", "texts", "diagrams"}));
    gCalls.clear();
    (**staff).objectsShown = 0;
    (**staff).chordLineFlags = 1;
    DrawStaves(0, 384);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"chords"}));
    SetPorteeObjectHooks(nullptr);
    gCalls.clear();
    DrawStaves(0, 384);
    EXPECT_TRUE(gCalls.empty());
}

// A velocity of 64 on a band 128 pixels high lies 64 pixels above the band's bottom; a rest keeps
// the velocity before it.
TEST_F(NotationGoldenTest, VelocityCurveHeights) {
    Screen(600, 200);
    testsupport::SetStaff(staff, "C5/96@64 r/96 E5/96@127+ G5/96@10 r/96 |");
    DrawStaves(0, 384);
    (**staff).height = 128;
    Rect area = (**staff).area;
    area.top = 0;
    EraseRect(&area);
    DrawVelocityCurve(part, staff, &area, 20, 0);
    int32_t left = (**part).leftMargin + 12, bottom = 20 + 128;
    int32_t redIndex = -1;
    ASSERT_TRUE(OrvoClassicColourIndex(redColor, &redIndex));
    auto red = [&](int32_t x, int32_t y) { return OrvoPrimGetPixel(x, y) == redIndex; };
    int32_t x0 = left + TimeToX(part, 0) - TimeToStartX(part, 0);
    EXPECT_TRUE(red(x0, bottom - 64));
    int32_t x2 = left + TimeToX(part, 192) - TimeToStartX(part, 0);
    EXPECT_TRUE(red(x2, bottom - 127 * 128 / 128)) << "the chord's loudest";
    int32_t x1 = left + TimeToX(part, 96) - TimeToStartX(part, 0);
    EXPECT_TRUE(red(x1, bottom - 64)) << "the rest keeps 64";
}

// A staff whose kind a file gave and the program refused keeps callbacks that answer nothing; the
// pass draws nothing of it, not even its lines.
TEST_F(NotationGoldenTest, AStaffOfARefusedKindIsNotDrawn) {
    Screen(300, 120);
    testsupport::SetStaff(staff, "C5/96 D5/96 E5/192 |");
    InstallEmptyPorteeKind(staff);
    DrawStaves(0, 384);
    uint8_t background = OrvoPrimGetPixel(0, 0);
    int32_t inked = 0;
    for (int32_t y = 0; y < 120; y++)
        for (int32_t x = 0; x < 300; x++) inked += OrvoPrimGetPixel(x, y) != background;
    EXPECT_EQ(inked, 0);
}

}  // namespace
