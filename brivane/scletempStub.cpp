// Stands in for the tempo kind until it is built: its shape, with callbacks that draw nothing, and
// the tempo table.
#include <algorithm>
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
    static int16_t table[128];
    static bool built = false;
    if (!built) {
        for (int s = 1; s <= 127; s++) table[s] = static_cast<int16_t>(25.0 * std::pow(1.022248561, s - 1));
        table[0] = table[1];
        built = true;
    }
    return table[std::clamp<int16_t>(step, 1, 127)];
}
