// The measure table: layout, the time/measure/x queries with their extrapolation and off-by-one
// rules, maintenance, and values from damaged files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bricvt.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "signatures.h"
#include "tests/support/ScoreFixture.h"
#include "toolbox/controls/Controls.h"

namespace {

// Tests start from the part made by the base fixture, 4/4 at zoom 10 with 13 measures. They change
// its fields directly or through the measure calls and then compare times, in ticks, with
// positions in pixels.
class MeasuresTest : public testsupport::ScoreTest {
protected:
    // Gives the part a new list of signature changes. The part owns the handle afterwards, so the
    // old list is disposed before its field is overwritten. Lengths and positions in the measure
    // table derive from the list, so they are computed again at the end.
    void SetChanges(const std::vector<SignatureChange>& changes) {
        Handle h = NewHandle(static_cast<Size>(changes.size() * sizeof(SignatureChange)));
        std::memcpy(*h, changes.data(), changes.size() * sizeof(SignatureChange));
        DisposeSignatureChanges(part);
        (**part).signatures = h;
        (**part).signatureCount = static_cast<int16_t>(changes.size());
        ComputeMeasurePositions(part);
    }
    // Reaches into the table without a range check, for values that the measure calls would not
    // store. The reference holds only until the table is resized or moved.
    Measure& Record(int n) { return reinterpret_cast<Measure*>(*(**part).measures)[n]; }
};

TEST_F(MeasuresTest, AFourFourPartAtZoomTen) {
    EXPECT_EQ((**part).measureCount, 13);
    EXPECT_EQ(MeasureToTime(part, 1), 384);
    // A pixel stands for 24 / zoom ticks, here 2.4, so 384 ticks take 160 pixels. With a header of
    // 16 the measure is 176 wide: measure 1 begins at x 176 and its notes at 192.
    EXPECT_EQ(TicksToPixels(part, 384), 160);
    EXPECT_EQ(MeasureToX(part, 1), 176);
    EXPECT_EQ(MeasureToNoteX(part, 1), 192);
    EXPECT_EQ(GetMeasureTotalWidth(part, 0), 176);
    EXPECT_EQ(GetMeasureLength(part, 5), 384);
    EXPECT_EQ(GetMeasureNumerator(part, 5), 4);
    EXPECT_EQ(PixelsToTicks(part, 160), 384);
    int16_t key = -1, numerator = 0, denominator = 0;
    // The result is the length of the measure in ticks; key, numerator and denominator come back
    // through the pointers.
    EXPECT_EQ(GetSignatureAtTime(part, 1000, &key, &numerator, &denominator), 384);
    EXPECT_EQ(key, 0);
    EXPECT_EQ(numerator, 4);
    EXPECT_EQ(denominator, 4);
}

TEST_F(MeasuresTest, TimeToMeasureCountsTheLastTickAsTheNextMeasure) {
    struct {
        // The measure is (t + 1) / 384, rounded down: 383 gives 384 / 384 = 1 and 382 gives 0. The
        // same rule goes on past the 13 records, and negative times count as measure 0.
        int32_t t, measure;
    } cases[] = {
        {383, 1}, {382, 0}, {0, 0}, {-5, 0}, {384 * 12 - 1, 12}, {384 * 12 - 2, 11}, {384 * 13 + 10, 13},
        {384 * 20 - 1, 20},
    };
    for (auto c : cases) EXPECT_EQ(TimeToMeasure(part, c.t), c.measure) << c.t;
}

TEST_F(MeasuresTest, QueriesExtrapolateBeyondTheTable) {
    // The table has 13 records, so later measures are reckoned from the last one, with its length
    // and a header of 16. Negative measures give 0.
    EXPECT_EQ(MeasureToTime(part, 7998), 7998 * 384);
    EXPECT_EQ(MeasureToTime(part, -3), 0);
    EXPECT_EQ(MeasureToX(part, 13), 13 * 176);
    EXPECT_EQ(MeasureToX(part, 14), 14 * 176);
    EXPECT_EQ(MeasureToNoteX(part, 14), 14 * 176 + 16);
    EXPECT_EQ(GetMeasureLength(part, 500), 384);
    EXPECT_EQ(GetMeasureHeaderWidth(part, 500), 16);
    struct {
        int32_t x, measure;
    } cases[] = {{-5, 0}, {0, 0}, {175, 0}, {176, 1}, {2287, 12}, {2288, 13}, {2288 + 176, 14}};
    // Measure 13 begins at 13 * 176 = 2288, the first x past the table; 2287 still belongs to
    // measure 12.
    for (auto c : cases) EXPECT_EQ(XToMeasure(part, c.x), c.measure) << c.x;
}

TEST_F(MeasuresTest, XAndTime) {
    EXPECT_EQ(XToTime(part, 176), 384);  // inside the header: the measure's start
    EXPECT_EQ(XToTime(part, 191), 384);
    EXPECT_EQ(XToTime(part, 192), 384);
    // 272 lies 80 pixels after the note start at 192, and 80 * 2.4 = 192 ticks, which are added to
    // 384.
    EXPECT_EQ(XToTime(part, 272), 576);
    EXPECT_EQ(TimeToX(part, 576), 272);
    EXPECT_EQ(TimeToX(part, 384), 192);
    // Past the table each measure has its header, the first one included.
    EXPECT_EQ(TimeToX(part, 13 * 384), 13 * 176 + 16);
    EXPECT_EQ(XToTime(part, 13 * 176 + 16), 13 * 384);
    EXPECT_EQ(TimeToX(part, 14 * 384 + 96), 14 * 176 + 16 + 40);
}

TEST_F(MeasuresTest, XToTimeUndoesTimeToXWithinAPixel) {
    for (int16_t zoom : {1, 10, 37}) {
        for (int16_t factor : {1000, 500, 1500}) {
            (**part).zoom = zoom;
            // Zoom was written straight into the part, and this call lays the measures out again
            // with it, so it has to follow the assignment.
            SetMeasureWidth(part, 2, factor);
            // Ticks are rounded to pixels, and then scaled pixels truncated: one of each at most.
            int32_t pixelTicks = (24 + zoom - 1) / zoom + (24 * 1000 + zoom * factor - 1) / (zoom * factor);
            // Steps of 7 ticks share no factor with 384, so the times fall on changing places
            // within the measures. Sixteen measures also cover the part beyond the table. At zoom
            // 10 and factor 1000 the allowed error is 3 + 3 = 6 ticks.
            for (int32_t t = 0; t < 16 * 384; t += 7) {
                int32_t back = XToTime(part, TimeToX(part, t));
                ASSERT_LE(std::abs(back - t), pixelTicks) << "zoom " << zoom << " factor " << factor << " t " << t;
            }
        }
    }
}

TEST_F(MeasuresTest, ProportionalWidths) {
    // The factor is in thousandths and applies to the music alone: 160 becomes 80, and the header
    // of 16 is added unscaled, giving 96. Measure 2 then starts at 176 + 96 = 272.
    SetMeasureWidth(part, 1, 500);
    EXPECT_EQ(GetMeasureTotalWidth(part, 1), 96);
    EXPECT_EQ(MeasureToX(part, 2), 272);
    EXPECT_EQ(GetMeasureWidthFactor(part, 1), 500);
    EXPECT_EQ(TicksToPixelsScaled(part, 384, 1), 80);
    EXPECT_EQ(TicksToPixelsScaled(part, 384, 20), 160);
    EXPECT_EQ(TicksToPixelsScaled(part, -10, 1), 0);
    // In the narrowed measure 40 pixels stand for 80 at full width, which is 192 ticks.
    EXPECT_EQ(XToTime(part, 176 + 16 + 40), 384 + 192);

    gPreferences.proportionalWidths = 0;
    // Setting the preference does not move anything by itself; the positions change only when they
    // are computed again.
    ComputeMeasurePositions(part);
    EXPECT_EQ(GetMeasureTotalWidth(part, 1), 176);
    EXPECT_EQ(GetMeasureWidthFactor(part, 1), 1000);
    EXPECT_EQ(TicksToPixelsScaled(part, 384, 1), 160);

    // The preference is global, so it is turned on again for the tests that follow. The full width
    // afterwards comes from the reset factor.
    gPreferences.proportionalWidths = 1;
    ResetMeasureWidths(part);
    EXPECT_EQ(GetMeasureTotalWidth(part, 1), 176);
}

TEST_F(MeasuresTest, ChangingAWidthKeepsTheSelectionOnItsMusic) {
    (**part).selection.startX = TimeToStartX(part, 3 * 384);
    (**part).selection.endX = TimeToStartX(part, 4 * 384 + 96);
    // A time on a bar line gives the left edge of the measure, 3 * 176 = 528, and not the note
    // start at 544. The end lies inside a measure: 4 * 176 + 16 + 40 = 760.
    EXPECT_EQ((**part).selection.startX, 528);
    EXPECT_EQ((**part).selection.endX, 760);
    SetMeasureWidth(part, 1, 500);
    // Measure 1 lost 80 pixels, and both ends lie after it, so both move left by 80.
    EXPECT_EQ((**part).selection.startX, 448);
    EXPECT_EQ((**part).selection.endX, 680);
}

TEST_F(MeasuresTest, SignatureChangesShapeTheMeasures) {
    // Measure 4 changes to 3/4 with 288 ticks, keeps the key because of the -1, and widens the
    // header by 20. Measure 6 changes the key only: its length of 0 leaves 3/4 in force.
    SetChanges({{4, -1, 20, 288, 3, 4}, {6, 2, 0, 0, 0, 0}});
    EXPECT_EQ(GetMeasureLength(part, 3), 384);
    EXPECT_EQ(GetMeasureLength(part, 4), 288);
    EXPECT_EQ(GetMeasureLength(part, 7), 288);
    EXPECT_EQ(MeasureToTime(part, 5), 4 * 384 + 288);
    EXPECT_EQ(GetMeasureHeaderWidth(part, 4), 36);
    // The header is 16 + 20 = 36 pixels, and 288 ticks take 120.
    EXPECT_EQ(GetMeasureTotalWidth(part, 4), 36 + 120);
    EXPECT_EQ(GetMeasureKey(part, 5), 0);
    EXPECT_EQ(GetMeasureKey(part, 6), 2);
    EXPECT_EQ(GetKeyAtTime(part, MeasureToTime(part, 6)), 2);
    int16_t key = 0, numerator = 0, denominator = 0;
    EXPECT_EQ(GetMeasureSignature(part, 9, &key, &numerator, &denominator), 288);
    EXPECT_EQ(numerator, 3);
    EXPECT_EQ(denominator, 4);
    // Beyond the table the last measure's length goes on.
    EXPECT_EQ(MeasureToTime(part, 14), MeasureToTime(part, 12) + 2 * 288);
}

TEST_F(MeasuresTest, DamagedValuesNeverDivideByZero) {
    (**part).zoom = 0;
    // A zoom of 0 counts as 1, with 24 ticks to the pixel: 384 / 24 = 16.
    EXPECT_EQ(TicksToPixels(part, 384), 16);
    EXPECT_EQ(PixelsToTicks(part, 16), 384);
    (**part).zoom = -7;
    ComputeMeasurePositions(part);
    EXPECT_GT(MeasureToX(part, 1), 0);
    EXPECT_GT(XToTime(part, 100000), 0);
    (**part).zoom = 10;

    // Numerator and denominator 0 in the part and in a change.
    (**part).numerator = 0;
    (**part).denominator = 0;
    SetChanges({{3, -1, 0, 1, 5, 0}});
    // A numerator or denominator of 0 counts as 1, so the part is in 1/1 with 384 ticks. The
    // change has 5 over 0, taken as 5/1 and 1920 ticks; its stored length of 1 is not used.
    EXPECT_EQ(GetMeasureLength(part, 0), 384);
    EXPECT_EQ(GetMeasureLength(part, 3), 5 * 384);
    EXPECT_EQ(GetMeasureNumerator(part, 0), 1);

    // A factor of 0 read from a file, and a record of length 0 that was never laid out.
    SetMeasureWidth(part, 2, 0);
    EXPECT_GE(XToTime(part, MeasureToNoteX(part, 2) + 1), MeasureToTime(part, 2));
    // At factor 0 the music has no width, so a time 100 ticks into the measure falls on its note
    // start.
    EXPECT_EQ(TimeToX(part, MeasureToTime(part, 2) + 100), MeasureToNoteX(part, 2));
    // The last record is the one whose length carries on beyond the table, so a 0 here would
    // become the divisor for late times.
    Record(12).length = 0;
    EXPECT_GT(TimeToMeasure(part, 1000000), 12);
    EXPECT_GT(XToMeasure(part, 1000000), 12);
    // A count above what the handle holds reads only what is there.
    (**part).measureCount = 50;
    // The last record's length of 0 counts as 1 tick, hence the + 1. Measure 13 is taken as lying
    // past the table although the count claims 50.
    EXPECT_EQ(MeasureToTime(part, 13), MeasureToTime(part, 12) + 1);
    (**part).measureCount = 13;
}

TEST_F(MeasuresTest, WithoutATable) {
    DisposeMeasureTable(part);
    // Without records the length still comes from the part's signature and the width factor is the
    // normal 1000, but times and positions have nothing to start from and give 0.
    EXPECT_EQ(GetMeasureLength(part, 3), 384);
    EXPECT_EQ(GetMeasureWidthFactor(part, 3), 1000);
    EXPECT_EQ(MeasureToTime(part, 3), 0);
    EXPECT_EQ(TimeToMeasure(part, 1000), 0);
    EXPECT_EQ(XToTime(part, 500), 0);
    EXPECT_EQ(TimeToX(part, 500), 0);
    EXPECT_EQ(GetMeasureHeaderWidth(part, 0), 16);
}

TEST_F(MeasuresTest, GrowInsertAndDelete) {
    // Growing takes the number of measures to add. Added to the 13 present this passes the limit,
    // so it is refused as a whole and the count stays.
    EXPECT_FALSE(GrowMeasureTable(part, kMaxMeasures));
    EXPECT_EQ((**part).measureCount, 13);
    SetMeasureWidth(part, 2, 500);
    // The narrow measure 2 moves to 5, and the three new ones get the normal factor. Measure 6
    // therefore starts after five measures of 176 and one of 96.
    InsertMeasureRecords(part, 2, 3);
    EXPECT_EQ((**part).measureCount, 16);
    EXPECT_EQ((**part).usedMeasures, 3);
    EXPECT_EQ(GetMeasureWidthFactor(part, 2), 1000);
    EXPECT_EQ(GetMeasureWidthFactor(part, 5), 500);
    EXPECT_EQ(MeasureToX(part, 6), 5 * 176 + 96);

    // Measures 3 and 4 go, so the narrow one moves from 5 to 3.
    DeleteMeasureRecords(part, 3, 2);
    EXPECT_EQ((**part).measureCount, 14);
    EXPECT_EQ(GetMeasureWidthFactor(part, 3), 500);
    EXPECT_EQ((**part).usedMeasures, 1);

    DeleteMeasureRecords(part, 10, 100);  // cut to the records that exist
    EXPECT_EQ((**part).measureCount, 10);
    (**part).usedMeasures = 10;
    DeleteMeasureRecords(part, 0, 10);  // the whole table: one measure remains
    EXPECT_EQ((**part).measureCount, 1);
    EXPECT_EQ((**part).usedMeasures, 1);
    EXPECT_EQ(MeasureToTime(part, 3), 3 * 384);

    // One record is left, so this reaches the limit exactly. The insertion after it finds no room
    // and leaves the count alone.
    EXPECT_TRUE(GrowMeasureTable(part, kMaxMeasures - 1));
    EXPECT_EQ((**part).measureCount, kMaxMeasures);
    InsertMeasureRecords(part, 0, 5);
    EXPECT_EQ((**part).measureCount, kMaxMeasures);
    // The range starts before the table; the records it reaches from 0 on are set to their
    // defaults.
    InitMeasureRecords(part, -5, 10);
    EXPECT_EQ(GetMeasureWidthFactor(part, 0), 1000);
}

TEST_F(MeasuresTest, UsedMeasuresFollowTheMusic) {
    // Twenty notes of 384 ticks fill twenty measures, so the table has to grow from 13 to 20.
    testsupport::SetStaffEvents(staff, std::vector<NoteEvent>(20, testsupport::Ev("C4/384")));
    UpdateMeasureCount(part, false);
    EXPECT_EQ((**part).usedMeasures, 20);
    EXPECT_EQ((**part).measureCount, 20);
    EXPECT_EQ(CountMeasuresOverLimit(part), 0);
    ClearNoteEvents(staff);
    UpdateMeasureCount(part, false);
    EXPECT_EQ((**part).usedMeasures, 20);  // never shrinks here

    testsupport::SetStaffEvents(staff, std::vector<NoteEvent>(8100, testsupport::Ev("C4/384")));
    // The count reports how far the music passes the limit, while UpdateMeasureCount stops at the
    // limit and leaves the notes beyond it without records.
    EXPECT_EQ(CountMeasuresOverLimit(part), 101);
    UpdateMeasureCount(part, false);
    EXPECT_EQ((**part).usedMeasures, kMaxMeasures);
    EXPECT_EQ((**part).measureCount, kMaxMeasures);

    (**part).lastMarkedBar = 8500;  // beyond the limit: clamped
    UpdateMeasureCount(part, true);
    EXPECT_EQ((**part).usedMeasures, kMaxMeasures);
}

TEST_F(MeasuresTest, TheScrollRangeReachesTheLastUsedMeasure) {
    Document* doc = AllocDocument();
    ASSERT_NE(doc, nullptr);
    auto scroll = reinterpret_cast<ControlHandle>(NewHandleClear(sizeof(ControlRecord)));
    // Only the fields that the scroll range needs are filled in; the control is a zeroed record
    // and not a real one on screen.
    doc->hScroll = scroll;
    doc->viewRect = Rect{0, 0, 400, 600};
    doc->currentPart = part;
    (**part).document = doc;
    (**part).usedMeasures = 13;
    UpdateHScrollRange(part);
    // The note start of measure 14 (2480) less the music's width (600 - 26 - 12) is x 1918: tick 4181.
    EXPECT_EQ(GetCtlMax(scroll), 4181 / 96);

    PartHandle other = NewPart(nullptr);
    (**other).document = doc;
    (**other).usedMeasures = 100;
    UpdateHScrollRange(other);  // not the window's current part
    EXPECT_EQ(GetCtlMax(scroll), 4181 / 96);
    DisposePart(other);

    (**part).document = nullptr;
    // The test owns the control and the document. The part was detached from them first, since the
    // fixture disposes of it later.
    DisposeHandle(reinterpret_cast<Handle>(scroll));
    DisposePtr(reinterpret_cast<Ptr>(doc));
}

}  // namespace
