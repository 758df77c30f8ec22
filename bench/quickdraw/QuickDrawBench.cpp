// Fill rates of QuickDraw on a 1024 x 768 port, in pixels per second, each beside memset of the
// bitmap measured right after it (the limit). Aims: rectangle fills at half of memset's rate or better,
// complex region fills within 4 times of it.
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/BenchSupport.h"
#include "host/headless/headless.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {


// Rounds of the case and memset of the bitmap in turn, each share taken within its round; the
// median share stands, so that a burst of load on the machine moves one round, not the figure.
template <typename Body, typename Limit>
void Report(const char* what, double pixelsPerCall, Body body, Limit limit, double aim) {
    constexpr int kRounds = 7;
    std::vector<double> shares, rates;
    for (int i = 0; i < kRounds; ++i) {
        const double rate = pixelsPerCall / bench::SecondsPerCall(body, 0.06);
        rates.push_back(rate);
        shares.push_back(rate / limit());
    }
    std::sort(shares.begin(), shares.end());
    std::sort(rates.begin(), rates.end());
    const double share = shares[kRounds / 2];
    std::printf("%-34s %10.1f Mpx/s  %5.1f%% of memset (rounds %4.1f-%4.1f%%)  %s\n", what, rates[kRounds / 2] / 1e6,
                share * 100, shares.front() * 100, shares.back() * 100,
                aim <= 0 ? "" : (share >= aim ? "meets the aim" : "BELOW THE AIM"));
}

}  // namespace

int main() {
    host::headless::SetQuiet(true);
    OrvoInitQuickDraw();
    const int16_t w = 1024, h = 768;
    GrafPtr port = OrvoNewOffscreenPort(w, h, 0);
    if (!port) return 1;
    SetPort(port);
    Rect bounds;
    int32_t rowBytes = 0;
    uint8_t* pixels = OrvoGetOffscreenBits(port, &bounds, &rowBytes, nullptr);
    const double all = double(w) * h;

    // The limit is measured again beside each case: on a loaded machine one figure at the start
    // says little about the rate a later case had to reach.
    uint8_t value = 0;
    auto memsetRate = [&] {
        return all / bench::SecondsPerCall([&] { std::memset(pixels, ++value, size_t(rowBytes) * h); }, 0.06);
    };
    std::printf("%-34s %10.1f Mpx/s\n", "memset of the bitmap", memsetRate() / 1e6);

    Rect whole = {0, 0, h, w};
    Report("PaintRect, whole port, black", all, [&] { PaintRect(&whole); }, memsetRate, 0.5);
    PenPat(&gray);
    Report("PaintRect, whole port, gray", all, [&] { PaintRect(&whole); }, memsetRate, 0);
    PenPat(&black);
    Rect small = {100, 100, 132, 164};
    Report("PaintRect, 64 x 32", 64 * 32, [&] { PaintRect(&small); }, memsetRate, 0);

    uint32_t seed = 1;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 8) % uint32_t(n));
    };

    // A complex region of the kind windows make: the port less 24 overlapping rectangles.
    RgnHandle windows = NewRgn(), piece = NewRgn();
    RectRgn(windows, &whole);
    for (int i = 0; i < 24; ++i) {
        int x = next(w - 100), y = next(h - 100);
        SetRectRgn(piece, int16_t(x), int16_t(y), int16_t(x + 40 + next(300)), int16_t(y + 30 + next(200)));
        XorRgn(windows, piece, windows);
    }
    double area = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) area += PtInRgn(Point{int16_t(y), int16_t(x)}, windows);
    Report("PaintRgn, 24 overlapping rects", area, [&] { PaintRgn(windows); }, memsetRate, 0.25);
    SetClip(windows);
    Report("PaintRect through that region", area, [&] { PaintRect(&whole); }, memsetRate, 0.25);
    Rect open = {-32767, -32767, 32767, 32767};
    ClipRect(&open);

    // Many spans per row: a checkerboard of 16-pixel cells, where the spans are too short for
    // memset's rate to mean much.
    RgnHandle board = NewRgn(), cell = NewRgn();
    for (int y = 0; y < h; y += 16)
        for (int x = (y / 16) % 2 * 16; x < w; x += 32) {
            SetRectRgn(cell, int16_t(x), int16_t(y), int16_t(x + 16), int16_t(y + 16));
            UnionRgn(board, cell, board);
        }
    Report("PaintRgn, 16-pixel checkerboard", all / 2, [&] { PaintRgn(board); }, memsetRate, 0);
    SetClip(board);
    Report("PaintRect through the checkerboard", all / 2, [&] { PaintRect(&whole); }, memsetRate, 0);
    ClipRect(&open);

    // Lines across the port in every direction, one pixel wide: pixels are the longer axis + 1.
    std::vector<Rect> lines;
    double linePixels = 0;
    for (int i = 0; i < 256; ++i) {
        Rect l = {int16_t(next(h)), int16_t(next(w)), int16_t(next(h)), int16_t(next(w))};
        lines.push_back(l);
        linePixels += std::max(std::abs(l.right - l.left), std::abs(l.bottom - l.top)) + 1;
    }
    Report("LineTo, random lines", linePixels, [&] {
               for (const Rect& l : lines) {
                   MoveTo(l.left, l.top);
                   LineTo(l.right, l.bottom);
               }
           }, memsetRate, 0);

    DisposeRgn(board);
    DisposeRgn(cell);
    DisposeRgn(windows);
    DisposeRgn(piece);
    OrvoDisposeOffscreenPort(port);
    return 0;
}
