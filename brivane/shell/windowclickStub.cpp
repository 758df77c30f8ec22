// Stands in for the click dispatch until it is built: a click on a floating window's item goes to
// that window, any other click only brings its window forward.
#include "windowclick.h"

#include "floatwin.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/quickdraw/GrafPort.h"

bool DoWindowClick(WindowPtr window, const EventRecord* event, int16_t* out, int16_t clicks) {
    if (out) *out = 0;
    if (window && event && IsFloatingWindow(window)) {
        GrafPtr saved = thePort;
        SetPort(window);
        Point where = event->where;
        GlobalToLocal(&where);
        SetPort(saved);
        // FindDItem counts from 0.
        const auto item = static_cast<int16_t>(FindDItem(window, where) + 1);
        if (out) *out = item;
        ClickFloatingWindow(window, item, clicks > 0);
        return true;
    }
    if (window && window != FrontNonFloatingWindow()) SelectDocumentWindow(window);
    return window != nullptr;
}
