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
// The mode palette's tool (1 note entry, 2 eraser, 3 selection, 4 listen).
int16_t GetToolMode();
void SetToolMode(int16_t mode);
// The object palette's insertion tools: kInsertText, kInsertDiagram, kInsertGraphic, kInsertKeyTime.
enum : uint8_t { kInsertText = 1, kInsertDiagram = 2, kInsertGraphic = 4, kInsertKeyTime = 8 };
uint8_t GetInsertionFlags();
void SetInsertionFlags(uint8_t flags);
// The tuplet divisor of the duration palette; 0 for none.
int16_t GetTupletDivisor();
void SetTupletDivisor(int16_t divisor);
// The repeat-mark symbol chosen in the staff symbols palette; 0 for none.
int16_t GetRepeatMarkSymbol();
void SetRepeatMarkSymbol(int16_t symbol);
