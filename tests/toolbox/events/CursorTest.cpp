/*
 * Turns 68 bytes of cursor data into Cursor records, realizes them and compares what the headless
 * host was asked to show. Records built by CursBytes and FromBytes go to OrvoRealizeCursor;
 * LastCursor then gives the shape shown and CursorChanges the number of changes so far. The last
 * test also moves the mouse, because over a window edge the pointer depends on the resizeEdges
 * hook as well as on the realized cursor.
 */
#include "tests/toolbox/events/EventsFixture.h"
#include "toolbox/events/Cursors.h"
#include "toolbox/memory/ByteStream.h"

namespace events_test {
namespace {

using host::headless::CursorChanges;
using host::headless::LastCursor;

// The bytes of a 'CURS' resource.
std::vector<uint8_t> CursBytes(uint16_t dataBase, uint16_t maskBase, int16_t hotV, int16_t hotH) {
    // Rows count up from their base, so a row read from the wrong place shows: base 0x8001 gives
    // 0x8010 in row 15. Two blocks of 16 words and two hot spot words, vertical first, make 68
    // bytes.
    OrvoWriter out;
    for (int i = 0; i < 16; i++) out.u16(static_cast<uint16_t>(dataBase + i));
    for (int i = 0; i < 16; i++) out.u16(static_cast<uint16_t>(maskBase + i));
    out.s16(hotV);
    out.s16(hotH);
    return out.bytes();
}

Cursor FromBytes(const std::vector<uint8_t>& bytes) {
    Cursor c{};
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(OrvoCursorFromData(bytes.data(), bytes.size(), &c));
    return c;
}

TEST_F(EventsTest, CursorFromCursBytes) {
    std::vector<uint8_t> bytes = CursBytes(0x8001, 0xF00F, 3, 7);
    ASSERT_EQ(bytes.size(), 68u);
    Cursor c = FromBytes(bytes);
    EXPECT_EQ(c.data[0], 0x8001);
    EXPECT_EQ(c.data[15], 0x8010);
    EXPECT_EQ(c.mask[0], 0xF00F);
    EXPECT_EQ(c.mask[15], 0xF01E);
    EXPECT_EQ(c.hotSpot.v, 3);
    EXPECT_EQ(c.hotSpot.h, 7);

    OrvoRealizeCursor(&c);
    host::CursorShape shown = LastCursor();
    EXPECT_EQ(shown.system, host::kCursorImage);
    EXPECT_EQ(shown.data[1], 0x8002);
    EXPECT_EQ(shown.mask[14], 0xF01D);
    EXPECT_EQ(shown.hotH, 7);
    EXPECT_EQ(shown.hotV, 3);

    // Short data is refused and leaves the cursor alone.
    Cursor untouched = c;
    bytes.pop_back();
    EXPECT_FALSE(OrvoCursorFromData(bytes.data(), bytes.size(), &untouched));
    EXPECT_FALSE(OrvoCursorFromData(nullptr, 68, &untouched));
    EXPECT_EQ(untouched.hotSpot.h, 7);
    // Longer data is read for its first 68 bytes.
    bytes = CursBytes(0, 0, 1, 2);
    // A hot spot taken from the end of the buffer would read 0xAAAA here instead of 2.
    bytes.resize(100, 0xAA);
    EXPECT_EQ(FromBytes(bytes).hotSpot.h, 2);
}

TEST_F(EventsTest, InvertingAndOddHotSpotsReachTheHost) {
    // Mask all zero and data all ones: the screen inverted.
    Cursor invert = FromBytes(CursBytes(0xFFFF, 0, -3, 40));
    for (uint16_t& row : invert.data) row = 0xFFFF;
    for (uint16_t& row : invert.mask) row = 0;
    OrvoRealizeCursor(&invert);
    host::CursorShape shown = LastCursor();
    EXPECT_EQ(shown.data[5], 0xFFFF);
    EXPECT_EQ(shown.mask[5], 0);
    // A hot spot off the image goes to its edge.
    EXPECT_EQ(shown.hotH, 15);
    EXPECT_EQ(shown.hotV, 0);
}

TEST_F(EventsTest, SameCursorIsNotShownAgain) {
    Cursor a = FromBytes(CursBytes(1, 2, 0, 0));
    // Differs from a in the mask alone, so the comparison has to cover the mask too.
    Cursor b = FromBytes(CursBytes(1, 3, 0, 0));
    OrvoRealizeCursor(&a);
    const int changes = CursorChanges();
    // Equal contents at another address: the match is by value, not by pointer.
    Cursor copy = a;
    OrvoRealizeCursor(&copy);
    ShowCursor();
    EXPECT_EQ(CursorChanges(), changes);
    OrvoRealizeCursor(&b);
    EXPECT_EQ(CursorChanges(), changes + 1);
    EXPECT_EQ(OrvoCurrentCursor().mask[0], 3);
}

TEST_F(EventsTest, SystemCursors) {
    struct Case {
        int16_t id;
        host::SystemCursor shown;
    };
    const Case marked[] = {{0, host::kCursorArrow}, {1, host::kCursorIBeam}, {2, host::kCursorCross},
                           {4, host::kCursorWatch}};
    for (const Case& c : marked) {
        // Starts as an ordinary image, so the system shape can only come from the mark that
        // replaces hotSpot.h.
        Cursor cursor = FromBytes(CursBytes(0x1234, 0xFFFF, 5, 5));
        OrvoMarkSystemCursor(&cursor, c.id);
        EXPECT_EQ(cursor.hotSpot.h, kOrvoSystemCursorMark);
        OrvoRealizeCursor(&cursor);
        EXPECT_EQ(LastCursor().system, c.shown) << c.id;
    }
    // Other ids keep their image.
    Cursor three = FromBytes(CursBytes(0x1234, 0xFFFF, 5, 6));
    OrvoMarkSystemCursor(&three, 3);
    EXPECT_EQ(three.hotSpot.h, 6);
    OrvoRealizeCursor(&three);
    EXPECT_EQ(LastCursor().system, host::kCursorImage);
    // A marked record of another number, and no cursor at all, show the arrow.
    Cursor seven = OrvoSystemCursor(7);
    OrvoRealizeCursor(&seven);
    EXPECT_EQ(LastCursor().system, host::kCursorArrow);
    // Puts an image up first; otherwise the arrow from the step before would still be showing and
    // the null check would prove nothing.
    OrvoRealizeCursor(&three);
    OrvoRealizeCursor(nullptr);
    EXPECT_EQ(LastCursor().system, host::kCursorArrow);
}

int16_t gEdges = 0;

TEST_F(EventsTest, SizingCursorsOverTheFrame) {
    OrvoEventHooks hooks{};
    hooks.resizeEdges = [](Point) { return gEdges; };
    OrvoSetEventHooks(hooks);
    Cursor image = FromBytes(CursBytes(1, 1, 0, 0));
    OrvoRealizeCursor(&image);
    struct Case {
        int16_t edges;
        host::SystemCursor shown;
    };
    // The edges combine as bits: 3 is 1 with 2 and gives a diagonal, while 5 joins the opposite
    // edges 1 and 4 and gives the arrow. With 0 the realized image comes back.
    const Case cases[] = {
        {1, host::kCursorSizeWE},   {4, host::kCursorSizeWE},   {2, host::kCursorSizeNS},
        {8, host::kCursorSizeNS},   {3, host::kCursorSizeNWSE}, {12, host::kCursorSizeNWSE},
        {6, host::kCursorSizeNESW}, {9, host::kCursorSizeNESW}, {5, host::kCursorArrow},
        {0, host::kCursorImage},
    };
    int32_t h = 0;
    for (const Case& c : cases) {
        gEdges = c.edges;
        host::headless::PushMouseMove(h++, 0, 0);
        OrvoPumpMessages();
        EXPECT_EQ(LastCursor().system, c.shown) << c.edges;
    }
    // Moving on within the same edge shows nothing new.
    gEdges = 1;
    // This move changes the edges from 0 to 1 and may change the cursor, so the count is taken
    // after it.
    host::headless::PushMouseMove(h++, 0, 0);
    OrvoPumpMessages();
    const int changes = CursorChanges();
    host::headless::PushMouseMove(h++, 0, 0);
    OrvoPumpMessages();
    EXPECT_EQ(CursorChanges(), changes);
}

}  // namespace
}  // namespace events_test
