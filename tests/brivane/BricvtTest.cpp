// Window coordinates, staff and note hit tests, event-index queries and the playback clock.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "bricvt.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "scoda.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/ScoreFixture.h"
#include "toolbox/controls/Controls.h"

using testsupport::Ev;
using testsupport::ScopedAlertRecorder;

namespace {

// A kind whose notes stand at y = 200 - pitch; a click gives pitch 60 + (150 - v) / 4, a sharp
// choice one higher, and refuses below y 1000. Pitches above 66 hint a stem down.
int16_t TestNoteToY(PorteeHandle, int32_t, int16_t, const NoteEvent* event, uint8_t* shown) {
    if (shown) *shown = static_cast<uint8_t>(event->pitch > 66 ? 0x80 : 0);
    return static_cast<int16_t>(200 - event->pitch);
}
int16_t TestYToNote(PorteeHandle, Point point, int16_t choice, NoteEvent* event) {
    if (point.v > 1000) return -2;
    event->pitch = static_cast<int8_t>(choice == 99 ? -1 : 60 + (150 - point.v) / 4 + (choice == 1 ? 1 : 0));
    return event->pitch;
}

class BricvtTest : public testsupport::ScoreDocumentTest {
protected:
    void SetUp() override {
        ScoreDocumentTest::SetUp();
        doc->rulerShown = 1;  // the music starts 15 pixels down
        Portee& s = **staff;
        s.area = Rect{100, 0, 250, 600};
        s.kindProcs.noteToY = TestNoteToY;
        s.kindProcs.yToNote = TestYToNote;
        s.headWidth = 10;
        s.lineGap = 8;
    }
    PorteeHandle AddStaff(int16_t kind, Rect area) {
        PorteeHandle s = NewPorteeOfKind(part, kind);
        (**s).area = area;
        return s;
    }
    // The window x of part x: the name column (26) and header strip (12).
    static int16_t H(int32_t partX) { return static_cast<int16_t>(partX + 38); }
};

TEST_F(BricvtTest, WindowAndPartX) {
    (**part).leftMargin = 60;
    EXPECT_EQ(PartXToWindowX(doc, 0), 72);
    EXPECT_EQ(WindowXToPartX(doc, 72), 0);
    gPreferences.headerIcons = 0;
    EXPECT_EQ(PartXToWindowX(doc, 0), 68);
    EXPECT_EQ(WindowXToPartX(doc, 68), 0);
    gPreferences.headerIcons = 1;

    (**scroll).contrlValue = 10;
    EXPECT_EQ(GetHScrollTime(doc), 960);
    EXPECT_EQ(GetHScrollX(doc), 448);  // the notes of measure 2 (352 + 16), plus 192 ticks
    EXPECT_EQ(PartXToWindowX(doc, 448), 72);
    EXPECT_EQ(TimeToWindowX(doc, 960), 72);
    EXPECT_EQ(WindowXToTime(doc, 72), 960);
    (**scroll).contrlValue = 0;
}

TEST_F(BricvtTest, ScrollRange) {
    SetHScrollMaxTime(doc, 9600);
    EXPECT_EQ(GetCtlMax(scroll), 100);
    EXPECT_EQ(GetHScrollMaxTime(doc), 9600);
    SetHScrollMaxTime(doc, 96 * 40000);
    EXPECT_EQ(GetCtlMax(scroll), 32767);
    SetHScrollMaxTime(doc, -960);
    EXPECT_EQ(GetCtlMax(scroll), 32767);
    doc->hScroll = nullptr;
    EXPECT_EQ(GetHScrollTime(doc), 0);
    EXPECT_EQ(GetHScrollMaxTime(doc), 0);
    SetHScrollMaxTime(doc, 960);
    doc->hScroll = scroll;
}

TEST_F(BricvtTest, MeasuresInTheWindow) {
    EXPECT_EQ(TimeToStartX(part, 384), 176);  // a measure's start: its bar line
    EXPECT_EQ(TimeToStartX(part, 400), 199);
    EXPECT_EQ(TimeToStartX(part, 383), 176);
    EXPECT_EQ(TimeToStartX(part, 0), 0);
    EXPECT_EQ(MeasureToWindowX(doc, 1), H(192));
    EXPECT_EQ(WindowXToTime(doc, H(192)), 384);
    EXPECT_EQ(WindowXToMeasure(doc, H(192)), 1);
    EXPECT_EQ(WindowXToMeasure(doc, H(191)), 1);
    EXPECT_EQ(WindowXToMeasure(doc, H(175)), 0);
    EXPECT_EQ(GetMeasureHeaderWidth(part, 1), 16);
    EXPECT_EQ(GetMeasureHeaderWidth(part, -1), 16);
}

TEST_F(BricvtTest, ElapsedClockToScoreTicks) {
    (**part).tempo = 60;
    EXPECT_EQ(ElapsedToScoreTime(part, 1200000), 5760);  // a minute: 60 quarter notes
    EXPECT_EQ(ElapsedToScoreTime(part, 130), 1);         // 0.62 of a tick rounds up
    EXPECT_EQ(ElapsedToScoreTime(part, 100), 0);
    (**part).tempo = 300;
    EXPECT_EQ(ElapsedToScoreTime(part, 4000000000u), 96000000);  // past a 32-bit product
    (**part).tempo = 0;
    EXPECT_EQ(ElapsedToScoreTime(part, 1000), 0);

    // Through the play order: 0 1 0 1 2.
    (**part).tempo = 125;  // a tick is 100 clock units
    RepeatMark mark{3, 0, 1, 0, 0, -1, 0, 0, 0};
    (**part).repeatMarks = NewHandle(sizeof mark);
    std::memcpy(*(**part).repeatMarks, &mark, sizeof mark);
    (**part).repeatCount = 1;
    int16_t order[] = {0, 1, 0, 1, 2};
    (**part).playOrder = NewHandle(sizeof order);
    std::memcpy(*(**part).playOrder, order, sizeof order);
    (**part).playOrderCount = 5;
    EXPECT_EQ(ElapsedToScoreTime(part, 100 * (3 * 384 + 10)), 384 + 10);
    EXPECT_EQ(ElapsedToScoreTime(part, 100 * (4 * 384 + 5)), 768 + 5);
    EXPECT_EQ(ElapsedToScoreTime(part, 100 * (5 * 384 + 7)), 1152 + 7);  // runs on past the order's end
    (**part).playOrderCount = 99;  // more than the handle holds
    EXPECT_EQ(ElapsedToScoreTime(part, 100 * (5 * 384 + 7)), 1152 + 7);
}

TEST_F(BricvtTest, StavesOnTheWindow) {
    PorteeHandle hidden = AddStaff(kPorteeTreble, Rect{250, 0, 250, 600});
    (**hidden).shown = 0;
    AddStaff(kPorteeBass, Rect{300, 0, 380, 600});
    EXPECT_EQ(CountShownPortees(part, 3), 2);
    EXPECT_EQ(CountShownPortees(part, 1), 1);
    EXPECT_EQ(FindFirstVisiblePortee(part), 0);
    EXPECT_EQ(GetNthShownPortee(part, 0), 0);
    EXPECT_EQ(GetNthShownPortee(part, 1), 2);
    EXPECT_EQ(GetNthShownPortee(part, 2), -1);
    EXPECT_EQ(FindLastVisiblePortee(doc), 0);  // the bass staff begins at the view's bottom
    doc->viewRect.bottom = 400;
    EXPECT_EQ(FindLastVisiblePortee(doc), 2);
    doc->viewRect.bottom = 300;

    struct {
        int16_t v, h, index;
    } points[] = {{150, 100, 0}, {260, 100, 2}, {299, 100, 2}, {10, 100, -1}, {15, 100, -1}, {16, 100, 0}, {350, 100, -1},
                  {150, 700, -1}, {150, -1, -1}};
    for (auto p : points) EXPECT_EQ(FindPorteeIndexAtPoint(doc, Point{p.v, p.h}), p.index) << p.v << "," << p.h;
    EXPECT_EQ(FindPorteeAtPoint(doc, Point{260, 100}), (**part).staves[2]);
    EXPECT_EQ(FindPorteeAtPoint(doc, Point{10, 100}), nullptr);
    EXPECT_EQ(FindPorteeBelowY(doc, 250), 2);
    EXPECT_EQ(GetPorteeVisibleTop(doc, 0), 100);
    (**staff).area.top = 5;
    EXPECT_EQ(GetPorteeVisibleTop(doc, 0), 15);

    // Scrolled out of the window's top.
    (**staff).area = Rect{-200, 0, -50, 600};
    EXPECT_EQ(FindFirstVisiblePortee(part), 2);
    EXPECT_EQ(GetNthShownPortee(part, 0), 2);
}

TEST_F(BricvtTest, EventIndexAndTime) {
    Set("_/384 | C4/96 _/288");
    struct {
        int32_t t;
        int16_t index;
        int32_t found;
    } cases[] = {{0, 0, 0}, {100, 0, 0}, {377, 0, 0}, {378, 1, 384}, {381, 1, 384}, {384, 1, 384},
                 {385, 2, 480}, {500, 2, 480}, {761, 2, 480}, {762, 3, 768}, {5000, 3, 768}};
    for (auto c : cases) {
        EXPECT_EQ(TimeToNoteIndex(staff, c.t), c.index) << c.t;
        EXPECT_EQ(GetFoundNoteTime(), c.found) << c.t;
    }
    EXPECT_EQ(FindNoteBefore(staff, 0), 0);
    EXPECT_EQ(FindNoteBefore(staff, 500), 1);
    EXPECT_EQ(NoteIndexToMeasure(staff, 1), 1);
    EXPECT_EQ(NoteIndexToTime(staff, 3), 768);

    PorteeHandle drum = NewPorteeOfKind(part, kPorteeDrum);
    testsupport::SetStaff(drum, "_/384 | C4/96 _/288");
    EXPECT_EQ(TimeToNoteIndex(drum, 100), 1);  // no filler rule on drum staves
    EXPECT_EQ(GetFoundNoteTime(), 384);

    ScopedAlertRecorder alerts;
    EXPECT_EQ(NoteIndexToTime(staff, -1), -1);
    EXPECT_EQ(NoteIndexToTime(staff, 4), -1);
    EXPECT_EQ(alerts.texts(), (std::vector<std::string>{"0: Fichier '\\brivane\\bricvt' : erreur 1",
                                                        "0: Fichier '\\brivane\\bricvt' : erreur 1"}));
}

TEST_F(BricvtTest, FindNoteNearPicksTheChordMemberNearestTheClick) {
    Set("C4/192+ E4/192+ G4/192 _/192");
    EXPECT_EQ(FindNoteNear(staff, 10, 200 - 64), 1);
    EXPECT_EQ(FindNoteNear(staff, 10, 200 - 60), 0);
    EXPECT_EQ(FindNoteNear(staff, 10, 0), 2);
    EXPECT_EQ(FindNoteNear(staff, 150, 200 - 60), 3);  // past the chord's middle: what follows
    EXPECT_EQ(GetNoteY(staff, 1), 200 - 64);
    EXPECT_EQ(GetNoteY(staff, 9), 0);
    ClearNoteEvents(staff);
    EXPECT_EQ(FindNoteNear(staff, 10, 0), 0);
}

TEST_F(BricvtTest, FindNoteAtPoint) {
    Set("C4/96 E4/96 _/192");
    // E4 starts at part x 56 (16 + 40), window x 94, at y 136.
    EXPECT_EQ(NoteToWindowX(doc, staff, 1), 94);
    PorteeHandle found = nullptr;
    EXPECT_EQ(FindNoteAtPoint(doc, Point{180, 96}, false, &found), 1);  // no height test
    EXPECT_EQ(found, staff);
    EXPECT_EQ(FindNoteAtPoint(doc, Point{180, 110}, false, &found), -1);  // right of the head
    found = nullptr;
    EXPECT_EQ(FindNoteAtPoint(doc, Point{180, 96}, true, &found), -1);  // too far from its line
    EXPECT_EQ(FindNoteAtPoint(doc, Point{138, 96}, true, &found), 1);
    EXPECT_EQ(found, staff);
    EXPECT_EQ(FindNoteAtPoint(doc, Point{10, 96}, true, &found), -1);  // no staff there

    PorteeHandle tempo = AddStaff(kPorteeTempo, Rect{250, 0, 300, 600});
    testsupport::SetStaff(tempo, "64/384");
    EXPECT_EQ(FindNoteAtPoint(doc, Point{260, H(16)}, false, &found), -1);

    // A drum hit at 24 (window x 64) is hit from 2 pixels before it to 2 past three quarters of a
    // grid step (8 pixels).
    PorteeHandle drum = AddStaff(kPorteeDrum, Rect{250, 0, 300, 600});
    (**tempo).area = Rect{0, 0, 0, 0};
    (**tempo).shown = 0;
    testsupport::SetStaff(drum, "r/24 C-1/6");
    found = nullptr;
    EXPECT_EQ(FindNoteAtPoint(doc, Point{260, 66}, false, &found), 1);
    EXPECT_EQ(found, drum);
    EXPECT_EQ(FindNoteAtPoint(doc, Point{260, 76}, false, &found), -1);
}

TEST_F(BricvtTest, PointToNoteTime) {
    Set("C4/96 E4/96 _/192 | _/384");
    EXPECT_EQ(PointToNoteTime(doc, staff, Point{180, 96}), 96);      // the note under the click
    EXPECT_EQ(PointToNoteTime(doc, staff, Point{180, H(176)}), 383);  // a bar line: the tick before
    EXPECT_EQ(PointToNoteTime(doc, staff, Point{180, H(0)}), 0);      // the first bar line has none before
    EXPECT_EQ(PointToNoteTime(doc, staff, Point{180, H(292)}), 624);
    PorteeHandle drum = AddStaff(kPorteeDrum, Rect{250, 0, 300, 600});
    EXPECT_EQ(PointToNoteTime(doc, drum, Point{260, H(176)}), 384);
    doc->currentPart = nullptr;
    EXPECT_LT(PointToNoteTime(doc, staff, Point{180, 96}), -9998);
    doc->currentPart = part;
}

TEST_F(BricvtTest, TempoAtTime) {
    EXPECT_EQ(GetTempoPercentAt(part, 0), 100);  // no tempo staff
    PorteeHandle tempo = AddStaff(kPorteeTempo, Rect{0, 0, 0, 0});
    testsupport::SetStaff(tempo, "64/384 127/384 r/384 1/384");
    EXPECT_EQ(GetTempoPercentAt(part, 0), 100);
    EXPECT_EQ(GetTempoPercentAt(part, 400), 400);
    EXPECT_EQ(GetTempoPercentAt(part, 800), 400);  // a rest keeps the step
    EXPECT_EQ(GetTempoPercentAt(part, 1200), 25);
    (**tempo).playOn = 0;
    EXPECT_EQ(GetTempoPercentAt(part, 400), 100);
    (**tempo).playOn = 1;
    testsupport::SetStaff(tempo, "r/384 127/384");
    EXPECT_EQ(GetTempoPercentAt(part, 100), 100);
}

TEST_F(BricvtTest, RepeatMarksWithoutGlyphsAreNotHit) {
    EXPECT_EQ(FindRepeatMarkAtPoint(doc, staff, Point{150, 100}), -1);
    RepeatMark mark{3, 0, 1, 0, 0, -1, 0, 0, 0};
    (**part).repeatMarks = NewHandle(sizeof mark);
    std::memcpy(*(**part).repeatMarks, &mark, sizeof mark);
    (**part).repeatCount = 1;
    EXPECT_FALSE(IsRepeatMarkAtPoint(doc, staff, Point{150, 100}));
}

// --- The note tool's entry, which needs the window ---

TEST_F(BricvtTest, InsertNoteFromTool) {
    Set("");
    NoteToolSettings settings{kAccidentalSharp, 90, 3, -1};
    EXPECT_EQ(InsertNoteFromTool(doc, staff, Point{150, H(16)}, 96, &settings), 0);
    EXPECT_EQ(Staff(), Canon("C#4/96@90c3 _/288"));
    EXPECT_EQ(doc->modified, 1);

    // The kind's stem hint, or a fixed stem; the tie into the new note goes.
    doc->modified = 0;
    Set("C4/96~ _/288");
    settings = NoteToolSettings{kAccidentalByKey, 64, 0, -1};
    EXPECT_EQ(InsertNoteFromTool(doc, staff, Point{120, 94}, 96, &settings), 1);
    EXPECT_EQ(Staff(), Canon("C4/96 G4/96v _/192"));
    settings.stem = 0;
    EXPECT_EQ(InsertNoteFromTool(doc, staff, Point{130, H(16)}, 96, &settings), 0);  // joins C4's chord
    EXPECT_EQ(Staff(), Canon("F4/96+ C4/96 G4/96v _/192"));

    // Refusals: the kind refuses the point (nothing marked); no room (marked all the same).
    doc->modified = 0;
    EXPECT_EQ(InsertNoteFromTool(doc, staff, Point{2000, 94}, 96, &settings), -1);
    EXPECT_EQ(doc->modified, 0);
    host::headless::ClearRecords();
    EXPECT_EQ(InsertNoteFromTool(doc, staff, Point{150, H(176)}, 480, &settings), -1);
    EXPECT_EQ(Beeps(), 1);
    EXPECT_EQ(doc->modified, 1);

    // Beyond measure 7998.
    doc->modified = 0;
    (**scroll).contrlValue = 32000;  // the view starts at measure 8000
    EXPECT_EQ(InsertNoteFromTool(doc, staff, Point{150, H(16)}, 96, &settings), -1);
    EXPECT_EQ(doc->modified, 0);
}

}  // namespace
