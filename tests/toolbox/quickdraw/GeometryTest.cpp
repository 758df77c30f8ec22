/*
 * Pins down the exact integer results of the rectangle, point, word and pattern helpers by feeding
 * them literal values. Rect literals list top, left, bottom, right and Point literals v then h,
 * while OffsetRect, InsetRect and SetRect take the horizontal value first. Apart from the random
 * number test, which sets the global randSeed before it draws, the tests work on locals alone.
 */
#include <gtest/gtest.h>

#include "toolbox/quickdraw/Geometry.h"

namespace {

bool Same(const Rect& a, const Rect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// A side at 32000 or beyond in either direction stays put, each side judged on its own: left
// -32000 is kept while right 10 moves to 15, but -31999 moves to -31994.
TEST(GeometryTest, OffsetRectKeepsWideOpenSides) {
    struct Case {
        Rect in;
        int16_t dh, dv;
        Rect out;
    } cases[] = {
        {{-32767, -32767, 32767, 32767}, 100, -100, {-32767, -32767, 32767, 32767}},
        {{0, -32000, 10, 10}, 5, 5, {5, -32000, 15, 15}},
        {{0, -31999, 10, 31999}, 5, 0, {0, -31994, 10, 32004}},
        {{0, 0, 32000, 10}, 0, 7, {7, 0, 32000, 10}},
        {{1, 2, 3, 4}, 0, 0, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, -2, 3, {4, 0, 6, 2}},
    };
    for (const Case& c : cases) {
        Rect r = c.in;
        OffsetRect(&r, c.dh, c.dv);
        EXPECT_TRUE(Same(r, c.out)) << r.top << "," << r.left << "," << r.bottom << "," << r.right;
    }
}

TEST(GeometryTest, SectUnionAndFriends) {
    // a and touching share the edge at 10, so their intersection has no width yet still counts as
    // found; one unit of gap makes it fail and zeroes out.
    Rect a = {0, 0, 10, 10}, touching = {0, 10, 10, 20}, apart = {0, 11, 10, 20}, out;
    EXPECT_TRUE(SectRect(&a, &touching, &out));
    EXPECT_TRUE(Same(out, Rect{0, 10, 10, 10}));
    EXPECT_TRUE(EmptyRect(&out));
    EXPECT_FALSE(SectRect(&a, &apart, &out));
    EXPECT_TRUE(Same(out, Rect{0, 0, 0, 0}));
    Rect b = {5, 5, 15, 15};
    Rect self = a;
    EXPECT_TRUE(SectRect(&self, &b, &self));  // out may be a source
    EXPECT_TRUE(Same(self, Rect{5, 5, 10, 10}));

    Rect empty = {0, 0, 0, 0}, small = {1, 1, 2, 2}, both = {3, 3, 3, 3};
    UnionRect(&empty, &small, &out);
    EXPECT_TRUE(Same(out, small));
    UnionRect(&small, &empty, &out);
    EXPECT_TRUE(Same(out, small));
    UnionRect(&empty, &both, &out);  // the second even when both are empty
    EXPECT_TRUE(Same(out, both));
    UnionRect(&a, &b, &out);
    EXPECT_TRUE(Same(out, Rect{0, 0, 15, 15}));

    // The corners are sorted and the far side lies one past the larger: v 5 and 2 give 2 to 6, h 5
    // and 9 give 5 to 10.
    Pt2Rect(Point{5, 5}, Point{2, 9}, &out);
    EXPECT_TRUE(Same(out, Rect{2, 5, 6, 10}));

    Rect inv = {0, 0, 10, 10};
    InsetRect(&inv, 6, 2);  // no normalisation
    EXPECT_TRUE(Same(inv, Rect{2, 6, 8, 4}));
    EXPECT_TRUE(EmptyRect(&inv));

    Rect r;
    SetRect(&r, 1, 2, 3, 4);
    EXPECT_TRUE(Same(r, Rect{2, 1, 4, 3}));
    EXPECT_TRUE(PtInRect(Point{0, 0}, &a));
    EXPECT_TRUE(PtInRect(Point{9, 9}, &a));
    EXPECT_FALSE(PtInRect(Point{10, 5}, &a));
    EXPECT_FALSE(PtInRect(Point{5, 10}, &a));
    EXPECT_FALSE(PtInRect(Point{-1, 5}, &a));
}

TEST(GeometryTest, WordHalvesAndPatterns) {
    EXPECT_EQ(HiWord(static_cast<int32_t>(0xFFFE0005)), -2);
    EXPECT_EQ(LoWord(static_cast<int32_t>(0xFFFE0005)), 5);
    EXPECT_EQ(LoWord(0x0001FFFF), -1);
    Pattern p = {{1, 2, 3, 4, 5, 6, 7, 8}}, q = p;
    EXPECT_TRUE(OrvoEqualPattern(&p, &q));
    q.pat[7] = 9;
    EXPECT_FALSE(OrvoEqualPattern(&p, &q));
}

TEST(GeometryTest, RandomFollowsTheHalfWordSteps) {
    randSeed = 1;
    // Each result is the low word of the new seed, read as signed: 1622650073 leaves 44249, which
    // becomes -21287.
    const int16_t results[] = {16807, 15089, -21287};
    const int32_t seeds[] = {16807, 282475249, 1622650073};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Random(), results[i]);
        EXPECT_EQ(randSeed, seeds[i]);
    }
    Random();
    EXPECT_EQ(randSeed, 984943658);
    // Negative seeds go through the arithmetic shift of the high half.
    randSeed = -5;
    Random();
    EXPECT_EQ(randSeed, -2147436612);
}

}  // namespace
