// The generated accompaniment staves as playback makes them: hidden, deleted at stop, and the
// tracks' staves made again on their own when the chord grid changes while the part plays. Each
// build first deletes the staves of its kind an earlier one left (a file export builds them too),
// so that no figure is ever laid out twice.
#include "accomp.h"
#include "bripobj.h"
#include "playbackhooks.h"
#include "score.h"
#include "sdomuse.h"
#include "sequencer.h"
#include "services.h"
#include "sgenryth.h"
#include "sinstrum.h"

namespace {

bool IsTrackStaff(PartHandle part, PorteeHandle staff) {
    RecordList<const AccompTrack> tracks = RecordsOf<const AccompTrack>((**part).tracks, (**part).trackCount);
    for (int32_t k = 0; k < tracks.count; k++)
        if (tracks.list[k].generatedStaff == staff) return true;
    return false;
}

// The generated staves of the tracks (tracks true) or of the patterns go, silenced first while the
// part plays; the metronome's and the other kind's stay.
void RemoveAccompStaves(PartHandle part, bool tracks) {
    const bool playing = IsPlayingDocumentPart(part);
    for (int16_t i = static_cast<int16_t>((**part).staffCount - 1); i >= 0; i--) {
        PorteeHandle staff = (**part).staves[i];
        if (!staff || !(**staff).generated) continue;
        const bool track = IsTrackStaff(part, staff);
        if (tracks ? !track : track || (**staff).kind != kPorteeDrum) continue;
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
    RemoveAccompStaves(part, true);
    return RebuildAccompTrackStaves(part, false, true);
}

bool BuildAccompanimentStaves(PartHandle part) {
    if (!part) return false;
    RemoveAccompStaves(part, false);
    return BuildAccompanimentStaves(part, false);
}
