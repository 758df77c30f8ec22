// Clicks in the content of the application's windows: the score view and its editing tools, the
// floating windows' items.
#pragma once

#include <cstdint>

#include "toolbox/events/Events.h"

// clicks: the event loop's counter (0 single, 1 double...). out, when not nil, gets the dialog item
// hit. True when the click was taken.
bool DoWindowClick(WindowPtr window, const EventRecord* event, int16_t* out, int16_t clicks);
