// Stands in for the score window until it is built: there is no window to redraw.
#include "scorewindow.h"

void InvalContent(Document*) {}
void InvalPortee(Document*, PorteeHandle) {}
