/*
 * Works on rectangles with 16-bit sides, where right and bottom lie one past the last point
 * inside. The rectangle functions share no state and write only through the pointers they are
 * given; Random instead advances randSeed on each call. UnionRect leans on EmptyRect to leave out
 * empty operands, while SectRect uses a looser test of its own.
 */
#include "toolbox/quickdraw/Geometry.h"

#include <algorithm>
#include <cstring>

int32_t randSeed = 1;

void SetRect(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom) {
    r->top = top;
    r->left = left;
    r->bottom = bottom;
    r->right = right;
}

void OffsetRect(Rect* r, int16_t dh, int16_t dv) {
    if (dh == 0 && dv == 0) return;
    // The side is tested before it moves: a right side of 31999 moved by 10 becomes 32009, and
    // from then on stays.
    auto low = [](int16_t side, int16_t d) {
        return side > -32000 ? static_cast<int16_t>(side + d) : side;
    };
    auto high = [](int16_t side, int16_t d) {
        return side < 32000 ? static_cast<int16_t>(side + d) : side;
    };
    r->left = low(r->left, dh);
    r->top = low(r->top, dv);
    r->right = high(r->right, dh);
    r->bottom = high(r->bottom, dv);
}

void InsetRect(Rect* r, int16_t dh, int16_t dv) {
    r->left = static_cast<int16_t>(r->left + dh);
    r->right = static_cast<int16_t>(r->right - dh);
    r->top = static_cast<int16_t>(r->top + dv);
    r->bottom = static_cast<int16_t>(r->bottom - dv);
}

bool EmptyRect(const Rect* r) { return !(r->left < r->right && r->top < r->bottom); }

bool SectRect(const Rect* a, const Rect* b, Rect* out) {
    if (a->bottom >= b->top && a->right >= b->left && b->bottom >= a->top && b->right >= a->left) {
        // Built apart from out, since out may be one of the operands still being read.
        Rect r;
        r.top = std::max(a->top, b->top);
        r.left = std::max(a->left, b->left);
        r.bottom = std::min(a->bottom, b->bottom);
        r.right = std::min(a->right, b->right);
        *out = r;
        return true;
    }
    *out = Rect{0, 0, 0, 0};
    return false;
}

void UnionRect(const Rect* a, const Rect* b, Rect* out) {
    // An empty operand adds nothing, whatever its sides; when both are empty, out gets b.
    if (EmptyRect(a)) {
        *out = *b;
        return;
    }
    if (EmptyRect(b)) {
        *out = *a;
        return;
    }
    Rect r;
    r.top = std::min(a->top, b->top);
    r.left = std::min(a->left, b->left);
    r.bottom = std::max(a->bottom, b->bottom);
    r.right = std::max(a->right, b->right);
    *out = r;
}

void Pt2Rect(Point p1, Point p2, Rect* out) {
    out->top = std::min(p1.v, p2.v);
    out->left = std::min(p1.h, p2.h);
    out->bottom = static_cast<int16_t>(std::max(p1.v, p2.v) + 1);
    out->right = static_cast<int16_t>(std::max(p1.h, p2.h) + 1);
}

bool PtInRect(Point pt, const Rect* r) {
    return r->left <= pt.h && pt.h < r->right && r->top <= pt.v && pt.v < r->bottom;
}

bool OrvoEqualPattern(const Pattern* a, const Pattern* b) { return std::memcmp(a->pat, b->pat, 8) == 0; }

// Park-Miller in 16-bit halves, kept modulo 2^32 with no final reduction, as the stored seeds of
// earlier runs expect.
int16_t Random() {
    uint32_t seed = static_cast<uint32_t>(randSeed);
    int32_t hi = randSeed >> 16;
    uint32_t lo = seed & 0xFFFF;
    uint32_t p = lo * 16807u;
    uint32_t q = static_cast<uint32_t>(hi) * 16807u + static_cast<uint32_t>(static_cast<int32_t>(p) >> 16);
    // Product bits from 31 up are added back at the bottom, as 2^31 leaves 1 modulo 2^31 - 1. Seed
    // 1 gives 16807; the next call has p = 282475249 and q = 4310, and returns the low half,
    // 15089.
    uint32_t next = (p & 0xFFFF) + ((q & 0x7FFF) << 16) + (q >> 15);
    randSeed = static_cast<int32_t>(next);
    return static_cast<int16_t>(next & 0xFFFF);
}
