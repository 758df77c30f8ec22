// Stands in for the tempo kind until it is built: its shape, with callbacks that draw nothing.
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
