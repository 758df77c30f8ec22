// Stands in for the drum kind until it is built: its shape, with callbacks that draw nothing, and
// its grid step.
#include <algorithm>

#include "bripobj.h"
#include "measures.h"
#include "sclebat.h"
#include "score.h"

void InstallDrumKind(PorteeHandle staff) {
    InstallEmptyPorteeKind(staff);
    Portee& s = **staff;
    s.kind = kPorteeDrum;
    s.basePitch = 0;
    s.pitched = 0;
    s.headerIcons = 2;
    s.chordLineFlags = 0;
}

int32_t GetDrumGridTicks(PorteeHandle staff, int32_t time) {
    if (!staff || !(**staff).part) return 1;
    int16_t key = 0, numerator = 0, denominator = 0;
    int32_t length = GetSignatureAtTime((**staff).part, time, &key, &numerator, &denominator);
    int32_t cells = std::max<int32_t>(numerator, 1) * std::max<int32_t>((**staff).drumDivision, 1);
    return std::max<int32_t>(length / cells, 1);
}
