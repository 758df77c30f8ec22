// Shared by the QuickDraw tests: a fixture with QuickDraw started and small offscreen ports, pixel
// pictures as text, and a brute-force pixel-set model of regions.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "host/headless/headless.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace qdtest {

// White and black as the port draws them (classic colour indexes).
inline uint8_t WhiteIndex() {
    int32_t i = 0;
    OrvoClassicColourIndex(whiteColor, &i);
    return static_cast<uint8_t>(i);
}
inline uint8_t BlackIndex() {
    int32_t i = 0;
    OrvoClassicColourIndex(blackColor, &i);
    return static_cast<uint8_t>(i);
}

inline Rect R(int16_t top, int16_t left, int16_t bottom, int16_t right) { return Rect{top, left, bottom, right}; }

// A deterministic generator, so a failure repeats.
struct Lcg {
    uint32_t s;
    int next(int lo, int hi) {
        s = s * 1664525u + 1013904223u;
        return lo + static_cast<int>((s >> 8) % static_cast<uint32_t>(hi - lo + 1));
    }
};

// A region of count random rects joined by exclusive-or, tops and lefts up to maxPos, sides of
// minSide to maxSide.
inline RgnHandle RandomXorRects(Lcg& g, int count, int maxPos, int minSide, int maxSide) {
    RgnHandle rgn = NewRgn(), piece = NewRgn();
    for (int i = 0; i < count; ++i) {
        Rect r = R(static_cast<int16_t>(g.next(0, maxPos)), static_cast<int16_t>(g.next(0, maxPos)), 0, 0);
        r.bottom = static_cast<int16_t>(r.top + g.next(minSide, maxSide));
        r.right = static_cast<int16_t>(r.left + g.next(minSide, maxSide));
        RectRgn(piece, &r);
        XorRgn(rgn, piece, rgn);
    }
    DisposeRgn(piece);
    return rgn;
}

class QuickDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        host::headless::SetQuiet(true);
        OrvoInitQuickDraw();
        startHandles = OrvoCountHandles();
    }
    void TearDown() override {
        for (GrafPtr p : ports) OrvoDisposeOffscreenPort(p);
        ports.clear();
        OrvoInitQuickDraw();
        EXPECT_EQ(OrvoCountHandles(), startHandles) << "handles leaked";
        host::headless::SetQuiet(false);
    }

    // A current offscreen port of w x h, every pixel the background (white) index.
    GrafPtr NewPort(int16_t w, int16_t h) {
        GrafPtr p = OrvoNewOffscreenPort(w, h, 0);
        EXPECT_NE(p, nullptr);
        ports.push_back(p);
        SetPort(p);
        Rect all = p->portRect;
        EraseRect(&all);
        return p;
    }

    static uint8_t Pixel(GrafPtr p, int x, int y) {
        int32_t rowBytes = 0;
        Rect bounds;
        uint8_t* px = OrvoGetOffscreenBits(p, &bounds, &rowBytes, nullptr);
        return px[y * rowBytes + x];
    }

    // The port's pixels as rows of text: '.' the white index, '#' the black index, other indexes
    // as given by mark (or '?').
    static std::string Picture(GrafPtr p, std::string (*mark)(uint8_t) = nullptr) {
        std::string out;
        const int w = p->portRect.right - p->portRect.left, h = p->portRect.bottom - p->portRect.top;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                uint8_t v = Pixel(p, x, y);
                if (v == WhiteIndex()) out += '.';
                else if (v == BlackIndex()) out += '#';
                else out += mark ? mark(v) : std::string("?");
            }
            out += '\n';
        }
        return out;
    }

    static int Count(GrafPtr p, uint8_t index) {
        int n = 0;
        const int w = p->portRect.right, h = p->portRect.bottom;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) n += Pixel(p, x, y) == index;
        return n;
    }

    // Writes the port as a PGM in the build folder, for looking at by eye.
    static void SavePGM(GrafPtr p, const std::string& name) {
        const int w = p->portRect.right, h = p->portRect.bottom;
        std::FILE* f = std::fopen((std::string(QD_OUTPUT_DIR) + "/" + name + ".pgm").c_str(), "wb");
        if (!f) return;
        std::fprintf(f, "P5\n%d %d\n255\n", w, h);
        const OrvoPaletteEntry* pal = OrvoPaletteEntries();
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const OrvoPaletteEntry& e = pal[Pixel(p, x, y)];
                std::fputc((e.red * 30 + e.green * 59 + e.blue * 11) / 100, f);
            }
        std::fclose(f);
    }

    std::vector<GrafPtr> ports;
    int32_t startHandles = 0;
};

// A pixel set over a window of the plane, the model the region operations are checked against.
struct PixelSet {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> bits;

    PixelSet(int l, int t, int w, int h) : left(l), top(t), width(w), height(h), bits(static_cast<size_t>(w * h)) {}
    bool at(int x, int y) const {
        if (x < left || y < top || x >= left + width || y >= top + height) return false;
        return bits[static_cast<size_t>((y - top) * width + (x - left))] != 0;
    }
    void set(int x, int y, bool v) {
        if (x < left || y < top || x >= left + width || y >= top + height) return;
        bits[static_cast<size_t>((y - top) * width + (x - left))] = v;
    }
    bool operator==(const PixelSet& o) const { return bits == o.bits; }
    int count() const {
        int n = 0;
        for (uint8_t b : bits) n += b;
        return n;
    }

    // Decodes a region block on its own terms: a row's coverage is the exclusive-or of the inversion
    // points of every scan line at or above it.
    static PixelSet FromRegion(RgnHandle rgn, int l, int t, int w, int h) {
        PixelSet s(l, t, w, h);
        const Region* r = *rgn;
        if (r->rgnSize == 10) {
            for (int y = r->rgnBBox.top; y < r->rgnBBox.bottom; ++y)
                for (int x = r->rgnBBox.left; x < r->rgnBBox.right; ++x) s.set(x, y, true);
            return s;
        }
        const int16_t* words = reinterpret_cast<const int16_t*>(r) + 5;
        std::vector<uint8_t> row(static_cast<size_t>(w));
        int i = 0;
        for (int y = t; y < t + h; ++y) {
            while (words[i] != 0x7FFF && words[i] <= y) {
                ++i;
                while (words[i] != 0x7FFF) {
                    for (int x = words[i]; x < l + w; ++x)
                        if (x >= l) row[static_cast<size_t>(x - l)] ^= 1;
                    ++i;
                }
                ++i;
            }
            for (int x = 0; x < w; ++x) s.set(l + x, y, row[static_cast<size_t>(x)]);
        }
        return s;
    }

    // The one canonical scan-line list of this set (a line wherever a row differs from the one
    // above), without the final 0x7FFF.
    std::vector<int16_t> CanonicalWords() const {
        std::vector<int16_t> out;
        for (int y = top; y <= top + height; ++y) {
            std::vector<int16_t> points;
            for (int x = left; x <= left + width; ++x) {
                bool now = at(x, y) != at(x, y - 1);
                bool before = at(x - 1, y) != at(x - 1, y - 1);
                if (now != before) points.push_back(static_cast<int16_t>(x));
            }
            if (points.empty()) continue;
            out.push_back(static_cast<int16_t>(y));
            out.insert(out.end(), points.begin(), points.end());
            out.push_back(0x7FFF);
        }
        return out;
    }
};

// The scan-line words of a region without the final 0x7FFF (empty for a rectangle).
inline std::vector<int16_t> ScanWords(RgnHandle rgn) {
    int32_t n = 0;
    const int16_t* w = OrvoRgnScanLines(rgn, &n);
    if (!w || n == 0) return {};
    return std::vector<int16_t>(w, w + n - 1);
}

}  // namespace qdtest
