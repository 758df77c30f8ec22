// The editing palettes' state that the keyboard and the other modules read and set: the note value,
// the accidental and the dot.
#pragma once

#include <cstdint>

// The palette's accidentals are those of a note event (score.h: sharp, by the key, flat);
// GetNoteAccidental gives this while a rest is being entered.
constexpr int16_t kAccidentalRestEntry = 99;
// The note values the duration palette offers, in score ticks.
enum : int16_t {
    kShortestToolDuration = 6,
    kLongestToolDuration = 384,
};

int16_t GetToolDuration();
void SetToolDuration(int16_t ticks);
// The '+', '-', '<' and '>' keys: values outside the palette's are ignored.
void SetDurationFromValue(int16_t ticks);
void SetAccidental(int16_t code);
int16_t GetNoteAccidental();
void SetDotFlag(bool flag);
bool GetDotFlag();
