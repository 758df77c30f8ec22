// The measure table of a part: one record per measure with its start time and horizontal layout,
// recomputed in one pass whenever anything that shapes the layout changes. Every conversion between
// time, measure and x goes through the queries here; beyond the last record they extrapolate from
// the last measure, so a part never runs out of measures.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct Measure {
    int16_t widthFactor;  // note-area width in thousandths (1000 normal), for proportional widths
    int32_t start;        // start time in score ticks
    int32_t x;            // x of the bar line in part pixels
    int32_t headerWidth;  // room for a signature change, + 16
    int32_t totalWidth;   // headerWidth + the pixels of the length
    int16_t key;
    int32_t length;       // numerator x 384 / denominator
    int16_t numerator;
    int16_t denominator;
};

enum : int16_t {
    kMaxMeasures = 7999,
    kLastMeasure = kMaxMeasures - 1,  // nothing of the music reaches beyond it
    kDefaultWidthFactor = 1000,
};
// Every measure's header, beyond the room of its signature change (pixels, as the table's widths).
inline constexpr int32_t kHeaderExtra = 16;

// --- Table maintenance ---

// Appends n records (factor 1000, the part's default length); false (reported) when out of memory,
// and false without change when the table would pass kMaxMeasures.
bool GrowMeasureTable(PartHandle part, int32_t n);
// Records first..first+n-1 (those that exist) back to factor 1000 and the default length.
void InitMeasureRecords(PartHandle part, int32_t first, int32_t n);
// n new records at m; the used measures grow by n.
void InsertMeasureRecords(PartHandle part, int32_t m, int32_t n);
// n records from m (cut to those that exist); one measure always remains.
void DeleteMeasureRecords(PartHandle part, int32_t m, int32_t n);
void ResetMeasureWidths(PartHandle part);
// Measure n gets the factor; the table grows to n + 1 records first when needed. The selection
// stays on the same music.
void SetMeasureWidth(PartHandle part, int32_t n, int16_t factor);
void DisposeMeasureTable(PartHandle part);
// Forgets the table without freeing it (it was handed to another part).
void ClearMeasureTable(PartHandle part);
// A copy of the table's handle; null when none or out of memory.
Handle DuplicateMeasureTable(PartHandle part);
// Starts, x positions, headers, signatures and widths of every record, from the signature changes
// and the part's zoom.
void ComputeMeasurePositions(PartHandle part);
// The part's selection is held as x positions: these carry it as times across a change of layout,
// so that it stays on the same music.
void GetSelectionTimes(PartHandle part, int32_t* start, int32_t* end);
void SetSelectionTimes(PartHandle part, int32_t start, int32_t end);
// The time the part must reach: its staves' end, its last marked bar and its last fixed grid chord.
int32_t GetNeededEndTime(PartHandle part);
// Raises the used measures to what the part needs (never lowers them), within 1..kMaxMeasures.
void UpdateMeasureCount(PartHandle part, bool force);
// How many measures the part needs beyond kMaxMeasures; 0 when none.
int32_t CountMeasuresOverLimit(PartHandle part);
// The horizontal scroll range of the part's window, so the end of the used measures can reach the
// right edge of the view. Only for the current part of its document.
void UpdateHScrollRange(PartHandle part);

// --- Queries ---
// With no table they answer 0 (GetMeasureLength: the part's default length; the width factor:
// 1000). A negative measure counts as 0, a measure beyond the table as the last one, except where
// extrapolation is said.

int32_t GetMeasureLength(PartHandle part, int32_t n);
int16_t GetMeasureNumerator(PartHandle part, int32_t n);
int16_t GetMeasureKey(PartHandle part, int32_t n);
int16_t GetKeyAtTime(PartHandle part, int32_t t);
int32_t GetMeasureTotalWidth(PartHandle part, int32_t n);
// The length, with the key and time signature in the outputs (any may be null).
int32_t GetMeasureSignature(PartHandle part, int32_t n, int16_t* key, int16_t* numerator, int16_t* denominator);
int32_t GetSignatureAtTime(PartHandle part, int32_t t, int16_t* key, int16_t* numerator, int16_t* denominator);
// 1000 beyond the table or when proportional widths are off.
int16_t GetMeasureWidthFactor(PartHandle part, int32_t n);
// Start of measure n; extrapolated beyond the table.
int32_t MeasureToTime(PartHandle part, int32_t n);
// The measure that holds tick t + 1: the last tick of a measure already counts as the next one, so
// the measure holding the end of a note is asked for with end - 2. Extrapolated beyond the table.
int32_t TimeToMeasure(PartHandle part, int32_t t);
// x of measure n's bar line, and of its notes (after its header); extrapolated beyond the table,
// each extrapolated measure with a header of 16.
int32_t MeasureToX(PartHandle part, int32_t n);
int32_t MeasureToNoteX(PartHandle part, int32_t n);
// The measure m with x(m) <= x < x(m + 1), extrapolated beyond the table; never below 0.
int32_t XToMeasure(PartHandle part, int32_t x);
int32_t XToTime(PartHandle part, int32_t x);
int32_t TimeToX(PartHandle part, int32_t t);
// Pixels for a duration at the part's zoom (pixels per 24 ticks), and back, rounded to nearest.
int32_t TicksToPixels(PartHandle part, int32_t t);
int32_t PixelsToTicks(PartHandle part, int32_t p);
// TicksToPixels scaled by measure n's width factor when proportional widths are on and n lies in the
// table. A negative duration counts as 0.
int32_t TicksToPixelsScaled(PartHandle part, int32_t t, int32_t n);
