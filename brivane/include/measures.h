// The measure table of a part: one record per measure with its start time and horizontal layout.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct Measure {
    int16_t widthFactor;  // note-area width in thousandths (1000 normal), for proportional widths
    int32_t start;        // start time in score ticks
    int32_t x;            // x of the bar line in part pixels
    int32_t headerWidth;  // room for a signature change, + 16
    int32_t totalWidth;
    int16_t key;
    int32_t length;       // numerator x 384 / denominator
    int16_t numerator;
    int16_t denominator;
};

enum : int16_t {
    kMaxMeasures = 7999,
    kDefaultWidthFactor = 1000,
};

// Measure n gets the factor; the table grows to n + 1 records first when needed.
void SetMeasureWidth(PartHandle part, int16_t n, int16_t factor);
void DisposeMeasureTable(PartHandle part);
// Forgets the table without freeing it (it was handed to another part).
void ClearMeasureTable(PartHandle part);
// A copy of the table's handle; null when none or out of memory.
Handle DuplicateMeasureTable(PartHandle part);
