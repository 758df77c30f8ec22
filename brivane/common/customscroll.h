// The application's own scroll bar: colour-icon arrows, bevelled page areas and a horizontal thumb
// carrying a label (a score window shows its measure number there), whose drag scrolls live once
// the mouse rests. It runs in the Control Manager through its own definition procedure.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/controls/Controls.h"
#include "toolbox/resources/ResourceContract.h"

// Fills the text of the thumb; on a vertical bar it is asked with vertical set and not drawn.
typedef void (*ScrollLabelProc)(ControlHandle control, char* buffer, size_t size, bool vertical);

// The bar's parts for its rectangle, value and range. A bar whose range is empty or that is too
// small for its arrows and thumb is inactive: no thumb, no page areas, no part answers a click.
struct CustomScrollGeometry {
    bool vertical;
    bool active;
    int16_t length;  // L: the thumb's travel
    Rect firstArrow, secondArrow, thumb, firstPage, secondPage;
};
CustomScrollGeometry ComputeCustomScrollGeometry(const Rect& r, int16_t value, int16_t min, int16_t max);
// The part code (20, 21, 129, 22, 23) under a point, 0 for none or an inactive bar.
int16_t CustomScrollPart(const CustomScrollGeometry& g, Point p);

// action (may be nil) is the owner's scrolling for the arrows and page areas during TrackControl,
// and for the thumb (part 129) during and after a drag. Nil when the control cannot be made.
ControlHandle NewScrollBar(WindowPtr window, const Rect* rect, int16_t min, int16_t max, ScrollLabelProc label,
                           ControlActionProcPtr action);
bool IsCustomScrollBar(ControlHandle control);
// The thumb's label as drawn: the label procedure's text, else the value + 1.
void GetCustomScrollLabel(ControlHandle control, char* buffer, size_t size);
// The keyboard: the arrow keys along the bar step it (parts 20 and 21), page up and down page it
// (22 and 23) through the action; home and end go to the ends and report part 129. True when the
// key was the bar's.
bool CustomScrollKey(ControlHandle control, char key);

// The arrows normal and pressed (vertical 107-110, horizontal 111-114) and the vertical thumb.
inline constexpr OrvoResourceNeed kCustomScrollNeeds[] = {
    {FourCC("cicn"), 105, 0, nullptr, 0}, {FourCC("cicn"), 107, 0, nullptr, 0},
    {FourCC("cicn"), 108, 0, nullptr, 0}, {FourCC("cicn"), 109, 0, nullptr, 0},
    {FourCC("cicn"), 110, 0, nullptr, 0}, {FourCC("cicn"), 111, 0, nullptr, 0},
    {FourCC("cicn"), 112, 0, nullptr, 0}, {FourCC("cicn"), 113, 0, nullptr, 0},
    {FourCC("cicn"), 114, 0, nullptr, 0},
};
