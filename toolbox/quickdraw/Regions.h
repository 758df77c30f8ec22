// Regions: construction, the four boolean operations through one scan-line engine, offsetting,
// insetting and the point and rectangle tests. Rectangular and empty regions have rgnSize 10; the
// empty region has the box (0, 0, 0, 0). Every operation resizes its destination as needed; a
// result larger than a region can hold (rgnSize is 16 bits) becomes the empty region.
#pragma once

#include <vector>

#include "toolbox/quickdraw/QDTypes.h"

RgnHandle NewRgn();
void DisposeRgn(RgnHandle rgn);
void SetEmptyRgn(RgnHandle rgn);
void RectRgn(RgnHandle rgn, const Rect* r);
void SetRectRgn(RgnHandle rgn, int16_t left, int16_t top, int16_t right, int16_t bottom);
void CopyRgn(RgnHandle src, RgnHandle dst);
// The box moves by the OffsetRect rule; points that would leave the coordinate range stop at its
// edge. The empty region stays as it is.
void OffsetRgn(RgnHandle rgn, int16_t dh, int16_t dv);
// Moves every boundary inward by dh horizontally and dv vertically (outward when negative): a pixel
// stays when every pixel within dh columns and dv rows of it is in the region.
void InsetRgn(RgnHandle rgn, int16_t dh, int16_t dv);

bool EmptyRgn(RgnHandle rgn);
bool PtInRgn(Point pt, RgnHandle rgn);
// Over-inclusive: a span ending exactly at rect.left, or a box only touching rect, counts as meeting.
bool RectInRgn(const Rect* r, RgnHandle rgn);
bool EqualRgn(RgnHandle a, RgnHandle b);

// The destination may be one of the sources.
void SectRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void UnionRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void DiffRgn(RgnHandle a, RgnHandle b, RgnHandle dst);
void XorRgn(RgnHandle a, RgnHandle b, RgnHandle dst);

// The current port's clip region.
void GetClip(RgnHandle rgn);
void SetClip(RgnHandle rgn);

// True when a region block is well formed: rgnSize even, at least 10 and within the handle; scan
// lines in ascending rows, each with an even number of ascending points below 0x7FFF; the coverage
// closed by the last scan line; the end word in place. Readers of outside data check with it.
bool OrvoValidRgn(RgnHandle rgn);
// Recomputes the box of a region's scan lines and turns two-line and empty lists into the
// rectangular form.
void OrvoNormaliseRgn(RgnHandle rgn);
// The scan-line words after the header (y, points, 0x7FFF ...), and how many there are.
const int16_t* OrvoRgnScanLines(RgnHandle rgn, int32_t* words);
// Makes rgn the region of the given scan-line words (without the final 0x7FFF), normalised; false
// when it would not fit in a region or memory ran out, rgn then unchanged.
bool OrvoSetRgnScanLines(RgnHandle rgn, const int16_t* words, int32_t count);

// Runs a region down the rows: the coverage of each row from the scan lines at or above it. Reads
// only within the region's block, so a damaged region cannot lead it astray.
class OrvoRgnCursor {
public:
    explicit OrvoRgnCursor(RgnHandle rgn);
    // Row of the next scan line not yet merged; 0x7FFF when none is left.
    int32_t NextY() const;
    // Merges every scan line whose row is at or above y into spans, a row's coverage as ascending
    // boundaries (start, end, start, end ...).
    void RunTo(int32_t y, std::vector<int16_t>& spans);
    // Steps to the next band of rows sharing one coverage: rows top to bottom - 1 covered by spans.
    // false when no band is left.
    bool NextBand(int32_t* top, int32_t* bottom, std::vector<int16_t>& spans);
    // Whether every scan line read so far held an even number of strictly ascending points, none at
    // the lowest coordinate (a rectangle's always does): then coverage lists stay lists of spans.
    bool Plain() const;

private:
    void ReadNextY();
    const int16_t* p_ = nullptr;
    const int16_t* end_ = nullptr;
    int16_t rect_[10] = {};
    int32_t nextY_ = kRgnEnd;
    bool ownLines_ = false;
    bool plain_ = true;
    std::vector<int16_t> sorted_;
};

// Exclusive-or merge of two ascending boundary lists: equal values cancel in pairs.
void OrvoXorMerge(const int16_t* a, size_t n, const int16_t* b, size_t m, std::vector<int16_t>& out);
void OrvoXorSpans(const std::vector<int16_t>& a, const std::vector<int16_t>& b, std::vector<int16_t>& out);
