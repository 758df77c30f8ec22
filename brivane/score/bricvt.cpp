/*
 * Turns window points into score times, staves and notes, and back. Horizontal positions go
 * through part x, which adds or removes the scroll, the margin and the header strip; the part x
 * then becomes a time or a measure. Vertical positions pick a staff by its area, and hit tests
 * join both to find an event. Event times are not stored: they are summed from the durations
 * before the event. TimeToNoteIndex also leaves the start time of what it found in a shared
 * variable, to be read before the next search replaces it.
 */
#include "bricvt.h"

#include <algorithm>
#include <cstdlib>

#include "bripobjEvents.h"
#include "measures.h"
#include "scoda.h"
#include "sclebat.h"
#include "score.h"
#include "scletemp.h"
#include "scorehooks.h"
#include "services.h"
#include "toolbox/controls/Controls.h"
#include "toolbox/memory/Memory.h"

namespace {

constexpr const char* kModule = "bricvt";
constexpr int16_t kErrEventIndex = 1;
constexpr int32_t kTicksPerScrollUnit = 96;  // the scroll bar counts quarter notes
constexpr int32_t kFillerTolerance = 6;      // a click this near a filler's end means what follows
// Returned by PointToNoteTime when there is no part or staff; 0 is a real time and could not say
// so.
constexpr int32_t kNoPlace = -9999;

// Sums are made in 64 bits and pinned here, so a far position stays at the limit instead of
// wrapping to the other side.
int32_t Saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Null for a null document too, so a caller that tests the part has also tested doc.
PartHandle CurrentPart(const Document* doc) { return doc ? doc->currentPart : nullptr; }

// A linked event shares its start with the event after it, so its duration is not counted. Only
// the last member of a chord, which has no link, moves the time on.
bool Advances(const NoteEvent& e) { return !(e.flags & kEventChordLink); }

// Left and top edges belong to the rectangle, right and bottom do not, so touching rectangles
// never both claim a point.
bool InRect(Point pt, const Rect& r) { return pt.h >= r.left && pt.h < r.right && pt.v >= r.top && pt.v < r.bottom; }

PorteeHandle StaffAt(PartHandle part, int16_t i) {
    if (!part || i < 0 || i >= (**part).staffCount || !(**part).staves) return nullptr;
    return (**part).staves[i];
}

bool IsShown(PartHandle part, int16_t i) {
    PorteeHandle staff = StaffAt(part, i);
    return staff && (**staff).shown;
}

int32_t MusicTop(const Document* doc) {
    Rect music;
    ScoreShell().getMusicRect(doc, &music);
    return music.top;
}

// Written by each TimeToNoteIndex call, also those made inside FindNoteBefore and FindNoteNear.
// Read it through GetFoundNoteTime straight after the search it belongs to.
int32_t gFoundNoteTime = 0;

// The note under pt on one staff: found near the time, inside the head's horizontal extent and,
// when checkY, within half a line gap of its height.
int16_t NoteUnderPoint(Document* doc, PorteeHandle staff, int32_t t, Point pt, bool checkY) {
    int16_t n = FindNoteNear(staff, t, pt.v);
    // FindNoteNear answers 0 for an empty or null staff; the count is 0 then, so this test rejects
    // it before the staff is dereferenced below.
    if (n < 0 || n >= GetEventCount(staff)) return -1;
    int32_t x = NoteToWindowX(doc, staff, n);
    if (pt.h < x - 2 || pt.h > x + (**staff).headWidth) return -1;
    if (checkY && std::abs(GetNoteY(staff, n) - pt.v) > (**staff).lineGap / 2) return -1;
    return n;
}

}  // namespace

// --- Window x and time ---

int32_t PartXToWindowX(const Document* doc, int32_t x) {
    // Must stay the exact mirror of WindowXToPartX: a term added to one has to be taken away in
    // the other, or clicks land beside what is drawn.
    PartHandle part = CurrentPart(doc);
    if (!part) return x;
    return Saturate(static_cast<int64_t>(x) + doc->viewRect.left + (**part).leftMargin - GetHScrollX(doc) +
                    ScoreShell().getHeaderStripWidth());
}

int32_t WindowXToPartX(const Document* doc, int32_t h) {
    PartHandle part = CurrentPart(doc);
    if (!part) return h;
    return Saturate(static_cast<int64_t>(h) - doc->viewRect.left - (**part).leftMargin + GetHScrollX(doc) -
                    ScoreShell().getHeaderStripWidth());
}

int32_t GetHScrollTime(const Document* doc) {
    if (!doc || !doc->hScroll) return 0;
    return GetCtlValue(doc->hScroll) * kTicksPerScrollUnit;
}

int32_t GetHScrollX(const Document* doc) { return TimeToStartX(CurrentPart(doc), GetHScrollTime(doc)); }

// The maximum is in whole quarter notes, rounded down: 1000 ticks give 10 units, which
// GetHScrollMaxTime reads back as 960. A unit count that is negative or above INT16_MAX becomes
// INT16_MAX, and an unchanged maximum is not set again.
void SetHScrollMaxTime(Document* doc, int32_t t) {
    if (!doc || !doc->hScroll) return;
    int32_t units = t / kTicksPerScrollUnit;
    auto max = static_cast<int16_t>(units >= 0 && units <= INT16_MAX ? units : INT16_MAX);
    if (GetCtlMax(doc->hScroll) != max) SetCtlMax(doc->hScroll, max);
}

int32_t GetHScrollMaxTime(const Document* doc) {
    if (!doc || !doc->hScroll) return 0;
    return GetCtlMax(doc->hScroll) * kTicksPerScrollUnit;
}

int32_t TimeToStartX(PartHandle part, int32_t t) {
    if (!part) return 0;
    // The measure that really holds t, so that the offset into it is never negative.
    int32_t m = std::max<int32_t>(TimeToMeasure(part, t - 1), 0);
    int32_t start = MeasureToTime(part, m);
    // The very start of the measure takes MeasureToX; any later time is counted from
    // MeasureToNoteX, where the ticks of the measure begin.
    if (t == start) return MeasureToX(part, m);
    return Saturate(static_cast<int64_t>(MeasureToNoteX(part, m)) + TicksToPixelsScaled(part, t - start, m));
}

int32_t TimeToWindowX(const Document* doc, int32_t t) { return PartXToWindowX(doc, TimeToX(CurrentPart(doc), t)); }

int32_t WindowXToTime(const Document* doc, int32_t h) { return XToTime(CurrentPart(doc), WindowXToPartX(doc, h)); }

int32_t WindowXToMeasure(const Document* doc, int32_t h) { return TimeToMeasure(CurrentPart(doc), WindowXToTime(doc, h)); }

int32_t MeasureToWindowX(const Document* doc, int32_t m) {
    return PartXToWindowX(doc, MeasureToNoteX(CurrentPart(doc), m));
}

int32_t GetMeasureHeaderWidth(PartHandle part, int32_t m) {
    Handle table = part ? (**part).measures : nullptr;
    if (!table || m < 0) return 16;
    const Measure* measure = RecordAt<const Measure>(table, (**part).measureCount, m);
    return measure ? measure->headerWidth : 16;
}

// Scales elapsed by the tempo, then follows the repeats. At tempo 120, 10000 units give (1200000 +
// 6250) / 12500 = 96 ticks, a quarter note. A negative tempo counts as 0, so the time stays at the
// start.
int32_t ElapsedToScoreTime(PartHandle part, uint32_t elapsed) {
    if (!part) return 0;
    // 64-bit arithmetic gives the rounded quotient exactly, without splitting the product.
    int64_t ticks = (static_cast<int64_t>(elapsed) * std::max<int16_t>((**part).tempo, 0) + 6250) / 12500;
    // Without repeat marks the played time is the score time, and no walk is needed.
    if ((**part).repeatCount <= 0) return Saturate(ticks);
    int64_t reached = 0;
    for (int32_t i = 0;; i++) {
        int16_t m = GetPlayedMeasure(part, i);
        if (m < 0) break;
        // At least 1, so each step uses up ticks and the walk ends even for an empty measure. With
        // measures of 384 ticks played 0, 1, 0, 1, tick 800 loses 384 twice and the remaining 32
        // falls in measure 0, at score time 32.
        int32_t length = std::max<int32_t>(GetMeasureLength(part, m), 1);
        if (ticks < length) return Saturate(MeasureToTime(part, m) + ticks);
        ticks -= length;
        reached = static_cast<int64_t>(MeasureToTime(part, m)) + length;
    }
    // Past the end of the play order the time runs on from the end of the last measure played.
    return Saturate(reached + ticks);
}

// --- Staves ---

int16_t CountShownPortees(PartHandle part, int16_t n) {
    if (!part) return 0;
    int16_t shown = 0;
    int16_t last = std::min(n, (**part).staffCount);
    for (int16_t i = 0; i < last; i++)
        if (IsShown(part, i)) shown++;
    return shown;
}

// Skips staves scrolled wholly above y 0. The answer is 0 when none qualifies, so it does not
// prove that staff 0 is visible.
int16_t FindFirstVisiblePortee(PartHandle part) {
    if (!part) return 0;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if (IsShown(part, i) && (**StaffAt(part, i)).area.bottom > 0) return i;
    return 0;
}

// Counting starts at the first visible staff, not at the top of the score. With staff 0 scrolled
// off, 1 and 3 shown and 2 hidden, n = 1 gives staff 3.
int16_t GetNthShownPortee(PartHandle part, int16_t n) {
    if (!part || n < 0) return -1;
    for (int16_t i = FindFirstVisiblePortee(part); i < (**part).staffCount; i++) {
        if (!IsShown(part, i)) continue;
        if (n-- == 0) return i;
    }
    return -1;
}

int16_t FindLastVisiblePortee(const Document* doc) {
    PartHandle part = CurrentPart(doc);
    if (!part) return 0;
    int16_t first = FindFirstVisiblePortee(part);
    // Starts from the first visible staff, so the result is never above it, even when no staff
    // begins over the bottom of the view.
    int16_t last = first;
    for (int16_t i = first; i < (**part).staffCount; i++)
        if (IsShown(part, i) && (**StaffAt(part, i)).area.top < doc->viewRect.bottom) last = i;
    return last;
}

int16_t GetPorteeVisibleTop(const Document* doc, int16_t i) {
    PorteeHandle staff = StaffAt(CurrentPart(doc), i);
    if (!staff) return Clamp16(MusicTop(doc));
    return Clamp16(std::max<int32_t>((**staff).area.top, MusicTop(doc)));
}

// Only bottoms are compared, so a y in the gap between two staves belongs to the lower one. This
// relies on the staves being stacked in index order.
int16_t FindPorteeBelowY(const Document* doc, int16_t y) {
    PartHandle part = CurrentPart(doc);
    if (!part) return -1;
    for (int16_t i = 0; i < (**part).staffCount; i++)
        if (IsShown(part, i) && (**StaffAt(part, i)).area.bottom > y) return i;
    return -1;
}

int16_t FindPorteeIndexAtPoint(const Document* doc, Point pt) {
    if (!doc || !InRect(pt, doc->viewRect) || pt.v <= MusicTop(doc)) return -1;
    return FindPorteeBelowY(doc, pt.v);
}

PorteeHandle FindPorteeAtPoint(const Document* doc, Point pt) {
    int16_t i = FindPorteeIndexAtPoint(doc, pt);
    return i < 0 ? nullptr : StaffAt(CurrentPart(doc), i);
}

// --- Events ---

int32_t GetEventCount(PorteeHandle staff) {
    return staff ? CountedListLength((**staff).events, (**staff).eventCount, sizeof(NoteEvent)) : 0;
}

// Points into a relocatable block: fetch it again after any call that may move memory, as
// FindNoteNear does around GetNoteY.
const NoteEvent* GetEvents(PorteeHandle staff) {
    return staff ? RecordsOf<const NoteEvent>((**staff).events, (**staff).eventCount).list : nullptr;
}

NoteEvent* GetNoteEvent(PorteeHandle staff, int32_t n) {
    return staff ? RecordAt<NoteEvent>((**staff).events, (**staff).eventCount, n) : nullptr;
}

// An n equal to count gives the end of the staff. For durations 96 (linked), 96 and 48, events 0
// and 1 start at 0, event 2 at 96, and the end is 144.
int32_t EventStartTime(const NoteEvent* events, int32_t count, int32_t n) {
    int64_t time = 0;
    int32_t last = std::clamp(n, 0, count);
    for (int32_t i = 0; i < last; i++)
        if (Advances(events[i])) time += events[i].duration;
    return Saturate(time);
}

// Gives the first event starting at or after t, so inside a note the answer is the next one; count
// means past the end. A filler rest is the exception: on staves other than drums, a t inside it
// gives the filler itself. For a filler from 0 to 96, t = 50 gives index 0, but t = 92 is within
// the tolerance and gives index 1 at time 96.
int32_t FindEventAtTime(const NoteEvent* events, int32_t count, int32_t t, bool drum, int32_t* found) {
    int32_t i = 0;
    int64_t time = 0;
    while (i < count && time < t) {
        if (Advances(events[i])) time += events[i].duration;
        i++;
    }
    if (!drum && i > 0 && events[i - 1].pitch == kFillerRestPitch) {
        const NoteEvent& filler = events[i - 1];
        int64_t start = time - (Advances(filler) ? filler.duration : 0);
        if (t < start + filler.duration - kFillerTolerance) {
            if (found) *found = Saturate(start);
            return i - 1;
        }
    }
    if (found) *found = Saturate(time);
    return i;
}

int32_t NoteIndexToTime(PorteeHandle staff, int32_t n) {
    int32_t count = GetEventCount(staff);
    // An n equal to count is allowed and means the end of the staff; only indexes beyond it,
    // negative ones and a null staff are reported.
    if (!staff || n < 0 || n > count) {
        ReportInternalError(kModule, kErrEventIndex);
        return -1;
    }
    return count ? EventStartTime(GetEvents(staff), count, n) : 0;
}

// An empty staff gives 0, which is then no valid index: check it against GetEventCount before
// reading the event.
int16_t TimeToNoteIndex(PorteeHandle staff, int32_t t) {
    int32_t count = GetEventCount(staff);
    if (!count) {
        gFoundNoteTime = 0;
        return 0;
    }
    bool drum = (**staff).kind == kPorteeDrum;
    return static_cast<int16_t>(FindEventAtTime(GetEvents(staff), count, t, drum, &gFoundNoteTime));
}

int32_t GetFoundNoteTime() { return gFoundNoteTime; }

// For a t inside a note this is that note; for a t exactly on its start, the event before it. At
// the start of the staff it stays 0.
int16_t FindNoteBefore(PorteeHandle staff, int32_t t) { return std::max<int16_t>(TimeToNoteIndex(staff, t) - 1, 0); }

int32_t NoteIndexToMeasure(PorteeHandle staff, int16_t n) {
    if (!staff) return 0;
    return TimeToMeasure((**staff).part, NoteIndexToTime(staff, n));
}

int16_t GetNoteY(PorteeHandle staff, int16_t n) {
    if (n < 0 || n >= GetEventCount(staff) || !(**staff).kindProcs.noteToY) return 0;
    NoteEvent event = GetEvents(staff)[n];  // the callback may move memory
    uint8_t shown = 0;
    return (**staff).kindProcs.noteToY(staff, 0, 0, &event, &shown);
}

int32_t NoteToWindowX(const Document* doc, PorteeHandle staff, int16_t n) {
    return TimeToWindowX(doc, NoteIndexToTime(staff, n));
}

// Chooses first by time, then by height within the chord. With two notes of 96 ticks, t = 40 stays
// on the first, while t = 60 is past its middle at 48 and moves to the second.
int16_t FindNoteNear(PorteeHandle staff, int32_t t, int16_t y) {
    int32_t count = GetEventCount(staff);
    if (!count) return 0;
    int32_t n = FindNoteBefore(staff, t);
    while (n > 0 && GetEvents(staff)[n].pitch == kFillerRestPitch) n--;
    int64_t start = EventStartTime(GetEvents(staff), count, n);
    bool forward = t > start + GetEvents(staff)[n].duration / 2 && n < count - 1;
    if (forward) n++;
    // The chord of n: forward from its first member, or backward from its last.
    int32_t first = n, last = n;
    if (forward) {
        while (last + 1 < count && !Advances(GetEvents(staff)[last])) last++;
    } else {
        while (first > 0 && !Advances(GetEvents(staff)[first - 1])) first--;
    }
    if (first == last) return static_cast<int16_t>(n);
    int32_t best = forward ? first : last, bestDistance = INT32_MAX;
    for (int32_t k = 0; k <= last - first; k++) {
        int32_t i = forward ? first + k : last - k;
        int32_t distance = std::abs(GetNoteY(staff, static_cast<int16_t>(i)) - y);
        // Strictly nearer, so of two members at equal distance the one examined first is kept.
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return static_cast<int16_t>(best);
}

// On entry *staff may name the staff to search when allStaves is false; on success it receives the
// staff of the note, and on -1 it is untouched. The drum and tempo cases go by the staff under the
// point, whatever staff was given.
int16_t FindNoteAtPoint(Document* doc, Point pt, bool allStaves, PorteeHandle* staff) {
    PartHandle part = CurrentPart(doc);
    PorteeHandle under = FindPorteeAtPoint(doc, pt);
    if (!part || !under) return -1;
    int32_t t = WindowXToTime(doc, pt.h);
    if ((**under).kind == kPorteeDrum) {
        int32_t snapped = SnapToDrumGrid(under, t);
        int16_t n = TimeToNoteIndex(under, snapped);
        // The event must start exactly on the snapped grid time; otherwise that grid place is
        // empty. The found time is read here before another search can overwrite it.
        if (n >= GetEventCount(under) || GetFoundNoteTime() != snapped) return -1;
        int32_t x = NoteToWindowX(doc, under, n);
        // A drum note is hit over three quarters of its grid step: with a step of 24 ticks, the
        // width of 18, plus 2 pixels on each side.
        int32_t reach = TicksToPixels(part, GetDrumGridTicks(under, snapped) * 3 / 4);
        if (pt.h < x - 2 || pt.h > x + reach + 2) return -1;
        if (staff) *staff = under;
        return n;
    }
    if ((**under).kind == kPorteeTempo) return -1;
    if (allStaves) {
        // Each staff is tried because a note may be drawn over the area of another one. Height is
        // checked here to tell them apart, and the lowest staff index wins.
        for (int16_t i = 0; i < (**part).staffCount; i++) {
            PorteeHandle candidate = StaffAt(part, i);
            int16_t n = NoteUnderPoint(doc, candidate, t, pt, true);
            if (n >= 0) {
                if (staff) *staff = candidate;
                return n;
            }
        }
        return -1;
    }
    PorteeHandle given = staff && *staff ? *staff : under;
    // The staff is already settled, so height does not reject a note; it only picks the chord
    // member inside FindNoteNear.
    int16_t n = NoteUnderPoint(doc, given, t, pt, false);
    if (n >= 0 && staff) *staff = given;
    return n;
}

int32_t PointToNoteTime(Document* doc, PorteeHandle staff, Point pt) {
    PartHandle part = CurrentPart(doc);
    if (!part || !staff) return kNoPlace;
    int32_t t = WindowXToTime(doc, pt.h);
    if ((**staff).kind == kPorteeDrum) return t;
    // A local copy, so the search can be directed to this staff without changing the caller's
    // handle.
    PorteeHandle found = staff;
    int16_t n = FindNoteAtPoint(doc, pt, false, &found);
    if (n >= 0) return NoteIndexToTime(found, n);
    // A click on a bar line means the end of the measure before it; the first bar line has none.
    if (t > 0 && MeasureToTime(part, TimeToMeasure(part, t)) == t) t--;
    return t;
}

// The last tempo step starting at or before t stays in force; events with a negative pitch keep
// the previous one. With step 3 at 0 and step 5 at 96, t = 95 uses 3 and t = 96 uses 5. Before any
// step, or with the tempo staff switched off, it is 100.
int16_t GetTempoPercentAt(PartHandle part, int32_t t) {
    if (!part) return 100;
    PorteeHandle tempo = nullptr;
    for (int16_t i = 0; i < (**part).staffCount && !tempo; i++)
        if ((**StaffAt(part, i)).kind == kPorteeTempo) tempo = StaffAt(part, i);
    if (!tempo || !(**tempo).playOn) return 100;
    int32_t count = GetEventCount(tempo);
    int64_t time = 0;
    int16_t step = -1;
    for (int32_t i = 0; i < count && time <= t; i++) {
        const NoteEvent& e = GetEvents(tempo)[i];
        if (e.pitch >= 0) step = e.pitch;
        if (Advances(e)) time += e.duration;
    }
    return step < 0 ? 100 : TempoStepToPercent(step);
}

// --- Repeat marks ---

int16_t FindRepeatMarkAtPoint(Document* doc, PorteeHandle staff, Point pt) {
    PartHandle part = staff ? (**staff).part : nullptr;
    Handle marks = part ? (**part).repeatMarks : nullptr;
    if (!marks) return -1;
    // The stored count is held to the records the handle really has room for. Where marks overlap,
    // the one with the lowest index is found.
    int32_t count = std::clamp<int32_t>((**part).repeatCount, 0, GetHandleSize(marks) / sizeof(RepeatMark));
    for (int32_t n = 0; n < count; n++) {
        Rect r;
        if (GetRepeatMarkRect(doc, staff, static_cast<int16_t>(n), &r) && InRect(pt, r)) return static_cast<int16_t>(n);
    }
    return -1;
}

bool IsRepeatMarkAtPoint(Document* doc, PorteeHandle staff, Point pt) { return FindRepeatMarkAtPoint(doc, staff, pt) >= 0; }
