// Stands in for playback control until it is built: nothing plays, so there is nothing to hold.
#include "sdomuse.h"

void SuspendPlayback(PartHandle) {}
void ResumePlayback(PartHandle) {}
