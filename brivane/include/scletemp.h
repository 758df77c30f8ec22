// The tempo staff kind.
#pragma once

#include <cstdint>

#include "scorefwd.h"

void InstallTempoKind(PorteeHandle staff);

// The tempo in per cent of tempo step s (clamped to 1..127): 25 x 1.022248561^(s - 1), truncated.
int16_t TempoStepToPercent(int16_t step);
