// Stands in for the editing palettes until they are built: their state without their windows.
#include "palettes.h"

#include "score.h"

namespace {

// Holds each choice in a variable of its own that the setters write and the getters return. No
// choice clears another, and nothing is redrawn.
int16_t gDuration = 96;
int16_t gAccidental = kAccidentalByKey;
bool gDot = false;
int16_t gMode = 1;
uint8_t gInsertion = 0;
int16_t gTuplet = 0;
int16_t gRepeatSymbol = 0;

}  // namespace

int16_t GetToolDuration() { return gDuration; }
void SetToolDuration(int16_t ticks) { gDuration = ticks; }
void SetDurationFromValue(int16_t ticks) {
    // Both limits are allowed and other values are ignored. A value between two note lengths, such
    // as 144, is stored as it is.
    if (ticks >= kShortestToolDuration && ticks <= kLongestToolDuration) gDuration = ticks;
}
void SetAccidental(int16_t code) { gAccidental = code; }
// There is no rest selection here, so kAccidentalRestEntry is returned only if it was set.
int16_t GetNoteAccidental() { return gAccidental; }
void SetDotFlag(bool flag) { gDot = flag; }
bool GetDotFlag() { return gDot; }
int16_t GetToolMode() { return gMode; }
void SetToolMode(int16_t mode) { gMode = mode; }
uint8_t GetInsertionFlags() { return gInsertion; }
void SetInsertionFlags(uint8_t flags) { gInsertion = flags; }
int16_t GetTupletDivisor() { return gTuplet; }
void SetTupletDivisor(int16_t divisor) { gTuplet = divisor; }
int16_t GetRepeatMarkSymbol() { return gRepeatSymbol; }
void SetRepeatMarkSymbol(int16_t symbol) { gRepeatSymbol = symbol; }
