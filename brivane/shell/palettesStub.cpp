// Stands in for the editing palettes until they are built: their state without their windows.
#include "palettes.h"

#include "score.h"

namespace {

int16_t gDuration = 96;
int16_t gAccidental = kAccidentalByKey;
bool gDot = false;

}  // namespace

int16_t GetToolDuration() { return gDuration; }
void SetToolDuration(int16_t ticks) { gDuration = ticks; }
void SetDurationFromValue(int16_t ticks) {
    if (ticks >= kShortestToolDuration && ticks <= kLongestToolDuration) gDuration = ticks;
}
void SetAccidental(int16_t code) { gAccidental = code; }
int16_t GetNoteAccidental() { return gAccidental; }
void SetDotFlag(bool flag) { gDot = flag; }
bool GetDotFlag() { return gDot; }
