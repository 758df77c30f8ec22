// The chord-name line of a pitched staff. Its data (a handle of bytes: a 16-bit span count, then
// per span its name and guitar chord) is copied with DuplicateHandle.
#pragma once

#include "scorefwd.h"

// Frees the staff's chord-line data and clears the handle.
void DisposeChordNames(PorteeHandle staff);
// The notes changed: the grid row is refreshed and every staff's chord names and fingering are
// computed again when next drawn.
void InvalidateChordNames(PartHandle part);
