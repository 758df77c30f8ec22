// Chord diagrams on staves.
#pragma once

#include <cstdint>

#include "briconv.h"
#include "scorefwd.h"
#include "toolbox/MacTypes.h"

// One guitar chord chart placed on a staff; a staff's diagrams form one handle array.
struct ChordDiagram {
    Chord chord;
    int32_t start;  // start time, or left x in part pixels when pixelPosition is set
    int32_t end;
    int32_t top;    // pixels below the staff's reference line
    int32_t bottom;
    int16_t dictionaryIndex;  // entry of the guitar chord dictionary (-1 none)
    int16_t transposition;
    int16_t spare;
    uint8_t options;     // bit 0: show the chord name
    uint8_t colours[3];  // palette indexes; 0 takes the one before (the first: the staff's)
    uint8_t pixelPosition;
    uint8_t selected;
    int16_t dragged;
};

// Appends a zero-filled diagram; its index, or -1 when out of memory.
int16_t AppendDiagramme(PorteeHandle staff);
// Matches every diagram's chord against the guitar chord dictionary again, setting its dictionary
// index and transposition; true when an index changed.
bool RefreshDiagrammesChords(PorteeHandle staff);
void DisposeDiagrammes(PorteeHandle staff);
// A copy of the staff's diagrams; null when none or out of memory.
Handle DuplicateDiagrammes(PorteeHandle staff);

// --- The selection's diagrams, for the edit operations ---
// Until the diagrams' editing exists, none is ever selected, so these find and change nothing.

bool AnyDiagrammeSelected(PartHandle part);
void DeleteSelectedDiagrammes(PartHandle part);
void SetSelectedDiagrammesColours(PartHandle part, uint8_t colour);
// 'DIAG' into the scrap; the paste is false when the scrap holds none.
void CopyDiagrammes(PartHandle part);
bool PasteDiags(PartHandle part);

// --- Measures inserted or deleted: the rules of the graphic objects ---
void InsertDiagrammesMeasures(PorteeHandle staff, int16_t m, int16_t n);
void DeleteDiagrammesMeasures(PorteeHandle staff, int16_t m, int16_t n);
