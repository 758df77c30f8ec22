// The writers every pixel of QuickDraw passes through, the pen runs built on them, the verb pens
// and lines. Pen modes act on palette indexes: bit 7 the hilite mode, bit 2 an inverted pattern,
// bits 0-1 copy, or, xor (through the invert table) and bic. Patterns are aligned to local
// coordinates: pixel (h, v) uses bit 7 - (h & 7) of row v & 7.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

// Device coordinates, bounds inclusive, clipped by the clip cache band by band. The writer keeps
// the cache's current band between calls, so calls on nearby rows do not run the region again.
void OrvoFillDeviceRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Exclusive bounds; a buffer of palette indexes, bytes equal to transparent left out.
void OrvoCopyPixelBuffer(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t* buffer, int32_t rowBytes,
                         uint8_t transparent);
// Forgets the writers' current band (it is also forgotten whenever the clip cache changes).
void OrvoResetWriterBand();

// Pen runs, local coordinates. The pen hangs right of and below the points it is given.
// Columns min(h1, h2) to max(h1, h2) + pnSize.h - 1, rows v to v + pnSize.v - 1; pnLoc := (h2, v).
void OrvoPenSpan(int32_t h1, int32_t v, int32_t h2);
// The pen stretched from va to vb; nothing while a region is being built. pnLoc := (h, vb).
void OrvoPenVRun(int32_t h, int32_t va, int32_t vb);
void OrvoPaintRectBody(int32_t left, int32_t top, int32_t right, int32_t bottom);
// The outline with the current pen, which lies inside the rect.
void OrvoFrameRectBody(int32_t left, int32_t top, int32_t right, int32_t bottom);
// Shallow lines row by row, steep ones column by column, in 16.16 steps. While a region is being
// built, every column the line crosses gets exactly one pixel, so the region's edges toggle once.
// The steps that cannot reach what the line may change are left out (their pixels would all be
// clipped; while a bounded region is built, those above its window are folded into its top row), so
// the cost follows the pixels drawn, not the line's length.
void OrvoDrawLine(int32_t ha, int32_t va, int32_t hb, int32_t vb);
// The clip cache's box in the port's local coordinates, widened by widen on every side and kept
// within the coordinate plane: what drawing in the port can still change. False when it is empty.
bool OrvoReachableBox(int32_t widen, Rect* box);
// The rows (local, inclusive) whose pen runs can still change anything, by the same rules; foldRow
// is the row that runs above a bounded region's window act on, INT32_MIN when there is none.
void OrvoReachableRows(int32_t* top, int32_t* bottom, int32_t* foldRow);

enum class OrvoVerb { Fill, Erase, Frame, Text, Invert, Paint };
// Sets the pen of a verb (size 1 x 1 first), with recording suspended. The invert pen takes the
// hilite mode once when HiliteMode bit 7 is clear, and sets the bit again.
void OrvoSetVerbPen(OrvoVerb verb);

void LineTo(int16_t h, int16_t v);
void Line(int16_t dh, int16_t dv);
