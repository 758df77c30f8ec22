#include "toolbox/quickdraw/Primitives.h"

#include <algorithm>
#include <cstring>

#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Offscreen.h"
#include "toolbox/quickdraw/Screen.h"

namespace {

constexpr OrvoPrimitiveTable kPixelPrimitives = {
    OrvoPrimFillRect, OrvoPrimGetPixel,  OrvoPrimSaveSize,   OrvoPrimSaveBits,
    OrvoPrimRestoreBits, OrvoPrimCopyRow, OrvoPrimCopyBuffer,
};

OrvoPrimitiveTable gTable = kPixelPrimitives;

// Clips an inclusive rect to the current bitmap; false when nothing is left.
bool ClipToBitmap(const OrvoPixels& px, int32_t& x1, int32_t& y1, int32_t& x2, int32_t& y2) {
    if (!px.base) return false;
    x1 = std::max(x1, 0);
    y1 = std::max(y1, 0);
    x2 = std::min(x2, px.width - 1);
    y2 = std::min(y2, px.height - 1);
    return x1 <= x2 && y1 <= y2;
}

uint8_t* Row(const OrvoPixels& px, int32_t y) { return px.base + static_cast<ptrdiff_t>(y) * px.rowBytes; }

// 16 bytes compared and blended at once: a lane of a comparison is all ones where it holds.
typedef uint8_t Lanes __attribute__((vector_size(16)));
constexpr int32_t kLanes = 16;

Lanes Load(const uint8_t* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
void Store(uint8_t* p, Lanes v) { std::memcpy(p, &v, sizeof v); }
Lanes Splat(uint8_t b) { return Lanes{} + b; }
Lanes Equal(Lanes a, Lanes b) { return reinterpret_cast<Lanes>(a == b); }
Lanes Pick(Lanes mask, Lanes yes, Lanes no) { return (mask & yes) | (~mask & no); }

// A run too short for memset's set-up to pay: whole lanes, then one last lane that overlaps them.
void FillShortRun(uint8_t* p, uint8_t colour, int32_t width) {
    if (width >= kLanes) {
        const Lanes v = Splat(colour);
        int32_t i = 0;
        for (; i + kLanes <= width; i += kLanes) Store(p + i, v);
        if (i < width) Store(p + width - kLanes, v);
        return;
    }
    if (width >= 8) {
        const uint64_t v = 0x0101010101010101ull * colour;
        std::memcpy(p, &v, 8);
        std::memcpy(p + width - 8, &v, 8);
        return;
    }
    for (int32_t i = 0; i < width; ++i) p[i] = colour;
}

}  // namespace

OrvoPrimitiveTable& OrvoPrimitives() { return gTable; }
void OrvoInstallPixelPrimitives() { gTable = kPixelPrimitives; }

uint8_t OrvoHiliteIndex() {
    if (OrvoHiliteFlag()) return kInversionIndex;
    return static_cast<uint8_t>(thePort ? thePort->fgIndex : 0);
}

struct Replacement {
    bool on = false;
    uint8_t a = 0, toA = 0, b = 0, toB = 0;
    uint8_t operator()(uint8_t v) const { return !on ? v : v == a ? toA : v == b ? toB : v; }
};
Replacement gReplacement;

OrvoCopyReplacing::OrvoCopyReplacing(uint8_t a, uint8_t toA, uint8_t b, uint8_t toB) {
    gReplacement = Replacement{true, a, toA, b, toB};
}
OrvoCopyReplacing::~OrvoCopyReplacing() { gReplacement = Replacement{}; }


namespace {

// The replaced copy over whole blocks of V's lanes; returns the bytes done.
template <typename V>
[[gnu::always_inline]] inline int32_t CopyReplacedBlocks(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t a,
                                                         uint8_t toA, uint8_t b, uint8_t toB, uint8_t skip) {
    constexpr int32_t n = sizeof(V);
    const V va = V{} + a, vb = V{} + b, ta = V{} + toA, tb = V{} + toB, s = V{} + skip;
    int32_t i = 0;
    for (; i + n <= count; i += n) {
        V v;
        std::memcpy(&v, src + i, n);
        V r = v == va ? ta : v == vb ? tb : v;
        const auto kept = r == s;
        uint64_t words[n / 8];
        std::memcpy(words, &kept, n);
        uint64_t any = 0, all = ~uint64_t{0};
        for (const uint64_t word : words) {
            any |= word;
            all &= word;
        }
        // Whole runs of copied or of skipped bytes: a store or nothing, the destination unread.
        if (all == ~uint64_t{0}) continue;
        if (any != 0) {
            V d;
            std::memcpy(&d, dst + i, n);
            r = kept ? d : r;
        }
        std::memcpy(dst + i, &r, n);
    }
    return i;
}

int32_t CopyReplacedNarrow(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t a, uint8_t toA, uint8_t b,
                           uint8_t toB, uint8_t skip) {
    return CopyReplacedBlocks<Lanes>(dst, src, count, a, toA, b, toB, skip);
}

using CopyReplacedProc = int32_t (*)(uint8_t*, const uint8_t*, int32_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t);

#if defined(__x86_64__) || defined(__i386__)
typedef uint8_t CopyWideLanes __attribute__((vector_size(32)));

__attribute__((target("avx2"))) int32_t CopyReplacedWide(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t a,
                                                         uint8_t toA, uint8_t b, uint8_t toB, uint8_t skip) {
    return CopyReplacedBlocks<CopyWideLanes>(dst, src, count, a, toA, b, toB, skip);
}

CopyReplacedProc ChooseCopyReplaced() {
    return __builtin_cpu_supports("avx2") ? CopyReplacedWide : CopyReplacedNarrow;
}
#else
CopyReplacedProc ChooseCopyReplaced() { return CopyReplacedNarrow; }
#endif

}  // namespace

void OrvoCopyReplacedSkipping(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t a, uint8_t toA, uint8_t b,
                              uint8_t toB, uint8_t skip) {
    static const CopyReplacedProc wide = ChooseCopyReplaced();
    int32_t i = wide(dst, src, count, a, toA, b, toB, skip);
    i += CopyReplacedNarrow(dst + i, src + i, count - i, a, toA, b, toB, skip);
    const Replacement r{true, a, toA, b, toB};
    for (; i < count; i++)
        if (const uint8_t v = r(src[i]); v != skip) dst[i] = v;
}

// skip replaced by itself: the plain copy through the same blocks.
void OrvoCopyBytesSkipping(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t skip) {
    OrvoCopyReplacedSkipping(dst, src, count, skip, skip, skip, skip, skip);
}

namespace {

// The source values a replaced copy leaves transparent: a, b and skip itself, those of them that
// end as skip, repeated to fill three.
struct SkippedSources {
    uint8_t value[3] = {};
    bool any = false;
};

SkippedSources Skipped(const Replacement& r, uint8_t skip) {
    SkippedSources s;
    int n = 0;
    for (const uint8_t v : {r.a, r.b, skip})
        if (r(v) == skip) s.value[n++] = v;
    s.any = n > 0;
    for (; n > 0 && n < 3; ++n) s.value[n] = s.value[0];
    return s;
}

// The invert table's formula, on the destination's V lanes at dst but those kept: the cube and the
// greys each run backwards, the system colours become the inversion index and that becomes 0 (it
// depends on no palette). Inlined into each caller, so that the lanes are those of its target.
template <typename V, typename Mask, bool Skips>
[[gnu::always_inline]] inline void InvertStored(uint8_t* dst, const Mask& kept) {
    V d;
    std::memcpy(&d, dst, sizeof d);
    // Counted from the cube's first and moved down by 128, for the lanes' signed compares: the cube
    // below 216, the greys below 235, the rest above; a grey's entry is 472 - d, its cube's
    // reckoning 237 - d less 21 (modulo 256).
    using Signed = decltype(d == d);
    const V x = d + (128 - kCubeFirst);
    const auto beyondCube = reinterpret_cast<V>(reinterpret_cast<Signed>(x) >= kGreyFirst - kCubeFirst - 128);
    const auto beyondGreys = reinterpret_cast<Signed>(x) >= 246 - kCubeFirst - 128;
    V r = beyondGreys ? V{} + kInversionIndex : (V{} + static_cast<uint8_t>(226 + 128)) - x - (beyondCube & 21);
    r &= ~reinterpret_cast<V>(d == kInversionIndex);
    if constexpr (Skips) r = kept ? d : r;
    std::memcpy(dst, &r, sizeof r);
}

// The xor pen over whole pairs of V's lanes (one test of the source for both); returns the bytes
// done.
template <typename V, bool Skips>
[[gnu::always_inline]] inline int32_t InvertBlocks(uint8_t* dst, const uint8_t* src, int32_t count,
                                                   const SkippedSources& k) {
    constexpr int32_t n = sizeof(V);
    using Mask = decltype(V{} == V{});
    const V s0 = V{} + k.value[0], s1 = V{} + k.value[1], s2 = V{} + k.value[2];
    int32_t i = 0;
    for (; i + 2 * n <= count; i += 2 * n) {
        Mask first{}, second{};
        if constexpr (Skips) {
            V v, w;
            std::memcpy(&v, src + i, n);
            std::memcpy(&w, src + i + n, n);
            first = (v == s0) | (v == s1) | (v == s2);
            second = (w == s0) | (w == s1) | (w == s2);
            const Mask both = first & second;
            uint64_t words[n / 8];
            std::memcpy(words, &both, n);
            uint64_t all = ~uint64_t{0};
            for (const uint64_t word : words) all &= word;
            if (all == ~uint64_t{0}) continue;  // all transparent: the row is not touched
        }
        InvertStored<V, Mask, Skips>(dst + i, first);
        InvertStored<V, Mask, Skips>(dst + i + n, second);
    }
    return i;
}

template <typename V>
[[gnu::always_inline]] inline int32_t InvertLanes(uint8_t* dst, const uint8_t* src, int32_t count,
                                                  const SkippedSources& k) {
    return k.any ? InvertBlocks<V, true>(dst, src, count, k) : InvertBlocks<V, false>(dst, src, count, k);
}

int32_t InvertNarrow(uint8_t* dst, const uint8_t* src, int32_t count, const SkippedSources& k) {
    return InvertLanes<Lanes>(dst, src, count, k);
}

// 32 lanes where the processor has them, chosen when first needed: the build itself assumes only
// the 16 every x86-64 has.
#if defined(__x86_64__) || defined(__i386__)
typedef uint8_t WideLanes __attribute__((vector_size(32)));

__attribute__((target("avx2"))) int32_t InvertWide(uint8_t* dst, const uint8_t* src, int32_t count,
                                                   const SkippedSources& k) {
    return InvertLanes<WideLanes>(dst, src, count, k);
}

int32_t (*ChooseInvert())(uint8_t*, const uint8_t*, int32_t, const SkippedSources&) {
    return __builtin_cpu_supports("avx2") ? InvertWide : InvertNarrow;
}
#else
int32_t (*ChooseInvert())(uint8_t*, const uint8_t*, int32_t, const SkippedSources&) { return InvertNarrow; }
#endif

}  // namespace

void OrvoInvertReplacedSkipping(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t a, uint8_t toA, uint8_t b,
                                 uint8_t toB, uint8_t skip) {
    static const auto invert = ChooseInvert();
    const SkippedSources k = Skipped(Replacement{true, a, toA, b, toB}, skip);
    int32_t i = invert(dst, src, count, k);
    i += InvertNarrow(dst + i, src + i, count - i, k);
    if (i == count) return;
    // The last few through the same lanes, from a copy: no byte beyond the row is read or written.
    uint8_t to[2 * kLanes] = {}, from[2 * kLanes] = {};
    const auto rest = static_cast<size_t>(count - i);
    std::memcpy(to, dst + i, rest);
    std::memcpy(from, src + i, rest);
    InvertNarrow(to, from, 2 * kLanes, k);
    std::memcpy(dst + i, to, rest);
}

void OrvoReplaceTwoBytes(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t a, uint8_t toA, uint8_t b,
                         uint8_t toB) {
    const Lanes va = Splat(a), vb = Splat(b), ta = Splat(toA), tb = Splat(toB);
    int32_t i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        const Lanes v = Load(src + i);
        Store(dst + i, Pick(Equal(v, va), ta, Pick(Equal(v, vb), tb, v)));
    }
    for (; i < count; i++) {
        const uint8_t v = src[i];
        dst[i] = v == a ? toA : v == b ? toB : v;
    }
}

uint8_t OrvoPrimGetPixel(int32_t x, int32_t y) {
    const OrvoPixels& px = OrvoCurrentPixels();
    if (!px.base || x < 0 || y < 0 || x >= px.width || y >= px.height) return 0;
    return Row(px, y)[x];
}

void OrvoPrimFillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t patternRow, int32_t patternColumn) {
    const OrvoPixels& px = OrvoCurrentPixels();
    GrafPtr port = thePort;
    int32_t top = y1;
    if (!port || !ClipToBitmap(px, x1, y1, x2, y2)) return;
    patternRow += y1 - top;
    OrvoAddDirtyRect(x1, y1, x2, y2);
    const int16_t mode = port->pnMode;
    const uint8_t fg = static_cast<uint8_t>(port->fgIndex);
    const uint8_t bk = static_cast<uint8_t>(port->bkIndex);
    const int32_t width = x2 - x1 + 1;
    if (mode & 0x80) {
        const uint8_t hilite = OrvoHiliteIndex();
        for (int32_t y = y1; y <= y2; ++y) {
            uint8_t* p = Row(px, y) + x1;
            for (int32_t i = 0; i < width; ++i) {
                if (p[i] == bk) p[i] = hilite;
                else if (p[i] == hilite) p[i] = bk;
            }
        }
        return;
    }
    const uint8_t flip = (mode & 4) ? 0xFF : 0x00;
    const int op = mode & 3;
    uint8_t* const base = px.base + x1;
    const ptrdiff_t stride = px.rowBytes;
    // A copy of one colour, whatever the rows, the most common fill of all: a memset a row, seen
    // from the whole pattern at once before anything is worked out row by row.
    uint64_t whole;
    std::memcpy(&whole, port->pnPat.pat, sizeof whole);
    whole ^= flip ? ~uint64_t{0} : 0;
    if (op == 0 && (whole == 0 || whole == ~uint64_t{0})) {
        const uint8_t colour = whole ? fg : bk;
        uint8_t* p = base + static_cast<ptrdiff_t>(y1) * stride;
        if (width >= 256) {
            for (int32_t y = y1; y <= y2; ++y, p += stride) std::memset(p, colour, static_cast<size_t>(width));
        } else {
            for (int32_t y = y1; y <= y2; ++y, p += stride) FillShortRun(p, colour, width);
        }
        return;
    }
    // The pattern's rows in the order this rect meets them, and the byte of each that is one colour
    // (-1 when it is not), taken before any pixel is written: held in registers, not read again
    // through the port after every row.
    uint8_t rows[8];
    int solid[8];
    for (int k = 0; k < 8; ++k) {
        rows[k] = port->pnPat.pat[(patternRow + k) & 7] ^ flip;
        solid[k] = op != 0 ? -1 : rows[k] == 0xFF ? fg : rows[k] == 0x00 ? bk : -1;
    }
    const uint8_t* invert = OrvoInvertTable();
    for (int32_t y = y1; y <= y2; ++y) {
        const uint8_t bits = rows[(y - y1) & 7];
        uint8_t* p = base + static_cast<ptrdiff_t>(y) * stride;
        if (solid[(y - y1) & 7] >= 0) {
            std::memset(p, solid[(y - y1) & 7], static_cast<size_t>(width));
            continue;
        }
        // on[k]: whether the pattern bit is set for a pixel whose column is k modulo 8 after alignment.
        bool on[8];
        for (int k = 0; k < 8; ++k) on[k] = (bits >> (7 - k)) & 1;
        int32_t phase = (x1 + patternColumn) & 7;
        switch (op) {
        case 0: {
            // The row repeats every 8 pixels: build 8 and copy them along.
            uint8_t run[8];
            for (int k = 0; k < 8; ++k) run[k] = on[(phase + k) & 7] ? fg : bk;
            int32_t i = 0;
            for (; i + 8 <= width; i += 8) std::memcpy(p + i, run, 8);
            for (int k = 0; i < width; ++i, ++k) p[i] = run[k];
            break;
        }
        case 1:
            for (int32_t i = 0; i < width; ++i)
                if (on[(phase + i) & 7]) p[i] = fg;
            break;
        case 2:
            for (int32_t i = 0; i < width; ++i)
                if (on[(phase + i) & 7]) p[i] = invert[p[i]];
            break;
        default:
            for (int32_t i = 0; i < width; ++i)
                if (on[(phase + i) & 7]) p[i] = bk;
            break;
        }
    }
}

int32_t OrvoPrimSaveSize(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t w = std::max(x2 - x1, 0);
    int32_t h = std::max(y2 - y1, 0);
    return w * h + 8;
}

void OrvoPrimSaveBits(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t* buffer) {
    int32_t w = std::max(x2 - x1, 0);
    int32_t h = std::max(y2 - y1, 0);
    const int16_t header[4] = {static_cast<int16_t>(x1), static_cast<int16_t>(y1), static_cast<int16_t>(h),
                               static_cast<int16_t>(w)};
    std::memcpy(buffer, header, sizeof header);
    uint8_t* rows = buffer + 8;
    std::memset(rows, 0, static_cast<size_t>(w) * static_cast<size_t>(h));
    const OrvoPixels& px = OrvoCurrentPixels();
    int32_t cx1 = x1, cy1 = y1, cx2 = x2 - 1, cy2 = y2 - 1;
    if (!ClipToBitmap(px, cx1, cy1, cx2, cy2)) return;
    for (int32_t y = cy1; y <= cy2; ++y)
        std::memcpy(rows + static_cast<ptrdiff_t>(y - y1) * w + (cx1 - x1), Row(px, y) + cx1,
                    static_cast<size_t>(cx2 - cx1 + 1));
}

void OrvoPrimRestoreBits(const uint8_t* buffer) {
    int16_t header[4];
    std::memcpy(header, buffer, sizeof header);
    int32_t x1 = header[0], y1 = header[1], h = header[2], w = header[3];
    const uint8_t* rows = buffer + 8;
    const OrvoPixels& px = OrvoCurrentPixels();
    int32_t cx1 = x1, cy1 = y1, cx2 = x1 + w - 1, cy2 = y1 + h - 1;
    if (!ClipToBitmap(px, cx1, cy1, cx2, cy2)) return;
    OrvoAddDirtyRect(cx1, cy1, cx2, cy2);
    for (int32_t y = cy1; y <= cy2; ++y)
        std::memcpy(Row(px, y) + cx1, rows + static_cast<ptrdiff_t>(y - y1) * w + (cx1 - x1),
                    static_cast<size_t>(cx2 - cx1 + 1));
}

void OrvoPrimCopyRow(int32_t x1, int32_t y, int32_t x2, int32_t toX, int32_t toY) {
    const OrvoPixels& px = OrvoCurrentPixels();
    if (!px.base || y < 0 || y >= px.height || toY < 0 || toY >= px.height) return;
    int32_t shift = toX - x1;
    // Source columns whose source and destination both lie in the bitmap.
    int32_t from = std::max({x1, 0, -shift});
    int32_t to = std::min({x2, px.width - 1, px.width - 1 - shift});
    if (from > to) return;
    OrvoAddDirtyRect(from + shift, toY, to + shift, toY);
    std::memmove(Row(px, toY) + from + shift, Row(px, y) + from, static_cast<size_t>(to - from + 1));
}

void OrvoPrimCopyBuffer(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t* source, int32_t sourceRowBytes,
                        uint8_t transparent) {
    const OrvoPixels& px = OrvoCurrentPixels();
    int32_t left = x1, top = y1;
    if (!ClipToBitmap(px, x1, y1, x2, y2)) return;
    source += static_cast<ptrdiff_t>(y1 - top) * sourceRowBytes + (x1 - left);
    OrvoAddDirtyRect(x1, y1, x2, y2);
    const bool xorMode = thePort && (thePort->pnMode & 3) == 2;
    // Without a replacement, one of a by a: the same lanes, no change.
    const Replacement r = gReplacement.on ? gReplacement : Replacement{true, 0, 0, 0, 0};
    for (int32_t y = y1; y <= y2; ++y, source += sourceRowBytes) {
        uint8_t* p = Row(px, y) + x1;
        if (xorMode) OrvoInvertReplacedSkipping(p, source, x2 - x1 + 1, r.a, r.toA, r.b, r.toB, transparent);
        else if (gReplacement.on) OrvoCopyReplacedSkipping(p, source, x2 - x1 + 1, r.a, r.toA, r.b, r.toB, transparent);
        else OrvoCopyBytesSkipping(p, source, x2 - x1 + 1, transparent);
    }
}
