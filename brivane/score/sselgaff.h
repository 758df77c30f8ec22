// Tablature of a pitched staff.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct Tablature {
    int16_t top;        // y of the first string line (set when drawn)
    int16_t height;     // (strings + 2) x (textSize + 1)
    Handle fingering;   // one 16-bit entry per note event: string x 256 + fret; 254 rest; -1 none
    int16_t spare;
    int16_t kind;       // 0 guitar, 1 bass, 2 custom string set, -1 none
    int16_t strings;    // at most 16
    int16_t frets;
    int16_t openPitches[16];
    int16_t handSpan;
    int16_t moveCost;
    int16_t openStringCost;
    int16_t stringCost;
    int16_t window;
    uint8_t letRing;
    uint8_t pad;
    int16_t textSize;
    int16_t face;
    uint8_t lineColour;
    uint8_t numberColour;
    uint8_t option;
};

// Gives the staff a cleared tablature when it has none; false when out of memory.
bool NewTablature(PorteeHandle staff);
// Frees the staff's tablature and its fingering.
void DisposeTablature(PorteeHandle staff);
// A copy of the record and its fingering; null when none or when either copy fails.
Handle DuplicateTablature(PorteeHandle staff);
