/*
 * Pins down the small numeric, byte, block and bit helpers at their edges: zero divisors, sign
 * bits, half-way values, overlapping blocks, counts beyond 16 bits and bit runs that cross a byte.
 * The tests share no state. Readers advance a cursor the caller owns and the bit shifter consumes
 * the caller's word, so what is left behind is checked as well as the result.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "toolbox/memory/ByteUtils.h"

namespace {

// Quotients are 16.16 fixed point, so 1/2 is 0x8000. Negative results are not floored: -1/3 is
// exactly minus 0x5555. A zero divisor gives the largest magnitude with the numerator's sign, 0/0
// counting as positive; -1/0 stops at 0x80000001, one above the lowest value, which -32768/1 does
// reach.
TEST(FixedPoint, FixRatioTable) {
    struct Case {
        int16_t num, den;
        uint32_t expected;
    } cases[] = {
        {1, 0, 0x7FFFFFFF},   {0, 0, 0x7FFFFFFF},      {-1, 0, 0x80000001},     {1, 2, 0x00008000},
        {-1, 2, 0xFFFF8000},  {3, -3, 0xFFFF0000},     {1, 3, 0x00005555},      {-1, 3, 0xFFFFAAAB},
        {-32768, -1, 0x7FFFFFFF},  // would trap computed narrow; saturates
        {-32768, 1, 0x80000000},   {32767, 1, 0x7FFF0000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<uint32_t>(FixRatio(c.num, c.den)), c.expected) << c.num << "/" << c.den;
    }
}

// Halves go toward positive infinity. In the last row, adding 0x8000 to 0x7FFF8000 in signed 32
// bits would overflow, yet the answer must be 32768, which does not fit 16 bits either.
TEST(FixedPoint, FixRoundTable) {
    struct Case {
        uint32_t value;
        int32_t expected;
    } cases[] = {
        {0x00018000, 2}, {0x00017FFF, 1}, {0x00010000, 1}, {0, 0},
        {0xFFFF8000, 0},   // -0.5 rounds up
        {0xFFFE8000, -1},  // -1.5
        {0xFFFF0000, -1},  {0x7FFF8000, 32768},
    };
    for (const auto& c : cases) EXPECT_EQ(FixRound(static_cast<Fixed>(c.value)), c.expected) << std::hex << c.value;
}

TEST(ByteReaders, BigEndianTable) {
    struct Case {
        uint8_t bytes[4];
        int32_t asLong;
        int16_t firstShort;
    } cases[] = {
        {{0x00, 0x00, 0xFF, 0xFF}, 0x0000FFFF, 0},  // the low half is not sign-extended
        {{0x00, 0x01, 0x80, 0x00}, 0x00018000, 1},
        {{0x80, 0x00, 0x00, 0x00}, INT32_MIN, -32768},
        {{0xFF, 0xFF, 0xFF, 0xFF}, -1, -1},
        {{0x7F, 0xFF, 0xFF, 0xFF}, INT32_MAX, 32767},
        {{0x12, 0x34, 0x56, 0x78}, 0x12345678, 0x1234},
    };
    for (const auto& c : cases) {
        const uint8_t* cur = c.bytes;
        EXPECT_EQ(OrvoReadBELong(&cur), c.asLong);
        EXPECT_EQ(cur, c.bytes + 4);
        cur = c.bytes;
        // A short then a byte on one cursor take bytes 0 and 1, then byte 2.
        EXPECT_EQ(OrvoReadBEShort(&cur), c.firstShort);
        EXPECT_EQ(OrvoReadByte(&cur), c.bytes[2]);
        EXPECT_EQ(cur, c.bytes + 3);
    }
}

TEST(ByteReaders, Swaps) {
    EXPECT_EQ(OrvoSwapShort(0x1280), 0x8012);
    EXPECT_EQ(OrvoSwapLong(0x12345680u), 0x80563412u);
    Rect r{0x0100, 0x0200, static_cast<int16_t>(0x8000), 0x00FF};
    OrvoSwapRect(&r);
    EXPECT_EQ(r.top, 1);
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 0x0080);
    EXPECT_EQ(r.right, static_cast<int16_t>(0xFF00));
}

TEST(Blocks, MovesInBothDirectionsOfOverlap) {
    char buf[16];
    std::memcpy(buf, "0123456789abcdef", 16);
    BlockMove(buf, buf + 3, 10);  // destination above the source
    EXPECT_EQ(std::string(buf, 16), "0120123456789def");
    std::memcpy(buf, "0123456789abcdef", 16);
    // The destination comes first here, unlike BlockMove, whose first argument is the source.
    OrvoMemMove(buf, buf + 5, 11);  // destination below the source
    EXPECT_EQ(std::string(buf, 16), "56789abcdefbcdef");
    BlockMove(buf, buf, 16);
    BlockMove(buf, buf + 1, 0);
    EXPECT_EQ(std::string(buf, 16), "56789abcdefbcdef");
}

// Cut to 16 bits, 70000 would become 4464 and leave x's behind, and 40000 would turn negative.
TEST(Blocks, ZeroAndFillTakeWideCounts) {
    std::string big(70000, 'x');
    BlockZero(big.data(), 70000);
    EXPECT_EQ(big.find_first_not_of('\0'), std::string::npos);
    OrvoMemFill(big.data(), 40000, 0x41);
    EXPECT_EQ(big[39999], 'A');
    EXPECT_EQ(big[40000], '\0');
    // A negative count writes nothing, so the A's stay.
    BlockZero(big.data(), -1);
    EXPECT_EQ(big[0], 'A');
}

TEST(Geometry, HVInRectIsHalfOpen) {
    // Fields run top, left, bottom, right: h is tested against 20 to 39 and v against 10 to 29.
    Rect r{10, 20, 30, 40};
    struct Case {
        int16_t h, v;
        bool in;
    } cases[] = {{20, 10, true}, {39, 29, true}, {40, 15, false}, {25, 30, false}, {19, 15, false}, {25, 9, false}};
    for (const auto& c : cases) EXPECT_EQ(OrvoHVInRect(c.h, c.v, r), c.in) << c.h << "," << c.v;
}

TEST(Bits, ShiftBitsOut) {
    uint16_t w = 0xB000;  // 1011 ...
    EXPECT_EQ(OrvoShiftBitsOut(&w, 1), 1);
    EXPECT_EQ(OrvoShiftBitsOut(&w, 3), 0x3);  // 011
    EXPECT_EQ(w, 0x0000);
    w = 0xFFFF;
    EXPECT_EQ(OrvoShiftBitsOut(&w, 16), 0xFFFF);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(OrvoShiftBitsOut(&w, 0), 0);
}

TEST(Bits, ExpandBitsFromAnOddBitAcrossBytes) {
    // Two rows, 3 bytes apart; start at bit 3, width 10 crosses into the second byte.
    const uint8_t src[] = {0b00010110, 0b11000000, 0xEE, 0b11111111, 0b00000000, 0xEE};
    uint8_t dst[20];
    std::memset(dst, 0x55, sizeof dst);
    // Set bits become 9 and clear bits 1: row 0 reads 1011011000. Output rows are packed ten bytes
    // apart, whatever the source's stride of 3.
    ASSERT_TRUE(OrvoExpandBits(src, 3, 3, 10, 2, dst, 1, 9, 1));
    // Row 0: bits 3..12 of 00010110 11000000; row 1: of 11111111 00000000.
    const uint8_t row0[10] = {9, 1, 9, 9, 1, 9, 9, 1, 1, 1};
    const uint8_t row1[10] = {9, 9, 9, 9, 9, 1, 1, 1, 1, 1};
    EXPECT_EQ(std::memcmp(dst, row0, 10), 0);
    EXPECT_EQ(std::memcmp(dst + 10, row1, 10), 0);

    uint8_t untouched[4] = {7, 7, 7, 7};
    // A refused call must leave the destination as it was.
    EXPECT_FALSE(OrvoExpandBits(src, 3, 0, 4, 1, untouched, 2, 9, 1));
    EXPECT_EQ(untouched[0], 7);
}

TEST(System, GestaltTable) {
    struct Case {
        OSType sel;
        OSErr err;
        int32_t answer;
    } cases[] = {{1, noErr, 1}, {2, noErr, 1}, {3, noErr, 10}, {4, gestaltUndefSelectorErr, -77}, {0, gestaltUndefSelectorErr, -77}};
    for (const auto& c : cases) {
        // No selector in the table answers -77, so a write on the error path would show.
        int32_t r = -77;
        EXPECT_EQ(Gestalt(c.sel, &r), c.err);
        EXPECT_EQ(r, c.answer);
    }
}

}  // namespace
