// The four region operations on two regions of 10 to 3000 scattered rectangles between them, in
// nanoseconds per word of the two regions, so that an operation linear in their sizes shows a flat
// column. The union's size is shown too: a region holds at most 16383 words, and a result past that
// would be the empty region, cut short.
// Aim: each column flat within 2 times from the smallest regions to the largest.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <vector>

#include "bench/BenchSupport.h"
#include "host/headless/headless.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Regions.h"

namespace {

// The union of count rectangles scattered over a square that grows with the count, so that the
// density stays the same; built by halves, so building stays cheap whatever the engine costs.
RgnHandle Scattered(int count, uint32_t seed) {
    const int side = std::min(30000, static_cast<int>(48 * std::sqrt(static_cast<double>(count))) + 64);
    std::vector<RgnHandle> parts;
    for (int i = 0; i < count; i++) {
        seed = seed * 1664525u + 1013904223u;
        const int x = static_cast<int>((seed >> 8) % static_cast<uint32_t>(side - 48));
        seed = seed * 1664525u + 1013904223u;
        const int y = static_cast<int>((seed >> 8) % static_cast<uint32_t>(side - 48));
        seed = seed * 1664525u + 1013904223u;
        const int rw = 8 + static_cast<int>((seed >> 8) % 40), rh = 8 + static_cast<int>((seed >> 16) % 40);
        RgnHandle r = NewRgn();
        SetRectRgn(r, static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<int16_t>(x + rw),
                   static_cast<int16_t>(y + rh));
        parts.push_back(r);
    }
    while (parts.size() > 1) {
        std::vector<RgnHandle> next;
        for (size_t i = 0; i + 1 < parts.size(); i += 2) {
            UnionRgn(parts[i], parts[i + 1], parts[i]);
            DisposeRgn(parts[i + 1]);
            next.push_back(parts[i]);
        }
        if (parts.size() % 2) next.push_back(parts.back());
        parts.swap(next);
    }
    return parts.front();
}

int32_t Words(RgnHandle r) { return (**r).rgnSize / 2; }

}  // namespace

int main(int argc, char** argv) {
    host::headless::SetQuiet(true);
    OrvoInitQuickDraw();
    struct Op {
        const char* name;
        void (*run)(RgnHandle, RgnHandle, RgnHandle);
    };
    const Op ops[] = {{"UnionRgn", UnionRgn}, {"SectRgn", SectRgn}, {"DiffRgn", DiffRgn}, {"XorRgn", XorRgn}};
    std::printf("%8s %10s %10s", "rects", "words", "union");
    for (const Op& op : ops) std::printf(" %14s", op.name);
    std::printf("   (ns per word of the two regions)\n");
    std::vector<double> firsts(4, 0), worst(4, 0);
    std::vector<int> counts = {10, 100, 1000, 3000};
    if (argc > 1) counts.assign(1, std::atoi(argv[1]));
    for (int count : counts) {
        RgnHandle a = Scattered(count / 2, 1), b = Scattered(count - count / 2, 2), out = NewRgn();
        const double words = Words(a) + Words(b);
        UnionRgn(a, b, out);
        std::printf("%8d %10.0f %10d", count, words, Words(out));
        for (size_t i = 0; i < 4; i++) {
            const double perWord = bench::SecondsPerCall([&] { ops[i].run(a, b, out); }, 0.25, 1) * 1e9 / words;
            if (count == 10) firsts[i] = perWord;
            worst[i] = std::max(worst[i], perWord / firsts[i]);
            std::printf(" %14.2f", perWord);
        }
        std::printf("\n");
        DisposeRgn(a);
        DisposeRgn(b);
        DisposeRgn(out);
    }
    std::printf("%30s", "largest / first");
    for (size_t i = 0; i < 4; i++) std::printf(" %13.2fx", worst[i]);
    std::printf("   %s\n", *std::max_element(worst.begin(), worst.end()) <= 2 ? "meets the aim" : "BELOW THE AIM");
    return 0;
}
