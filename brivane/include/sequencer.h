// The sequencer: what the sound drivers ask of it.
#pragma once

#include <cstdint>

// pitch += transpose; velocity := scale x velocity / 127 + offset within 0..127, or 0 when the new
// pitch lies outside 0..127. Every note-on of the MIDI and digital drivers goes through it.
void ApplyInstrumentToNote(int16_t* pitch, int16_t* velocity, int16_t transpose, int16_t velocityOffset,
                           int16_t velocityScale);
// The speed of the sequencer's clock in per cent of the part's tempo (100 at the start).
void SetSequencerSpeed(int16_t percent);
int16_t GetSequencerSpeed();
