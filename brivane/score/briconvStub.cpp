// Stands in for the chord symbols until chord spelling is built: only the empty chord.
#include <cstring>

#include "briconv.h"

void InitChord(Chord* chord) {
    std::strcpy(chord->name, "...");
    chord->root = -1;
    chord->alteration = 2;
    chord->third = 0;
    chord->seventh = 2;
    chord->fifth = 0;
    chord->ninth = 2;
    chord->voicing = 0;
}
