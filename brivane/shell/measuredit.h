// Measures inserted and deleted across the staves, the selection's durations and velocities
// changed by a function, and the dialogs of the Edit menu and the selection tool that ask for them
// (each remembers its settings for the run). The model routines make no undo copy and no playback
// bracket: their dialogs do.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"
#include "toolbox/resources/ResourceContract.h"

// Which staves and lists a measure insertion or deletion treats.
struct MeasureEditFlags {
    uint8_t selectedStaves;  // the staves between the selection's first and last
    uint8_t otherStaves;     // the staves outside them
    uint8_t repeatMarks;
    uint8_t keyTime;
    uint8_t chordGrid;
};

bool IsStaffTreated(PartHandle part, int16_t i, const MeasureEditFlags& flags);
// Measures first (from 1) to first + n - 1, cut to the measures the part has: their events, objects
// and records, and the lists the flags name. False when nothing was asked for (n <= 0, first < 1 or
// beyond the part).
bool DeleteMeasures(PartHandle part, int32_t first, int32_t n, const MeasureEditFlags& flags);
// n measures before measure m (from 0): a bar-filling rest of measure m's length for each on every
// treated staff that holds music from there, the objects and lists moved on, the records opened.
// The count is cut first so the part keeps within kMaxMeasures; the count inserted.
int32_t InsertMeasures(PartHandle part, int32_t m, int32_t n, const MeasureEditFlags& flags);

// --- Durations ---

enum : int16_t {
    kDurationSet = 0,
    kDurationDivide = 1,
    kDurationMultiply = 2,
    kDurationValueCount = 14,
};
// The values the dialog offers, in ticks; odd indexes are the dotted form of the value before.
inline constexpr uint16_t kDurationValues[kDurationValueCount] = {6,  9,  12,  18,  24,  36,  48,
                                                                   72, 96, 144, 192, 288, 384, 576};
struct DurationFunction {
    int16_t kind;
    int16_t index;       // kDurationSet: into kDurationValues
    int16_t divisor;     // 0 or less counts as 1
    int16_t multiplier;  // 0 or less counts as 1
};
// Always 1..32767: an event of no length would break the summed start times.
uint16_t ApplyDuration(const DurationFunction& f, uint16_t duration);
// Every event of the selected ranges; drum staves placed on their guessed grid again, the
// bar-filling rests refitted. True when a duration changed.
bool ApplyDurationFunction(PartHandle part, const DurationFunction& f);

// --- Velocities ---

enum : int16_t {
    kVelocitySet = 0,
    kVelocityScale = 1,
    kVelocityCrescendo = 2,
    kVelocityAdd = 3,
};
struct VelocityFunction {
    int16_t kind;
    int16_t value;
    int16_t percent;
    int16_t from;
    int16_t to;
    int16_t addend;
};
// Always 0..127: a byte above it reaches the MIDI stream as a status byte. The crescendo runs from
// `from` at position 0 to `to` at total.
uint8_t ApplyVelocity(const VelocityFunction& f, int32_t position, int32_t total, uint8_t velocity);
// Each selected staff in turn; a crescendo spans the running time of the staff's range (a chord's
// members share their position). True when a velocity changed.
bool ApplyVelocityFunction(PartHandle part, const VelocityFunction& f);

// --- Dialogs (true for OK) ---

enum : int16_t {
    kDurationsDialog = 1020,
    kVelocitiesDialog = 1014,
    kColourDialog = 1016,
    kNotePropertiesDialog = 1027,
    kInsertMeasuresDialog = 1047,
    kDeleteMeasuresDialog = 1048,
    kMeasureLimitText = 264,  // 'STR#' 1000: the limit and the count inserted
    kUndoVelocityDialog = 19,
    kUndoDurations = 25,
    kUndoInsertMeasures = 29,
    kUndoDeleteMeasures = 53,
};

// Each makes its undo copy, brackets its change and marks the document modified when it changed.
bool InsertMeasuresDialog(Document* doc);
bool DeleteMeasuresDialog(Document* doc);
bool DurationsDialog(Document* doc);
bool VelocitiesDialog(Document* doc);
// Offered the kinds (editops' kColour flags) selected; answers the kinds chosen and the colour.
bool DoColourDialog(uint8_t offered, uint8_t* kinds, uint8_t* colour);
// Event n of staff s edited in place; a field out of range keeps the dialog open on it. The staff
// is tidied afterwards, inside a playback bracket.
bool EditNoteProperties(PartHandle part, int16_t s, int16_t n);
// The selection tool's double click on a note: the undo copy, the dialog, and the staff redrawn.
void NotePropertiesClick(Document* doc, PorteeHandle staff, int16_t n);

inline constexpr OrvoResourceNeed kMeasureEditNeeds[] = {
    {FourCC("DLOG"), kInsertMeasuresDialog, 20, nullptr, 0},
    {FourCC("DITL"), kInsertMeasuresDialog, 0, "bbeecccc", 0},
    {FourCC("DLOG"), kDeleteMeasuresDialog, 20, nullptr, 0},
    {FourCC("DITL"), kDeleteMeasuresDialog, 0, "bbeecccc", 0},
    {FourCC("DLOG"), kDurationsDialog, 20, nullptr, 0},
    {FourCC("DITL"), kDurationsDialog, 0, "bbruurere", 0},
    {FourCC("DLOG"), kVelocitiesDialog, 20, nullptr, 0},
    {FourCC("DITL"), kVelocitiesDialog, 0, "bbrerereere", 0},
    {FourCC("DLOG"), kColourDialog, 20, nullptr, 0},
    {FourCC("DITL"), kColourDialog, 0, "bbccccu", 0},
    {FourCC("DLOG"), kNotePropertiesDialog, 20, nullptr, 0},
    {FourCC("DITL"), kNotePropertiesDialog, 0, "bbeeeecccurrr", 0},
};
inline constexpr OrvoStringNeed kMeasureEditStrings[] = {
    {1000, kMeasureLimitText, kMeasureLimitText},
    {1002, kUndoVelocityDialog, kUndoVelocityDialog},
    {1002, kUndoDurations, kUndoDurations},
    {1002, kUndoInsertMeasures, kUndoInsertMeasures},
    {1002, kUndoDeleteMeasures, kUndoDeleteMeasures},
};
