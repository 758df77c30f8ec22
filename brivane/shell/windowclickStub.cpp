// Stands in for the click dispatch until it is built: a click only brings its window forward.
#include "windowclick.h"

#include "floatwin.h"

bool DoWindowClick(WindowPtr window, const EventRecord*, int16_t* out, int16_t) {
    if (out) *out = 0;
    if (window && window != FrontNonFloatingWindow()) SelectDocumentWindow(window);
    return window != nullptr;
}
