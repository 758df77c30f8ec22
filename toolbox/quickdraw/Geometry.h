// Rectangle and point arithmetic, word halves, pattern comparison and the random number generator.
#pragma once

#include "toolbox/memory/ByteStream.h"
#include "toolbox/quickdraw/QDTypes.h"

// A rectangle as resources hold it: top, left, bottom, right, big-endian.
inline Rect OrvoReadRect(OrvoReader& r) {
    Rect rect;
    rect.top = r.s16();
    rect.left = r.s16();
    rect.bottom = r.s16();
    rect.right = r.s16();
    return rect;
}

void SetRect(Rect* r, int16_t left, int16_t top, int16_t right, int16_t bottom);
// Sides at -32000 or beyond (left, top) or at 32000 or beyond (right, bottom) stay where they are,
// so wide-open rectangles stay wide open.
void OffsetRect(Rect* r, int16_t dh, int16_t dv);
// No normalisation of a rectangle that turns inside out.
void InsetRect(Rect* r, int16_t dh, int16_t dv);
bool EmptyRect(const Rect* r);
// Rectangles that only touch along an edge give true with an empty result; out may be a or b.
bool SectRect(const Rect* a, const Rect* b, Rect* out);
void UnionRect(const Rect* a, const Rect* b, Rect* out);
// The smallest rectangle holding both points, right and bottom one past the larger coordinates.
void Pt2Rect(Point p1, Point p2, Rect* out);
bool PtInRect(Point pt, const Rect* r);

// A point travelling as one 32-bit value keeps v in the low half and h in the high half.
inline int16_t HiWord(int32_t x) { return static_cast<int16_t>(x >> 16); }
inline int16_t LoWord(int32_t x) { return static_cast<int16_t>(x & 0xFFFF); }

bool OrvoEqualPattern(const Pattern* a, const Pattern* b);

extern int32_t randSeed;
int16_t Random();
