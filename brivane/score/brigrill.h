// The chord grid of a part: one entry per used measure, each with one to four chord slots.
#pragma once

#include <cstdint>

#include "briconv.h"
#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct GridMeasure {
    uint8_t chordCount;  // slots in use, 1-4
    uint8_t pad;
    Chord chords[4];
};

// Entry i of a grid handle: zeroed, one slot, four empty chords at octave 4.
void InitGridMeasure(Handle grid, int16_t i);
// Gives the grid n entries, new ones initialised (the handle is made when missing); nothing when
// it has n already. The count stays as it was when the grid cannot grow.
void SetGridMeasureCount(PartHandle part, int16_t n);
// Grows the grid to the used measures and writes the names of its fixed chords again.
void RebuildGridChordNames(PartHandle part);
// The notes changed: automatic chord detection must run again, and the grid row is redrawn.
void RefreshGridRow(PartHandle part);
// The chords of measures first..last move by semitones, as the notes of those measures did.
void TransposeGrid(PartHandle part, int16_t first, int16_t last, int16_t semitones);
// Index of the last grid measure with a used chord whose name is fixed; 0 when none.
int16_t FindLastFixedGridMeasure(PartHandle part);
// n entries opened at m (the grid first grown to reach m), or n entries from m taken out; the row
// is redrawn.
void InsertGridMeasures(PartHandle part, int16_t m, int16_t n);
void DeleteGridMeasures(PartHandle part, int16_t m, int16_t n);
// Frees the grid (handle and count cleared).
void DisposeGrid(PartHandle part);
// Forgets the grid without freeing it (it was handed to another part).
void ClearGrid(PartHandle part);
// A copy of the grid handle; null when none or out of memory.
Handle DuplicateGrid(PartHandle part);
