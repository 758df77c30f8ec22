// Edit operations on the selection of a part, and the tidying of rests they share.
#pragma once

#include "scorefwd.h"

// Every bar-filling rest of the staff reaches from its start to the next bar line, and the last
// measure is padded: the staff follows bar lines that moved.
void FitBarRests(PorteeHandle staff);
