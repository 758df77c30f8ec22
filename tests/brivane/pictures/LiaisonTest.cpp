// Graphic objects of the staves: ownership of their data, measure changes, placing, resizing and
// moving, selection, and the 'LIAI' scrap with damaged copies of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bricvt.h"
#include "briliais.h"
#include "measures.h"
#include "score.h"
#include "services.h"
#include "tests/support/AlertRecorder.h"
#include "tests/support/BmpBuilder.h"
#include "tests/support/HandleData.h"
#include "tests/support/ScoreFixture.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/scrap/Scrap.h"

namespace {

using testsupport::BytesIn;
using testsupport::BytesOf;

// The sides come out in the order of Rect's initialiser (top, left, bottom, right), so one
// EXPECT_EQ compares a whole rectangle and prints both on failure.
std::string Str(const Rect& r) {
    return std::to_string(r.top) + "," + std::to_string(r.left) + "," + std::to_string(r.bottom) + "," +
           std::to_string(r.right);
}

class LiaisonTest : public testsupport::ScoreDocumentTest {
protected:
    void SetUp() override {
        ScoreDocumentTest::SetUp();
        // The view starts at 0,0, so window positions need only the staff's left edge (12) and the
        // part's left margin added, as H does.
        doc->viewRect = Rect{0, 0, 400, 800};
        (**staff).area = Rect{0, 12, 150, 800};
        (**staff).bottomLine = 60;
        second = NewPorteeOfKind(part, kPorteeBass);
        ASSERT_NE(second, nullptr);
        (**second).area = Rect{150, 12, 300, 800};
        (**second).bottomLine = 60;
    }
    // Window x where part x stands at no scroll.
    int32_t H(int32_t partX) const { return 12 + (**part).leftMargin + partX; }
    // The slot is appended first and then overwritten whole by l, so nothing AppendLiaison put in
    // it remains. A non-empty data string becomes a new handle that belongs to the staff from then
    // on; with an empty one l.data stays as the caller left it, null when it comes from Times or
    // Pixels.
    int16_t Add(PorteeHandle s, Liaison l, const std::string& data = "") {
        const int16_t n = AppendLiaison(s);
        EXPECT_GE(n, 0);
        if (!data.empty()) l.data = BytesOf(data);
        Object(s, n) = l;
        return n;
    }
    // The reference points into the staff's own record block. Take it again after an append or a
    // deletion: deleting moves the later records down by one.
    static Liaison& Object(PorteeHandle s, int16_t n) { return *RecordAt<Liaison>((**s).liaisons, (**s).liaisonCount, n); }
    // A failed lookup is reported here and gives an empty rectangle, so the caller's comparison
    // still runs.
    Rect RectOf(PorteeHandle s, int16_t n) {
        Rect r{};
        EXPECT_TRUE(GetLiaisonRect(doc, s, n, &r));
        return r;
    }
    // The same four fields as Times, but with pixelPosition set start and end are x positions in
    // the part, not times. Top and bottom are pixels in both.
    static Liaison Pixels(int32_t left, int32_t right, int32_t top, int32_t bottom) {
        Liaison l = Times(left, right, top, bottom);
        l.kind = kLiaisonBmp;
        l.pixelPosition = 1;
        return l;
    }
    // The record is cleared first, so data is null, the colour is 0 and the object is not selected
    // until a test says otherwise.
    static Liaison Times(int32_t start, int32_t end, int32_t top, int32_t bottom) {
        Liaison l{};
        l.kind = kLiaisonPicture;
        l.start = start;
        l.end = end;
        l.top = top;
        l.bottom = bottom;
        return l;
    }

    PorteeHandle second = nullptr;
    testsupport::ScopedAlertRecorder alerts;
};

// The middle object has no data on purpose: copying must leave its handle null, while its
// neighbours each get a handle of their own with equal bytes.
TEST_F(LiaisonTest, ObjectsOwnTheirDataThroughCopiesAndDeletion) {
    Add(staff, Pixels(0, 10, 0, 10), "first");
    Add(staff, Times(0, 96, 0, 10));  // a bank picture: no data
    Add(staff, Pixels(20, 30, 0, 10), "third");
    PorteeHandle copy = DuplicatePortee(part, staff);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ((**copy).liaisonCount, 3);
    EXPECT_NE(Object(copy, 0).data, Object(staff, 0).data);
    EXPECT_EQ(BytesIn(Object(copy, 0).data), "first");
    EXPECT_EQ(Object(copy, 1).data, nullptr);
    // Deleting frees the original's data (the leak check counts it); the copy keeps its own.
    ASSERT_TRUE(DeleteLiaison(staff, 0));
    // The third object has moved from index 2 to 1 in the original, but is still at 2 in the copy.
    ASSERT_EQ((**staff).liaisonCount, 2);
    EXPECT_EQ(BytesIn(Object(staff, 1).data), "third");
    EXPECT_EQ(BytesIn(Object(copy, 2).data), "third");
    // Two objects remain, so 2 is the first index past the end and -1 lies before the start. Each
    // refusal raises one alert, hence the two counted below.
    EXPECT_FALSE(DeleteLiaison(staff, 2));
    EXPECT_FALSE(DeleteLiaison(staff, -1));
    ASSERT_EQ(alerts.texts().size(), 2u);
    EXPECT_NE(alerts.texts()[0].find("briliais' : erreur 1"), std::string::npos) << alerts.texts()[0];
    DisposePortee(copy);
}

// The three objects cover the three outcomes: a pixel object that only shifts, a time object that
// also stretches, and an early one that stays put on insertion and goes on deletion.
TEST_F(LiaisonTest, PixelObjectsKeepTheirWidthAndTimeObjectsFollowTheMeasures) {
    const int32_t bar = (**part).measureLength;
    const int32_t x3 = MeasureToX(part, 3);
    const int16_t pixels = Add(staff, Pixels(x3, x3 + 40, -20, 20), "bmp");
    const int16_t times = Add(staff, Times(3 * bar, 4 * bar, -20, 20));
    const int16_t early = Add(staff, Times(0, bar / 2, -20, 20), "gone");
    const int32_t timesWidth = RectOf(staff, times).right - RectOf(staff, times).left;

    // The records change first, then the positions, and the objects last, because the pixel object
    // must land on the x that measure 3 has under its new number, 3 + 2 = 5.
    InsertMeasureRecords(part, 1, 2);
    ComputeMeasurePositions(part);
    InsertMeasuresInLiaisons(staff, 1, 2);
    EXPECT_EQ(Object(staff, pixels).start, MeasureToX(part, 5));
    EXPECT_EQ(Object(staff, pixels).end - Object(staff, pixels).start, 40);
    EXPECT_EQ(Object(staff, times).start, 5 * bar);
    EXPECT_EQ(Object(staff, times).end, 6 * bar);
    // It starts before the insertion point, measure 1, so it does not move.
    EXPECT_EQ(Object(staff, early).start, 0);

    // Measure 5 made wider: the time object stretches with it, the pixel object does not.
    SetMeasureWidth(part, 5, 2000);
    ComputeMeasurePositions(part);
    EXPECT_GT(RectOf(staff, times).right - RectOf(staff, times).left, timesWidth);
    EXPECT_EQ(RectOf(staff, pixels).right - RectOf(staff, pixels).left, 40);

    // Measures 0 and 1 go: the object starting in them with its data, the later ones move back.
    const int32_t pixelsBefore = Object(staff, pixels).start;
    // The width of the two measures is taken as the distance a pixel object must move back. The
    // test leaves the measures in the part, so their positions are still valid when the objects
    // are updated.
    const int32_t removedX = MeasureToX(part, 2) - MeasureToX(part, 0);
    DeleteMeasuresInLiaisons(staff, 0, 2);
    // The early object was at index 2, so the other two keep their indexes. The time object goes
    // back two measures, from 5 to 3.
    ASSERT_EQ((**staff).liaisonCount, 2);
    EXPECT_EQ(Object(staff, 0).start, pixelsBefore - removedX);
    EXPECT_EQ(Object(staff, 0).end - Object(staff, 0).start, 40);
    EXPECT_EQ(Object(staff, 1).start, 3 * bar);
}

// The percentages apply to each side separately: a picture 60 wide and 40 high at 50 and 200 gives
// 30 x 80. The limits also work side by side, so 300 x 300 becomes 200 x 100 and loses its
// proportions. The minimum of 8 is not applied to a new object, as the empty picture shows by
// staying 0 x 0.
TEST_F(LiaisonTest, SizesAreBoundedAndNoPictureSizeDividesByZero) {
    const struct {
        Rect picture;
        int32_t h, v;
        bool fresh;
        int32_t width, height;
    } cases[] = {
        {{0, 0, 300, 300}, 100, 100, true, 200, 100},  // a new object at most 200 x 100
        {{0, 0, 40, 60}, 50, 200, true, 30, 80},
        {{0, 0, 4, 2}, 100, 100, false, 8, 8},         // an edited one at least 8 x 8
        {{0, 0, 0, 0}, 100, 100, true, 0, 0},
    };
    for (const auto& c : cases) {
        // Starting from -1 makes an output that was not written fail, even in the case that
        // expects 0.
        int32_t width = -1, height = -1;
        ScaleLiaisonSize(&c.picture, c.h, c.v, c.fresh, &width, &height);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    // 150 shown for 300 in the picture is 50 percent. A width of zero or less gives 100 instead of
    // a division.
    EXPECT_EQ(LiaisonScaleFactor(150, 300), 50);
    EXPECT_EQ(LiaisonScaleFactor(150, 0), 100);  // a picture or BMP with no width
    EXPECT_EQ(LiaisonScaleFactor(150, -3), 100);
}

TEST_F(LiaisonTest, PlacedResizedAndMovedInWindowCoordinates) {
    ComputeMeasurePositions(part);
    // Anchored to pixels: centred on the click, vertically from the reference line.
    Liaison l = Pixels(0, 0, 0, 0);
    // A click at y 100 and part x 200 with a size of 60 x 30 gives 200 - 30 = 170 to 230 across
    // and 100 - 15 = 85 to 115 down.
    PlaceNewLiaison(doc, staff, &l, Point{100, static_cast<int16_t>(H(200))}, 60, 30);
    const int16_t n = Add(staff, l);
    EXPECT_EQ(Str(RectOf(staff, n)), Str(Rect{85, static_cast<int16_t>(H(170)), 115, static_cast<int16_t>(H(230))}));
    // Anchored to times: from the time under the click.
    Liaison t = Times(0, 0, 0, 0);
    // Here the click marks the start of the object, not its centre. This record is not added to a
    // staff, so there is nothing to dispose of.
    PlaceNewLiaison(doc, staff, &t, Point{100, static_cast<int16_t>(H(MeasureToX(part, 2)))}, 60, 30);
    EXPECT_EQ(t.start, MeasureToTime(part, 2));

    // A resize to nothing keeps 8 x 8.
    Rect r = RectOf(staff, n);
    Rect tiny = {r.top, r.left, static_cast<int16_t>(r.top + 2), static_cast<int16_t>(r.left + 1)};
    ResizeLiaison(doc, staff, n, &tiny);
    r = RectOf(staff, n);
    EXPECT_EQ(r.right - r.left, 8);
    EXPECT_EQ(r.bottom - r.top, 8);

    // Dragged down onto the second staff: it leaves the first, measured from the second's line.
    Rect there = {200, static_cast<int16_t>(H(300)), 230, static_cast<int16_t>(H(340))};
    PorteeHandle on = staff;
    int16_t index = n;
    // Staff and index are passed by address because the move can change both; the checks that
    // follow must use the new pair.
    ASSERT_TRUE(MoveLiaison(doc, &on, &index, &there));
    EXPECT_EQ(on, second);
    EXPECT_EQ((**staff).liaisonCount, 0);
    // The window top of 200, less the second staff's top and its line, gives -10: the object sits
    // just above the line.
    EXPECT_EQ(Object(second, index).top, 200 - 150 - 60);
    EXPECT_EQ(Str(RectOf(second, index)), Str(there));
    // Nowhere below: nothing moves.
    Rect below = {500, 0, 520, 20};
    // The staves end at y 300, so a top of 500 falls on neither.
    EXPECT_FALSE(MoveLiaison(doc, &on, &index, &below));
    EXPECT_EQ((**second).liaisonCount, 1);
}

TEST_F(LiaisonTest, SelectionRuleInBothModes) {
    ComputeMeasurePositions(part);
    const int32_t bar = (**part).measureLength;
    Add(staff, Times(0, bar, -10, 10));
    Add(staff, Times(4 * bar, 5 * bar, -10, 10));
    Add(second, Times(0, bar, -10, 10));
    // Object mode: the flags.
    (**part).selectionMode = 0;
    EXPECT_FALSE(AnyLiaisonSelected(part));
    SetEtatSelectLiaison(staff, 1, true);
    // Only indexes 0 and 1 exist on this staff. The bad one raises the single alert and leaves the
    // valid selection alone.
    SetEtatSelectLiaison(staff, 3, true);
    EXPECT_EQ(alerts.texts().size(), 1u);
    EXPECT_TRUE(AnyLiaisonSelected(part));
    SetSelectedLiaisonsColour(part, 9);
    EXPECT_EQ(Object(staff, 0).colour, 0);
    EXPECT_EQ(Object(staff, 1).colour, 9);
    DeleteSelectedLiaisons(part);
    EXPECT_EQ((**staff).liaisonCount, 1);
    // Range mode: the selected staves within the times, flags aside.
    (**part).selectionMode = 1;
    (**part).selection = SelectionRange{TimeToX(part, bar / 2), TimeToX(part, 2 * bar), 1, 1};
    // The selection covers staff 1 only. The first staff's remaining object has the same times as
    // the one deleted, and survives because its staff is outside the range.
    DeleteSelectedLiaisons(part);
    EXPECT_EQ((**staff).liaisonCount, 1);
    EXPECT_EQ((**second).liaisonCount, 0);

    // An object counts as soon as part of it falls in 100 to 200, even when it starts before or
    // ends after; 0-99 and 201-300 miss by one unit.
    const struct {
        int32_t start, end;
        bool in;
    } ranges[] = {{100, 200, true}, {0, 99, false}, {201, 300, false}, {50, 150, true}, {150, 250, true},
                  {50, 250, true}};
    for (const auto& c : ranges) {
        const Liaison l = Times(c.start, c.end, 0, 0);
        EXPECT_EQ(LiaisonInTimeRange(part, &l, 100, 200), c.in) << c.start << "-" << c.end;
    }
}

TEST_F(LiaisonTest, PastingTheSameObjectTwiceStepsEachCopyOff) {
    ComputeMeasurePositions(part);
    const int16_t n = Add(staff, Pixels(100, 140, -10, 20), "picture bytes");
    (**part).selectionMode = 0;
    SetEtatSelectLiaison(staff, n, true);
    ZeroScrap();
    CopyLiaisons(part);
    // The scrap as stored: count, mark and mode, the 28-byte record with its window rectangle and
    // no handle, then the data's size and bytes, all low byte first.
    Handle scrap = NewHandle(0);
    int32_t offset = 0;
    // The size is 9 for the header (4 + 4 + 1), 28 for the record, 4 for the data size and 13 for
    // "picture bytes", 54 in all.
    ASSERT_EQ(GetScrap(scrap, FourCC("LIAI"), &offset), 9 + kLiaisonRecordSize + 4 + 13);
    const std::string bytes = BytesIn(scrap);
    DisposeHandle(scrap);
    const Rect r = RectOf(staff, n);
    // The lengths are given explicitly because the bytes contain zeros, at which a plain literal
    // would stop. The left edge is written as one byte and three zeros, which holds only while it
    // stays below 256: keep the object near the left if you change its position.
    const std::string expected = std::string("\1\0\0\0\xCA\xDE\xFE\xCA\0", 9) + std::string(1, char{kLiaisonBmp}) +
                                 std::string(7, '\0') + std::string(1, char(r.left)) + std::string(3, '\0');
    EXPECT_EQ(bytes.substr(0, expected.size()), expected);
    EXPECT_EQ(bytes.substr(9 + 26, 1), std::string(1, '\1'));  // selected
    // 0x0D is 13, the length of the data, low byte first.
    EXPECT_EQ(bytes.substr(9 + kLiaisonRecordSize, 4), std::string("\x0D\0\0\0", 4));
    ASSERT_TRUE(PasteGrafs(part));
    ASSERT_TRUE(PasteGrafs(part));
    ASSERT_EQ((**staff).liaisonCount, 3);
    const Rect original = RectOf(staff, 0), first = RectOf(staff, 1), again = RectOf(staff, 2);
    // Each paste lands 5 pixels right and down from the one before, so the second copy is 10 from
    // the original and does not hide the first.
    EXPECT_EQ(first.left - original.left, 5);
    EXPECT_EQ(first.top - original.top, 5);
    EXPECT_EQ(again.left - first.left, 5);
    EXPECT_EQ(again.top - first.top, 5);
    EXPECT_EQ(again.right - again.left, 40);
    EXPECT_EQ(again.bottom - again.top, 30);
    // Every copy must own its bytes; a shared handle would be freed twice when the objects go.
    for (int16_t i = 1; i < 3; i++) {
        EXPECT_NE(Object(staff, i).data, Object(staff, 0).data);
        EXPECT_EQ(BytesIn(Object(staff, i).data), "picture bytes");
    }
}

// What is kept is the distance from the start of the selection: 24 for the time object and 0 for
// the pixel object.
TEST_F(LiaisonTest, RangeCopiesTravelWithTheSelection) {
    ComputeMeasurePositions(part);
    const int32_t bar = (**part).measureLength;
    Add(second, Times(bar + 24, 2 * bar, -10, 10), "t");
    Add(second, Pixels(TimeToX(part, bar), TimeToX(part, bar) + 30, -10, 10));
    (**part).selectionMode = 1;
    (**part).selection = SelectionRange{TimeToX(part, bar), TimeToX(part, 2 * bar), 1, 1};
    ZeroScrap();
    CopyLiaisons(part);
    // Pasted three measures later on the same staff.
    (**part).selection = SelectionRange{TimeToX(part, 4 * bar), TimeToX(part, 4 * bar) + 1, 1, 1};
    // The target selection is one pixel wide, yet the copies keep their full length: its left side
    // sets the place and its width does not clip them.
    ASSERT_TRUE(PasteGrafs(part));
    ASSERT_EQ((**second).liaisonCount, 4);
    // Indexes 0 and 1 are the originals. From bar 1 to bar 4 is a move of three bars, so bar + 24
    // becomes 4 * bar + 24 and the end goes from 2 to 5 bars.
    EXPECT_EQ(Object(second, 2).start, 4 * bar + 24);
    EXPECT_EQ(Object(second, 2).end, 5 * bar);
    EXPECT_EQ(BytesIn(Object(second, 2).data), "t");
    EXPECT_EQ(Object(second, 3).pixelPosition, 1);
    EXPECT_EQ(Object(second, 3).start, TimeToX(part, 4 * bar));
    EXPECT_EQ((**staff).liaisonCount, 0);
}

TEST_F(LiaisonTest, DamagedScrapsAreRefused) {
    // Exactly one record is written whatever count says, and dataSize is only what the scrap
    // claims while dataGiven is what really follows. The cases lie by making these disagree.
    auto scrap = [](uint32_t count, uint32_t magic, uint32_t dataSize, size_t dataGiven) {
        OrvoWriter out;
        out.u32le(count);
        out.u32le(magic);
        out.u8(0);
        Liaison l{};
        l.kind = kLiaisonBmp;
        l.start = 40;
        l.end = 60;
        l.top = 20;
        l.bottom = 40;
        WriteLiaisonRecord(out, l);
        out.u32le(dataSize);
        out.zeros(dataGiven);
        return out.bytes();
    };
    const std::vector<uint8_t> sound = scrap(1, kLiaisonScrapMagic, 3, 3);
    // The record takes bytes 9 to 36, so the cut at 20 falls inside it. With three entries
    // announced and one given, the good one is kept although the paste as a whole reports failure.
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        int16_t pasted;
    } cases[] = {
        {"sound", sound, 1},
        {"wrong magic", scrap(1, 0xDEADBEEF, 3, 3), 0},
        {"data size beyond the scrap", scrap(1, kLiaisonScrapMagic, 4000, 3), 0},
        {"data size of 4 GB", scrap(1, kLiaisonScrapMagic, 0xFFFFFFFFu, 3), 0},
        {"more entries than given", scrap(3, kLiaisonScrapMagic, 3, 3), 1},
        {"cut in a record", {sound.begin(), sound.begin() + 20}, 0},
        {"only the count", {1, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count below belongs to this paste alone.
        alerts.clear();
        ZeroScrap();
        PutScrap(static_cast<int32_t>(c.bytes.size()), FourCC("LIAI"), c.bytes.data());
        const bool ok = PasteGrafs(part);
        // The expected result hangs on the case's name: renaming the "sound" row would turn its
        // check round.
        EXPECT_EQ(ok, std::string(c.name) == "sound");
        if (!ok) {
            EXPECT_EQ(alerts.texts().size(), 1u);
        }
        EXPECT_EQ((**staff).liaisonCount, c.pasted);
        // Frees what this case pasted, so the next count starts from zero.
        DisposeLiaisons(staff);
    }
    ZeroScrap();
    EXPECT_FALSE(PasteGrafs(part));  // no scrap: nothing said
    // The recorder still holds the alert of the last case, since it is cleared only at the top of
    // the loop; a size of 1 therefore means that the empty scrap added none.
    EXPECT_TRUE(alerts.texts().empty() || alerts.texts().size() == 1u);
}

TEST_F(LiaisonTest, PictureBoundsFromTheDataOrASquare) {
    const std::vector<uint8_t> bmp = testsupport::MakeBmp({.width = 30, .height = 12, .bits = 24});
    Liaison own = Pixels(0, 0, 0, 0);
    own.data = testsupport::HandleOf(bmp);
    Rect r;
    EXPECT_TRUE(GetLiaisonPictureBounds(&own, &r));
    EXPECT_EQ(Str(r), "0,0,12,30");
    // Thirty bytes leave the 14-byte file header and 16 of the 40 bytes of the information header,
    // so no size can be read and the 32 x 32 square takes its place.
    SetHandleSize(own.data, 30);
    EXPECT_FALSE(GetLiaisonPictureBounds(&own, &r));
    EXPECT_EQ(Str(r), "0,0,32,32");
    // This object was not added to a staff, so the test must dispose of its data itself.
    DisposeHandle(own.data);
    // A picture's frame, big-endian in its header.
    Liaison picture = Times(0, 0, 0, 0);
    // After the two size bytes the frame reads top 5, left 10, bottom 53, right 74. The bounds
    // come back moved to the origin: 53 - 5 = 48 high and 74 - 10 = 64 wide.
    picture.data = BytesOf(std::string("\0\x20\0\x05\0\x0A\0\x35\0\x4A\0\x11", 12));
    EXPECT_TRUE(GetLiaisonPictureBounds(&picture, &r));
    EXPECT_EQ(Str(r), "0,0,48,64");
    DisposeHandle(picture.data);
    const Liaison none = Times(0, 0, 0, 0);  // the bank is not open here
    EXPECT_FALSE(GetLiaisonPictureBounds(&none, &r));
}

}  // namespace
