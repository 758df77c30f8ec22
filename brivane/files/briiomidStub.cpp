/*
 * Answers the drum-channel question with fixed values, asking nobody.
 */
#include "briiomidStub.h"

int16_t AskMidiDrumChannel(bool* quantize) {
    if (quantize) *quantize = false;
    // Counted from 0, so 9 is MIDI channel 10.
    return 9;
}
