// Chord symbols. Only the record exists so far; the conversions come with chord spelling.
#pragma once

#include <cstdint>

// A chord symbol, copied by value (grid slots, chord diagrams, the guitar chord dictionary).
struct Chord {
    char name[15];       // shown as it stands when fixedName is set; "..." in a new chord
    int8_t root;         // letter 0-6 (C..B) of the root; -1 no chord
    int16_t alteration;  // 1 sharp, 2 none, 3 flat
    int16_t third;       // offset from a major third: -1 minor, 0 major, 1 sus4, 2 absent
    int16_t seventh;     // offset from a major seventh: -2 sixth, -1 minor, 0 major, 2 absent
    int16_t fifth;       // offset from a perfect fifth: -1 diminished, 0, 1 augmented, 2 omitted
    int16_t ninth;       // offset from a ninth: -1 flat, 0, 1 sharp, 2 absent
    uint8_t fixedName;   // entered as text: automatic detection leaves it alone
    uint8_t pad;
    int16_t octave;      // octave of the root for sounding (4)
    int16_t voicing;     // inversion 0-8
};
static_assert(sizeof(Chord) == 32, "the chord symbol is 32 bytes");

// No chord: name "...", root -1, no alteration, major third, no seventh, perfect fifth, no ninth,
// root position. fixedName and octave are left as they are.
void InitChord(Chord* chord);
