// Stands in for the signature changes until they are built: the list as a plain handle, read in
// measure order.
#include "signatures.h"

#include <algorithm>

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

namespace {

// The changes the list really holds, whatever its count says.
int32_t ChangeCount(PartHandle part) {
    // Taking the smaller of the stored count and the number of whole records in the handle keeps
    // the loops below inside the block. A missing list counts as 0.
    Handle list = (**part).signatures;
    return list ? std::clamp<int32_t>((**part).signatureCount, 0, GetHandleSize(list) / sizeof(SignatureChange)) : 0;
}

// Dereferences the list without a null test, so callers ask ChangeCount first: a count above 0
// proves that the list exists.
const SignatureChange* Changes(PartHandle part) { return reinterpret_cast<const SignatureChange*>(*(**part).signatures); }

}  // namespace

// Starts from the part's initial values and lays the changes over them up to and including measure
// m. With changes at measures 5 and 9, m = 7 takes the first and stops at the second, so the
// records must be in ascending order.
int16_t GetTimeSignatureAt(PartHandle part, int16_t m, int16_t* key, int16_t* numerator, int16_t* denominator) {
    const Part& p = **part;
    int16_t k = p.initialKey, length = p.measureLength, num = p.numerator, den = p.denominator;
    int32_t count = ChangeCount(part);
    for (int32_t i = 0; i < count; i++) {
        const SignatureChange& c = Changes(part)[i];
        if (c.measure > m) break;
        // A length of 0 leaves the time signature as it was, and a key of -1 leaves the key, so
        // one record can change either or both.
        if (c.length != 0) {
            length = c.length;
            num = c.numerator;
            den = c.denominator;
        }
        if (c.key != -1) k = c.key;
    }
    if (key) *key = k;
    if (numerator) *numerator = num;
    if (denominator) *denominator = den;
    return length;
}

int16_t GetSignatureHeaderWidth(PartHandle part, int16_t m) {
    int32_t count = ChangeCount(part);
    for (int32_t i = 0; i < count; i++)
        if (Changes(part)[i].measure == m) return Changes(part)[i].keyWidth;
    return 0;
}

int16_t GetLastSignatureMeasure(PartHandle part) {
    int32_t count = ChangeCount(part);
    return count > 0 ? Changes(part)[count - 1].measure : 0;
}

int16_t GetMaxKeyWidth(PartHandle part) {
    int32_t count = ChangeCount(part);
    int16_t widest = 0;
    for (int32_t i = 0; i < count; i++) widest = std::max(widest, Changes(part)[i].keyWidth);
    return widest;
}

void DisposeSignatureChanges(PartHandle part) { DisposeCountedList(&(**part).signatures, &(**part).signatureCount); }

// Drops the references without freeing anything.
void ClearSignatureChanges(PartHandle part) {
    (**part).signatures = nullptr;
    (**part).signatureCount = 0;
}

Handle DuplicateSignatureChanges(PartHandle part) { return DuplicateHandle((**part).signatures); }
