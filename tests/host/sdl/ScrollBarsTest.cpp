// The geometry of the scroll bars the SDL window draws.
#include <gtest/gtest.h>

#include "host/sdl/scrollbars.h"

namespace {

using namespace host::sdl;

TEST(ScrollBars, LayOutTheViewTheBarsAndTheCorner) {
    const BarsLayout both = LayOutBars(600, 400, 16, {56, 0}, {66, 66});
    EXPECT_EQ(both.view.width, 584);
    EXPECT_EQ(both.view.height, 384);
    EXPECT_TRUE(both.horizontal.shown && both.vertical.shown);
    EXPECT_EQ(both.horizontal.frame.y, 384);
    EXPECT_EQ(both.horizontal.frame.width, 584);
    EXPECT_EQ(both.vertical.frame.x, 584);
    EXPECT_EQ(both.corner.width, 16);
    // The vertical thumb at the end of its travel touches the lower arrow.
    EXPECT_EQ(both.vertical.thumbStart + both.vertical.thumbLength, 384 - 16);

    const BarsLayout none = LayOutBars(800, 600, 16, {0, 0}, {0, 0});
    EXPECT_FALSE(none.horizontal.shown || none.vertical.shown);
    EXPECT_EQ(none.view.width, 800);
    EXPECT_EQ(none.corner.width, 0);
    EXPECT_EQ(HitBar(none.horizontal, 10, 590), kNoPart);
}

TEST(ScrollBars, HitPartsAndThumbPositions) {
    const BarsLayout layout = LayOutBars(600, 400, 16, {56, 28}, {0, 0});
    const BarLayout& bar = layout.horizontal;
    const int32_t y = 390;
    EXPECT_EQ(HitBar(bar, 5, y), kArrowBefore);
    EXPECT_EQ(HitBar(bar, 595, y), kArrowAfter);
    EXPECT_EQ(HitBar(bar, bar.thumbStart - 1, y), kPageBefore);
    EXPECT_EQ(HitBar(bar, bar.thumbStart, y), kThumb);
    EXPECT_EQ(HitBar(bar, bar.thumbStart + bar.thumbLength, y), kPageAfter);
    EXPECT_EQ(HitBar(bar, 300, 100), kNoPart);
    // Where the thumb stands gives back its position, to within what a pixel of travel stands for;
    // it never goes past either end.
    const int32_t travel = bar.frame.width - 2 * bar.thickness - bar.thumbLength;
    ASSERT_GT(travel, 0);
    EXPECT_NEAR(PositionForThumb(bar, bar.thumbStart), 28, 56 / travel + 1);
    EXPECT_EQ(PositionForThumb(bar, -500), 0);
    EXPECT_EQ(PositionForThumb(bar, 5000), 56);
    // A bar too short for its thumb has one position only.
    const BarsLayout tiny = LayOutBars(40, 400, 16, {600, 0}, {0, 0});
    EXPECT_EQ(PositionForThumb(tiny.horizontal, 20), 0);
}

}  // namespace
