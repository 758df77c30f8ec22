#include "briiomidStub.h"

int16_t AskMidiDrumChannel(bool* quantize) {
    if (quantize) *quantize = false;
    return 9;
}

bool SplitPorteeByPitch(PartHandle, PorteeHandle) { return false; }
