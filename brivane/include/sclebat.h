// The drum staff kind.
#pragma once

#include <cstdint>

#include "scorefwd.h"

void InstallDrumKind(PorteeHandle staff);

// The drum grid step at time: the length of the measure there over numerator x drumDivision, at
// least 1 tick.
int32_t GetDrumGridTicks(PorteeHandle staff, int32_t time);
