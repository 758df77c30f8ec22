// Stands in for playback control until it is built: nothing plays, so there is nothing to hold,
// stop or release.
#include "scoda.h"
#include "score.h"
#include "sdomuse.h"
#include "services.h"

void SuspendPlayback(PartHandle) {}
void ResumePlayback(PartHandle) {}
bool IsPlayingDocument(const Document*) { return false; }
void StopPlayback() {}
void RefreshAccompaniment(PartHandle) {}
void ReleaseStaffDrivers(PartHandle) {}

void ClearMeasureTimeCache(PartHandle part) {
    if (!part) return;
    DisposeHandleAndClear(&(**part).measureCache);
    (**part).measureCacheCount = 0;
    (**part).measureCacheStaves = 0;
}

void RelinkRepeatMarksQuiet(PartHandle part) { LinkRepeatMarks(part, false); }
