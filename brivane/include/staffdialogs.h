// Staff and score dialogs.
#pragma once

#include "scorefwd.h"

// Refreshes the staves-and-instruments list dialog when it is open on this part.
void RefreshPorteeListDialog(PartHandle part);
