// CopyBits, CopyMask and icons on small offscreen ports.
#include <vector>

#include "QDTestSupport.h"
#include "toolbox/fonts/GlyphImage.h"
#include "toolbox/memory/ByteStream.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/Primitives.h"

namespace {

using namespace qdtest;

constexpr uint8_t kSentinel = 100;  // what the destination holds before a copy
constexpr uint8_t kBlack8 = 11, kWhite8 = 226;

class CopyBitsTest : public QuickDrawTest {
protected:
    // A current port of w x h, every pixel kSentinel.
    GrafPtr Dest(int16_t w, int16_t h) {
        GrafPtr p = NewPort(w, h);
        Fill(p, kSentinel);
        return p;
    }
    static void Fill(GrafPtr p, uint8_t v) {
        Rect b;
        int32_t rb = 0;
        uint8_t* px = OrvoGetOffscreenBits(p, &b, &rb, nullptr);
        for (int y = 0; y < b.bottom - b.top; ++y)
            for (int x = 0; x < b.right - b.left; ++x) px[y * rb + x] = v;
    }
    static void Set(GrafPtr p, int x, int y, uint8_t v) {
        Rect b;
        int32_t rb = 0;
        OrvoGetOffscreenBits(p, &b, &rb, nullptr)[y * rb + x] = v;
    }
    // An offscreen source: a row of black, white and 77 pixels; the current port is kept.
    GrafPtr Source8(int16_t w, int16_t h) {
        GrafPtr saved = thePort;
        GrafPtr p = OrvoNewOffscreenPort(w, h, 0);
        ports.push_back(p);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(p, x, y, x % 3 == 0 ? kBlack8 : x % 3 == 1 ? kWhite8 : 77);
        SetPort(saved);
        return p;
    }
    // A colour table of white, red, blue and black (the caller disposes of it).
    static constexpr RGBColor kFourColours[4] = {{0xFFFF, 0xFFFF, 0xFFFF}, {0xFFFF, 0, 0}, {0, 0, 0xFFFF}, {0, 0, 0}};
    static Handle FourColourTable(int32_t seed) {
        Handle table = NewHandle(kColorTableHeader + 4 * sizeof(ColorSpec));
        auto* t = reinterpret_cast<ColorTable*>(*table);
        t->ctSeed = seed;
        t->ctFlags = 0;
        t->ctSize = 3;
        for (int i = 0; i < 4; ++i) t->ctTable[i] = {static_cast<int16_t>(i), kFourColours[i]};
        return table;
    }
    std::vector<uint8_t> Row(GrafPtr p, int y, int n) {
        std::vector<uint8_t> out;
        for (int x = 0; x < n; ++x) out.push_back(Pixel(p, x, y));
        return out;
    }
};

TEST_F(CopyBitsTest, TransferModesOnOneBitAndOffscreenSources) {
    GrafPtr d = Dest(6, 1);
    const uint8_t f = static_cast<uint8_t>(d->fgIndex), b = static_cast<uint8_t>(d->bkIndex);
    ASSERT_NE(f, b);
    uint8_t bits[2] = {0xA0, 0};  // 1 0 1 0 0 0
    BitMap oneBit = {reinterpret_cast<Ptr>(bits), 2, R(0, 0, 1, 6)};
    GrafPtr src8 = Source8(6, 1);  // 11 226 77 11 226 77
    const uint8_t S = kSentinel, T = 77;
    struct Case {
        int16_t mode;
        std::vector<uint8_t> oneBit, offscreen;
    } cases[] = {
        {srcCopy, {f, b, f, b, b, b}, {kBlack8, kWhite8, T, kBlack8, kWhite8, T}},  // same size: unchanged
        {srcOr, {f, S, f, S, S, S}, {f, S, T, f, S, T}},
        {srcXor, {0, S, 0, S, S, S}, {0, S, T, 0, S, T}},  // checked against the invert table below
        {srcBic, {b, S, b, S, S, S}, {b, S, T, b, S, T}},
        {notSrcCopy, {b, f, b, f, f, f}, {b, f, T, b, f, T}},
        {notSrcOr, {S, f, S, f, f, f}, {S, f, T, S, f, T}},
        {notSrcBic, {S, b, S, b, b, b}, {S, b, T, S, b, T}},
        {patOr, {f, S, f, S, S, S}, {f, S, T, f, S, T}},  // modes 8 and up act as their low bits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Rect dst = R(0, 0, 1, 6);
        Fill(d, kSentinel);
        CopyBits(&oneBit, nullptr, &oneBit.bounds, &dst, c.mode, nullptr);
        std::vector<uint8_t> want = c.oneBit;
        if (c.mode == srcXor) want = {OrvoInvertTable()[S], S, OrvoInvertTable()[S], S, S, S};
        EXPECT_EQ(Row(d, 0, 6), want);
        Fill(d, kSentinel);
        CopyBits(&src8->portBits, &d->portBits, &src8->portRect, &dst, c.mode, nullptr);
        want = c.offscreen;
        // An xor pen inverts the destination under every pixel it writes.
        const uint8_t X = OrvoInvertTable()[S];
        if (c.mode == srcXor) want = {X, S, X, X, S, X};
        EXPECT_EQ(Row(d, 0, 6), want);
    }
    // srcCopy of an 8-bit source at another size maps white to the background; reducing, the last
    // source pixel on a destination pixel wins.
    Fill(d, kSentinel);
    Rect half = R(0, 0, 1, 3);
    Rect src = R(0, 0, 1, 6);
    CopyBits(&src8->portBits, nullptr, &src, &half, srcCopy, nullptr);
    EXPECT_EQ(Row(d, 0, 4), (std::vector<uint8_t>{b, f, T, S}));
}

// Same-size copies of 8-bit pixels go by rows: the clear index is still never drawn, the clip
// still applies, a port copied onto itself reads its pixels before they are overwritten, and an
// 8-bit pixel map still goes through its colour table.
TEST_F(CopyBitsTest, SameSizeEightBitCopiesByRows) {
    GrafPtr d = Dest(8, 2);
    const uint8_t S = kSentinel, C = kOrvoGlyphClear;
    GrafPtr src8 = Source8(8, 2);
    Set(src8, 1, 0, C);
    Set(src8, 5, 1, C);
    Rect whole = R(0, 0, 2, 8);
    CopyBits(&src8->portBits, &d->portBits, &whole, &whole, srcCopy, nullptr);
    EXPECT_EQ(Row(d, 0, 8), (std::vector<uint8_t>{kBlack8, S, 77, kBlack8, kWhite8, 77, kBlack8, kWhite8}));
    EXPECT_EQ(Row(d, 1, 8), (std::vector<uint8_t>{kBlack8, kWhite8, 77, kBlack8, kWhite8, S, kBlack8, kWhite8}));

    // Clipped to columns 2 to 4 of the second row.
    Fill(d, S);
    Rect clip = R(1, 2, 2, 5);
    ClipRect(&clip);
    CopyBits(&src8->portBits, &d->portBits, &whole, &whole, srcOr, nullptr);
    const uint8_t f = static_cast<uint8_t>(d->fgIndex);
    EXPECT_EQ(Row(d, 0, 8), std::vector<uint8_t>(8, S));
    EXPECT_EQ(Row(d, 1, 8), (std::vector<uint8_t>{S, S, 77, f, S, S, S, S}));
    Rect open = R(-32767, -32767, 32767, 32767);
    ClipRect(&open);

    // Onto itself, one pixel to the right.
    for (int x = 0; x < 8; ++x) Set(d, x, 0, static_cast<uint8_t>(20 + x));
    Rect from = R(0, 0, 1, 7), to = R(0, 1, 1, 8);
    CopyBits(&d->portBits, &d->portBits, &from, &to, srcCopy, nullptr);
    EXPECT_EQ(Row(d, 0, 8), (std::vector<uint8_t>{20, 20, 21, 22, 23, 24, 25, 26}));

    // An 8-bit pixel map of the colour table's four entries.
    Handle table = FourColourTable(98);
    const RGBColor* rgb = kFourColours;
    uint8_t data[4] = {0, 1, 2, 3};
    PixMap pm{};
    pm.baseAddr = reinterpret_cast<Ptr>(data);
    pm.rowBytes = static_cast<int16_t>(0x8000 | 4);
    pm.bounds = R(0, 0, 1, 4);
    pm.pixelSize = 8;
    pm.pmTable = reinterpret_cast<CTabHandle>(table);
    Fill(d, S);
    Rect dst = R(0, 0, 1, 4);
    CopyBits(reinterpret_cast<BitMap*>(&pm), nullptr, &pm.bounds, &dst, srcCopy, nullptr);
    EXPECT_EQ(Row(d, 0, 4), (std::vector<uint8_t>{static_cast<uint8_t>(d->bkIndex), static_cast<uint8_t>(Color2Index(&rgb[1])),
                                                static_cast<uint8_t>(Color2Index(&rgb[2])), f}));
    DisposeHandle(table);
}

TEST_F(CopyBitsTest, XorCopiesInvertByRows) {
    const uint8_t* invert = OrvoInvertTable();
    // Every index, in pieces of 13 so that each ends in a part of 16 lanes, and in longer pieces
    // that end in each width of lanes in turn; source 5 is skipped, 6 is replaced by the skipped
    // value and 5 by 7 (drawn). The sources alternate a byte at a time, or in runs of 64 so that
    // whole blocks are skipped.
    for (const int piece : {13, 61, 200, 256})
        for (const int run : {1, 64})
            for (const bool replaced : {false, true}) {
                uint8_t dst[256], src[256];
                for (int i = 0; i < 256; ++i)
                    dst[i] = static_cast<uint8_t>(i), src[i] = static_cast<uint8_t>(i / run % 3 + 5);
                for (int at = 0; at < 256; at += piece)
                    OrvoInvertReplacedSkipping(dst + at, src + at, std::min(piece, 256 - at), replaced ? 6 : 0,
                                               replaced ? 5 : 0, replaced ? 5 : 0, replaced ? 7 : 0, 5);
                for (int i = 0; i < 256; ++i) {
                    const bool skipped = replaced ? src[i] == 6 : src[i] == 5;
                    EXPECT_EQ(dst[i], skipped ? i : invert[i])
                        << i << " in pieces of " << piece << ", runs of " << run << (replaced ? " replaced" : "");
                }
            }
    // A replacement that takes the skipped value away and gives it to no other: nothing is skipped.
    {
        uint8_t dst[256], src[256];
        for (int i = 0; i < 256; ++i) dst[i] = static_cast<uint8_t>(i), src[i] = 5;
        OrvoInvertReplacedSkipping(dst, src, 256, 5, 7, 0, 0, 5);
        for (int i = 0; i < 256; ++i) EXPECT_EQ(dst[i], invert[i]) << i;
    }

    // Through CopyBits, clipped, onto every index: pixels as the table gives them, and as the copy
    // through an image of bands (taken while the primitive is not the plain one) gives them.
    const int16_t w = 37, h = 8;
    GrafPtr src8 = Source8(w, h);
    Set(src8, 4, 2, kOrvoGlyphClear);
    Set(src8, 5, 3, kOrvoGlyphClear);
    const auto fill = [&](GrafPtr p) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(p, x, y, static_cast<uint8_t>(y * w + x));
    };
    GrafPtr direct = Dest(w, h);
    fill(direct);
    Rect whole = R(0, 0, h, w), clip = R(1, 3, h, w - 2);
    ClipRect(&clip);
    CopyBits(&src8->portBits, &direct->portBits, &whole, &whole, srcXor, nullptr);
    GrafPtr banded = Dest(w, h);
    fill(banded);
    ClipRect(&clip);
    OrvoPrimitiveTable& prims = OrvoPrimitives();
    prims.copyBuffer = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t* source, int32_t rowBytes,
                          uint8_t transparent) { OrvoPrimCopyBuffer(x1, y1, x2, y2, source, rowBytes, transparent); };
    CopyBits(&src8->portBits, &banded->portBits, &whole, &whole, srcXor, nullptr);
    OrvoInstallPixelPrimitives();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto before = static_cast<uint8_t>(y * w + x);
            const uint8_t s = Pixel(src8, x, y);
            const bool drawn = x >= 3 && x < w - 2 && y >= 1 && s != kWhite8 && s != kOrvoGlyphClear;
            EXPECT_EQ(Pixel(direct, x, y), drawn ? invert[before] : before) << x << "," << y;
            EXPECT_EQ(Pixel(banded, x, y), Pixel(direct, x, y)) << x << "," << y;
        }
}

TEST_F(CopyBitsTest, ScalingAndClippingOfTheSource) {
    GrafPtr d = Dest(8, 4);
    uint8_t bits[4] = {0x80, 0, 0x40, 0};  // a 2 x 2 diagonal
    BitMap bm = {reinterpret_cast<Ptr>(bits), 2, R(10, 20, 12, 22)};
    Rect src = bm.bounds, dst = R(0, 0, 4, 4);
    CopyBits(&bm, nullptr, &src, &dst, srcOr, nullptr);
    EXPECT_EQ(Picture(d, [](uint8_t v) { return std::string(v == kSentinel ? "s" : "?"); }),
              "##ssssss\n##ssssss\nss##ssss\nss##ssss\n");

    // A source rect 10 pixels off the left of a 10-wide bitmap moves the destination's left by half.
    GrafPtr src8 = Source8(10, 1);
    Fill(d, kSentinel);
    Rect off = R(0, -10, 1, 10), wide = R(0, 0, 1, 8);
    CopyBits(&src8->portBits, nullptr, &off, &wide, srcCopy, nullptr);
    EXPECT_EQ(Row(d, 0, 8)[3], kSentinel);
    EXPECT_NE(Row(d, 0, 8)[4], kSentinel);

    // Empty rects, a rect wholly outside and a zero-height source draw nothing.
    Fill(d, kSentinel);
    const Rect nothing[][2] = {{R(0, 0, 0, 0), R(0, 0, 4, 4)}, {R(0, 5, 1, 5), R(0, 0, 4, 4)},
                               {R(0, 0, 1, 10), R(0, 3, 4, 3)}, {R(0, -30, 1, -20), R(0, 0, 4, 4)},
                               {R(0, -10, 0, 10), R(0, 0, 4, 4)}};
    for (const auto& c : nothing) CopyBits(&src8->portBits, nullptr, &c[0], &c[1], srcCopy, nullptr);
    EXPECT_EQ(Count(d, kSentinel), 32);
}

TEST_F(CopyBitsTest, PixMapDepthsAndRefusals) {
    GrafPtr d = Dest(4, 1);
    // A 2-bit pixel map with a four-colour table: pixels 0 1 2 3.
    Handle table = FourColourTable(99);
    const RGBColor* rgb = kFourColours;
    uint8_t data[2] = {0x1B, 0};
    PixMap pm{};
    pm.baseAddr = reinterpret_cast<Ptr>(data);
    pm.rowBytes = static_cast<int16_t>(0x8000 | 2);
    pm.bounds = R(0, 0, 1, 4);
    pm.pixelSize = 2;
    pm.pmTable = reinterpret_cast<CTabHandle>(table);
    Rect dst = R(0, 0, 1, 4);
    CopyBits(reinterpret_cast<BitMap*>(&pm), nullptr, &pm.bounds, &dst, srcCopy, nullptr);
    EXPECT_EQ(Row(d, 0, 4), (std::vector<uint8_t>{static_cast<uint8_t>(d->bkIndex), static_cast<uint8_t>(Color2Index(&rgb[1])),
                                                static_cast<uint8_t>(Color2Index(&rgb[2])), static_cast<uint8_t>(d->fgIndex)}));
    // Depths 16 and 32, a zero depth and rows too short for the width are refused.
    Fill(d, kSentinel);
    for (int16_t depth : {0, 3, 16, 32}) {
        pm.pixelSize = depth;
        CopyBits(reinterpret_cast<BitMap*>(&pm), nullptr, &pm.bounds, &dst, srcCopy, nullptr);
    }
    pm.pixelSize = 8;
    pm.rowBytes = static_cast<int16_t>(0x8000 | 2);
    CopyBits(reinterpret_cast<BitMap*>(&pm), nullptr, &pm.bounds, &dst, srcCopy, nullptr);
    BitMap shortRows = {reinterpret_cast<Ptr>(data), 0, R(0, 0, 1, 4)};
    CopyBits(&shortRows, nullptr, &shortRows.bounds, &dst, srcCopy, nullptr);
    EXPECT_EQ(Count(d, kSentinel), 4);
    DisposeHandle(table);
}

TEST_F(CopyBitsTest, CopyMaskAlignedAndScaled) {
    GrafPtr d = Dest(4, 2);
    const uint8_t f = static_cast<uint8_t>(d->fgIndex), b = static_cast<uint8_t>(d->bkIndex), S = kSentinel;
    uint8_t src[4] = {0xF0, 0, 0x00, 0};  // top row ink, bottom row paper
    uint8_t mask[4] = {0x90, 0, 0x60, 0};
    BitMap sb = {reinterpret_cast<Ptr>(src), 2, R(0, 0, 2, 4)};
    BitMap mb = {reinterpret_cast<Ptr>(mask), 2, R(0, 0, 2, 4)};
    Rect dst = R(0, 0, 2, 4);
    CopyMask(&sb, &mb, &sb.bounds, &mb.bounds, &dst);
    EXPECT_EQ(Row(d, 0, 4), (std::vector<uint8_t>{f, S, S, f}));
    EXPECT_EQ(Row(d, 1, 4), (std::vector<uint8_t>{S, b, b, S}));
    // A mask 2 x 1 scaled over the destination: its left pixel covers the left half.
    Fill(d, kSentinel);
    uint8_t half[2] = {0x80, 0};
    BitMap hb = {reinterpret_cast<Ptr>(half), 2, R(5, 5, 6, 7)};
    CopyMask(&sb, &hb, &sb.bounds, &hb.bounds, &dst);
    EXPECT_EQ(Row(d, 0, 4), (std::vector<uint8_t>{f, f, S, S}));
    EXPECT_EQ(Row(d, 1, 4), (std::vector<uint8_t>{b, b, S, S}));
}

// A 'cicn' of 8 x 8 at depth 8 with a two-entry table; the mask is the left half.
std::vector<uint8_t> MakeCicn(int16_t pixelSize = 8, int16_t ctSize = 1, size_t cut = 0) {
    OrvoWriter w;
    auto rect = [&](int16_t t, int16_t l, int16_t b, int16_t r) {
        w.s16(t);
        w.s16(l);
        w.s16(b);
        w.s16(r);
    };
    w.u32(0);
    w.u16(0x8000 | 8);
    rect(0, 0, 8, 8);
    w.zeros(2 + 2 + 4);
    w.u32(72 << 16);
    w.u32(72 << 16);
    w.u16(0);
    w.s16(pixelSize);
    w.u16(1);
    w.s16(pixelSize);
    w.zeros(12);
    for (int i = 0; i < 2; ++i) {  // mask, 1-bit
        w.u32(0);
        w.u16(2);
        rect(0, 0, 8, 8);
    }
    w.u32(0);
    for (int i = 0; i < 8; ++i) w.u16(0xF000);  // mask
    for (int i = 0; i < 8; ++i) w.u16(0xFF00);  // 1-bit
    w.u32(0);
    w.u16(0);
    w.s16(ctSize);
    w.u16(0);
    w.u16(0xFFFF);
    w.u16(0);
    w.u16(0);  // entry 0 red
    w.u16(1);
    w.zeros(6);  // entry 1 black
    for (int i = 0; i < 64; ++i) w.u8(i % 2 ? 1 : 0);
    std::vector<uint8_t> out = w.bytes();
    if (cut) out.resize(out.size() - cut);
    return out;
}

TEST_F(CopyBitsTest, ColourIconsThroughTheirMask) {
    GrafPtr d = Dest(10, 8);
    std::vector<uint8_t> data = MakeCicn();
    CIconHandle icon = OrvoCIconFromData(data.data(), data.size());
    ASSERT_NE(icon, nullptr);
    Rect r = R(0, 1, 8, 9);
    PlotCIcon(&r, icon);
    const RGBColor red = {0xFFFF, 0, 0};
    const uint8_t redIndex = static_cast<uint8_t>(Color2Index(&red));
    EXPECT_EQ(Row(d, 3, 10), (std::vector<uint8_t>{kSentinel, redIndex, BlackIndex(), redIndex, BlackIndex(), kSentinel,
                                                   kSentinel, kSentinel, kSentinel, kSentinel}));
    DisposeCIcon(icon);
    // Damaged icons: cut short anywhere, a depth of 16, a colour table count out of range.
    for (size_t cut = 1; cut < data.size(); cut += 7) {
        std::vector<uint8_t> bad = MakeCicn(8, 1, cut);
        EXPECT_EQ(OrvoCIconFromData(bad.data(), bad.size()), nullptr) << cut;
    }
    for (auto bad : {MakeCicn(16), MakeCicn(8, -1), MakeCicn(8, 300)})
        EXPECT_EQ(OrvoCIconFromData(bad.data(), bad.size()), nullptr);
}

TEST_F(CopyBitsTest, OneBitIcons) {
    GrafPtr d = Dest(40, 40);
    Handle icon = NewHandle(128);
    for (int i = 0; i < 128; ++i) (*icon)[i] = static_cast<char>(i / 4 % 2 ? 0xFF : 0x00);  // odd rows ink
    Rect r = R(4, 4, 20, 20);  // drawn 32 x 32 whatever the rect
    PlotIcon(&r, icon);
    EXPECT_EQ(Pixel(d, 4, 4), WhiteIndex());
    EXPECT_EQ(Pixel(d, 35, 5), BlackIndex());
    EXPECT_EQ(Pixel(d, 36, 5), kSentinel);
    EXPECT_EQ(Pixel(d, 10, 36), kSentinel);
    SetHandleSize(icon, 127);
    Fill(d, kSentinel);
    PlotIcon(&r, icon);
    EXPECT_EQ(Count(d, kSentinel), 1600);
    DisposeHandle(icon);
}

}  // namespace
