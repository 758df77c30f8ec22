// Stands in for the sequencer until it is built: the note arithmetic the drivers share is complete
// (and stays when the sequencer comes); the speed is only kept.
#include "sequencer.h"

#include <atomic>

namespace {

std::atomic<int16_t> gSpeed{100};

}  // namespace

void ApplyInstrumentToNote(int16_t* pitch, int16_t* velocity, int16_t transpose, int16_t velocityOffset,
                           int16_t velocityScale) {
    const int32_t p = *pitch + transpose;
    int32_t v = velocityScale * *velocity / 127 + velocityOffset;
    if (v < 0) v = 0;
    if (v > 127) v = 127;
    *pitch = static_cast<int16_t>(p);
    *velocity = static_cast<int16_t>(p < 0 || p > 127 ? 0 : v);
}

void SetSequencerSpeed(int16_t percent) { gSpeed.store(percent); }

int16_t GetSequencerSpeed() { return gSpeed.load(); }
