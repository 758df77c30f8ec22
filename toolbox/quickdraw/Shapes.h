// The shape verbs: rectangles, ovals, rounded rectangles, arcs and wedges, polygons. Each records
// its own opcodes only; none draws while the pen is hidden (pnVis < 0), but all still record.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

void FrameRect(const Rect* r);
void PaintRect(const Rect* r);
void EraseRect(const Rect* r);
void InvertRect(const Rect* r);
void FillRect(const Rect* r, const Pattern* pat);
// Dims an area: every other pixel to the background index.
void OrvoGrayRect(const Rect* r);

void FrameOval(const Rect* r);
void PaintOval(const Rect* r);
void EraseOval(const Rect* r);
void InvertOval(const Rect* r);
void FillOval(const Rect* r, const Pattern* pat);
// The midpoint ellipses, in horizontal spans of the current pen (local coordinates).
void OrvoFillEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry);
void OrvoFrameEllipse(int32_t cx, int32_t cy, int32_t rx, int32_t ry);

// Corners are quarter circles of one radius (ovalWidth + ovalHeight) / 4, kept within the rect.
void FrameRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void PaintRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void EraseRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void InvertRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight);
void FillRoundRect(const Rect* r, int16_t ovalWidth, int16_t ovalHeight, const Pattern* pat);

// Angles in degrees clockwise from 12 o'clock.
void FrameArc(const Rect* r, int16_t startAngle, int16_t arcAngle);
void PaintArc(const Rect* r, int16_t startAngle, int16_t arcAngle);
void EraseArc(const Rect* r, int16_t startAngle, int16_t arcAngle);
void InvertArc(const Rect* r, int16_t startAngle, int16_t arcAngle);
void FillArc(const Rect* r, int16_t startAngle, int16_t arcAngle, const Pattern* pat);
Point OrvoPointOnOval(const Rect* r, int32_t angle);
// MoveTo the start point, then the arc as a polyline of LineTo calls.
void OrvoFrameArcBody(const Rect* r, int16_t startAngle, int16_t arcAngle);

// The point count (polySize - 10) / 4 is taken only as far as the handle holds points.
void FramePoly(PolyHandle poly);
void PaintPoly(PolyHandle poly);
void ErasePoly(PolyHandle poly);
void InvertPoly(PolyHandle poly);
void FillPoly(PolyHandle poly, const Pattern* pat);
// The points a polygon handle really holds; nil and 0 for a damaged one.
const Point* OrvoPolyPoints(PolyHandle poly, int32_t* count);
