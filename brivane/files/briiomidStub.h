// What the MIDI importer asks of pieces not built yet: the drum-channel dialog (1052) and the edit
// operation that splits a staff into one drum staff per pitch.
#pragma once

#include <cstdint>

#include "scorefwd.h"

// Dialog 1052: the channel (0..15, or outside for none) whose staves become drum staves, and
// whether the imported part is then quantised. Until the dialog exists: the General MIDI drum
// channel (10) and no quantising.
int16_t AskMidiDrumChannel(bool* quantize);
// One drum staff per pitch of the staff's notes in place of it; false when nothing changed.
bool SplitPorteeByPitch(PartHandle part, PorteeHandle staff);
