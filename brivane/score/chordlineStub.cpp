// Stands in for the chord-name line until it is built: its data is only freed and marked stale.
#include "chordline.h"

#include "brigrill.h"
#include "score.h"
#include "services.h"

void DisposeChordNames(PorteeHandle staff) { DisposeHandleAndClear(&(**staff).chordLine); }

void InvalidateChordNames(PartHandle part) {
    if (!part) return;
    RefreshGridRow(part);
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        Portee& s = **(**part).staves[i];
        s.chordNamesValid = 0;
        s.fingeringValid = 0;
    }
}
