// CopyBits of a 1024 x 768 8-bit port to another in each plain mode, beside memcpy of the same
// bytes in the same run (the limit). Aim: same-depth copies without scaling within 4 times memcpy.
// A scaled copy is shown as well; it takes the general path.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/BenchSupport.h"
#include "host/headless/headless.h"
#include "toolbox/quickdraw/QuickDraw.h"

namespace {

template <typename Body>
double Micros(Body body) {
    return bench::SecondsPerCall(body, 0.4, 4) * 1e6;
}

}  // namespace

int main() {
    host::headless::SetQuiet(true);
    OrvoInitQuickDraw();
    const int16_t w = 1024, h = 768;
    GrafPtr from = OrvoNewOffscreenPort(w, h, 0), to = OrvoNewOffscreenPort(w, h, 0);
    if (!from || !to) return 1;
    Rect bounds;
    int32_t fromRow = 0, toRow = 0;
    uint8_t* src = OrvoGetOffscreenBits(from, &bounds, &fromRow, nullptr);
    uint8_t* dst = OrvoGetOffscreenBits(to, &bounds, &toRow, nullptr);
    // Picture-like content: runs of a few colours, the clear index among them.
    uint32_t seed = 7;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            if (x % 16 == 0) seed = seed * 1664525u + 1013904223u;
            src[static_cast<size_t>(y) * fromRow + x] = static_cast<uint8_t>(seed >> 24);
        }
    const size_t bytes = static_cast<size_t>(fromRow) * h;
    std::vector<uint8_t> copy(bytes);
    const double memcpyTime = Micros([&] { std::memcpy(copy.data(), src, bytes); });
    std::printf("%-36s %9.1f us\n", "memcpy of the bitmap", memcpyTime);

    SetPort(to);
    const Rect whole = {0, 0, h, w};
    struct Mode {
        const char* name;
        int16_t mode;
    };
    for (const Mode& m : {Mode{"srcCopy", srcCopy}, Mode{"srcOr", srcOr}, Mode{"srcXor", srcXor},
                          Mode{"srcBic", srcBic}, Mode{"notSrcCopy", notSrcCopy}, Mode{"notSrcOr", notSrcOr}}) {
        const double t = Micros([&] { CopyBits(&from->portBits, &to->portBits, &whole, &whole, m.mode, nullptr); });
        char what[64];
        std::snprintf(what, sizeof what, "CopyBits 1024 x 768, %s", m.name);
        std::printf("%-36s %9.1f us  %6.2f x memcpy  %s\n", what, t, t / memcpyTime,
                    t <= 4 * memcpyTime ? "meets the aim" : "BELOW THE AIM");
    }
    const Rect half = {0, 0, h / 2, w / 2};
    const double scaled = Micros([&] { CopyBits(&from->portBits, &to->portBits, &whole, &half, srcCopy, nullptr); });
    std::printf("%-36s %9.1f us  %6.2f x memcpy (general path)\n", "CopyBits scaled to half, srcCopy", scaled,
                scaled / memcpyTime);
    (void)dst;
    OrvoDisposeOffscreenPort(from);
    OrvoDisposeOffscreenPort(to);
    return 0;
}
