// The quantiser: performed notes (an imported file, a song's lead line, notes the user selected)
// become notation. Start times snap to a grid chosen per segment by least error; durations become
// note values that reach the next onset, within two tolerances.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/resources/ResourceContract.h"

// A performed note; starts relative to the base time, quantised in place.
struct PlayedNote {
    int32_t start;
    uint8_t pitch;
    uint8_t velocity;
    int32_t played;     // sounding length in ticks
    int32_t notated;    // the resulting duration
    int32_t candidate;  // scratch: the start on the grid being tried
};

struct QuantizeSettings {
    uint8_t triplets;
    int16_t largestIndex;   // into the grid values
    int16_t smallestIndex;
    int16_t gridType;       // segment: 0 half a beat, 1 a beat, 2, 3 or 4 measures as 1, 2, 4
    int16_t tolerance1Index;
    int16_t tolerance2Index;
};

enum : int16_t {
    kGridValueCount = 7,
    kTolerance1Count = 12,
    kTolerance2Count = 9,
    kGridTypeCount = 5,
    kMaxQuantizeGrids = 14,
};

inline constexpr QuantizeSettings kDefaultQuantizeSettings = {0, 4, 1, 1, 11, 5};
extern QuantizeSettings gQuantizeSettings;

// --- Grids and settings ---

// largest is limited to 384 and smallest to at least 6; false (nothing changed) when largest <
// smallest. Otherwise the candidate grids are built and the rest stored.
bool SetQuantizeGrids(bool triplets, int32_t largest, int32_t smallest, int16_t gridType, double tolerance1,
                      double tolerance2);
// SetQuantizeGrids from gQuantizeSettings (each index taken within its table).
bool ApplyQuantizeSettings();
void ResetQuantizeSettings();
// The candidate grids in order, 0-terminated (kMaxQuantizeGrids + 1 entries).
const int32_t* GetQuantizeGrids();
// The six values in order through the open data file (the preferences file's reader and writer
// call them); a value outside its table leaves the default.
void ReadQuantizeSettings();
bool WriteQuantizeSettings();
// Dialog 1051; true after OK, which keeps the settings and saves the preferences.
bool DoQuantizeDialog();
enum : int16_t { kQuantizeDialog = 1051 };
// 1 OK, 2 Cancel, 3/5 the finest and coarsest grid's note, 4/6 their scroll bars, 7-9 the grid
// type and the two tolerances ('POTA' 1051, 1053, 1054), 10 triplets, 11 the defaults.
inline constexpr OrvoResourceNeed kQuantizeDialogNeeds[] = {
    {FourCC("DLOG"), kQuantizeDialog, 20, nullptr, 0},
    {FourCC("DITL"), kQuantizeDialog, 0, "bbuuuussscb", 0},
    {FourCC("POTA"), 1051, 0, nullptr, 0},
    {FourCC("POTA"), 1053, 0, nullptr, 0},
    {FourCC("POTA"), 1054, 0, nullptr, 0},
};

// --- The computation ---

int32_t RoundToGrid(int32_t t, int32_t g);
int32_t QuantizeValue(int32_t d);
// The error of grid g over notes [from, to) of a segment of length s, in per cent of the grid.
int32_t GridError(PlayedNote* notes, int32_t from, int32_t to, int32_t g, int32_t s);
// The first grid of least error snaps the segment's starts.
void QuantizeSegment(PlayedNote* notes, int32_t from, int32_t to, int32_t s);
// The times, then the durations; measureLength and denominator are the part's.
void QuantizeNoteList(PlayedNote* notes, int32_t count, int32_t measureLength, int16_t denominator);
void QuantizeNotes(PartHandle part, PlayedNote* notes, int32_t count);

// --- Staves ---

// Every note of the staff quantised from time 0.
bool QuantizeStaff(PartHandle part, PorteeHandle staff);
// The selected notes of each selected staff of the document's current part (drum, text and tempo
// staves are skipped), from the time at the selection's left. The caller takes the undo copy.
bool QuantizeSelection(Document* doc);
// Every staff of the part with notes, as the MIDI importer's last step.
void QuantizeImportedPart(PartHandle part);
// The notes as new events of the staff from base (rounded to 6 ticks).
void WritePlayedNotes(PorteeHandle staff, int32_t base, const PlayedNote* notes, int32_t count);
