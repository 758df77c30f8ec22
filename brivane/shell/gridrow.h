// The chord grid's row in a score window: each measure's slots named under the ruler, a click
// editing the slot under it and a shift-click cycling the measure's slot count.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// The measure and slot of the grid under window x; false left of the music or past the grid.
bool FindGridSlotAtX(const Document* doc, int32_t x, int16_t* measure, int16_t* slot);
// Draws the row where it meets box while the document shows it.
void DrawGridRow(Document* doc, const Rect& box);
bool IsInGridRow(const Document* doc, Point point);
// The measure's slots go 1, 2, 3, 4 and round again; the new slots start empty.
void CycleGridSlots(Document* doc, int16_t measure);
// The chord editor on the slot; on OK the slot keeps the chord as entered. True when changed.
bool EditGridSlot(Document* doc, int16_t measure, int16_t slot);
void GridRowClick(Document* doc, Point point, bool shift);
