// Stands in for the drawing of repeat marks until the staves are drawn: no mark is drawn, so none
// has a rectangle to hit.
#include "scoda.h"

bool GetRepeatMarkRect(Document*, PorteeHandle, int16_t, Rect* rect) {
    if (rect) *rect = Rect{0, 0, 0, 0};
    return false;
}
