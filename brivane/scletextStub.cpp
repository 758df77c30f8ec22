// Stands in for the text kind until it is built: its shape, with callbacks that draw nothing. A
// text staff holds no notes and no tablature.
#include "bripobj.h"
#include "score.h"
#include "scletext.h"
#include "sselgaff.h"

void InstallTextKind(PorteeHandle staff) {
    InstallEmptyPorteeKind(staff);
    ClearNoteEvents(staff);
    DisposeTablature(staff);
    Portee& s = **staff;
    s.kind = kPorteeText;
    s.basePitch = 0;
    s.pitched = 0;
    s.headerIcons = 1;
    s.instrument = -1;
    s.chordLineFlags = 0;
}
