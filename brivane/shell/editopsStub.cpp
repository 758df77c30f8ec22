// Stands in for the edit operations until they are built: the tidying of bar-filling rests that a
// change of time signature needs.
#include <algorithm>

#include "bripobjEvents.h"
#include "editops.h"
#include "measures.h"
#include "score.h"
#include "services.h"

void FitBarRests(PorteeHandle staff) {
    if (!staff || !(**staff).part) return;
    PartHandle part = (**staff).part;
    RecordList<NoteEvent> events = RecordsOf<NoteEvent>((**staff).events, (**staff).eventCount);
    int64_t start = 0;
    bool changed = false;
    for (int32_t i = 0; i < events.count; i++) {
        NoteEvent& e = events.list[i];
        if (e.pitch == kFillerRestPitch) {
            auto t = static_cast<int32_t>(std::min<int64_t>(start, INT32_MAX));
            int32_t bar = MeasureToTime(part, TimeToMeasure(part, t) + 1);
            auto duration = static_cast<uint16_t>(std::clamp<int32_t>(bar - t, 1, UINT16_MAX));
            changed = changed || duration != e.duration;
            e.duration = duration;
        }
        if (!(e.flags & kEventChordLink)) start += e.duration;
    }
    if (changed) {
        (**staff).fingeringValid = 0;
        (**staff).chordNamesValid = 0;
    }
    PadLastMeasure(staff);
}
