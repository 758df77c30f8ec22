/*
 * Gathers functions of playback control and the instrument table into one static table, in the
 * member order of ScoreSoundHooks, and hands the score model its lasting address.
 */
#include "soundhooks.h"

#include "previews.h"
#include "scorehooks.h"
#include "sdomuse.h"
#include "sinstrum.h"

void InstallScoreSoundHooks() {
    static constexpr ScoreSoundHooks kHooks = {
        SuspendPlayback,      ResumePlayback,      IsPlayingDocument,      StopPlayback,
        ReleaseStaffDrivers,  ClearMeasureTimeCache, RefreshAccompaniment, StopHeldNote,
        NewInstrument,        SetInstrumentName,   DuplicateInstrumentTable, DisposeInstrumentTable,
        InstrumentSlot,
    };
    SetScoreSoundHooks(&kHooks);
}
