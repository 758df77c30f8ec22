// Ticks (1/60 second) and dates (seconds since 1904).
#pragma once

#include "toolbox/MacTypes.h"

int32_t TickCount();
void GetDateTime(uint32_t* seconds);
