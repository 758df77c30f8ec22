// What the MIDI importer asks of pieces not built yet: the drum-channel dialog (1052). The split of
// a drum staff by pitch is an edit operation above this folder, reached through ScoreShell().
#pragma once

#include <cstdint>

#include "scorefwd.h"

// Dialog 1052: the channel (0..15, or outside for none) whose staves become drum staves, and
// whether the imported part is then quantised. Until the dialog exists: the General MIDI drum
// channel (10) and no quantising.
int16_t AskMidiDrumChannel(bool* quantize);
