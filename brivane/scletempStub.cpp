// Stands in for the tempo kind until it is built: its shape, with callbacks that draw nothing, the
// tempo table, and the showing of the tempo staff without a window to lay out again.
#include <cmath>

#include "bripobj.h"
#include "score.h"
#include "scletemp.h"
#include "services.h"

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

void ShowTempoPortee(Document* doc, bool show) {
    if (!doc) return;
    doc->tempoShown = show ? 1 : 0;
    PartHandle part = doc->currentPart;
    if (!part) return;
    PorteeHandle staff = nullptr;
    for (int16_t i = 0; i < (**part).staffCount && !staff; i++)
        if ((**(**part).staves[i]).kind == kPorteeTempo) staff = (**part).staves[i];
    if (!staff) {
        staff = NewPorteeOfKind(part, kPorteeTempo);
        if (!staff) return;
        CopyBoundedText((**staff).name, sizeof (**staff).name, GetStrText(20));
    }
    (**staff).shown = doc->tempoShown;
}
