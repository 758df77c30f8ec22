// The guitar chord dictionary: chord shapes for a six-string guitar. Only the entry record exists
// so far; the dictionary file stores entries in the form the score file gives them (scorerecords.h).
#pragma once

#include <cstdint>

#include "briconv.h"
#include "toolbox/MacTypes.h"

enum : int16_t {
    kGuitarStrings = 6,
    kGuitarChordRows = 5,  // frets shown on the grid
};

struct GuitarChordDot {
    uint8_t row;          // 0-4 from the base fret
    uint8_t firstString;  // 0 low E to 5 high E; a barre when the two differ
    uint8_t lastString;
};

struct GuitarChord {
    Chord chord;
    char marks[kGuitarStrings];  // per string, drawn above it; 'X' or 'x': not played
    uint8_t baseFret;            // fret of the first row, at least 1
    uint8_t preferred;           // an exact match ends the search
    uint8_t movable;             // may be matched by transposition
    uint8_t dotCount;
    Handle dots;                 // dotCount GuitarChordDots, owned
};

// At start-up: the dictionary from ACCGUIT.DAT, unless it is loaded already.
void LoadGuitarChords();
