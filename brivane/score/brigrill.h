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
// Slots in use, kept to 1-4 whatever the entry holds.
int16_t GridSlotCount(const GridMeasure& m);
// Score ticks from the part's start of slot `slot` of `slots` in measure: measures laid end to end
// at the part's default length, each cut in equal parts, so signature changes move no slot.
int32_t GridSlotStart(PartHandle part, int16_t measure, int16_t slot, int16_t slots);
// n fresh entries at measure m, the later ones moved up (the grid reaches at least m first).
void InsertGridMeasures(PartHandle part, int16_t m, int16_t n);
// Entries m..m+n-1 go; deleting to the end cuts the grid at m.
void DeleteGridMeasures(PartHandle part, int16_t m, int16_t n);
// The root moved by semitones, spelled with sharps, the octave following whole octaves crossed.
void TransposeChordRoot(Chord* chord, int16_t semitones);
// Grows the grid to the used measures and writes the names of its fixed chords again in the
// current note naming; a fixed text that is no name of its chord stays as typed.
void RebuildGridChordNames(PartHandle part);
// The notes changed: automatic chord detection must run again, and the grid row is redrawn.
void RefreshGridRow(PartHandle part);
// The chords of measures first..last move by semitones, as the notes of those measures did.
void TransposeGrid(PartHandle part, int16_t first, int16_t last, int16_t semitones);
// Every used slot fixed (1) or automatic (0); the row is refreshed.
void SetGridChordsFixed(PartHandle part, uint8_t value);
// Recomputes the automatic slots from the pitched staves when the notes changed since the last
// time; true when a slot changed. The grid follows the used measures in any case.
bool DetectGridChords(PartHandle part);
// Index of the last grid measure with a used chord whose name is fixed; 0 when none.
int16_t FindLastFixedGridMeasure(PartHandle part);
// Frees the grid (handle and count cleared).
void DisposeGrid(PartHandle part);
// Forgets the grid without freeing it (it was handed to another part).
void ClearGrid(PartHandle part);
// A copy of the grid handle; null when none or out of memory.
Handle DuplicateGrid(PartHandle part);

// --- The row under a score window's ruler ---

// 16 pixels high (64 tall), over the music column.
void GetGridRowRect(const Document* doc, Rect* rect);
// Drawn again at the next update; the first only while the row is shown.
void InvalGridRow(Document* doc);
void InvalGridRowRect(Document* doc);
// The row reserves no band of its own.
int16_t GetGridBandHeight(const Document* doc);
