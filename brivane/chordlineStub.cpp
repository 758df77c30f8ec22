// Stands in for the chord-name line until it is built.
#include "chordline.h"

#include "score.h"
#include "services.h"

void DisposeChordNames(PorteeHandle staff) { DisposeHandleAndClear(&(**staff).chordLine); }
