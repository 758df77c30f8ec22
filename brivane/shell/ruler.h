// The measure ruler at the top of a score window's view: the measures' numbers, the whole-measure
// selection, and with proportional widths the drag of a measure's width.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

// 15 while the ruler is shown, else 0.
int16_t GetRulerHeight(const Document* doc);
// Over the music column, 14 pixels from the view's top.
void GetRulerRect(const Document* doc, Rect* rect);
// The button left of it, above the header strip.
void GetRulerPopupRect(const Document* doc, Rect* rect);
// The ruler's columns, 15 pixels just below the top bands.
void GetBandUnderRuler(const Document* doc, Rect* rect);
// Drawn again at the next update.
void InvalRuler(Document* doc);
void InvalBandUnderRuler(Document* doc);
// Both false while the ruler is hidden; the button only with proportional widths.
bool IsInRuler(const Document* doc, Point point);
bool IsInRulerPopup(const Document* doc, Point point);
// Within 4 pixels of a bar line, with proportional widths only.
bool IsOnMeasureEdge(const Document* doc, Point point);
// The cells of the measures from t0 to t1 that meet box; the ruler's height. With originX the cells
// start at ruler.left where part x originX falls (a printed system), else at their window x.
int16_t DrawRuler(Document* doc, const Rect& ruler, int32_t t0, int32_t t1, const Rect& box, const int32_t* originX = nullptr);
// Whole measures on every staff, from the clicked one to the one under the mouse.
void MeasureSelectionClick(Document* doc, Point point, int16_t clicks);
// The width factor of the measure left of the bar line under the mouse.
void MeasureWidthDrag(Document* doc, Point point, int16_t clicks);
// The factor that makes the measure's cell that wide; the current factor for a measure of no
// natural width.
int16_t MeasureWidthFactorFor(PartHandle part, int32_t measure, int32_t cellWidth);
// With proportional widths, the button's menu: every factor back to 1000, or the crowded measures
// widened, each after a question.
void RulerPopup(Document* doc, Point point);
// Raises the factor of every measure whose shortest note is narrower than 8 pixels; never lowers.
void WidenCrowdedMeasures(PartHandle part);

// The pop-up button's icon and the width factor's slider.
inline constexpr int16_t kRulerPopupIcon = 121;
inline constexpr int16_t kWidthFactorSlider = 135;
inline constexpr int16_t kRulerMenuTexts = 1036;
inline constexpr int16_t kResetWidthsQuestion = 259;  // in 'STR#' 1000
inline constexpr OrvoStringNeed kRulerStrings[] = {
    {kRulerMenuTexts, 1, 2},
    {1000, kResetWidthsQuestion, kResetWidthsQuestion},
};
inline constexpr OrvoResourceNeed kRulerNeeds[] = {
    {FourCC("cicn"), kRulerPopupIcon, 0, nullptr, 0},
    {FourCC("POTA"), kWidthFactorSlider, 8, nullptr, 0},
};
