// Playback control. Every change to a part's data is made between SuspendPlayback and
// ResumePlayback, so the sequencer never reads a half-changed part; brackets nest.
#pragma once

#include "scorefwd.h"

void SuspendPlayback(PartHandle part);
void ResumePlayback(PartHandle part);
