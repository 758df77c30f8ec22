// Stands in for the drum kind until it is built: its shape, with callbacks that draw nothing, and
// its grid: the step, the division its hits need and the hits placed again on it.
#include <algorithm>

#include "bricvt.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "sclebat.h"
#include "score.h"
#include "toolbox/memory/Memory.h"

// The empty kind goes in first, so that the drum's own values are the ones that stay.
void InstallDrumKind(PorteeHandle staff) {
    InstallEmptyPorteeKind(staff);
    Portee& s = **staff;
    s.kind = kPorteeDrum;
    s.basePitch = 0;
    s.pitched = 0;
    s.headerIcons = 2;
    s.chordLineFlags = 0;
}

int32_t GetDrumGridTicks(PorteeHandle staff, int32_t time) {
    if (!staff || !(**staff).part) return 1;
    int16_t key = 0, numerator = 0, denominator = 0;
    int32_t length = GetSignatureAtTime((**staff).part, time, &key, &numerator, &denominator);
    // Both factors are held to at least 1, so the division below is never by zero; 4/4 with
    // division 4 gives 384 / 16 = 24 ticks.
    int32_t cells = std::max<int32_t>(numerator, 1) * std::max<int32_t>((**staff).drumDivision, 1);
    return std::max<int32_t>(length / cells, 1);
}

namespace {

int32_t BeatAt(PartHandle part, int32_t measure) {
    int16_t key = 0, numerator = 0, denominator = 0;
    GetMeasureSignature(part, measure, &key, &numerator, &denominator);
    return std::max<int32_t>(384 / std::max<int16_t>(denominator, 1), 1);
}

}  // namespace

// Shrinks step, hit by hit, to a common divisor of itself and the hit's offset within its beat,
// then returns how many steps fit in a beat.
int16_t GuessDrumGridDivision(PorteeHandle staff) {
    PartHandle part = staff ? (**staff).part : nullptr;
    if (!part) return 4;
    int32_t beat = BeatAt(part, 0), step = beat;
    int32_t count = GetEventCount(staff);
    for (int32_t i = 0; i < count; i++) {
        const NoteEvent* events = reinterpret_cast<const NoteEvent*>(*(**staff).events);
        if (events[i].pitch < 0) continue;
        int32_t t = EventStartTime(events, count, i);
        beat = BeatAt(part, TimeToMeasure(part, t - 1));  // the measure holding t
        int32_t m = t % beat;
        if (m % step == 0) continue;
        // o gathers the factors step and m share, one 3 and the 2s: step 96 with m 24 gives 3 x 8
        // = 24, with m 32 it gives 32.
        int32_t o = step % 3 == 0 && m % 3 == 0 ? 3 : 1;
        while (step % 2 == 0 && m % 2 == 0) {
            o *= 2;
            step /= 2;
            m /= 2;
        }
        step = o;
    }
    step = std::max<int32_t>(step, 6);
    // Hits on beats and half beats alone would give 1 or 2, so a quarter of the beat is taken: 96
    // becomes 24, division 4.
    if (step >= beat / 2) step = std::max<int32_t>(beat / 4, 1);
    return static_cast<int16_t>(std::clamp<int32_t>(beat / step, 1, INT16_MAX));
}

// Inserts the hits one by one into a new list while the old one stays whole, so that a failed
// insertion can put the old list and count back.
void RebuildDrumNotes(PorteeHandle staff) {
    if (!staff || (**staff).kind != kPorteeDrum) return;
    Handle old = (**staff).events;
    int32_t count = GetEventCount(staff);
    int16_t oldCount = (**staff).eventCount;
    Handle fresh = NewHandle(0);
    if (!fresh) return;
    (**staff).events = fresh;
    (**staff).eventCount = 0;
    bool placed = true;
    int32_t time = 0;
    for (int32_t i = 0; i < count && placed; i++) {
        NoteEvent ev = reinterpret_cast<const NoteEvent*>(*old)[i];
        if (ev.pitch >= 0) {
            ev.pitch = 0;
            ev.duration = 6;
            placed = InsertNoteEvent(staff, &ev, time) >= 0;
        }
        // Time advances by the old duration, not the copy's 6, and for negative pitches too. A
        // linked event shares its start with the next: durations 48 (linked), 48, 24 start at 0,
        // 0, 48.
        if (!(reinterpret_cast<const NoteEvent*>(*old)[i].flags & kEventChordLink))
            time += reinterpret_cast<const NoteEvent*>(*old)[i].duration;
    }
    if (placed) {
        DisposeHandle(old);
        return;
    }
    DisposeHandle((**staff).events);
    (**staff).events = old;
    (**staff).eventCount = oldCount;
}
