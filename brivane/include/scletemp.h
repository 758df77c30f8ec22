// The tempo staff kind.
#pragma once

#include "scorefwd.h"

void InstallTempoKind(PorteeHandle staff);
