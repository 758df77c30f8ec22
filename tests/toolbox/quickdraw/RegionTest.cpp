#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "tests/support/Allocators.h"
#include "tests/toolbox/quickdraw/QDTestSupport.h"
#include "toolbox/quickdraw/Recorder.h"

using qdtest::PixelSet;
using qdtest::QuickDrawTest;
using qdtest::Lcg;
using qdtest::R;
using qdtest::ScanWords;

namespace {

constexpr int kL = -12, kT = -12, kW = 96, kH = 96;  // the model's window

PixelSet Combine(const PixelSet& a, const PixelSet& b, const std::function<bool(bool, bool)>& op);

class RegionTest : public QuickDrawTest {
protected:
    void SetUp() override {
        QuickDrawTest::SetUp();
        NewPort(8, 8);
    }
    RgnHandle Make(std::initializer_list<Rect> rects) {
        RgnHandle rgn = NewRgn(), one = NewRgn();
        for (const Rect& r : rects) {
            RectRgn(one, &r);
            UnionRgn(rgn, one, rgn);
        }
        DisposeRgn(one);
        owned.push_back(rgn);
        return rgn;
    }
    RgnHandle Owned(RgnHandle rgn) {
        owned.push_back(rgn);
        return rgn;
    }
    void TearDown() override {
        for (RgnHandle r : owned) DisposeRgn(r);
        QuickDrawTest::TearDown();
    }

    // A random region: rectangles and ovals (recorded from their outlines) joined by union and xor.
    RgnHandle RandomRegion(Lcg& g) {
        RgnHandle rgn = Owned(NewRgn());
        RgnHandle piece = NewRgn();
        int parts = g.next(1, 6);
        for (int i = 0; i < parts; ++i) {
            int l = g.next(4, 50), t = g.next(4, 50);
            Rect r = R(static_cast<int16_t>(t), static_cast<int16_t>(l), static_cast<int16_t>(t + g.next(1, 14)),
                       static_cast<int16_t>(l + g.next(1, 14)));
            if (g.next(0, 2) == 0) {
                OpenRgn();
                FrameOval(&r);
                CloseRgn(piece);
            } else {
                RectRgn(piece, &r);
            }
            if (g.next(0, 3) == 0) XorRgn(rgn, piece, rgn);
            else UnionRgn(rgn, piece, rgn);
        }
        DisposeRgn(piece);
        return rgn;
    }

    static PixelSet Model(RgnHandle rgn) { return PixelSet::FromRegion(rgn, kL, kT, kW, kH); }

    // The result must hold exactly the model's pixels, in the one canonical encoding, with the
    // rectangular form wherever the pixels make a rectangle.
    static void ExpectRegionIs(RgnHandle rgn, const PixelSet& want, const char* what) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(OrvoValidRgn(rgn));
        ASSERT_TRUE(PixelSet::FromRegion(rgn, want.left, want.top, want.width, want.height) == want);
        std::vector<int16_t> words = want.CanonicalWords();
        if (want.count() == 0) {
            EXPECT_EQ((*rgn)->rgnSize, 10);
            EXPECT_EQ((*rgn)->rgnBBox.right, 0);
            EXPECT_EQ((*rgn)->rgnBBox.bottom, 0);
        } else if (words.size() == 8) {
            EXPECT_EQ((*rgn)->rgnSize, 10);
        } else {
            EXPECT_EQ(ScanWords(rgn), words);
            // And the box is the one the scan lines make: their first and last rows, the least
            // first point and the greatest last one.
            const Rect& box = (*rgn)->rgnBBox;
            int16_t left = INT16_MAX, right = INT16_MIN, bottom = words[0];
            for (size_t i = 0; i < words.size() && words[i] != kRgnEnd;) {
                bottom = words[i++];
                if (words[i] != kRgnEnd) left = std::min(left, words[i]);
                while (words[i] != kRgnEnd) right = std::max(right, words[i++]);
                ++i;
            }
            EXPECT_EQ(box.top, words[0]);
            EXPECT_EQ(box.bottom, bottom);
            EXPECT_EQ(box.left, left);
            EXPECT_EQ(box.right, right);
        }
    }

    // The four operations on a and b into out, against the models of a and b.
    static void ExpectOperations(RgnHandle a, RgnHandle b, const PixelSet& ma, const PixelSet& mb, RgnHandle out) {
        SectRgn(a, b, out);
        ExpectRegionIs(out, Combine(ma, mb, [](bool x, bool y) { return x && y; }), "sect");
        UnionRgn(a, b, out);
        ExpectRegionIs(out, Combine(ma, mb, [](bool x, bool y) { return x || y; }), "union");
        DiffRgn(a, b, out);
        ExpectRegionIs(out, Combine(ma, mb, [](bool x, bool y) { return x && !y; }), "diff");
        XorRgn(a, b, out);
        ExpectRegionIs(out, Combine(ma, mb, [](bool x, bool y) { return x != y; }), "xor");
    }

    std::vector<RgnHandle> owned;
};

PixelSet Combine(const PixelSet& a, const PixelSet& b, const std::function<bool(bool, bool)>& op) {
    PixelSet out(a.left, a.top, a.width, a.height);
    for (size_t i = 0; i < out.bits.size(); ++i) out.bits[i] = op(a.bits[i], b.bits[i]);
    return out;
}

PixelSet Shifted(const PixelSet& a, int dh, int dv) {
    PixelSet out(a.left, a.top, a.width, a.height);
    for (int y = a.top; y < a.top + a.height; ++y)
        for (int x = a.left; x < a.left + a.width; ++x) out.set(x, y, a.at(x - dh, y - dv));
    return out;
}

// Erosion (d > 0) or dilation (d < 0) along one axis, the model of InsetRgn.
PixelSet Swept(const PixelSet& a, int d, bool vertical) {
    PixelSet out(a.left, a.top, a.width, a.height);
    int n = std::abs(d);
    for (int y = a.top; y < a.top + a.height; ++y)
        for (int x = a.left; x < a.left + a.width; ++x) {
            bool all = true, any = false;
            for (int k = -n; k <= n; ++k) {
                bool v = vertical ? a.at(x, y + k) : a.at(x + k, y);
                all &= v;
                any |= v;
            }
            out.set(x, y, d > 0 ? all : any);
        }
    return out;
}

TEST_F(RegionTest, EdgeCases) {
    RgnHandle r = Owned(NewRgn());
    Rect inverted = R(10, 10, 5, 20);
    RectRgn(r, &inverted);
    EXPECT_EQ((*r)->rgnSize, 10);
    EXPECT_EQ((*r)->rgnBBox.left, 0);
    EXPECT_TRUE(EmptyRgn(r));

    RgnHandle a = Make({R(0, 0, 10, 10)}), touching = Make({R(0, 10, 10, 20)}), apart = Make({R(20, 20, 30, 30)});
    SectRgn(a, touching, r);
    EXPECT_EQ((*r)->rgnSize, 10);
    EXPECT_EQ((*r)->rgnBBox.right, 0);
    SectRgn(a, apart, r);
    EXPECT_TRUE(EmptyRgn(r));
    UnionRgn(a, touching, r);
    EXPECT_EQ((*r)->rgnSize, 10);
    EXPECT_EQ((*r)->rgnBBox.right, 20);
    EXPECT_EQ((*r)->rgnBBox.bottom, 10);

    RgnHandle hole = Make({R(3, 3, 6, 6)});
    DiffRgn(a, hole, r);
    EXPECT_EQ(ScanWords(r), (std::vector<int16_t>{0, 0, 10, 0x7FFF, 3, 3, 6, 0x7FFF, 6, 3, 6, 0x7FFF, 10, 0, 10,
                                                  0x7FFF}));
    EXPECT_EQ((*r)->rgnBBox.right, 10);
    EXPECT_EQ((*r)->rgnBBox.bottom, 10);
    EXPECT_FALSE(PtInRgn(Point{4, 4}, r));
    EXPECT_TRUE(PtInRgn(Point{0, 0}, r));   // left and top borders are inside
    EXPECT_FALSE(PtInRgn(Point{5, 10}, r));  // right and bottom are not
    EXPECT_FALSE(PtInRgn(Point{10, 5}, r));
    // A span that ends exactly at the rect's left side counts as meeting it; a rect inside the
    // hole with a column to spare does not.
    Rect touchingLeft = R(4, 3, 5, 5), inHole = R(3, 4, 6, 5);
    EXPECT_TRUE(RectInRgn(&touchingLeft, r));
    EXPECT_FALSE(RectInRgn(&inHole, r));

    XorRgn(r, r, r);
    EXPECT_EQ((*r)->rgnSize, 10);
    EXPECT_TRUE(EmptyRgn(r));

    RgnHandle wide = Owned(NewRgn());
    SetRectRgn(wide, -32767, -32767, 32767, 32767);
    OffsetRgn(wide, 100, -100);
    EXPECT_EQ((*wide)->rgnBBox.left, -32767);
    EXPECT_EQ((*wide)->rgnBBox.bottom, 32767);

    EXPECT_TRUE(EqualRgn(a, a));
    EXPECT_FALSE(EqualRgn(a, touching));
}

TEST_F(RegionTest, OperationsMatchThePixelModel) {
    Lcg g{20240601};
    for (int round = 0; round < 150; ++round) {
        SCOPED_TRACE(round);
        RgnHandle a = RandomRegion(g), b = RandomRegion(g);
        const PixelSet ma = Model(a), mb = Model(b);
        ASSERT_TRUE(OrvoValidRgn(a));
        RgnHandle out = Owned(NewRgn());
        ExpectOperations(a, b, ma, mb, out);
        // The destination may be a source.
        RgnHandle self = Owned(NewRgn());
        CopyRgn(a, self);
        UnionRgn(self, b, self);
        ExpectRegionIs(self, Combine(ma, mb, [](bool x, bool y) { return x || y; }), "union in place");
        DiffRgn(a, self, self);
        ExpectRegionIs(self, PixelSet(kL, kT, kW, kH), "diff in place");

        int dh = g.next(-8, 8), dv = g.next(-8, 8);
        CopyRgn(a, out);
        OffsetRgn(out, static_cast<int16_t>(dh), static_cast<int16_t>(dv));
        ExpectRegionIs(out, Shifted(ma, dh, dv), "offset");

        int ih = g.next(-3, 3), iv = g.next(-3, 3);
        CopyRgn(a, out);
        InsetRgn(out, static_cast<int16_t>(ih), static_cast<int16_t>(iv));
        PixelSet inset = ma;
        if (ih) inset = Swept(inset, ih, false);
        if (iv) inset = Swept(inset, iv, true);
        ExpectRegionIs(out, inset, "inset");

        for (int y = kT; y < kT + kH; y += 1)
            for (int x = kL; x < kL + kW; x += 3)
                ASSERT_EQ(PtInRgn(Point{static_cast<int16_t>(y), static_cast<int16_t>(x)}, a), ma.at(x, y))
                    << x << "," << y;

        for (int k = 0; k < 20; ++k) {
            int l = g.next(0, 60), t = g.next(0, 60);
            Rect r = R(static_cast<int16_t>(t), static_cast<int16_t>(l), static_cast<int16_t>(t + g.next(0, 10)),
                       static_cast<int16_t>(l + g.next(0, 10)));
            bool exact = false, loose = false;
            for (int y = r.top; y <= r.bottom; ++y)
                for (int x = r.left - 1; x < r.right; ++x) {
                    bool in = ma.at(x, y);
                    loose |= in;
                    exact |= in && x >= r.left && y < r.bottom;
                }
            bool got = RectInRgn(&r, a);
            EXPECT_TRUE(got || !exact) << l << "," << t;
            EXPECT_TRUE(!got || loose || (*a)->rgnSize == 10) << l << "," << t;
        }
    }
}

// Rows far wider than what changes from one to the next (a comb of stripes of many lengths under
// scattered rectangles) take the operations' per-change path; the results are those of the model,
// in the same canonical words.
TEST_F(RegionTest, WideRowsWithFewChangesMatchThePixelModel) {
    constexpr int kLeft = -4, kTop = -4, kWidth = 440, kHeight = 80;
    Lcg g{77};
    auto model = [&](RgnHandle r) { return PixelSet::FromRegion(r, kLeft, kTop, kWidth, kHeight); };
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE(round);
        RgnHandle comb = Owned(NewRgn()), scattered = Owned(NewRgn()), piece = NewRgn();
        for (int x = 0; x < 400; x += g.next(3, 4)) {
            const int top = g.next(0, 30);
            SetRectRgn(piece, static_cast<int16_t>(x), static_cast<int16_t>(top), static_cast<int16_t>(x + g.next(1, 2)),
                       static_cast<int16_t>(top + g.next(4, 36)));
            UnionRgn(comb, piece, comb);
        }
        for (int i = 0; i < 40; ++i) {
            const int l = g.next(0, 390), t = g.next(0, 60);
            SetRectRgn(piece, static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(l + g.next(1, 30)),
                       static_cast<int16_t>(t + g.next(1, 8)));
            if (i % 5 == 4) XorRgn(scattered, piece, scattered);
            else UnionRgn(scattered, piece, scattered);
        }
        DisposeRgn(piece);
        const PixelSet mc = model(comb), ms = model(scattered);
        ExpectRegionIs(comb, mc, "comb");
        RgnHandle out = Owned(NewRgn());
        for (bool swapped : {false, true}) {
            SCOPED_TRACE(swapped);
            RgnHandle a = swapped ? scattered : comb, b = swapped ? comb : scattered;
            const PixelSet& ma = swapped ? ms : mc;
            const PixelSet& mb = swapped ? mc : ms;
            ExpectOperations(a, b, ma, mb, out);
        }
    }
}

// Rows that reach across the whole coordinate range, far apart and near its ends: every result
// pixel at every column and row where a source's edge falls is that of the sources' pixels.
TEST_F(RegionTest, RowsAcrossTheWholeCoordinateRange) {
    Lcg g{4242};
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        RgnHandle src[2] = {Owned(NewRgn()), Owned(NewRgn())}, piece = Owned(NewRgn());
        std::vector<int> xs, ys;
        for (RgnHandle r : src) {
            for (int i = 0; i < 12; ++i) {
                const int l = g.next(0, 3) == 0 ? g.next(-32767, -32700) : g.next(-32767, 32700);
                const int t = g.next(-40, 40);
                const int w = g.next(0, 2) == 0 ? g.next(1, 8) : g.next(60, 9000);
                const int right = std::min(l + w, 32766), bottom = t + g.next(1, 20);
                SetRectRgn(piece, static_cast<int16_t>(l), static_cast<int16_t>(t), static_cast<int16_t>(right),
                           static_cast<int16_t>(bottom));
                if (i % 4 == 3) XorRgn(r, piece, r);
                else UnionRgn(r, piece, r);
                for (int x : {l - 1, l, right - 1, right}) xs.push_back(x);
                for (int y : {t - 1, t, bottom - 1, bottom}) ys.push_back(y);
            }
            ASSERT_TRUE(OrvoValidRgn(r));
        }
        RgnHandle out = Owned(NewRgn());
        const std::pair<void (*)(RgnHandle, RgnHandle, RgnHandle), bool (*)(bool, bool)> ops[] = {
            {SectRgn, [](bool a, bool b) { return a && b; }},
            {UnionRgn, [](bool a, bool b) { return a || b; }},
            {DiffRgn, [](bool a, bool b) { return a && !b; }},
            {XorRgn, [](bool a, bool b) { return a != b; }},
        };
        for (const auto& [run, model] : ops) {
            run(src[0], src[1], out);
            ASSERT_TRUE(OrvoValidRgn(out));
            for (int y : ys)
                for (int x : xs) {
                    const Point pt{static_cast<int16_t>(y), static_cast<int16_t>(x)};
                    ASSERT_EQ(PtInRgn(pt, out), model(PtInRgn(pt, src[0]), PtInRgn(pt, src[1]))) << x << "," << y;
                }
        }
    }
}

TEST_F(RegionTest, ResultsLargerThanTheInputsGrowTheWorkingRows) {
    // k stripes across m bands: O(k + m) in, O(k x m) out, and rows of many more than 49 spans.
    std::vector<Rect> stripes, bands;
    for (int i = 0; i < 60; ++i) {
        stripes.push_back(R(0, static_cast<int16_t>(2 * i), 150, static_cast<int16_t>(2 * i + 1)));
        bands.push_back(R(static_cast<int16_t>(2 * i), 0, static_cast<int16_t>(2 * i + 1), 150));
    }
    RgnHandle a = Owned(NewRgn()), b = Owned(NewRgn()), one = Owned(NewRgn());
    for (const Rect& r : stripes) {
        RectRgn(one, &r);
        UnionRgn(a, one, a);
    }
    for (const Rect& r : bands) {
        RectRgn(one, &r);
        UnionRgn(b, one, b);
    }
    RgnHandle grid = Owned(NewRgn());
    SectRgn(a, b, grid);
    ASSERT_TRUE(OrvoValidRgn(grid));
    EXPECT_GT((*grid)->rgnSize, 14000);
    EXPECT_GT((*grid)->rgnSize, 10 * ((*a)->rgnSize + (*b)->rgnSize + 36));
    for (int y = 0; y < 122; ++y)
        for (int x = 0; x < 122; ++x)
            ASSERT_EQ(PtInRgn(Point{static_cast<int16_t>(y), static_cast<int16_t>(x)}, grid),
                      (x % 2 == 0 && y % 2 == 0 && x < 120 && y < 120))
                << x << "," << y;
    // Painted, the grid sets exactly its own pixels.
    GrafPtr p = NewPort(130, 130);
    PaintRgn(grid);
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 3600);
    EXPECT_EQ(Pixel(p, 118, 118), qdtest::BlackIndex());
    EXPECT_EQ(Pixel(p, 119, 118), qdtest::WhiteIndex());

    // A result past what a region can hold (rgnSize is 16 bits) is the empty region.
    RgnHandle many = Owned(NewRgn()), across = Owned(NewRgn());
    for (int i = 0; i < 300; ++i) {
        Rect s = R(0, static_cast<int16_t>(2 * i), 700, static_cast<int16_t>(2 * i + 1));
        RectRgn(one, &s);
        UnionRgn(many, one, many);
        Rect t = R(static_cast<int16_t>(2 * i), 0, static_cast<int16_t>(2 * i + 1), 700);
        RectRgn(one, &t);
        UnionRgn(across, one, across);
    }
    ASSERT_FALSE(EmptyRgn(many));
    SectRgn(many, across, grid);
    EXPECT_EQ((*grid)->rgnSize, 10);
    EXPECT_TRUE(EmptyRgn(grid));
}

TEST_F(RegionTest, OffsetStopsAtTheEdgeOfTheCoordinates) {
    RgnHandle r = Make({R(100, 32700, 110, 32760), R(105, 32600, 120, 32650)});
    ASSERT_NE((*r)->rgnSize, 10);
    // Columns pushed past 32766 stop there (that part of the region folds away); the rest moves.
    OffsetRgn(r, 100, 32600);
    ASSERT_TRUE(OrvoValidRgn(r));
    int32_t n = 0;
    const int16_t* w = OrvoRgnScanLines(r, &n);
    for (int32_t i = 0; i < n - 1; ++i) EXPECT_LT(w[i], 32767) << i;
    EXPECT_TRUE(PtInRgn(Point{32710, 32710}, r));
    EXPECT_FALSE(PtInRgn(Point{32702, 32710}, r));
    EXPECT_EQ((*r)->rgnBBox.left, 32700);
    OffsetRgn(r, -32767, -32767);
    OffsetRgn(r, -32767, -32767);
    ASSERT_TRUE(OrvoValidRgn(r));
    EXPECT_GE((*r)->rgnBBox.left, -32767);
}

TEST_F(RegionTest, DamagedRegionsAreRefusedAndHarmless) {
    // Blocks as they might come out of a picture: each is walked by every operation; none may read
    // or write outside its block.
    std::vector<std::vector<int16_t>> blocks = {
        {40, 0, 0, 10, 10, 0, 0, 10, 0x7FFF, 10, 0, 10, 0x7FFF, 0x7FFF},  // rgnSize past the block
        {24, 0, 0, 10, 10, 0, 0, 10, 0x7FFF, 10, 0, 10},                  // no end words
        {28, 0, 0, 10, 10, 5, 0, 10, 0x7FFF, 2, 0, 10, 0x7FFF, 0x7FFF},   // rows going back
        {28, 0, 0, 10, 10, 0, 10, 0, 0x7FFF, 10, 10, 0, 0x7FFF, 0x7FFF},  // points going back
        {24, 0, 0, 10, 10, 0, 0, 10, 0x7FFF, 0x7FFF},                     // never closed
        {22, 0, 0, 10, 10, 0, 0, 5, 10, 0x7FFF, 0x7FFF},                  // odd points
        {7, 0, 0, 10, 10},                                                // rgnSize too small
        {26, 0, 0, 10, 10, 0, 0, 10, 0x7FFF, 10, 0, 10, 0x7FFF},          // last end word missing
        {3},                                                              // shorter than a header
    };
    RgnHandle good = Make({R(2, 2, 8, 8), R(5, 0, 9, 3)});
    RgnHandle out = Owned(NewRgn());
    GrafPtr p = NewPort(16, 16);
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        const std::vector<int16_t>& b = blocks[i];
        auto rgn = reinterpret_cast<RgnHandle>(NewHandle(static_cast<Size>(b.size() * 2)));
        std::copy(b.begin(), b.end(), reinterpret_cast<int16_t*>(*rgn));
        EXPECT_FALSE(OrvoValidRgn(rgn));
        PtInRgn(Point{5, 5}, rgn);
        Rect r = R(0, 0, 20, 20);
        RectInRgn(&r, rgn);
        SectRgn(rgn, good, out);
        EXPECT_TRUE(OrvoValidRgn(out));
        UnionRgn(good, rgn, out);
        EXPECT_TRUE(OrvoValidRgn(out));
        XorRgn(rgn, rgn, out);
        DiffRgn(rgn, good, out);
        EXPECT_TRUE(OrvoValidRgn(out));
        CopyRgn(rgn, out);
        EXPECT_TRUE(OrvoValidRgn(out) || (*out)->rgnSize == (*rgn)->rgnSize);
        PaintRgn(rgn);
        FrameRgn(rgn);
        OffsetRgn(rgn, 3, 3);
        InsetRgn(rgn, 1, 1);
        DisposeRgn(rgn);
    }
    EXPECT_TRUE(OrvoValidRgn(good));
    (void)p;
}

TEST_F(RegionTest, ClipRegionOfThePort) {
    GrafPtr p = NewPort(10, 10);
    RgnHandle clip = Make({R(0, 0, 3, 3), R(5, 5, 8, 8)});
    SetClip(clip);
    Rect all = R(0, 0, 10, 10);
    PaintRect(&all);
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 18);
    RgnHandle got = Owned(NewRgn());
    GetClip(got);
    EXPECT_TRUE(EqualRgn(got, clip));
    // The clip is recorded each time, even unchanged.
    Rect frame = R(0, 0, 1, 1);
    PicHandle pic = OrvoGetPictureProcs().openPicture(&frame);
    RgnHandle box = Make({R(1, 1, 4, 4)});
    SetClip(box);
    SetClip(box);
    OrvoGetPictureProcs().closePicture();
    std::vector<OrvoRecordedOp> ops = OrvoReadOpcodeList(pic);
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[1].opcode, kPicClip);
    EXPECT_EQ(ops[1].operands.size(), 10u);
    OrvoGetPictureProcs().killPicture(pic);
}

TEST_F(RegionTest, DrawingVerbsPaintTheModelsPixels) {
    Lcg g{77};
    GrafPtr p = NewPort(70, 70);
    for (int round = 0; round < 30; ++round) {
        RgnHandle rgn = RandomRegion(g);
        PixelSet m = Model(rgn);
        Rect all = R(0, 0, 70, 70);
        EraseRect(&all);
        PaintRgn(rgn);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x)
                ASSERT_EQ(Pixel(p, x, y) == qdtest::BlackIndex(), m.at(x, y)) << round << ": " << x << "," << y;
        InvertRgn(rgn);
        ASSERT_EQ(Count(p, qdtest::WhiteIndex()), 70 * 70) << round;
        FillRgn(rgn, &gray);
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 70; ++x) {
                bool on = m.at(x, y) && (gray.pat[y & 7] >> (7 - (x & 7)) & 1);
                ASSERT_EQ(Pixel(p, x, y) == qdtest::BlackIndex(), on) << round << ": " << x << "," << y;
            }
    }
}

// Boundaries right of the box's middle column are drawn one left, so an outline whose right side
// lies on the middle column stands one pixel outside the region.
TEST_F(RegionTest, FrameRgnDrawsTheBorderPixels) {
    GrafPtr p = NewPort(10, 8);
    RgnHandle ell = Make({R(1, 1, 6, 4), R(3, 1, 6, 8)});
    FrameRgn(ell);
    EXPECT_EQ(Picture(p),
              "..........\n"
              ".####.....\n"
              ".#..#.....\n"
              ".#..####..\n"
              ".#.....#..\n"
              ".#######..\n"
              "..........\n"
              "..........\n");
    Rect all = R(0, 0, 8, 10);
    EraseRect(&all);
    RgnHandle box = Make({R(2, 2, 5, 6)});
    FrameRgn(box);
    EXPECT_EQ(Picture(p),
              "..........\n"
              "..........\n"
              "..####....\n"
              "..#..#....\n"
              "..####....\n"
              "..........\n"
              "..........\n"
              "..........\n");
}

TEST_F(RegionTest, ScrollRectMovesPixelsAndReturnsTheUncoveredArea) {
    GrafPtr p = NewPort(20, 30);
    for (int y = 0; y < 30; ++y) {
        Rect row = R(static_cast<int16_t>(y), 0, static_cast<int16_t>(y + 1), 20);
        ForeColor(y % 2 ? redColor : blueColor);
        PaintRect(&row);
    }
    ForeColor(blackColor);
    RgnHandle update = Owned(NewRgn());
    Rect all = R(0, 0, 30, 20);
    ScrollRect(&all, 0, 10, update);
    EXPECT_EQ((*update)->rgnSize, 10);
    EXPECT_EQ((*update)->rgnBBox.top, 0);
    EXPECT_EQ((*update)->rgnBBox.bottom, 10);
    EXPECT_EQ((*update)->rgnBBox.right, 20);
    for (int y = 0; y < 10; ++y) EXPECT_EQ(Pixel(p, 5, y), qdtest::WhiteIndex()) << y;
    for (int y = 10; y < 30; ++y) EXPECT_EQ(Pixel(p, 5, y), (y - 10) % 2 ? 191 : 16) << y;

    // Sideways inside a clip with a hole: only pixels visible before and after move.
    Rect hole = R(0, 8, 30, 12);
    RgnHandle clip = Make({R(0, 0, 30, 20)}), gap = Make({hole});
    DiffRgn(clip, gap, clip);
    SetClip(clip);
    EraseRect(&all);
    Rect dot = R(5, 2, 6, 3);
    PaintRect(&dot);
    ScrollRect(&all, 3, 0, update);
    EXPECT_EQ(Pixel(p, 5, 5), qdtest::BlackIndex());
    EXPECT_EQ(Pixel(p, 2, 5), qdtest::WhiteIndex());
    EXPECT_TRUE(PtInRgn(Point{3, 0}, update));
    EXPECT_TRUE(PtInRgn(Point{3, 12}, update));
    EXPECT_FALSE(PtInRgn(Point{3, 9}, update));
    ScrollRect(&all, 0, 0, update);
    EXPECT_TRUE(EmptyRgn(update));
}

TEST_F(RegionTest, RecordedRegions) {
    RgnHandle rgn = Owned(NewRgn());
    SetRectRgn(rgn, 1, 1, 5, 5);
    OpenRgn();
    CloseRgn(rgn);
    EXPECT_EQ((*rgn)->rgnSize, 10);
    EXPECT_TRUE(EmptyRgn(rgn));

    // A rectangle outline: the top boundary row is in, the bottom one out; the vertical sides add
    // nothing of their own.
    OpenRgn();
    Rect r = R(2, 3, 9, 12);
    FrameRect(&r);
    CloseRgn(rgn);
    EXPECT_EQ((*rgn)->rgnSize, 10);
    EXPECT_EQ((*rgn)->rgnBBox.top, 2);
    EXPECT_EQ((*rgn)->rgnBBox.left, 3);
    EXPECT_EQ((*rgn)->rgnBBox.bottom, 8);
    EXPECT_EQ((*rgn)->rgnBBox.right, 12);

    // The same square as lines: horizontal edges toggle their whole pixel runs, so the region is
    // one column wider than the vertices; the shared vertex of collinear edges toggles once.
    OpenRgn();
    MoveTo(0, 0);
    LineTo(5, 0);
    LineTo(10, 0);
    LineTo(10, 10);
    LineTo(0, 10);
    LineTo(0, 0);
    CloseRgn(rgn);
    EXPECT_EQ((*rgn)->rgnSize, 10);
    EXPECT_EQ((*rgn)->rgnBBox.right, 11);
    EXPECT_EQ((*rgn)->rgnBBox.bottom, 10);

    // Nothing was drawn while the region was recorded.
    GrafPtr p = thePort;
    EXPECT_EQ(Count(p, qdtest::BlackIndex()), 0);

    // Pairs do not nest: the inner one gives the empty region, the outer one still builds.
    RgnHandle inner = Owned(NewRgn());
    OpenRgn();
    FrameRect(&r);
    OpenRgn();
    CloseRgn(inner);
    CloseRgn(rgn);
    EXPECT_TRUE(EmptyRgn(inner));
    EXPECT_EQ((*rgn)->rgnBBox.bottom, 8);
    RgnHandle stray = Owned(NewRgn());
    SetRectRgn(stray, 0, 0, 3, 3);
    CloseRgn(stray);  // no OpenRgn: empty
    EXPECT_TRUE(EmptyRgn(stray));
}

TEST_F(RegionTest, RecordedPolygonsFillTheirEvenOddInterior) {
    struct Shape {
        const char* name;
        std::vector<Point> points;  // (v, h)
    } shapes[] = {
        {"triangle", {{2, 2}, {40, 30}, {30, 2}}},
        {"star", {{2, 20}, {38, 30}, {12, 2}, {12, 38}, {38, 10}}},
        {"diamond", {{0, 20}, {20, 40}, {40, 20}, {20, 0}}},
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(s.name);
        RgnHandle rgn = Owned(NewRgn());
        OpenRgn();
        MoveTo(s.points[0].h, s.points[0].v);
        for (size_t i = 1; i <= s.points.size(); ++i) {
            const Point& q = s.points[i % s.points.size()];
            LineTo(q.h, q.v);
        }
        CloseRgn(rgn);
        ASSERT_TRUE(OrvoValidRgn(rgn));
        PixelSet got = PixelSet::FromRegion(rgn, -2, -2, 48, 48);
        // Even-odd inside, tested at pixel centres; pixels within one of an edge may go either way.
        auto inside = [&](double x, double y) {
            bool in = false;
            size_t n = s.points.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                double xi = s.points[i].h, yi = s.points[i].v, xj = s.points[j].h, yj = s.points[j].v;
                if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
            }
            return in;
        };
        // Distance from a pixel centre to the outline.
        auto nearEdge = [&](double x, double y) {
            size_t n = s.points.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                double ax = s.points[j].h, ay = s.points[j].v, bx = s.points[i].h, by = s.points[i].v;
                double dx = bx - ax, dy = by - ay;
                double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
                double ex = ax + t * dx - x, ey = ay + t * dy - y;
                if (ex * ex + ey * ey <= 1.5 * 1.5) return true;
            }
            return false;
        };
        int mismatches = 0;
        for (int y = -2; y < 46; ++y)
            for (int x = -2; x < 46; ++x)
                if (got.at(x, y) != inside(x + 0.5, y + 0.5) && !nearEdge(x + 0.5, y + 0.5)) ++mismatches;
        EXPECT_EQ(mismatches, 0);
        EXPECT_GT(got.count(), 100);
    }
}

TEST_F(RegionTest, RecordingARegionKeepsThePortsPicture) {
    Rect frame = R(0, 0, 1, 1);
    PicHandle pic = OrvoGetPictureProcs().openPicture(&frame);
    Rect r = R(0, 0, 4, 4);
    RgnHandle rgn = Owned(NewRgn());
    OpenRgn();
    FrameRect(&r);
    CloseRgn(rgn);
    EXPECT_EQ(thePort->picSave, reinterpret_cast<Handle>(pic));
    EXPECT_EQ(thePort->pnVis, -1);  // hidden by the outer recording only
    PaintRect(&r);
    OrvoGetPictureProcs().closePicture();
    std::vector<OrvoRecordedOp> ops = OrvoReadOpcodeList(pic);
    ASSERT_EQ(ops.size(), 1u);  // the outline went into the region, not the picture
    EXPECT_EQ(ops[0].opcode, kPicFrameRect + 1);
    OrvoGetPictureProcs().killPicture(pic);
    EXPECT_EQ(thePort->pnVis, 0);
}

TEST_F(RegionTest, MemoryRunningOut) {
    RgnHandle a = Make({R(0, 0, 10, 10)}), b = Make({R(5, 5, 15, 15)});
    RgnHandle dst = Owned(NewRgn());
    SetRectRgn(dst, 1, 1, 2, 2);
    {
        testsupport::ScopedFailingHeap heap;
        testsupport::FailingHeap::FailAll();
        // The result cannot be stored: the destination keeps what it held.
        UnionRgn(a, b, dst);
        EXPECT_EQ(MemError(), memFullErr);
        EXPECT_EQ((*dst)->rgnSize, 10);
        EXPECT_EQ((*dst)->rgnBBox.right, 2);
        // The recording cannot be opened: the region is empty, and the port's own recording and
        // pen are as they were.
        Handle before = thePort->picSave;
        OpenRgn();
        Rect r = R(0, 0, 4, 4);
        FrameRect(&r);
        CloseRgn(dst);
        EXPECT_EQ(thePort->picSave, before);
        EXPECT_EQ(thePort->pnVis, 0);
    }
    EXPECT_TRUE(EmptyRgn(dst));
}

}  // namespace
