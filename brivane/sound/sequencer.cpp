// The sequencer's clock, its cursors over the playing part's staves and the dispatch of their
// events to the sound drivers.
#include "sequencer.h"

#include <algorithm>
#include <atomic>

#include "bricvt.h"
#include "measures.h"
#include "playbackhooks.h"
#include "scoda.h"
#include "score.h"
#include "sdomuse.h"
#include "services.h"
#include "sinstrum.h"
#include "toolbox/time/Time.h"
#include "waveout.h"

namespace {

// At tempo 60 a tick lasts 12500 / 60, about 208.3 units, so a beat of 96 ticks takes 20000 units.
// Every tick and time conversion here rests on this ratio.
constexpr int32_t kTimePerQuarterMinute = 12500;  // clock units a minute / 96 ticks
constexpr int32_t kMaxSeekMeasures = 9999;

// One instance. The values a step and the main thread hand over are atomic; the rest is written
// only while no step can run (task removed) or by the thread that steps.
struct Sequencer {
    std::atomic<int32_t> clock{0};
    // The clock as sampled at the start of a step. Events and note-offs are judged against this
    // value, because the clock itself can move on while the step runs.
    std::atomic<int32_t> now{-1};
    // Tempo percentage, and also the number of units the clock gains per task period: 100 is the
    // written tempo, 50 lets score time pass half as fast.
    std::atomic<int16_t> speed{100};
    int16_t tempo = 60;
    // The tempo before the last SetPlaybackTempo, which RescaleTime needs to convert stored times.
    // A second tempo change overwrites it, so times must be rescaled between two changes.
    int16_t previousTempo = 60;
    int32_t tickQuotient = kTimePerQuarterMinute / 60;
    int32_t tickRemainder = kTimePerQuarterMinute % 60;
    TickTimeConverter ticksToTime = TicksToTime;
    TickTimeConverter timeToTicks = TimeToTicks;
    int32_t measureStartTime = 0;
    int32_t measureEndTime = 0;
    // Measure ticks here count what has been played since the start, repeats included, while
    // rangeStartTick and MeasureToTime count positions in the score. The two differ as soon as the
    // play order jumps.
    int32_t measureStartTick = 0;
    int32_t measureEndTick = 0;
    int16_t playOrderIndex = 0;
    std::atomic<int16_t> currentMeasure{0};
    int32_t rangeStartTick = 0;
    int32_t rangeEndTick = 0;
    // Clock time at which a range ends. 0 means no limit, so playback runs until the play order is
    // exhausted.
    int32_t endTime = 0;
    std::atomic<PartHandle> part{nullptr};
    std::atomic<Document*> document{nullptr};
    int16_t staffCount = 0;
    uint8_t playMode = kPlayModeScore;
    std::atomic<bool> loop{false};
    std::atomic<bool> ended{false};
    int16_t partIndex = 0;
    // Task firings that arrived while a step was still running; SequencerTask works them off
    // afterwards.
    std::atomic<int16_t> catchUp{0};
    std::atomic<bool> busy{false};
    std::atomic<bool> running{false};
    std::atomic<int16_t> lastShownMeasure{-1};
    TMTask task{};
};

Sequencer gSeq;

// Computes ticks * 12500 / tempo, rounded to nearest for non-negative ticks, from the precomputed
// quotient and remainder. With tempo 60 and 96 ticks: 96 * 208 = 19968, plus (96 * 20 + 30) / 60 =
// 32, gives 20000.
int32_t ConvertTicks(int32_t ticks, int32_t quotient, int32_t remainder, int32_t tempo) {
    // The remainder's product stays within 64 bits for any tick count.
    return static_cast<int32_t>(static_cast<int64_t>(ticks) * quotient +
                                (static_cast<int64_t>(ticks) * remainder + tempo / 2) / tempo);
}

// The inverse, units * tempo / 12500 rounded. For 100000 units at tempo 60 the high half is 1 and
// the low half 34464: (2067840 + 3932160 + 6250) / 12500 gives 480 ticks.
int32_t ConvertUnits(int32_t units, int32_t tempo) {
    // The 16-bit split keeps the rounding of the 32-bit form; the sums are wide so that tempos
    // near the top of 16 bits cannot overflow.
    const int64_t hi = units >> 16;
    const int64_t lo = static_cast<uint16_t>(units & 0xFFFF);
    const int64_t p = tempo * hi;
    return static_cast<int32_t>((tempo * lo + ((p % kTimePerQuarterMinute) << 16) + kTimePerQuarterMinute / 2) /
                                    kTimePerQuarterMinute +
                                ((p / kTimePerQuarterMinute) << 16));
}

// Keeps the tempo usable as a divisor; a missing part passes 0 and is treated as tempo 1.
int32_t SafeTempo(int32_t tempo) { return tempo < 1 ? 1 : tempo; }

// Limited both by the part's own count and by the count the sequencer last took over, so a null
// part or a sequencer without staves gives 0 and the callers' loops do nothing.
int16_t StaffCountOf(PartHandle part) {
    if (!part || !(**part).staves) return 0;
    return std::max<int16_t>(0, std::min<int16_t>((**part).staffCount, gSeq.staffCount));
}

PorteeHandle StaffOf(PartHandle part, int16_t i) { return (**part).staves[i]; }

// Ignores the sequencer's count, unlike StaffCountOf, so positioning and flushing reach every
// staff of the part, even one that is not the playing part.
int16_t AllStavesOf(PartHandle part) { return part && (**part).staves ? std::max<int16_t>(0, (**part).staffCount) : 0; }

// The run of a chord's events that share the first one's sounding length: the events one pending
// group stands for, so that grouping and ungrouping always agree.
int32_t GroupRunEnd(const NoteEvent* events, int32_t count, int32_t first, int16_t kind) {
    // The link flag of an event says that the next one belongs to the same chord. For a chord with
    // lengths 96, 96, 48 the run from the first event ends at index 2, where the next group
    // begins.
    const int32_t length = SoundingLength(events[first], kind);
    int32_t i = first;
    while (i + 1 < count && (events[i].flags & kEventChordLink) && SoundingLength(events[i + 1], kind) == length) i++;
    return i + 1;
}

// Sends the note-offs of group g and takes it out of the list.
void EndGroup(Portee& s, const NoteEvent* events, int32_t count, int16_t g) {
    // A group stores just its first event and the run is worked out again here. If the index no
    // longer fits the staff's events, the group is dropped without a note-off.
    const int32_t first = s.driver.noteOffEvents[g];
    if (events && first >= 0 && first < count && s.driver.noteOff) {
        const int32_t end = GroupRunEnd(events, count, first, s.kind);
        for (int32_t i = first; i < end; i++) s.driver.noteOff(s.index, &s.driver, &events[i]);
    }
    // Closing the gap keeps the remaining groups in order, but the group after g now sits at g, so
    // a caller walking the list must not advance after this call.
    for (int16_t k = g; k + 1 < s.driver.pendingCount; k++) {
        s.driver.noteOffTimes[k] = s.driver.noteOffTimes[k + 1];
        s.driver.noteOffEvents[k] = s.driver.noteOffEvents[k + 1];
    }
    s.driver.pendingCount--;
    s.driver.noteOffTimes[s.driver.pendingCount] = -1;
    s.driver.noteOffEvents[s.driver.pendingCount] = -1;
}

void DispatchDueEvents() {
    PartHandle part = gSeq.part.load();
    if (!part) return;
    const int32_t now = gSeq.now.load();
    // Position within the current measure, the same base nextEventTick uses. At tempo 60, with now
    // 25000 and the measure starting at 20000, it is tick 24.
    const int32_t tick = gSeq.timeToTicks(now - gSeq.measureStartTime);
    const int16_t staves = StaffCountOf(part);
    for (int16_t n = 0; n < staves; n++) {
        PorteeHandle staff = StaffOf(part, n);
        const int32_t count = GetEventCount(staff);
        const NoteEvent* events = GetEvents(staff);
        Portee& s = **staff;
        SoundDriver& d = s.driver;
        // A loop rather than a test, so a late step catches up on every chord that has fallen due
        // on this staff.
        while (events && d.nextEventIndex >= 0 && d.nextEventIndex < count && tick >= d.nextEventTick) {
            int32_t end = d.nextEventIndex;
            while (end + 1 < count && (events[end].flags & kEventChordLink)) end++;
            // Reset for each chord, so its first event with a pitch of 0 or more can open a group
            // whatever length the chord before had.
            int32_t previousLength = -1;
            for (int32_t i = d.nextEventIndex; i <= end; i++) {
                // A staff that is not sounding sends nothing, yet its cursor still moves on below,
                // so it is in the right place when it is switched on again.
                if (!s.sounding) break;
                const NoteEvent& e = events[i];
                const int32_t length = SoundingLength(e, s.kind);
                const int32_t lengthTime = gSeq.ticksToTime(length);
                const int64_t perMilli = static_cast<int64_t>(std::max<int16_t>(gSeq.speed.load(), 1)) * 200;
                // At speed 100 there are 20000 units to a second, so a length of 20000 units gives
                // 1000 ms; at speed 200 the same length passes in 500 ms.
                const int32_t millis = static_cast<uint16_t>(static_cast<int64_t>(lengthTime) * 1000 / perMilli);
                // Consecutive chord notes of equal length share one pending group, which saves
                // slots. A negative pitch opens no group of its own.
                const bool grouped = length != previousLength && e.pitch >= 0;
                // A full list makes room by ending its earliest group first: no note may be left
                // without its note-off, and the room is made before the new note may reuse a pitch.
                if (grouped && d.pendingCount >= kPendingNoteOffs) {
                    int16_t earliest = 0;
                    for (int16_t g = 1; g < d.pendingCount; g++)
                        if (d.noteOffTimes[g] < d.noteOffTimes[earliest]) earliest = g;
                    EndGroup(s, events, count, earliest);
                }
                if (d.noteOn) d.noteOn(s.index, &d, &e, millis);
                if (grouped) {
                    // Counted from the event's scheduled tick, not from now, so a late step does
                    // not lengthen the note. Tick 24 in a measure starting at 20000, with 48 ticks
                    // of length at tempo 60, ends at 5000 + 20000 + 10000 = 35000.
                    d.noteOffTimes[d.pendingCount] =
                        gSeq.ticksToTime(d.nextEventTick) + gSeq.measureStartTime + lengthTime;
                    d.noteOffEvents[d.pendingCount] = static_cast<int16_t>(i);
                    d.pendingCount++;
                }
                previousLength = length;
            }
            // The chord's last event sets the distance to the next one, by its written duration.
            // The legato-adjusted length affects just the note-off, so articulation cannot shift
            // the rhythm.
            d.nextEventTick += events[end].duration;
            d.nextEventIndex = end + 1;
        }
    }
}

// Moves the measure window on by one entry of the play order. The length of the measure being left
// is read first, because the staff cursors are rebased by it below.
void AdvanceMeasure(PartHandle part) {
    const int16_t m = gSeq.currentMeasure.load();
    const int32_t length = GetMeasureLength(part, m);
    gSeq.playOrderIndex++;
    // The old end becomes the new start, so measures join without a gap. The new end is converted
    // from the running tick total, so rounding errors do not add up from measure to measure.
    gSeq.measureStartTime = gSeq.measureEndTime;
    gSeq.measureStartTick = gSeq.measureEndTick;
    const int16_t following = GetPlayOrderMeasure(part, gSeq.playOrderIndex);
    gSeq.measureEndTick = gSeq.measureStartTick + GetMeasureLength(part, std::max<int16_t>(following, 0));
    gSeq.measureEndTime = gSeq.ticksToTime(gSeq.measureEndTick);
    int16_t next = static_cast<int16_t>(m + 1);
    // Selection mode runs straight through the score and is stopped by the end time; the other
    // modes end when the play order gives no further measure or one beyond the used ones.
    if (gSeq.playMode != kPlayModeSelection) {
        next = following;
        if (next < 0 || next >= (**part).usedMeasures) gSeq.ended.store(true);
    }
    const int16_t staves = StaffCountOf(part);
    // Makes the cursors relative to the new measure: an event due at tick 384 of a 384-tick
    // measure becomes tick 0 of the next.
    for (int16_t n = 0; n < staves; n++) (**StaffOf(part, n)).driver.nextEventTick -= length;
    gSeq.currentMeasure.store(next);
    // Going on to the neighbouring measure leaves the cursors valid. A jump, say from measure 7
    // back to 3, needs them looked up again.
    if (next != m + 1 && !gSeq.ended.load()) JumpToMeasure(next);
}

void LoopToRangeStart(PartHandle part) {
    gSeq.playOrderIndex = 0;
    gSeq.speed.store(100);
    // Must be stored before PositionStavesAt, which expresses each cursor relative to the start of
    // the current measure.
    gSeq.currentMeasure.store(static_cast<int16_t>(TimeToMeasure(part, gSeq.rangeStartTick)));
    PositionStavesAt(part, gSeq.rangeStartTick);
    gSeq.ended.store(false);
    const int32_t t = gSeq.ticksToTime(gSeq.rangeStartTick);
    // Notes still sounding keep their remaining time across the jump, so this has to come before
    // now is replaced. With now at 100000, a note-off at 103000 and a start time of 0, the
    // note-off moves to 3000.
    ShiftNoteOffTimes(t - gSeq.now.load());
    gSeq.clock.store(t);
    gSeq.now.store(t);
    const int16_t m = gSeq.currentMeasure.load();
    gSeq.measureStartTick = MeasureToTime(part, m);
    gSeq.measureStartTime = gSeq.ticksToTime(gSeq.measureStartTick);
    gSeq.measureEndTick = gSeq.measureStartTick + GetMeasureLength(part, m);
    gSeq.measureEndTime = gSeq.ticksToTime(gSeq.measureEndTick);
}

}  // namespace

// --- Clock and conversions ---

int32_t TicksToTime(int32_t ticks) {
    // Uses the sequencer's tempo, while PartTicksToTime works from the part's own and leaves the
    // sequencer's state alone, so that one also serves a part that is not playing.
    return ConvertTicks(ticks, gSeq.tickQuotient, gSeq.tickRemainder, gSeq.tempo);
}

int32_t TimeToTicks(int32_t units) { return ConvertUnits(units, gSeq.tempo); }

int32_t PartTicksToTime(PartHandle part, int32_t ticks) {
    const int32_t tempo = SafeTempo(part ? (**part).tempo : 0);
    return ConvertTicks(ticks, kTimePerQuarterMinute / tempo, kTimePerQuarterMinute % tempo, tempo);
}

int32_t PartTimeToTicks(PartHandle part, int32_t units) {
    return ConvertUnits(units, SafeTempo(part ? (**part).tempo : 0));
}

// Changes the conversion but none of the times already stored. While playing, RescaleTimesForTempo
// has to follow before the next step, or the clock and the note-offs would be read in the wrong
// tempo.
void SetPlaybackTempo(int16_t tempo) {
    gSeq.previousTempo = gSeq.tempo;
    gSeq.tempo = static_cast<int16_t>(SafeTempo(tempo));
    gSeq.tickQuotient = kTimePerQuarterMinute / gSeq.tempo;
    gSeq.tickRemainder = kTimePerQuarterMinute % gSeq.tempo;
}

int16_t GetPlaybackTempo() { return gSeq.tempo; }

// A null argument restores the built-in conversion, so the two pointers can be called without a
// check.
void SetTickTimeConverters(TickTimeConverter ticksToTime, TickTimeConverter timeToTicks) {
    gSeq.ticksToTime = ticksToTime ? ticksToTime : TicksToTime;
    gSeq.timeToTicks = timeToTicks ? timeToTicks : TimeToTicks;
}

// Times shrink as the tempo rises: 20000 units at tempo 60 become 10000 at 120.
int32_t RescaleTime(int32_t units) {
    return static_cast<int32_t>(static_cast<int64_t>(units) * gSeq.previousTempo / gSeq.tempo);
}

int32_t GetPlaybackClock() { return gSeq.clock.load(); }
void SetPlaybackClock(int32_t units) { gSeq.clock.store(units); }
int32_t GetSequencerNow() { return gSeq.now.load(); }
void SetSequencerNow(int32_t units) { gSeq.now.store(units); }
int32_t GetClockUnitsPerSecond() { return kClockUnitsPerSecond; }
int16_t GetPlayOrderIndex() { return gSeq.playOrderIndex; }
int16_t GetPlaybackMeasure() { return gSeq.currentMeasure.load(); }
void SetPlaybackMeasure(int16_t measure) { gSeq.currentMeasure.store(measure); }
void SetSequencerSpeed(int16_t percent) { gSeq.speed.store(percent); }
int16_t GetSequencerSpeed() { return gSeq.speed.load(); }
bool IsPlaybackEnded() { return gSeq.ended.load(); }
void SetPlaybackEnded(bool ended) { gSeq.ended.store(ended); }
// Advances by the amount one firing of SequencerTask adds, for a caller that drives the steps
// itself.
void AdvanceClockOneSlice() { gSeq.clock.fetch_add(gSeq.speed.load()); }

void SetPlayingPart(PartHandle part) {
    gSeq.part.store(part);
    gSeq.document.store(part ? (**part).document : nullptr);
}

PartHandle GetPlayingPart() { return gSeq.part.load(); }
Document* GetSequencerDocument() { return gSeq.document.load(); }
uint8_t GetSequencerPlayMode() { return gSeq.playMode; }
void SetSequencerPlayMode(uint8_t mode) { gSeq.playMode = mode; }
void SetSequencerLoop(bool loop) { gSeq.loop.store(loop); }
int16_t GetPlayingPartIndex() { return gSeq.partIndex; }
void SetPlayingPartIndex(int16_t index) { gSeq.partIndex = index; }
void SetSequencerStaffCount(int16_t count) { gSeq.staffCount = count; }

void SetRangeTicks(int32_t start, int32_t end) {
    gSeq.rangeStartTick = start;
    gSeq.rangeEndTick = end;
}

int32_t GetRangeStartTick() { return gSeq.rangeStartTick; }
int32_t GetRangeEndTick() { return gSeq.rangeEndTick; }
void SetRangeEndTime(int32_t units) { gSeq.endTime = units; }
bool IsSequencerRunning() { return gSeq.running.load(); }
int16_t GetLastShownMeasure() { return gSeq.lastShownMeasure.load(); }
void SetLastShownMeasure(int16_t measure) { gSeq.lastShownMeasure.store(measure); }

// --- Stepping ---

void SequencerStep() {
    if (gSeq.ended.load()) return;
    PartHandle part = gSeq.part.load();
    if (!part) return;
    // Taken afresh for each step, as the staff loops below are bounded by it.
    gSeq.staffCount = (**part).staffCount;
    const int32_t now = gSeq.clock.load();
    gSeq.now.store(now);
    // Comes before new notes are dispatched, so a repeated pitch is released before it is struck
    // again, not cut off just after its start.
    SendAllDueNoteOffs();

    if (gSeq.timeToTicks(now - gSeq.measureStartTime) >= gSeq.measureEndTick - gSeq.measureStartTick)
        AdvanceMeasure(part);

    if (gSeq.endTime != 0 && now > gSeq.endTime) {
        // Real-time looping goes back to the start of the range; otherwise passing the end time
        // marks the playback as ended.
        if (gSeq.loop.load() && GetPlayState() == kPlayStatePlaying) {
            gSeq.speed.store(100);
            RestartPlayRange();
        } else {
            gSeq.ended.store(true);
        }
    }

    // In the mode that plays all parts, the end of a part leads to the next one, or with looping
    // from the last to the first. Of three parts, index 2 gives next 3, which wraps to 0 or stays
    // 3 with playback ended.
    if (gSeq.ended.load() && gSeq.playMode == kPlayModeAllParts) {
        Document* doc = gSeq.document.load();
        const int16_t partCount = doc && doc->parts ? doc->partCount : 0;
        const int16_t next = static_cast<int16_t>(gSeq.partIndex + 1);
        if (partCount > 0 && (next < partCount || gSeq.loop.load())) {
            // Must precede the switch: the due note-offs are found through the playing part, so
            // notes of the old part would otherwise go on sounding.
            FlushPartNoteOffs(part);
            gSeq.partIndex = next < partCount ? next : 0;
            InitPlaybackPosition(doc->parts[gSeq.partIndex], gSeq.playMode);
            // InitPlaybackPosition leaves the ended flag alone; without this the new part would
            // never dispatch an event.
            gSeq.ended.store(false);
            part = gSeq.part.load();
        } else {
            gSeq.partIndex = next;
        }
    }

    // Reached with the flag still set when the play order ran out, as the branches above clear it
    // where they restart.
    if (gSeq.ended.load() && gSeq.loop.load() && GetPlayState() == kPlayStatePlaying) LoopToRangeStart(part);

    if (!gSeq.ended.load()) DispatchDueEvents();
}

void SequencerTask() {
    // Returns without priming, so the task does not fire again until someone primes it; the
    // digital output steps the sequencer meanwhile.
    if (DigitalOutputDrivesSequencer()) return;
    // Done before the busy test, so musical time keeps pace even when a step takes longer than a
    // period.
    gSeq.clock.fetch_add(gSeq.speed.load());
    if (gSeq.busy.load()) {
        gSeq.catchUp.fetch_add(1);
        PrimeSequencerTask();
        return;
    }
    // Primed before the step, so the step's own duration does not delay the next firing. That is
    // why this routine can be entered again while it works, and why busy exists.
    PrimeSequencerTask();
    // Two firings during the first step leave catchUp at 2, and two more steps follow. They read
    // the clock already advanced by those firings.
    do {
        gSeq.busy.store(true);
        if (gSeq.catchUp.load() > 0) gSeq.catchUp.fetch_sub(1);
        SequencerStep();
        gSeq.busy.store(false);
    } while (gSeq.catchUp.load() > 0);
}

void InstallSequencerTask() {
    if (!gSeq.task.tmAddr) gSeq.task.tmAddr = SequencerTask;
    // Clears what a task removed earlier may have left; a stale busy flag would make each firing
    // just count itself and never step.
    gSeq.catchUp.store(0);
    gSeq.busy.store(false);
    // InsTime merely queues the task. Nothing fires until PrimeSequencerTask, so the caller can
    // finish positioning first.
    InsTime(&gSeq.task);
    gSeq.running.store(true);
}

void RemoveSequencerTask() {
    RmvTime(&gSeq.task);
    gSeq.running.store(false);
    // The wave output's callback steps the sequencer too: it must have left its step.
    QuiesceMixer();
}

// A primed task fires once, which is why SequencerTask primes itself again each time.
void PrimeSequencerTask() { PrimeTime(&gSeq.task, kSequencerPeriodMillis); }

bool StepPlaybackForExport() {
    SequencerStep();
    // Two ticks a step, which is 417 units at tempo 60. The minimum of 1 below guarantees progress
    // at tempos so high that two ticks round to nothing.
    const int32_t step = static_cast<int16_t>(gSeq.ticksToTime(2));
    gSeq.clock.fetch_add(std::max<int32_t>(1, step));
    if (gSeq.ended.load()) {
        // Playback is already stopped when this returns false, so the writer just leaves its loop.
        StopPlayback();
        return false;
    }
    return true;
}

// --- Positioning ---

bool InitPlaybackPosition(PartHandle part, int16_t) {
    gSeq.rangeStartTick = 0;
    gSeq.speed.store(100);
    gSeq.lastShownMeasure.store(-1);
    gSeq.staffCount = (**part).staffCount;
    // Tempo and playing part come first: the time conversion below uses the one, and
    // PositionStavesAt reads the tempo percentage of the other.
    SetPlaybackTempo((**part).tempo);
    SetPlayingPart(part);
    const int16_t m = std::max<int16_t>(GetPlayOrderMeasure(part, 0), 0);
    // A score position, whereas the clock and measureStartTick start at 0 wherever the first
    // played measure lies.
    gSeq.rangeStartTick = MeasureToTime(part, m);
    gSeq.endTime = 0;
    gSeq.clock.store(0);
    gSeq.now.store(0);
    gSeq.measureStartTime = 0;
    gSeq.measureStartTick = 0;
    gSeq.measureEndTick = GetMeasureLength(part, m);
    gSeq.measureEndTime = gSeq.ticksToTime(gSeq.measureEndTick);
    gSeq.currentMeasure.store(m);
    PositionStavesAt(part, gSeq.rangeStartTick);
    gSeq.playOrderIndex = 0;
    return true;
}

// Takes time elapsed in the performance and walks the play order to find where that falls. At
// tempo 60 with 384-tick measures, 200000 units are 960 ticks: two measures are passed, the third
// starts at 768 and 192 ticks remain.
void SeekPlayback(int32_t units) {
    PartHandle part = gSeq.part.load();
    if (!part) return;
    units = std::max<int32_t>(units, 0);
    const int32_t target = TimeToTicks(units);
    int32_t remaining = target;
    int32_t i = 0;
    int16_t m = GetPlayOrderMeasure(part, 0);
    // At least 1, so that a measure of no length still uses up some of the remaining ticks.
    int32_t length = std::max<int32_t>(GetMeasureLength(part, std::max<int16_t>(m, 0)), 1);
    int32_t startTick = -1;
    // The cap keeps the walk finite should the play order never end.
    while (i < kMaxSeekMeasures && remaining >= length) {
        const int16_t next = GetPlayOrderMeasure(part, i + 1);
        if (next < 0 || (gSeq.playMode != kPlayModeSelection && next >= (**part).usedMeasures)) {
            // Past the end: at the end of the last measure played, which the next step finds over.
            startTick = target - remaining;
            remaining = length;
            units = TicksToTime(startTick + length);
            break;
        }
        i++;
        remaining -= length;
        m = next;
        length = std::max<int32_t>(GetMeasureLength(part, m), 1);
    }
    if (startTick < 0) startTick = target - remaining;
    gSeq.clock.store(units);
    gSeq.now.store(units);
    gSeq.playOrderIndex = static_cast<int16_t>(i);
    gSeq.measureStartTick = startTick;
    gSeq.measureStartTime = gSeq.ticksToTime(startTick);
    gSeq.measureEndTick = startTick + length;
    gSeq.measureEndTime = gSeq.ticksToTime(gSeq.measureEndTick);
    gSeq.currentMeasure.store(std::max<int16_t>(m, 0));
    // Translates back to a score position: the measure's own start plus the offset within it. The
    // current measure has to be stored before this, as the cursors are made relative to it.
    PositionStavesAt(part, MeasureToTime(part, std::max<int16_t>(m, 0)) + remaining);
}

void SeekPlaybackToTick(int32_t ticks) { SeekPlayback(gSeq.ticksToTime(ticks)); }

void PositionStavesAt(PartHandle part, int32_t tick) {
    const int16_t staves = AllStavesOf(part);
    for (int16_t n = 0; n < staves; n++) PositionStaffAt(part, StaffOf(part, n), tick);
    // The speed follows the tempo marking in force at the new position, replacing whatever was set
    // before.
    gSeq.speed.store(GetTempoPercentAt(gSeq.part.load(), tick));
}

void PositionStaffAt(PartHandle part, PorteeHandle staff, int32_t tick) {
    SoundDriver& d = (**staff).driver;
    // A negative tick puts the staff at its very first event.
    if (tick < 0) {
        d.nextEventIndex = 0;
        d.nextEventTick = 0;
        return;
    }
    const int32_t measureStart = MeasureToTime(part, gSeq.currentMeasure.load());
    const int32_t m = TimeToMeasure(part, tick);
    int32_t index;
    int32_t found;
    // An exact measure start, the usual target of a jump, is looked up through the measure-time
    // cache; other ticks need a search of the staff's events.
    if (MeasureToTime(part, m) == tick) {
        LookupMeasureStart(part, staff, static_cast<int16_t>(m), &index, &found);
    } else {
        index = TimeToNoteIndex(staff, tick);
        // Takes no arguments and reports on the search just made, so nothing may come between the
        // two calls.
        found = GetFoundNoteTime();
    }
    d.nextEventIndex = index;
    // With an event at score tick 1560 and the current measure starting at 1536, the cursor waits
    // for tick 24.
    d.nextEventTick = found - measureStart;
}

// Moves the cursors and the measure number, not the measure window or the clock. AdvanceMeasure
// has already set those when it calls this.
void JumpToMeasure(int16_t measure) {
    PartHandle part = gSeq.part.load();
    gSeq.currentMeasure.store(measure);
    PositionStavesAt(part, MeasureToTime(part, measure));
}

int16_t GetPlayOrderMeasure(PartHandle part, int32_t i) {
    // In selection mode the index is the measure itself, so repeats are ignored; elsewhere a
    // negative result means the play order is over.
    if (gSeq.playMode == kPlayModeSelection) return static_cast<int16_t>(std::clamp<int32_t>(i, -1, INT16_MAX));
    return GetPlayedMeasure(part, i);
}

void RestartPlayRange() {
    PartHandle part = gSeq.part.load();
    if (!part) return;
    FlushPartNoteOffs(part);
    SetPlayRange(part);
    SeekPlaybackToTick(gSeq.rangeStartTick);
    gSeq.speed.store(GetTempoPercentAt(part, gSeq.rangeStartTick));
    // The seek has just set now to the range's start, so the range's length can be added to it.
    // For ticks 384 to 768 at tempo 60 that is 80000 + 80000 = 160000.
    gSeq.endTime = gSeq.ticksToTime(gSeq.rangeEndTick - gSeq.rangeStartTick) + gSeq.now.load();
    gSeq.ended.store(false);
}

// Call after SetPlaybackTempo, once per change. Clock and now are scaled as offsets within the
// measure and set on its recomputed start: from 60 to 120, a start of 80000 and a clock of 90000
// become 40000 and 45000.
void RescaleTimesForTempo() {
    const int32_t oldStart = gSeq.measureStartTime;
    const int32_t clock = gSeq.clock.load();
    const int32_t now = gSeq.now.load();
    gSeq.measureStartTime = gSeq.ticksToTime(gSeq.measureStartTick);
    gSeq.measureEndTime = gSeq.ticksToTime(gSeq.measureEndTick);
    gSeq.clock.store(RescaleTime(clock - oldStart) + gSeq.measureStartTime);
    gSeq.now.store(RescaleTime(now - oldStart) + gSeq.measureStartTime);
    if (gSeq.endTime != 0) gSeq.endTime = RescaleTime(gSeq.endTime);
    PartHandle part = gSeq.part.load();
    const int16_t staves = StaffCountOf(part);
    for (int16_t n = 0; n < staves; n++) {
        SoundDriver& d = (**StaffOf(part, n)).driver;
        for (int16_t g = 0; g < d.pendingCount; g++)
            if (d.noteOffTimes[g] >= 0) d.noteOffTimes[g] = RescaleTime(d.noteOffTimes[g]);
    }
}

// --- Note-offs ---

void SendDueNoteOffs(PorteeHandle staff) {
    Handle list = (**staff).events;
    // The event list is a relocatable block, and its pointer is held across the driver's note-off
    // calls, so it is locked and its former state put back at the end.
    const int8_t state = list ? SaveAndLockHandle(list) : 0;
    const int32_t count = GetEventCount(staff);
    const NoteEvent* events = GetEvents(staff);
    Portee& s = **staff;
    const int32_t now = gSeq.now.load();
    int16_t g = 0;
    while (g < s.driver.pendingCount) {
        if (s.driver.noteOffTimes[g] <= now) {
            // No increment here: EndGroup has moved the next group into slot g, and stepping on
            // would skip it.
            EndGroup(s, events, count, g);
        } else {
            g++;
        }
    }
    if (list) RestoreHandleLock(list, state);
}

void SendAllDueNoteOffs() {
    PartHandle part = gSeq.part.load();
    const int16_t staves = StaffCountOf(part);
    for (int16_t n = 0; n < staves; n++)
        if ((**StaffOf(part, n)).driver.pendingCount > 0) SendDueNoteOffs(StaffOf(part, n));
}

void FlushStaffNoteOffs(PorteeHandle staff) {
    if (!staff) return;
    Handle list = (**staff).events;
    const int8_t state = list ? SaveAndLockHandle(list) : 0;
    const int32_t count = GetEventCount(staff);
    const NoteEvent* events = GetEvents(staff);
    Portee& s = **staff;
    // Brings a count outside the list's bounds back into range, so the loop below cannot read
    // beyond the arrays.
    s.driver.pendingCount = std::clamp<int16_t>(s.driver.pendingCount, 0, kPendingNoteOffs);
    while (s.driver.pendingCount > 0) EndGroup(s, events, count, 0);
    if (list) RestoreHandleLock(list, state);
}

void FlushPartNoteOffs(PartHandle part) {
    if (!part) return;
    const int16_t staves = AllStavesOf(part);
    for (int16_t n = 0; n < staves; n++) FlushStaffNoteOffs(StaffOf(part, n));
}

// Moves pending ends along when the clock is set to another place. Note-offs at 0 or below are
// left as they are.
void ShiftNoteOffTimes(int32_t delta) {
    PartHandle part = gSeq.part.load();
    const int16_t staves = StaffCountOf(part);
    for (int16_t n = 0; n < staves; n++) {
        SoundDriver& d = (**StaffOf(part, n)).driver;
        for (int16_t g = 0; g < d.pendingCount; g++)
            if (d.noteOffTimes[g] > 0) d.noteOffTimes[g] += delta;
    }
}

namespace {

// Calls visit(staff, event, time left) for each event of every pending group still to end.
template <typename Visit>
void ForEachPendingEvent(Visit visit) {
    PartHandle part = gSeq.part.load();
    const int16_t staves = StaffCountOf(part);
    const int32_t now = gSeq.now.load();
    for (int16_t n = 0; n < staves; n++) {
        PorteeHandle staff = StaffOf(part, n);
        const NoteEvent* events = GetEvents(staff);
        const int32_t count = GetEventCount(staff);
        Portee& s = **staff;
        for (int16_t g = 0; g < s.driver.pendingCount; g++) {
            const int32_t first = s.driver.noteOffEvents[g];
            // Skips groups whose first event no longer exists or whose time is not positive.
            if (!events || first < 0 || first >= count || s.driver.noteOffTimes[g] <= 0) continue;
            const int32_t end = GroupRunEnd(events, count, first, s.kind);
            for (int32_t i = first; i < end; i++) visit(s, events[i], s.driver.noteOffTimes[g] - now);
        }
    }
}

}  // namespace

void ResoundPendingNotes() {
    // The pending list stays unchanged, so the notes struck again still end at their stored times.
    ForEachPendingEvent([](Portee& s, const NoteEvent& e, int32_t left) {
        if (left > 0 && s.driver.noteOn) s.driver.noteOn(s.index, &s.driver, &e, left);
    });
}

void SilencePendingNotes() {
    // Sends note-offs but keeps the groups, so ResoundPendingNotes can bring the notes back;
    // FlushStaffNoteOffs, by contrast, forgets them.
    ForEachPendingEvent([](Portee& s, const NoteEvent& e, int32_t) {
        if (s.driver.noteOff) s.driver.noteOff(s.index, &s.driver, &e);
    });
}

bool StaffHasSoundingNotes(PorteeHandle staff) {
    return gSeq.part.load() && staff && (**staff).driver.pendingCount > 0;
}

// A level for display from 0 to 255: the strongest pending note, fading in a straight line over
// its written duration. Velocity 100 with half the duration left gives 50, doubled to 100 when no
// instrument volume applies.
int16_t GetStaffSoundLevel(PorteeHandle staff) {
    PartHandle part = gSeq.part.load();
    if (!part || !staff || (**staff).driver.pendingCount <= 0) return 0;
    const Instrument* in = GetAllocatedInstrument(part, (**staff).instrument);
    const NoteEvent* events = GetEvents(staff);
    const int32_t count = GetEventCount(staff);
    const Portee& s = **staff;
    const int32_t now = gSeq.now.load();
    int64_t level = 0;
    for (int16_t g = 0; g < s.driver.pendingCount && events; g++) {
        const int32_t first = s.driver.noteOffEvents[g];
        if (first < 0 || first >= count) continue;
        const int32_t e = gSeq.ticksToTime(events[first].duration);
        if (e <= 0) continue;
        // Limited to the written duration, so a note held beyond it stays at full level at first
        // instead of exceeding its velocity.
        const int32_t left = std::min(std::max(s.driver.noteOffTimes[g] - now, 0), e);
        int32_t i = first;
        for (;;) {
            int32_t v = events[i].velocity;
            if (in) v = std::clamp<int32_t>(in->velocityScale * v / 127 + in->velocityOffset, 0, 127);
            level = std::max<int64_t>(level, static_cast<int64_t>(left) * v / e);
            if (!(events[i].flags & kEventChordLink) || i + 1 >= count) break;
            i++;
        }
    }
    if (!in || !in->volumeOn) return static_cast<int16_t>(std::min<int64_t>(level * 2, 255));
    // A volume of 62 leaves the level unchanged and 124 doubles it.
    return static_cast<int16_t>(std::clamp<int64_t>(level * in->volume / 62, 0, 255));
}

int32_t SoundingLength(const NoteEvent& event, int16_t staffKind) {
    // Drum staves ignore the written duration: a stroke is 24 ticks long.
    if (staffKind == kPorteeDrum) return 24;
    int32_t length = event.duration;
    // Legato is a percentage, and values from 96 to 104 count as the full duration. 96 ticks at 80
    // give 76, at 98 they stay 96. The result is at least 1.
    if (event.legato < 96 || event.legato > 104) length = length * event.legato / 100;
    return std::max<int32_t>(length, 1);
}

// --- What is heard ---

int32_t GetHeardClock() {
    // Digital output is heard later than it is computed, so its delay, converted from milliseconds
    // to clock units, is taken off; near the start the result is held at 0.
    int32_t latency = 0;
    if (PartHandle part = gSeq.part.load(); part && PartUsesDigitalDriver(part))
        latency = DigitalOutputLatencyMillis() * (kClockUnitsPerSecond / 1000);
    return std::max<int32_t>(0, gSeq.now.load() - latency);
}

int32_t GetHeardScoreTime() {
    PartHandle part = gSeq.part.load();
    if (!part) return 0;
    const int32_t heard = GetHeardClock();
    // Selection mode counts score ticks already; the play order would take them through repeats.
    return gSeq.playMode == kPlayModeSelection ? PartTimeToTicks(part, heard)
                                               : ElapsedToScoreTime(part, static_cast<uint32_t>(heard));
}

int16_t GetAudibleMeasure() {
    PartHandle part = gSeq.part.load();
    if (!part) return 0;
    return static_cast<int16_t>(TimeToMeasure(part, GetHeardScoreTime()));
}

// --- For the drivers ---

void ApplyInstrumentToNote(int16_t* pitch, int16_t* velocity, int16_t transpose, int16_t velocityOffset,
                           int16_t velocityScale) {
    const int32_t p = *pitch + transpose;
    // A scale of 127 with offset 0 leaves the velocity unchanged; velocity 100 with scale 64 and
    // offset 10 gives 50 + 10 = 60. A transposed pitch outside 0 to 127 is still written back, but
    // its velocity becomes 0.
    int32_t v = velocityScale * *velocity / 127 + velocityOffset;
    if (v < 0) v = 0;
    if (v > 127) v = 127;
    *pitch = static_cast<int16_t>(p);
    *velocity = static_cast<int16_t>(p < 0 || p > 127 ? 0 : v);
}
