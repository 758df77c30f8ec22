// Stands in for the drum kind until it is built: its shape, with callbacks that draw nothing.
#include "bripobj.h"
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
