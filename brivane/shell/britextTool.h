// The text tool in the score window: hit testing, creating, editing, moving and resizing text
// objects, and their red frames when selected.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// The first object (from the first visible staff down) whose rectangle holds pt, flashed, or -1;
// *corner when pt lies within 8 pixels of its bottom-right corner.
int16_t FindTextAt(Document* doc, Point pt, PorteeHandle* staff, bool* corner);
// The text tool's click on staff index staffIndex (-1 none); false when nothing was done.
bool ClickText(Document* doc, int16_t staffIndex, Point pt, bool edit);
// The selected objects of the shown staves framed in red.
void RedrawSelectedTexts(Document* doc);
