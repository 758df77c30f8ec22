// The score window's redrawing requests.
#pragma once

#include "scorefwd.h"

// The whole score view is redrawn later.
void InvalContent(Document* doc);
// The staff's band is redrawn later.
void InvalPortee(Document* doc, PorteeHandle staff);
