// The generated accompaniment staves as playback makes them: hidden, deleted at stop, and the
// tracks' staves made again on their own when the chord grid changes while the part plays.
#include "accomp.h"
#include "bripobj.h"
#include "playbackhooks.h"
#include "score.h"
#include "sdomuse.h"
#include "services.h"
#include "sequencer.h"
#include "sgenryth.h"
#include "sinstrum.h"

namespace {

// The staves the tracks made for the playback go, silenced first while the part plays; the
// metronome's and the patterns' stay.
void RemoveTrackStaves(PartHandle part) {
    const bool playing = IsPlayingDocumentPart(part);
    for (int16_t i = static_cast<int16_t>((**part).staffCount - 1); i >= 0; i--) {
        PorteeHandle staff = (**part).staves[i];
        if (!staff || !(**staff).generated) continue;
        bool ours = false;
        RecordList<const AccompTrack> tracks = RecordsOf<const AccompTrack>((**part).tracks, (**part).trackCount);
        for (int32_t k = 0; k < tracks.count && !ours; k++) ours = tracks.list[k].generatedStaff == staff;
        if (!ours) continue;
        if (playing) {
            FlushStaffNoteOffs(staff);
            ReleaseStaffDriver(part, staff);
        }
        DeletePortee(part, i);
    }
}

}  // namespace

bool RebuildAccompTrackStaves(PartHandle part) {
    if (!part) return false;
    RemoveTrackStaves(part);
    return RebuildAccompTrackStaves(part, false, true);
}

bool BuildAccompanimentStaves(PartHandle part) { return part && BuildAccompanimentStaves(part, false); }
