// The drum staff kind.
#pragma once

#include "scorefwd.h"

void InstallDrumKind(PorteeHandle staff);
