// Key and time signature changes of a part, sorted by measure, at most one per measure.
#pragma once

#include <cstdint>

#include "scorefwd.h"
#include "toolbox/MacTypes.h"

struct SignatureChange {
    int16_t measure;
    int16_t key;          // new key 0-14; -1 when the key does not change here
    int16_t keyWidth;     // pixels reserved at the measure start (computed)
    int16_t length;       // numerator x 384 / denominator (computed); 0 when the time does not change
    int16_t numerator;
    int16_t denominator;
};

// The signature in force at measure m: the part's initial key, length and time, then every change
// at or before m in order (a nonzero length replaces the time, a key other than -1 the key).
// Returns the length; any of the outputs may be null.
int16_t GetTimeSignatureAt(PartHandle part, int16_t m, int16_t* key, int16_t* numerator, int16_t* denominator);
// keyWidth of the change at measure m; 0 when none.
int16_t GetSignatureHeaderWidth(PartHandle part, int16_t m);
// Measure of the last change; 0 when none.
int16_t GetLastSignatureMeasure(PartHandle part);
// The largest keyWidth of the part's changes; 0 when none.
int16_t GetMaxKeyWidth(PartHandle part);
void DisposeSignatureChanges(PartHandle part);
// Forgets the list without freeing it (it was handed to another part).
void ClearSignatureChanges(PartHandle part);
// A copy of the list's handle; null when none or out of memory.
Handle DuplicateSignatureChanges(PartHandle part);
