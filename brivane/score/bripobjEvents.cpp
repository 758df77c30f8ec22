// The note-event half of the bripobj module (the records are in bripobj.cpp).
#include "bripobjEvents.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bricvt.h"
#include "brigrill.h"
#include "measures.h"
#include "preferences.h"
#include "sclebat.h"
#include "score.h"
#include "scorehooks.h"
#include "services.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/system/SysError.h"

namespace {

constexpr const char* kModule = "bripobj";
constexpr int16_t kErrDrumChordLink = 1;
constexpr int16_t kErrDrumInsert = 12;
constexpr int16_t kErrDrumClear = 13;
constexpr int16_t kErrMergeTarget = 15;
constexpr int16_t kErrMergeEnd = 17;

constexpr int64_t kMaxDuration = UINT16_MAX;
constexpr int32_t kMaxChordDurations = 10;
constexpr int32_t kDrumHitDuration = 6;
constexpr int32_t kNoPlace = -9998;  // PointToNoteTime below this: no place for a note
constexpr uint8_t kStemHint = 0x80;  // in the accidental byte answered by noteToY
// Times beyond this are refused, so that every sum of times and durations stays far from overflow.
constexpr int64_t kLatestTime = INT32_MAX / 2;

using Ticks = int64_t;

bool IsNote(const NoteEvent& e) { return e.pitch >= 0; }
bool IsFiller(const NoteEvent& e) { return e.pitch == kFillerRestPitch; }
bool IsRestLike(const NoteEvent& e) { return e.pitch < 0; }
bool Linked(const NoteEvent& e) { return (e.flags & kEventChordLink) != 0; }

NoteEvent Blank(int8_t pitch, Ticks duration, uint8_t velocity) {
    NoteEvent e{};
    e.pitch = pitch;
    e.velocity = velocity;
    e.duration = static_cast<uint16_t>(duration);
    return e;
}

int32_t ToTime(Ticks t) { return static_cast<int32_t>(std::clamp<Ticks>(t, INT32_MIN, INT32_MAX)); }

// A working copy of a staff's events. Operations change the copy; Commit writes it back in one
// resize, so a refusal or a memory failure part way leaves the staff as it was.
class EventList {
public:
    bool Load(PorteeHandle s) {
        if (!s || !(**s).part) return false;
        staff = s;
        part = (**s).part;
        drum = (**s).kind == kPorteeDrum;
        fill = gPreferences.fillRestMode && !drum;
        RecordList<const NoteEvent> held = RecordsOf<const NoteEvent>((**s).events, (**s).eventCount);
        ev.assign(held.list, held.list + held.count);
        Handle table = (**part).measures;
        tabled = table && (**part).measureCount > 0 && GetHandleSize(table) >= static_cast<Size>(sizeof(Measure));
        return true;
    }

    bool Commit() {
        if (failed) return false;
        Portee& s = **staff;
        int32_t held = GetEventCount(staff);
        auto count = static_cast<int32_t>(ev.size());
        if (count == held && s.eventCount == held &&
            (count == 0 || std::memcmp(*s.events, ev.data(), ev.size() * sizeof(NoteEvent)) == 0))
            return true;
        auto bytes = static_cast<Size>(RoundUpToHundred(count) * sizeof(NoteEvent));
        if (!s.events) {
            Handle events = NewHandle(bytes);
            if (ReportMemError() || !events) return false;
            (**staff).events = events;
        } else {
            ResizeHandle(s.events, bytes);
            if (GetHandleSize((**staff).events) != bytes) return false;
        }
        Portee& t = **staff;
        if (count) std::memcpy(*t.events, ev.data(), ev.size() * sizeof(NoteEvent));
        t.eventCount = static_cast<int16_t>(count);
        t.fingeringValid = 0;
        t.chordNamesValid = 0;
        if (t.pitched) RefreshGridRow(part);
        return true;
    }

    int32_t Count() const { return static_cast<int32_t>(ev.size()); }
    NoteEvent& At(int32_t i) { return ev[static_cast<size_t>(i)]; }

    // False, and the whole operation failed, when the staff is full.
    bool Insert(int32_t i, const NoteEvent& e) {
        if (failed || Count() >= kMaxEvents) {
            failed = true;
            return false;
        }
        ev.insert(ev.begin() + i, e);
        return true;
    }
    void Remove(int32_t i) { ev.erase(ev.begin() + i); }

    Ticks Start(int32_t n) const {
        Ticks t = 0;
        for (int32_t i = 0; i < std::min(n, Count()); i++)
            if (!Linked(ev[static_cast<size_t>(i)])) t += ev[static_cast<size_t>(i)].duration;
        return t;
    }
    Ticks End() const { return Start(Count()); }
    int32_t Find(Ticks t, Ticks* found) const {
        int32_t start = 0;
        int32_t i = FindEventAtTime(ev.data(), Count(), ToTime(t), drum, &start);
        *found = start;
        return i;
    }

    // Bar lines by the measure table's rules (the last tick of a measure counts as the next one).
    // A part without a table gets bars of its default length, so that the rules always progress.
    int32_t MeasureOf(Ticks t) const {
        if (tabled) return TimeToMeasure(part, ToTime(t));
        Ticks a = std::max<Ticks>(t + 1, 0);
        return ToTime(a / DefaultLength());
    }
    Ticks MeasureStart(int32_t m) const { return tabled ? MeasureToTime(part, m) : static_cast<Ticks>(m) * DefaultLength(); }
    Ticks MeasureLength(int32_t m) const { return tabled ? GetMeasureLength(part, m) : DefaultLength(); }
    // The bar line that ends the measure holding tick t; always after t. MeasureOf(t - 1) is that
    // measure, since MeasureOf counts a measure's last tick as the next one.
    Ticks NextBar(Ticks t) const { return std::max<Ticks>(MeasureStart(MeasureOf(t - 1) + 1), t + 1); }
    bool OnBarLine(Ticks t) const { return MeasureStart(MeasureOf(t)) == t; }

    PorteeHandle staff = nullptr;
    PartHandle part = nullptr;
    bool drum = false;
    bool fill = false;  // the fill-rest rules apply (never on drum staves)
    bool failed = false;

private:
    Ticks DefaultLength() const { return std::max<Ticks>((**part).measureLength, 1); }

    std::vector<NoteEvent> ev;
    bool tabled = false;
};

// Opens events like e covering length ticks at i, each at most the largest duration; returns the
// index after them.
int32_t InsertRun(EventList& list, int32_t i, Ticks length, NoteEvent e) {
    while (length > 0 && !list.failed) {
        Ticks piece = std::min(length, kMaxDuration);
        e.duration = static_cast<uint16_t>(piece);
        if (!list.Insert(i, e)) break;
        i++;
        length -= piece;
    }
    return i;
}

// Events like e opened at i covering from..to, cut at every bar line; returns the index after them.
int32_t InsertCutAtBars(EventList& list, int32_t i, Ticks from, Ticks to, const NoteEvent& e) {
    for (Ticks t = from; t < to && !list.failed;) {
        Ticks piece = std::min({to - t, list.NextBar(t) - t, kMaxDuration});
        i = InsertRun(list, i, piece, e);
        t += piece;
    }
    return i;
}

// Lengthens event i by amount; what its 16 bits cannot hold follows it as events of its kind.
void Lengthen(EventList& list, int32_t i, Ticks amount) {
    NoteEvent& e = list.At(i);
    Ticks total = e.duration + amount;
    e.duration = static_cast<uint16_t>(std::min(total, kMaxDuration));
    if (total > kMaxDuration) InsertRun(list, i + 1, total - kMaxDuration, list.At(i));
}

// [first, end) is the chord that begins at first.
int32_t ChordEnd(EventList& list, int32_t first) {
    int32_t i = first;
    while (i < list.Count() && Linked(list.At(i))) i++;
    return std::min(i + 1, list.Count());
}

// --- The algorithms, on a working copy ---

int32_t FillRests(EventList& list, int32_t n, Ticks time, Ticks length) {
    if (n < list.Count() && list.At(n).duration == 0) list.Remove(n);
    return InsertCutAtBars(list, n, time, time + length, Blank(kRestPitch, 0, 0));
}

void PadLast(EventList& list) {
    int32_t count = list.Count();
    if (count == 0 || IsFiller(list.At(count - 1))) return;
    Ticks end = list.End();
    if (list.OnBarLine(end)) return;
    InsertRun(list, count, list.NextBar(end) - end, Blank(kFillerRestPitch, 0, 0));
}

// leaving: the index of an event the caller removes afterwards, which gives no time.
bool TakeBlank(EventList& list, int32_t n, Ticks amount, bool afterChord, int32_t leaving) {
    if (amount <= 0) return true;
    if (!list.fill) {
        for (int32_t i = n; i < list.Count() && amount > 0;) {
            NoteEvent& e = list.At(i);
            if (!IsFiller(e) || i == leaving) {
                i++;
            } else if (e.duration > amount) {
                e.duration = static_cast<uint16_t>(e.duration - amount);
                amount = 0;
            } else {
                amount -= e.duration;
                list.Remove(i);
            }
        }
        return true;  // what the fillers could not give moves the following events later
    }
    Ticks start = list.Start(n);
    Ticks bar = list.NextBar(start);
    Ticks running = start - (afterChord ? amount : 0);
    int32_t i = n;
    for (; i < list.Count() && running < bar; i++) {
        NoteEvent& e = list.At(i);
        if (IsFiller(e) && i != leaving) {
            if (e.duration > amount) {
                e.duration = static_cast<uint16_t>(e.duration - amount);
                return true;
            }
            if (e.duration == amount) {
                list.Remove(i);
                return true;
            }
        }
        if (!Linked(e)) running += e.duration;
    }
    // The events end inside the measure: the time may be taken up to the bar line itself.
    return i == list.Count() && running < bar && amount <= bar - running;
}

// Without afterChord event n is being deleted (leaving): growing it would lose the time, so a filler
// after it takes the time instead.
bool ReturnBlank(EventList& list, int32_t n, Ticks amount, bool afterChord, int32_t leaving) {
    if (amount <= 0) return true;
    if (!list.fill) {
        for (int32_t i = n + 1; i < list.Count(); i++) {
            if (!IsFiller(list.At(i))) continue;
            Ticks limit = std::min(list.MeasureLength(list.MeasureOf(list.Start(i))), kMaxDuration);
            Ticks total = list.At(i).duration + amount;
            if (total > limit) {
                list.At(i).duration = static_cast<uint16_t>(limit);
                InsertRun(list, i + 1, total - limit, Blank(kFillerRestPitch, 0, 0));
            } else {
                list.At(i).duration = static_cast<uint16_t>(total);
            }
            return true;
        }
        return true;  // no filler follows: the following events move earlier
    }
    Ticks start = list.Start(n);
    int32_t measure = list.MeasureOf(start);
    Ticks bar = list.MeasureStart(measure + 1);
    Ticks running = start + (afterChord ? amount : 0);
    // Event n is always walked: with afterChord the running time holds the times from before the
    // chord shrank, which may already reach the bar line.
    int32_t i = n;
    while (i < list.Count()) {
        NoteEvent& e = list.At(i);
        if (IsFiller(e) && i != leaving) {
            Lengthen(list, i, amount);
            return true;
        }
        if (!Linked(e)) running += e.duration;
        i++;
        if (running >= bar) break;
    }
    if (amount == list.MeasureLength(measure) && n == list.Count() - 1) return true;  // the measure goes
    int32_t at = i;
    Ticks blank = amount;
    if (running > bar) {
        // The last event walked reaches into the next measure: a rest keeps the next measure's times.
        Ticks overshoot = running - bar;
        int32_t lastWalked = i - 1;
        Ticks rest = overshoot;
        if (lastWalked > n) {
            if (overshoot > blank) {
                NoteEvent& over = list.At(lastWalked);
                over.duration = static_cast<uint16_t>(over.duration - (overshoot - blank));
                blank = 0;
            } else {
                blank -= overshoot;
            }
        } else {
            // Event n itself reaches over the bar line. Of the freed time, what lay beyond the bar line
            // becomes the rest and the remainder the filler; with afterChord a chord still reaching
            // over the bar line gives all of it to the rest.
            rest = std::min(overshoot, blank);
            blank -= rest;
        }
        InsertRun(list, at, rest, Blank(kRestPitch, 0, 64));
    }
    if (blank > 0) InsertRun(list, at, blank, Blank(kFillerRestPitch, 0, 0));
    return true;
}

void ChordStems(NoteEvent* first, int32_t available, bool stemDown) {
    if (!first || available <= 0) return;
    int32_t members = 1;
    while (members < available && Linked(first[members - 1])) members++;
    auto setStem = [](NoteEvent& e, bool down) {
        e.flags = static_cast<uint8_t>(down ? (e.flags | kEventStemDown) : (e.flags & ~kEventStemDown));
    };
    struct Group {
        uint16_t duration;
        int16_t highest, lowest;
        bool down, set;
    };
    Group groups[kMaxChordDurations];
    int32_t count = 1;
    groups[0] = {first[0].duration, first[0].pitch, first[0].pitch, false, false};
    for (int32_t k = 1; k < members; k++) {
        if (!IsNote(first[k])) continue;
        if (first[k].duration != groups[count - 1].duration && count < kMaxChordDurations)
            groups[count++] = {first[k].duration, first[k].pitch, first[k].pitch, false, false};
        else
            groups[count - 1].lowest = first[k].pitch;
    }
    if (count == 1) {
        for (int32_t k = 0; k < members; k++) setStem(first[k], stemDown);
        return;
    }
    int32_t low = 0;
    for (int32_t g = 1; g < count; g++)
        if (groups[g].lowest < groups[low].lowest) low = g;
    groups[low].down = true;
    groups[low].set = true;
    int32_t high = -1;
    for (int32_t g = 0; g < count; g++)
        if (g != low && (high < 0 || groups[g].lowest > groups[high].lowest)) high = g;
    groups[high].down = false;
    groups[high].set = true;
    for (int32_t g = 0; g < count; g++) {
        if (groups[g].set) continue;
        int32_t nearest = -1;
        for (int32_t k = 0; k < count; k++) {
            if (!groups[k].set) continue;
            if (nearest < 0 || std::abs(groups[k].highest - groups[g].highest) <
                                   std::abs(groups[nearest].highest - groups[g].highest))
                nearest = k;
        }
        groups[g].down = !groups[nearest].down;
        groups[g].set = true;
    }
    int32_t g = 0;
    for (int32_t k = 0; k < members; k++) {
        if (k > 0 && !IsNote(first[k])) continue;  // a closing rest keeps its stem
        if (first[k].duration != groups[g].duration && g + 1 < count) g++;
        setStem(first[k], groups[g].down);
    }
}

int32_t AddToChord(EventList& list, NoteEvent ev, int32_t first) {
    if (ev.duration == 0) return -1;
    first = std::clamp(first, 0, list.Count());
    int32_t end = first < list.Count() ? ChordEnd(list, first) : first;
    int32_t distinct = 0;
    bool hasDuration = false;
    for (int32_t k = first; k < end; k++) {
        if (k == first || list.At(k).duration != list.At(k - 1).duration) distinct++;
        if (list.At(k).duration == ev.duration) hasDuration = true;
    }
    if (distinct + (hasDuration ? 0 : 1) > kMaxChordDurations) return -1;
    Ticks advance = end > first ? list.At(end - 1).duration : 0;

    // A refusal from here on is answered by not committing the copy, so a member removed below is
    // never lost.
    if (IsNote(ev)) {
        for (int32_t k = first; k < end;) {
            if (list.At(k).pitch != ev.pitch) {
                k++;
                continue;
            }
            bool wasLast = k == end - 1;
            list.Remove(k);
            end--;
            if (wasLast && k > first) list.At(k - 1).flags &= static_cast<uint8_t>(~kEventChordLink);
        }
    }
    int32_t pos = first;
    while (pos < end && (list.At(pos).duration > ev.duration ||
                         (list.At(pos).duration == ev.duration && list.At(pos).pitch > ev.pitch)))
        pos++;
    if (!IsNote(ev) && (hasDuration || pos == first || pos < end)) return -1;

    ev.flags &= static_cast<uint8_t>(~kEventChordLink);
    int32_t index;
    if (pos > first && IsRestLike(list.At(pos - 1))) {
        index = pos - 1;
        list.At(index) = ev;
    } else if (pos < end && IsRestLike(list.At(pos)) && list.At(pos).duration == ev.duration) {
        index = pos;
        ev.flags |= static_cast<uint8_t>(list.At(pos).flags & kEventChordLink);
        list.At(index) = ev;
    } else {
        if (pos < end)
            ev.flags |= kEventChordLink;
        else if (end > first)
            list.At(end - 1).flags |= kEventChordLink;
        if (!list.Insert(pos, ev)) return -1;
        index = pos;
    }

    int32_t last = ChordEnd(list, first) - 1;
    Ticks now = list.At(last).duration;
    if (now < advance) {
        ReturnBlank(list, last, advance - now, true, -1);
    } else if (now > advance && !TakeBlank(list, last, now - advance, true, -1)) {
        // No room for the longer chord: refused rather than pushing what follows over the bar lines.
        return -1;
    }
    ChordStems(&list.At(first), list.Count() - first, (list.At(first).flags & kEventStemDown) != 0);
    PadLast(list);
    return index;
}

int32_t InsertAtTime(EventList& list, NoteEvent ev, Ticks time) {
    ev.flags &= static_cast<uint8_t>(~(kEventChordLink | kEventSelected));
    if (time > kLatestTime || ev.duration == 0) return -1;
    Ticks found = 0;
    int32_t i = list.Find(time, &found);
    if (time == found && i < list.Count() && !IsFiller(list.At(i))) {
        int32_t r = AddToChord(list, ev, i);
        if (r < 0) SysBeep(1);
        return r;
    }
    if (i >= list.Count()) {
        // Past the end: bar-filling rests up to the measure that holds time (one per missing measure
        // when the staff ends on a bar line; a staff ending inside a measure first completes it),
        // and the note at that measure's start.
        Ticks target = list.MeasureStart(list.MeasureOf(time));
        Ticks end = list.End();
        if (end < target) InsertCutAtBars(list, list.Count(), end, target, Blank(kFillerRestPitch, 0, 0));
        i = list.Count();
        // Fill-rest entry keeps the note inside its own measure here too, as everywhere else.
        Ticks start = list.End();
        if (list.fill && ev.duration > list.NextBar(start) - start) {
            SysBeep(1);
            return -1;
        }
    } else if (!TakeBlank(list, i, ev.duration, false, -1)) {
        SysBeep(1);
        return -1;
    }
    if (!list.Insert(i, ev)) return -1;
    PadLast(list);
    return i;
}

// The rests a merge writes are plain rests (pitch -1, other fields zero), as FillRests makes them;
// every way out pads the last measure, which keeps the staff ending on a bar line.
int32_t Merge(EventList& list, NoteEvent ev, Ticks time) {
    if (!IsNote(ev) || ev.duration == 0 || time < 0 || time > kLatestTime) return -1;
    ev.flags &= static_cast<uint8_t>(~(kEventChordLink | kEventSelected));
    Ticks found = 0;
    int32_t i = list.Find(time, &found);
    if (time == found) {
        if (i >= list.Count()) {
            if (!list.Insert(i, ev)) return -1;
            PadLast(list);
            return i;
        }
        int32_t end = ChordEnd(list, i);
        for (int32_t k = i; k < end; k++) {
            NoteEvent& m = list.At(k);
            if (m.pitch == ev.pitch && m.duration >= ev.duration) {
                m.velocity = std::max(m.velocity, ev.velocity);
                return k;
            }
        }
        int32_t last = end - 1;
        NoteEvent old = list.At(last);
        if (ev.duration <= old.duration) {
            int32_t index = last;
            if (IsNote(old)) {
                list.At(last).flags |= kEventChordLink;
                index = last + 1;
                if (!list.Insert(index, ev)) return -1;
            } else {
                list.At(last) = ev;
            }
            FillRests(list, index + 1, time + ev.duration, old.duration - ev.duration);
            PadLast(list);
            return index;
        }
        if (IsFiller(old)) list.At(last).pitch = kRestPitch;
        return AddToChord(list, ev, i);
    }
    if (time > found) {
        if (i >= list.Count()) {
            int32_t at = FillRests(list, list.Count(), found, time - found);
            if (!list.Insert(at, ev)) return -1;
            PadLast(list);
            return at;
        }
        if (!IsFiller(list.At(i))) {
            ReportInternalError(kModule, kErrMergeTarget);
            return -1;
        }
        if (i == list.Count() - 1) {
            list.At(i).pitch = kRestPitch;
            list.At(i).duration = static_cast<uint16_t>(time - found);
            if (!list.Insert(i + 1, ev)) return -1;
            PadLast(list);
            return i + 1;
        }
        list.At(i).pitch = kRestPitch;
        Ticks fillerEnd = found + list.At(i).duration;
        if (fillerEnd < time) {
            ReportInternalError(kModule, kErrMergeEnd);
            return -1;
        }
        i++;
        found = fillerEnd;
    }
    // time lies inside event i - 1, which ends at found.
    Ticks start = list.Start(i - 1);
    int32_t at = i;
    if (IsNote(list.At(i - 1))) {
        // The note sounds on; a rest linked to it carries the time up to ev.
        list.At(i - 1).flags |= kEventChordLink;
        if (!list.Insert(i, Blank(kRestPitch, time - start, 0))) return -1;
        at = i + 1;
    } else {
        list.At(i - 1).duration = static_cast<uint16_t>(time - start);
    }
    if (!list.Insert(at, ev)) return -1;
    Ticks end = time + ev.duration;
    if (end < found) {
        FillRests(list, at + 1, end, found - end);
    } else if (end > found) {
        int32_t k = at + 1;
        Ticks running = found;
        while (k < list.Count() && running < end && !IsNote(list.At(k))) {
            NoteEvent& r = list.At(k);
            Ticks restEnd = running + (Linked(r) ? 0 : r.duration);
            if (restEnd <= end) {
                running = restEnd;
                list.Remove(k);
            } else {
                r.duration = static_cast<uint16_t>(restEnd - end);
                running = end;
            }
        }
        if (k < list.Count() && running < end && IsNote(list.At(k))) {
            // A note starts under ev: ev sounds on over it, a linked rest keeps its start.
            list.At(at).flags |= kEventChordLink;
            if (!list.Insert(at + 1, Blank(kRestPitch, running - time, 0))) return -1;
        }
    }
    PadLast(list);
    return at;
}

void NormalizeDrum(EventList& list, int32_t from) {
    from = std::clamp(from, 0, list.Count());
    Ticks t = list.Start(from);
    for (int32_t i = from; i < list.Count();) {
        NoteEvent& e = list.At(i);
        if (Linked(e)) {
            ReportInternalError(kModule, kErrDrumChordLink);
            list.At(i).flags &= static_cast<uint8_t>(~kEventChordLink);
        }
        if (!IsRestLike(list.At(i))) {
            t += list.At(i).duration;
            i++;
            continue;
        }
        list.At(i).pitch = kRestPitch;
        if (list.At(i).duration == 0) {  // only a damaged staff holds one; it would never end
            list.Remove(i);
            continue;
        }
        Ticks bar = list.NextBar(t);
        Ticks end = t + list.At(i).duration;
        if (end > bar) {
            NoteEvent remainder = list.At(i);
            remainder.duration = static_cast<uint16_t>(end - bar);
            list.At(i).duration = static_cast<uint16_t>(bar - t);
            if (!list.Insert(i + 1, remainder)) return;
            t = bar;
            i++;
            continue;
        }
        if (end < bar && i + 1 < list.Count() && IsRestLike(list.At(i + 1)) && list.At(i).duration < kMaxDuration) {
            NoteEvent& next = list.At(i + 1);
            Ticks take = std::min<Ticks>({next.duration, bar - end, kMaxDuration - list.At(i).duration});
            list.At(i).duration = static_cast<uint16_t>(list.At(i).duration + take);
            next.duration = static_cast<uint16_t>(next.duration - take);
            if (next.duration == 0) list.Remove(i + 1);
            continue;
        }
        t = end;
        i++;
    }
    while (list.Count() > 0 && IsRestLike(list.At(list.Count() - 1))) list.Remove(list.Count() - 1);
}

bool ClearDrum(EventList& list, int32_t n) {
    if (!list.drum) {
        ReportInternalError(kModule, kErrDrumClear);
        return false;
    }
    if (n < 0 || n >= list.Count() || IsRestLike(list.At(n))) return false;
    NoteEvent& e = list.At(n);
    e.pitch = kRestPitch;
    e.flags &= static_cast<uint8_t>(~(kEventTie | kEventSelected));
    NormalizeDrum(list, 0);
    return true;
}

int32_t DeleteAt(EventList& list, int32_t n) {
    if (n < 0 || n >= list.Count()) return 0;
    if (list.drum) return ClearDrum(list, n) ? 1 : 0;
    NoteEvent e = list.At(n);
    bool inChord = n > 0 && Linked(list.At(n - 1));
    if (!Linked(e) && inChord) {
        // n closes its chord: the member before it takes over the chord's advance, longer as members
        // stand (taken from the measure's fillers), or shorter in a damaged chord (given back).
        uint16_t before = list.At(n - 1).duration;
        if (e.duration < before) {
            if (!TakeBlank(list, n, before - e.duration, false, n)) {
                SysBeep(1);
                return 0;
            }
        } else if (e.duration > before) {
            ReturnBlank(list, n, e.duration - before, false, n);
        }
        list.At(n - 1).flags &= static_cast<uint8_t>(~kEventChordLink);
    }
    if (n > 0) list.At(n - 1).flags &= static_cast<uint8_t>(~kEventTie);
    if (!Linked(e) && !inChord) {
        bool wholeMeasure = IsFiller(e) && e.duration == list.MeasureLength(list.MeasureOf(list.Start(n)));
        if (!wholeMeasure) ReturnBlank(list, n, e.duration, false, n);
    }
    list.Remove(n);
    PadLast(list);
    return 1;
}

int32_t InsertDrum(EventList& list, NoteEvent ev, Ticks time) {
    if (!list.drum) {
        ReportInternalError(kModule, kErrDrumInsert);
        return -1;
    }
    if (time > kLatestTime) return -1;
    Ticks snapped = SnapToDrumGrid(list.staff, ToTime(time));
    if (IsNote(ev)) {
        ev.duration = kDrumHitDuration;
        int32_t index = Merge(list, ev, snapped);
        if (index < 0) return -1;
        NormalizeDrum(list, index);
        return index;
    }
    Ticks step = GetDrumGridTicks(list.staff, ToTime(snapped));
    ev.duration = static_cast<uint16_t>(std::max<Ticks>(ev.duration - ev.duration % step, std::min(step, kMaxDuration)));
    int32_t index;
    if (gPreferences.fillRestMode) {
        index = InsertAtTime(list, ev, snapped - 1);
        if (index < 0) return -1;
    } else {
        ev.flags &= static_cast<uint8_t>(~(kEventChordLink | kEventSelected));
        Ticks found = 0;
        index = list.Find(snapped - 1, &found);
        if (!list.Insert(index, ev)) return -1;
    }
    NormalizeDrum(list, 0);
    return index;
}

// Runs op on a working copy of the staff's events and writes the result back when op succeeded
// (result >= 0) and the copy can be stored; -1 otherwise, the staff then unchanged.
template <typename Op>
int32_t Edit(PorteeHandle staff, Op op) {
    EventList list;
    if (!list.Load(staff)) return -1;
    int32_t result = op(list);
    if (result < 0 || !list.Commit()) return -1;
    return result;
}

int16_t ToIndex(int32_t i) { return static_cast<int16_t>(i); }

}  // namespace

// --- Records and flags ---

void InitNoteEvent(NoteEvent* ev, int16_t pitch, uint16_t duration) {
    if (!ev) return;
    *ev = NoteEvent{};
    ev->pitch = static_cast<int8_t>(pitch);
    ev->velocity = 64;
    ev->flags = kAccidentalByKey << kEventAccidentalShift;
    ev->duration = duration;
    ev->legato = 100;
}

void SelectNoteEvent(PorteeHandle staff, int16_t n) {
    NoteEvent* e = GetNoteEvent(staff, n);
    if (!e || (gPreferences.fillRestMode && IsFiller(*e))) return;
    e->flags |= kEventSelected;
}

void DeselectNoteEvent(PorteeHandle staff, int16_t n) {
    if (NoteEvent* e = GetNoteEvent(staff, n)) e->flags &= static_cast<uint8_t>(~kEventSelected);
}

bool NoteEventsEqual(const NoteEvent* a, const NoteEvent* b) {
    if (!a || !b) return a == b;
    constexpr uint8_t kCompared = kEventChordLink | kEventTie | kEventAccidentalMask;
    return a->pitch == b->pitch && a->duration == b->duration && a->legato == b->legato &&
           a->velocity == b->velocity && (a->flags & kCompared) == (b->flags & kCompared);
}

int32_t RoundUpToHundred(int32_t n) { return n <= 0 ? 0 : (n + 99) / 100 * 100; }

// --- Low-level array operations ---

bool InsertEventAt(PorteeHandle staff, int16_t n) {
    return Edit(staff, [n](EventList& list) {
               if (n < 0 || n > list.Count()) return -1;
               return list.Insert(n, NoteEvent{}) ? 0 : -1;
           }) >= 0;
}

bool SetNoteEvents(PorteeHandle staff, const NoteEvent* events, int32_t count) {
    if (count < 0 || (count > 0 && !events)) return false;
    return Edit(staff, [&](EventList& list) {
        while (list.Count() > 0) list.Remove(list.Count() - 1);
        for (int32_t i = 0; i < count; i++)
            if (!list.Insert(i, events[i])) return -1;
        return 0;
    }) >= 0;
}

bool RemoveEventAt(PorteeHandle staff, int16_t n) {
    return Edit(staff, [n](EventList& list) {
               if (n < 0 || n >= list.Count()) return -1;
               list.Remove(n);
               return 0;
           }) >= 0;
}

bool InsertBlankEvents(PorteeHandle staff, int16_t n, int16_t count, uint16_t duration) {
    return Edit(staff, [=](EventList& list) {
               if (n < 0 || n > list.Count() || count < 0) return -1;
               for (int16_t k = 0; k < count; k++)
                   if (!list.Insert(n, Blank(kFillerRestPitch, duration, 0))) return -1;
               return 0;
           }) >= 0;
}

int16_t FillWithRests(PorteeHandle staff, int16_t n, int32_t time, int32_t length) {
    return ToIndex(Edit(staff, [=](EventList& list) {
        if (n < 0 || n > list.Count()) return -1;
        return FillRests(list, n, time, length);
    }));
}

// --- Editing operations ---

int16_t InsertNoteFromTool(Document* doc, PorteeHandle staff, Point point, uint16_t duration,
                           const NoteToolSettings* settings) {
    if (!staff || !settings || !(**staff).part) return -1;
    NoteEvent ev;
    InitNoteEvent(&ev, 0, duration);
    PorteeKind kind = (**staff).kindProcs;
    if (!kind.yToNote || kind.yToNote(staff, point, settings->accidental, &ev) == -2) return -1;
    ev.velocity = settings->velocity;
    ev.colour = settings->colour;
    if (settings->accidental >= kAccidentalNatural && settings->accidental <= kAccidentalFlat)
        ev.flags = static_cast<uint8_t>((ev.flags & ~kEventAccidentalMask) | (settings->accidental << kEventAccidentalShift));
    bool down = settings->stem > 0;
    if (settings->stem < 0 && kind.noteToY) {
        uint8_t shown = 0;
        kind.noteToY(staff, 0, 0, &ev, &shown);
        down = (shown & kStemHint) != 0;
    }
    ev.flags = static_cast<uint8_t>(down ? (ev.flags | kEventStemDown) : (ev.flags & ~kEventStemDown));
    int32_t time = PointToNoteTime(doc, staff, point);
    if (time < kNoPlace) return -1;
    PartHandle part = (**staff).part;
    if (TimeToMeasure(part, ToTime(static_cast<Ticks>(time) + duration - 2)) > kLastMeasure) return -1;
    ScoreSound().suspendPlayback(part);
    int16_t index = InsertNoteEvent(staff, &ev, time);
    ScoreSound().resumePlayback(part);
    if (NoteEvent* before = index > 0 ? GetNoteEvent(staff, index - 1) : nullptr)
        before->flags &= static_cast<uint8_t>(~kEventTie);
    ScoreShell().setDocumentModified(doc);
    return index;
}

int16_t InsertNoteEvent(PorteeHandle staff, const NoteEvent* ev, int32_t time) {
    if (!staff) return -1;
    return (**staff).kind == kPorteeDrum ? InsertDrumNote(staff, ev, time) : InsertNoteAtTime(staff, ev, time);
}

int16_t InsertNoteAtTime(PorteeHandle staff, const NoteEvent* ev, int32_t time) {
    if (!ev) return -1;
    NoteEvent e = *ev;  // ev may lie in the array that changes
    return ToIndex(Edit(staff, [&](EventList& list) { return InsertAtTime(list, e, time); }));
}

int16_t AddNoteToChord(PorteeHandle staff, const NoteEvent* ev, int16_t first) {
    if (!ev) return -1;
    NoteEvent e = *ev;
    return ToIndex(Edit(staff, [&](EventList& list) { return AddToChord(list, e, first); }));
}

int16_t MergeNoteAtTime(PorteeHandle staff, const NoteEvent* ev, int32_t time) {
    if (!ev) return -1;
    NoteEvent e = *ev;
    return ToIndex(Edit(staff, [&](EventList& list) { return Merge(list, e, time); }));
}

int16_t DeleteNote(PorteeHandle staff, int16_t n) {
    return Edit(staff, [n](EventList& list) { return DeleteAt(list, n) ? 1 : -1; }) > 0 ? 1 : 0;
}

int16_t DeleteSelectedNotes(PorteeHandle staff) {
    if (!staff || !(**staff).part) return -1;
    PartHandle part = (**staff).part;
    ScoreSound().suspendPlayback(part);
    int32_t lowest = -1;
    auto touch = [&lowest](int32_t i) { lowest = lowest < 0 ? i : std::min(lowest, i); };
    Edit(staff, [&](EventList& list) {
        for (int32_t i = 0; i < list.Count();) {
            if (!(list.At(i).flags & kEventSelected)) {
                i++;
                continue;
            }
            touch(i);
            if (DeleteAt(list, i)) {
                // Drum normalisation may merge rests anywhere; elsewhere nothing before i moved.
                if (list.drum) i = 0;
            } else {
                list.At(i).flags &= static_cast<uint8_t>(~kEventSelected);
                i++;
            }
        }
        while (list.Count() >= 2 && IsFiller(list.At(list.Count() - 1)) && IsFiller(list.At(list.Count() - 2))) {
            touch(list.Count() - 1);
            list.Remove(list.Count() - 1);
        }
        int32_t last = list.Count() - 1;
        if (last >= 0 && IsFiller(list.At(last)) &&
            list.At(last).duration == list.MeasureLength(list.MeasureOf(list.Start(last)))) {
            touch(last);
            list.Remove(last);
        }
        return 0;
    });
    ScoreSound().resumePlayback(part);
    return ToIndex(lowest);
}

void PadLastMeasure(PorteeHandle staff) {
    Edit(staff, [](EventList& list) {
        PadLast(list);
        return 0;
    });
}

bool ReturnTimeAsBlank(PorteeHandle staff, int16_t n, int32_t amount, bool afterChord) {
    Edit(staff, [=](EventList& list) {
        if (n < 0 || n >= list.Count()) return -1;
        ReturnBlank(list, n, amount, afterChord, afterChord ? -1 : n);
        return 0;
    });
    return true;
}

bool TakeBlankTime(PorteeHandle staff, int16_t n, int32_t amount, bool afterChord) {
    return Edit(staff, [=](EventList& list) {
               if (n < 0 || n > list.Count()) return -1;
               return TakeBlank(list, n, amount, afterChord, -1) ? 0 : -1;
           }) >= 0;
}

void ComputeChordStems(NoteEvent* first, int32_t available, bool stemDown) { ChordStems(first, available, stemDown); }

// --- Drum staves ---

int32_t SnapToDrumGrid(PorteeHandle staff, int32_t time) {
    Ticks step = GetDrumGridTicks(staff, time);
    // (step - 1) / 2 is step / 2 - 1 for the even steps of every usual grid; for odd steps it still
    // finds the nearest point, and a step of 1 leaves the time alone.
    Ticks t = static_cast<Ticks>(time) + (step - 1) / 2;
    Ticks below = t % step;
    if (below < 0) below += step;
    return ToTime(t - below);
}

int16_t InsertDrumNote(PorteeHandle staff, const NoteEvent* ev, int32_t time) {
    if (!ev) return -1;
    NoteEvent e = *ev;
    if (staff && (**staff).kind != kPorteeDrum) {
        ReportInternalError(kModule, kErrDrumInsert);
        return -1;
    }
    return ToIndex(Edit(staff, [&](EventList& list) { return InsertDrum(list, e, time); }));
}

bool ClearDrumNote(PorteeHandle staff, int16_t n) {
    if (staff && (**staff).kind != kPorteeDrum) {
        ReportInternalError(kModule, kErrDrumClear);
        return false;
    }
    return Edit(staff, [n](EventList& list) { return ClearDrum(list, n) ? 0 : -1; }) >= 0;
}

void NormalizeDrumStaff(PorteeHandle staff, int16_t from, int32_t) {
    // The start of event from is recounted rather than trusted.
    Edit(staff, [from](EventList& list) {
        NormalizeDrum(list, from);
        return 0;
    });
}
