// Stands in for the tempo kind until it is built: its shape, with callbacks that draw nothing, and
// the tempo table.
#include <cmath>

#include "bripobj.h"
#include "score.h"
#include "scletemp.h"

void InstallTempoKind(PorteeHandle staff) {
    InstallEmptyPorteeKind(staff);
    Portee& s = **staff;
    s.kind = kPorteeTempo;
    s.basePitch = 0;
    s.pitched = 0;
    s.headerIcons = 0;
    s.instrument = -1;
}

int16_t TempoStepToPercent(int16_t step) {
    if (step < 1) step = 1;
    if (step > 127) step = 127;
    return static_cast<int16_t>(25.0 * std::pow(1.022248561, step - 1));
}
