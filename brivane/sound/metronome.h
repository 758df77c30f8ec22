// The metronome: two hidden staves made for each playback, a bell on every downbeat and clicks on
// the other beats, each with the instrument and pitch the part holds. BuildMetronomeStaves is in
// playbackhooks.h, where playback control finds it.
#pragma once

#include <cstdint>
#include <vector>

#include "score.h"

// A bell or a click lasts this long, or one beat when the beat is shorter.
enum : int16_t { kMetronomeNoteTicks = 24 };

// Appends one measure of length ticks and numerator beats: the bell's note on the downbeat, or a
// click on every beat but the first. Nothing of zero or negative length is added.
void BuildMetronomeEvents(int32_t length, int16_t numerator, bool bell, int8_t pitch, std::vector<NoteEvent>& events);
// Deletes the part's generated metronome staves, silencing and unbinding them first while the part
// plays. True when one was deleted.
bool RemoveMetronomeStaves(PartHandle part);
// Appends one metronome staff over the part's used measures; false when the metronome is off, the
// instrument is not allocated or memory runs out (nothing is then left behind).
bool MakeMetronomeStaff(PartHandle part, bool bell, const char* name, int16_t instrument, int16_t pitch);
// Whether n is the click's or the bell's instrument.
bool IsMetronomeInstrument(PartHandle part, int16_t n);
// The first channel after start (wrapping) that no allocated instrument of output kind kind + 2
// uses (any kind for -1) and, unless allowDrum, that is not the preferences' drum channel; 0 when
// every channel is taken. Instrument except (-1: none) takes no channel.
int16_t FindFreeMidiChannel(PartHandle part, int16_t kind, int16_t start, bool allowDrum, int16_t except = -1);
