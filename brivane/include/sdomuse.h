// Playback control. Every change to a part's data is made between SuspendPlayback and
// ResumePlayback, so the sequencer never reads a half-changed part; brackets nest.
#pragma once

#include "scorefwd.h"

void SuspendPlayback(PartHandle part);
void ResumePlayback(PartHandle part);
// Whether doc is the document that plays now.
bool IsPlayingDocument(const Document* doc);
// Stops whatever plays.
void StopPlayback();
// After the chord grid or the tracks' sources changed: the grid row is refreshed and, while the
// part plays with its accompaniment on, the tracks' staves are rebuilt.
void RefreshAccompaniment(PartHandle part);
// Releases the sound drivers of every staff of the part.
void ReleaseStaffDrivers(PartHandle part);
// Forgets the part's measure-time cache.
void ClearMeasureTimeCache(PartHandle part);
// Links the part's repeat marks without asking anything, so the play order follows an edit.
void RelinkRepeatMarksQuiet(PartHandle part);
