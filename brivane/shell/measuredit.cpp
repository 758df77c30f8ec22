/*
 * Inserts and deletes whole measures in a part, and applies duration and velocity functions to its
 * selected notes. Both measure edits go through ShiftMeasures, which runs a callback on the events
 * of the treated staves and then a table of functions on the objects and lists; the measure
 * records follow last, after the times have been worked out from the old layout. Insertion calls
 * deletion to take back what overruns the limit. The note functions compute one value at a time,
 * while their callers walk the selected ranges and report whether anything changed.
 */
#include "measuredit.h"

#include <algorithm>
#include <vector>

#include "bricvt.h"
#include "bridiagr.h"
#include "brigrill.h"
#include "briliais.h"
#include "bripobjEvents.h"
#include "britext.h"
#include "editops.h"
#include "measures.h"
#include "scoda.h"
#include "sclebat.h"
#include "score.h"
#include "signatures.h"

namespace {

// Only events without the chord link flag move time forward, so a chord's duration is counted
// once.
bool Advances(const NoteEvent& e) { return (e.flags & kEventChordLink) == 0; }

// The first event starting at or after t, or the count when none does.
int32_t FirstEventFrom(PorteeHandle staff, int32_t t) {
    const int32_t count = GetEventCount(staff);
    return count ? FindEventAtTime(GetEvents(staff), count, t, true, nullptr) : 0;
}

// The measures a deletion can reach: the records, and the measures in use beyond them.
int32_t ExistingMeasures(PartHandle part) {
    return std::max<int32_t>((**part).measureCount, (**part).usedMeasures);
}

// The measures the part holds or needs, whichever is more.
int32_t NeededMeasures(PartHandle part) {
    // Measure indexes count from 0, hence the + 1: an end time in measure index 4 needs 5
    // measures.
    return std::max(ExistingMeasures(part), TimeToMeasure(part, GetNeededEndTime(part)) + 1);
}

// Removes the events from index from up to but not including to. With 10 events, 3 and 5 keep 0 to
// 2 and 5 to 9. A reversed or outlying range is clamped to nothing and the staff is left
// unwritten.
void RemoveEvents(PorteeHandle staff, int32_t from, int32_t to) {
    const int32_t count = GetEventCount(staff);
    from = std::clamp(from, 0, count);
    to = std::clamp(to, from, count);
    if (to == from) return;
    const NoteEvent* events = GetEvents(staff);
    std::vector<NoteEvent> kept(events, events + from);
    kept.insert(kept.end(), events + to, events + count);
    SetNoteEvents(staff, kept.data(), static_cast<int32_t>(kept.size()));
}

// One table per direction lets insertion and deletion share the same walk. The functions take the
// first measure as an index from 0.
struct MeasureShifts {
    void (*staff[3])(PorteeHandle staff, int16_t m, int16_t n);  // text objects, diagrams, graphic objects
    void (*repeatMarks)(PartHandle part, int16_t m, int16_t n);
    void (*grid)(PartHandle part, int16_t m, int16_t n);
    void (*keyTime)(PartHandle part, int16_t m, int16_t n);
};
constexpr MeasureShifts kInsertShifts = {{InsertMeasuresInTexts, InsertDiagrammesMeasures, InsertMeasuresInLiaisons},
                                         InsertRepeatMarksMeasures, InsertGridMeasures, InsertMeasuresInSignatures};
constexpr MeasureShifts kDeleteShifts = {{DeleteMeasuresInTexts, DeleteDiagrammesMeasures, DeleteMeasuresInLiaisons},
                                         DeleteRepeatMarksMeasures, DeleteGridMeasures, DeleteMeasuresInSignatures};

// Measures m to m + n - 1 (m + n <= kMaxMeasures): events(staff) on every treated staff with notes,
// then the objects of the treated staves and the part's lists the flags name.
template <typename Events>
void ShiftMeasures(PartHandle part, int32_t m, int32_t n, const MeasureEditFlags& flags, const MeasureShifts& shifts,
                   Events events) {
    const auto m16 = static_cast<int16_t>(m);
    const auto n16 = static_cast<int16_t>(n);
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        if (!IsStaffTreated(part, i, flags)) continue;
        PorteeHandle staff = (**part).staves[i];
        if ((**staff).kind != kPorteeText) events(staff);
        for (auto shift : shifts.staff) shift(staff, m16, n16);
    }
    if (flags.repeatMarks) shifts.repeatMarks(part, m16, n16);
    if (flags.chordGrid) shifts.grid(part, m16, n16);
    if (flags.keyTime) shifts.keyTime(part, m16, n16);
}

}  // namespace

bool IsStaffTreated(PartHandle part, int16_t i, const MeasureEditFlags& flags) {
    const SelectionRange& r = (**part).selection;
    // The selection may run either way and both ends count: firstStaff 4 with lastStaff 2 covers
    // staves 2 to 4.
    const bool inside = i >= std::min(r.firstStaff, r.lastStaff) && i <= std::max(r.firstStaff, r.lastStaff);
    return inside ? flags.selectedStaves != 0 : flags.otherStaves != 0;
}

// Here first counts from 1, unlike the m of InsertMeasures. With 5 measures, first 3 and n 10 give
// h 2 and n 3, so measures 3 to 5 go; a first past the end returns false.
bool DeleteMeasures(PartHandle part, int32_t first, int32_t n, const MeasureEditFlags& flags) {
    if (!part || n <= 0 || first < 1) return false;
    const int32_t h = first - 1;
    n = std::min(n, ExistingMeasures(part) - h);
    if (n <= 0) return false;
    const int32_t t = MeasureToTime(part, h);
    const int32_t t2 = MeasureToTime(part, h + n);
    ShiftMeasures(part, h, n, flags, kDeleteShifts, [t, t2](PorteeHandle staff) {
        // Both indexes are found before anything is removed, so they refer to the same list.
        // Events are chosen by their start: one that begins before t and sounds past it stays.
        RemoveEvents(staff, FirstEventFrom(staff, t), FirstEventFrom(staff, t2));
    });
    // Done after t and t2 are taken, because index h then names the measure that followed the
    // deleted ones. The records go whatever the flags say.
    DeleteMeasureRecords(part, h, n);
    return true;
}

// Returns how many measures were really inserted, which can be fewer than asked, or 0.
int32_t InsertMeasures(PartHandle part, int32_t m, int32_t n, const MeasureEditFlags& flags) {
    if (!part || n <= 0 || m < 0 || m >= kMaxMeasures) return 0;
    // Cut first: rests inserted only to be deleted again would cost thousands of events a staff.
    n = std::min(n, kMaxMeasures - NeededMeasures(part));
    if (n <= 0) return 0;
    const int32_t t = MeasureToTime(part, m);
    // The blanks take the length of measure m, kept at 1 or more and within 16 bits.
    const auto length = static_cast<uint16_t>(std::clamp<int32_t>(GetMeasureLength(part, m), 1, UINT16_MAX));
    ShiftMeasures(part, m, n, flags, kInsertShifts, [t, n, length](PorteeHandle staff) {
        const int32_t at = FirstEventFrom(staff, t);
        // A staff whose events all start before t has nothing to push back, so it gets no blanks.
        if (at < GetEventCount(staff)) InsertBlankEvents(staff, static_cast<int16_t>(at), static_cast<int16_t>(n), length);
    });
    InsertMeasureRecords(part, m, n);
    // Measure lengths that differ from m's can still carry the music past the limit: only what
    // was inserted goes again.
    const int32_t over = std::min(CountMeasuresOverLimit(part), n);
    if (over > 0) {
        // m counts from 0 and DeleteMeasures from 1, hence m + 1. The same flags make it treat the
        // same staves. With n 4 and over 2, two measures go and 2 is returned.
        DeleteMeasures(part, m + 1, over, flags);
        n -= over;
    }
    return n;
}

// --- Durations ---

uint16_t ApplyDuration(const DurationFunction& f, uint16_t duration) {
    // Widened so that a product can pass 16 bits before the final clamp: 20000 times 3 gives
    // 32767. At the other end, 1 divided by 2 gives 0 and becomes 1, so no note loses its whole
    // length.
    int32_t d = duration;
    switch (f.kind) {
        case kDurationSet: d = kDurationValues[std::clamp<int16_t>(f.index, 0, kDurationValueCount - 1)]; break;
        // A divisor below 1 counts as 1, which also rules out a division by zero.
        case kDurationDivide: d /= std::max<int16_t>(f.divisor, 1); break;
        case kDurationMultiply: d *= std::max<int16_t>(f.multiplier, 1); break;
        default: break;
    }
    return static_cast<uint16_t>(std::clamp<int32_t>(d, 1, INT16_MAX));
}

bool ApplyDurationFunction(PartHandle part, const DurationFunction& f) {
    bool changed = false;
    ForEachSelectedRange(part, [&](PorteeHandle staff, int16_t first, int16_t end) {
        bool here = false;
        for (int16_t n = first; n < end; n++) {
            NoteEvent* e = GetNoteEvent(staff, n);
            if (!e) break;
            const uint16_t d = ApplyDuration(f, e->duration);
            here = here || d != e->duration;
            e->duration = d;
        }
        // A staff range whose durations all stayed the same keeps its fingering and chord names
        // valid.
        if (!here) return;
        changed = true;
        (**staff).fingeringValid = 0;
        (**staff).chordNamesValid = 0;
        if ((**staff).kind == kPorteeDrum) {
            (**staff).drumDivision = GuessDrumGridDivision(staff);
            RebuildDrumNotes(staff);
        }
    });
    // A second walk, begun only once all the selected ranges have their new durations.
    ForEachSelectedRange(part, [](PorteeHandle staff, int16_t, int16_t) { FitBarRests(staff); });
    if (changed) RefreshGridRow(part);
    return changed;
}

// --- Velocities ---

uint8_t ApplyVelocity(const VelocityFunction& f, int32_t position, int32_t total, uint8_t velocity) {
    int64_t v = velocity;
    switch (f.kind) {
        case kVelocitySet: v = f.value; break;
        // Multiplied before dividing, to keep the precision: 90 at 150 percent gives 135, then 127
        // after the clamp.
        case kVelocityScale: v = v * f.percent / 100; break;
        case kVelocityAdd: v += f.addend; break;
        case kVelocityCrescendo:
            // From 40 to 100, position 480 of 960 gives 70. A zero total gives from, and a to
            // below from makes a decrescendo.
            v = f.from + (total > 0 ? int64_t{f.to - f.from} * position / total : 0);
            break;
        default: break;
    }
    return static_cast<uint8_t>(std::clamp<int64_t>(v, 0, 127));
}

bool ApplyVelocityFunction(PartHandle part, const VelocityFunction& f) {
    bool changed = false;
    ForEachSelectedRange(part, [&](PorteeHandle staff, int16_t first, int16_t end) {
        // The span the range plays: summing chord members too would end a crescendo short of `to`.
        int32_t total = 0;
        for (int16_t n = first; n < end; n++)
            if (const NoteEvent* e = GetNoteEvent(staff, n); e && Advances(*e)) total += e->duration;
        // Total and position start afresh for each range, so each one runs through the whole
        // crescendo.
        int32_t position = 0;
        for (int16_t n = first; n < end; n++) {
            NoteEvent* e = GetNoteEvent(staff, n);
            if (!e) break;
            const uint8_t v = ApplyVelocity(f, position, total, e->velocity);
            changed = changed || v != e->velocity;
            e->velocity = v;
            // Advanced after the velocity is set, so a note is placed by its start. Four notes of
            // 240 going from 40 to 80 get 40, 50, 60 and 70.
            if (Advances(*e)) position += e->duration;
        }
    });
    return changed;
}
