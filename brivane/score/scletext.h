// The text staff kind.
#pragma once

#include "scorefwd.h"

void InstallTextKind(PorteeHandle staff);
