// Accompaniment tracks: each track owns its pattern and its range list, freed and copied with it;
// the pool keeps its own copies. A track read from a score file may name a staff, an instrument or
// a staff kind that does not exist, ranges out of order or a zero pattern length: each is checked
// where it is used, and a track that cannot be used is left out rather than trusted.
#include "accomp.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "bridial.h"
#include "brigrill.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "chordline.h"
#include "measures.h"
#include "preferences.h"
#include "score.h"
#include "services.h"
#include "toolbox/dialogs/Dialogs.h"
#include "toolbox/events/Events.h"
#include "toolbox/memory/Memory.h"

namespace {

// The end of a range that runs to the end of the score; RealiseTrackPattern cuts it to the last
// grid measure and FitStaffToChords to the source's last one.
constexpr int16_t kAllMeasuresLast = 9999;
// The octave value that moves nothing. OctaveShift takes it off both the track's octave and the
// chord's, so 5 means one octave up and 3 one down.
constexpr int16_t kNoOctaveShift = 4;
// FitSlotToChord's chords come as pitch classes: four octaves up puts their root from 48, where
// the grid's chords sound.
constexpr int16_t kFittedOctave = 8;
// Lies outside 0 to 127, so a map entry holding it can't be mistaken for a pitch.
constexpr uint8_t kNoPitch = 255;
// Each new pattern is compared with every pooled one: a hostile file of thousands of tracks must
// not make loading quadratic, and a library of styles never comes near this.
constexpr int16_t kMaxPooledPatterns = 1024;

using Range = std::pair<int16_t, int16_t>;

// The records are reached in place: a write through the list changes the track itself. Adding or
// deleting a track changes the block, so take the list again afterwards.
RecordList<AccompTrack> TracksOf(PartHandle part) { return RecordsOf<AccompTrack>((**part).tracks, (**part).trackCount); }

// Counts the records the list gives, so that loops and lookups agree on the limit.
int32_t TrackCount(PartHandle part) { return TracksOf(part).count; }

// The pool: a handle of patterns, each with events of its own.
Handle gPool = nullptr;
// Entries are only appended, never removed singly, so an index returned by AddTrackPattern holds
// until the whole pool is disposed of.
int16_t gPoolCount = 0;
// Null until SetAccompPlayButtonProbe is called; without it a mouse click does not stop the
// realisation.
bool (*gPlayButtonProbe)() = nullptr;

RecordList<TrackPattern> PoolRecords() { return RecordsOf<TrackPattern>(gPool, gPoolCount); }

// A staff kind a track can realise into; the others (text, tempo, metronome) would read its notes
// as something else.
int16_t TrackStaffKind(const TrackPattern* pattern) {
    if (!pattern) return kPorteeTreble;
    switch (pattern->staffKind) {
        case kPorteeTreble:
        case kPorteeBass:
        case kPorteeDrum:
        case kPorteeAlto:
        case kPorteeTenor: return pattern->staffKind;
        default: return kPorteeTreble;
    }
}

// The size of a block chord: voicing 0 gives 3 notes, 1 gives 4 and any other value gives 5.
int16_t NotesPerChord(int16_t voicing) { return voicing == 0 ? 3 : voicing == 1 ? 4 : 5; }

// Ranges are stored as flat first and last pairs: 0, 3, 8, 9 with a count of 2 reads as 0-3 and
// 8-9. A pair cut short by the end of the handle is dropped, and a negative count gives no range.
std::vector<Range> LoadRanges(Handle ranges, int16_t count) {
    RecordList<const int16_t> values = RecordsOf<const int16_t>(ranges, std::max<int32_t>(count, 0) * 2);
    std::vector<Range> list;
    for (int32_t i = 0; i + 1 < values.count; i += 2) list.emplace_back(values.list[i], values.list[i + 1]);
    return list;
}

// The ranges a track plays: every measure without a list.
std::vector<Range> TrackRanges(const AccompTrack& track) {
    // A null handle means every measure, while a handle with no pair in it means none; the two
    // must not be confused.
    if (!track.ranges) return {{0, kAllMeasuresLast}};
    return LoadRanges(track.ranges, track.rangeCount);
}

// Returns a copy, so a caller can go on reading these events while notes are being inserted into a
// staff.
std::vector<NoteEvent> EventsOf(Handle events, int32_t count) {
    RecordList<const NoteEvent> list = RecordsOf<const NoteEvent>(events, count);
    return std::vector<NoteEvent>(list.list, list.list + list.count);
}

std::vector<NoteEvent> StaffEvents(PorteeHandle staff) { return EventsOf((**staff).events, (**staff).eventCount); }

// The start of each event; the chord members but the last do not advance.
std::vector<int32_t> StartTimes(const std::vector<NoteEvent>& events, int32_t* end) {
    // Starts never go down, which the binary search in FitStaffToChords relies on. Two linked
    // events and a third unlinked one, each of 96 ticks, all start at 0; the next event starts at
    // 96.
    std::vector<int32_t> starts(events.size());
    int32_t t = 0;
    for (size_t i = 0; i < events.size(); i++) {
        starts[i] = t;
        if (!(events[i].flags & kEventChordLink)) t += events[i].duration;
    }
    if (end) *end = t;
    return starts;
}

int32_t OctaveShift(const AccompTrack& track, int16_t octave) {
    // Both octaves count from 4: a track at 5 with a chord at 4 gives +12, and a track at 4 with
    // kFittedOctave gives +48.
    return (static_cast<int32_t>(track.octave) - kNoOctaveShift + octave - kNoOctaveShift) * 12;
}

// A note on a drum staff keeps the drum grid; elsewhere it is merged at its time whatever is there,
// so a slot that ends early leaves rests and never moves the next note.
void PlaceNote(PorteeHandle staff, int16_t pitch, uint16_t duration, int32_t time, const NoteEvent* model) {
    // A full staff takes no more: each refused insertion would still copy the whole staff.
    if (pitch < 0 || pitch > 127 || duration == 0 || (**staff).eventCount >= kMaxEvents - 1) return;
    NoteEvent ev;
    if (model) {
        ev = *model;
        // The note is placed alone at its own time, so a link or tie copied from the pattern would
        // bind it to whatever follows in this staff. The other fields stay, the model's duration
        // included; the duration argument then only screens out zero.
        ev.flags &= static_cast<uint8_t>(~(kEventChordLink | kEventTie | kEventSelected));
        ev.pitch = static_cast<int8_t>(pitch);
    } else {
        InitNoteEvent(&ev, pitch, duration);
    }
    if ((**staff).kind == kPorteeDrum)
        InsertNoteEvent(staff, &ev, time);
    else
        MergeNoteAtTime(staff, &ev, time);
}

// Clamped rather than cast directly: 70000 ticks become 65535, where a plain cast would wrap to
// 4464.
uint16_t SlotDuration(int32_t length) { return static_cast<uint16_t>(std::clamp<int32_t>(length, 0, UINT16_MAX)); }

// The chord of grid measure m slot k, or the fixed chord of a source below -1. False when none
// sounds there.
bool SlotPitches(const AccompTrack& track, const Chord& chord, int16_t pitches[5], int16_t* octave) {
    // A chord member that is not filled in stays at -1, which the placing methods read as absent.
    std::fill(pitches, pitches + 5, static_cast<int16_t>(-1));
    // This comes before the test for a fixed chord, so a fixed chord too sounds only in slots
    // where the grid has one.
    if (chord.root < 0) return false;
    if (track.sourceStaff < -1) {
        // The lower sourceStaff is, the higher the root: each step down from -2 raises it by a
        // semitone. Third, fifth and minor seventh are then built on it, and the ninth stays
        // absent.
        const int32_t root = kFixedChordOffset - static_cast<int32_t>(track.sourceStaff);
        if (root > 127) return false;
        pitches[0] = static_cast<int16_t>(root);
        pitches[1] = static_cast<int16_t>(root + 4);
        pitches[2] = static_cast<int16_t>(root + 7);
        pitches[3] = static_cast<int16_t>(root + 10);
        *octave = kNoOctaveShift;
        return true;
    }
    ChordToMidiPitches(&chord, pitches, track.chordOption != 0);
    *octave = chord.octave;
    return pitches[0] >= 0;
}

// The pattern position after a slot: back to the start at the pattern's end.
int32_t AdvancePosition(const AccompTrack& track, int32_t pos, int32_t length) {
    // Also covers a pattern length of zero, with which the position could never move on.
    if (!track.pattern || track.pattern->length <= 0) return 0;
    pos += length;
    // Going past the end starts again at 0 and does not carry the excess over. A captured pattern
    // of 384 ticks has a length of 382, so 192 + 192 = 384 still wraps.
    return pos >= track.pattern->length ? 0 : pos;
}

// Finds a chord for the notes heard in the slot and the key at that time, then plays it by pattern
// or as a block. When no chord comes back the slot stays silent.
void FitSlotToChord(PartHandle part, const AccompTrack& track, int32_t time, int32_t length,
                    const std::vector<int16_t>& found, PorteeHandle staff, int32_t pos) {
    // A pattern may use any of the five chord members, so all five are asked for whatever the
    // voicing.
    const int16_t notes = track.pattern ? 5 : NotesPerChord(track.voicing);
    std::vector<int16_t> list(found);
    // The call below is given no length for the list: the -1 marks its end.
    list.push_back(-1);
    int16_t pitches[5];
    if (CalculeAccompagnement(GetKeyAtTime(part, time), notes, list.data(), nullptr, 0, pitches) < 0 || pitches[0] < 0)
        return;
    if (track.pattern)
        RealisePatternSlot(track, time, pitches, kFittedOctave, staff, length, pos);
    else
        PlaceBlockChord(track, time, pitches, kFittedOctave, notes, staff, length);
}

// Writes the list back as flat pairs. On failure the track keeps its former ranges and count,
// since both are set only once the memory is there.
bool StoreRanges(AccompTrack* track, const std::vector<Range>& list) {
    std::vector<int16_t> values;
    for (const Range& r : list) {
        values.push_back(r.first);
        values.push_back(r.second);
    }
    const Size bytes = static_cast<Size>(values.size() * sizeof(int16_t));
    Handle h = track->ranges;
    if (!h) {
        // At least one byte is asked for, so that even an empty list leaves a handle; a null one
        // would mean every measure.
        h = NewClearedHandle(std::max<Size>(bytes, 1));
        if (!h) return false;
    } else {
        SetHandleSize(h, bytes);
        if (MemError() != noErr) return false;
    }
    std::copy(values.begin(), values.end(), reinterpret_cast<int16_t*>(*h));
    track->ranges = h;
    track->rangeCount = static_cast<int16_t>(list.size());
    return true;
}

}  // namespace

// --- Tracks ---

int16_t AddAccompTrack(PartHandle part) {
    // The range list is made before the record, so running out of memory here leaves the track
    // list as it was.
    Handle ranges = NewClearedHandle(2 * sizeof(int16_t));
    if (!ranges) return -1;
    int16_t n = AppendCountedRecord(&(**part).tracks, &(**part).trackCount, sizeof(AccompTrack));
    AccompTrack* added = TracksOf(part).at(n);
    if (!added) {
        DisposeHandle(ranges);
        return -1;
    }
    // The first value is already 0, as the handle was cleared.
    RecordsOf<int16_t>(ranges, 2).list[1] = kAllMeasuresLast;  // the one range: all of it
    AccompTrack& t = *added;
    t.plays = 1;
    // A source of -1 follows the chords of the grid, lower values name a fixed chord, and 0 and up
    // is the index of a staff to accompany.
    t.sourceStaff = -1;
    t.rangeCount = 1;
    t.ranges = ranges;
    return n;
}

void DeleteAccompTrack(PartHandle part, int16_t n) {
    AccompTrack* gone = TracksOf(part).at(n);
    if (!gone) return;
    // The pattern and the ranges belong to the track and are reachable only through its record, so
    // they go before it. The generated staff is not deleted here.
    DisposeTrackPattern(gone->pattern);
    gone->pattern = nullptr;
    DisposeHandleAndClear(&gone->ranges);
    RemoveCountedRecord(&(**part).tracks, &(**part).trackCount, sizeof(AccompTrack), n);
}

void DeleteAllAccompTracks(PartHandle part) {
    while (TrackCount(part) > 0) DeleteAccompTrack(part, 0);
    DisposeHandleAndClear(&(**part).tracks);
    ClearAccompTrackList(part);
}

// Frees nothing. Use it only when the tracks have been disposed of or when another part owns the
// list; otherwise they would leak.
void ClearAccompTrackList(PartHandle part) {
    (**part).tracks = nullptr;
    (**part).trackCount = 0;
}

// Makes a deep copy in two passes, or returns null with nothing left allocated. The source list is
// only read.
Handle DuplicateAccompTrackList(PartHandle part) {
    Handle copy = DuplicateHandle((**part).tracks);
    if (!copy) return nullptr;
    RecordList<const AccompTrack> sources = RecordsOf<const AccompTrack>((**part).tracks, (**part).trackCount);
    const int32_t count = sources.count;
    AccompTrack* tracks = RecordsOf<AccompTrack>(copy, count).list;  // the same records
    // The copied records still hold the source's pointers. All are cleared before the first
    // allocation, so the cleanup after a failure can't free what the source owns.
    for (int32_t i = 0; i < count; i++) {
        // Not filled in again later: the generated staff goes with the source's track, and the
        // copy starts without one.
        tracks[i].generatedStaff = nullptr;
        tracks[i].pattern = nullptr;
        tracks[i].ranges = nullptr;
    }
    bool ok = true;
    for (int32_t i = 0; ok && i < count; i++) {
        const AccompTrack& source = sources.list[i];
        if (source.pattern) ok = (tracks[i].pattern = DuplicateTrackPattern(source.pattern)) != nullptr;
        if (ok && source.ranges) ok = (tracks[i].ranges = DuplicateHandle(source.ranges)) != nullptr;
    }
    if (ok) return copy;
    // Entries the loop did not reach are still null, so the same cleanup serves wherever it
    // stopped.
    for (int32_t i = 0; i < count; i++) {
        DisposeTrackPattern(tracks[i].pattern);
        DisposeHandleAndClear(&tracks[i].ranges);
    }
    DisposeHandle(copy);
    return nullptr;
}

// Asks about each track that follows staff n. All the questions come before the first deletion, so
// cancelling at any of them leaves every track in place.
bool ConfirmDeleteStaffTracks(PartHandle part, int16_t n) {
    if (n < 0 || n >= (**part).staffCount) return true;
    std::vector<bool> marked(static_cast<size_t>(TrackCount(part)), false);
    for (int32_t i = 0; i < static_cast<int32_t>(marked.size()); i++) {
        const AccompTrack* track = TracksOf(part).at(i);
        if (!track || track->sourceStaff != n) continue;
        ParamText((**(**part).staves[n]).name, "", "", "");
        int16_t item = AlertWithHelp(kDeleteSourceAlert, kDeleteSourceHelp);
        // Item 1 cancels the deletion of the staff, item 3 marks the track to go with it, and any
        // other answer keeps the track.
        if (item == 1) return false;
        if (item == 3) marked[static_cast<size_t>(i)] = true;
    }
    // Goes from last to first, as deleting a track shifts those after it and would make the later
    // marks point at the wrong ones.
    for (int32_t i = static_cast<int32_t>(marked.size()) - 1; i >= 0; i--)
        if (marked[static_cast<size_t>(i)]) DeleteAccompTrack(part, static_cast<int16_t>(i));
    return true;
}

// Keeps sources on the same staff after one is moved. Moving 1 to 3 turns 1 into 3, 2 into 1 and 3
// into 2; 4 goes down to 3 and back up to 4.
void RenumberTrackSourceStaff(PartHandle part, int16_t from, int16_t to) {
    RecordList<AccompTrack> tracks = TracksOf(part);
    for (int32_t i = 0; i < tracks.count; i++) {
        int16_t& s = tracks.list[i].sourceStaff;
        // Negative values name the grid or a fixed chord, not a staff, so moving staves does not
        // concern them.
        if (s < 0) continue;
        if (s == from) {
            s = to;
            continue;
        }
        if (s > from) s--;
        if (s >= to) s++;
    }
}

// --- Measure ranges ---

bool IsMeasureInRanges(Handle ranges, int16_t count, int16_t measure, int16_t* index) {
    // The index also stays -1 when there is no list and every measure counts, so go by the return
    // value to know whether the measure is covered.
    if (index) *index = -1;
    if (!ranges) return true;
    const std::vector<Range> list = LoadRanges(ranges, count);
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].first <= measure && measure <= list[i].second) {
            if (index) *index = static_cast<int16_t>(i);
            return true;
        }
    return false;
}

bool TrackCoversMeasure(PartHandle part, int16_t t, int16_t measure) {
    const AccompTrack* track = TracksOf(part).at(t);
    return track && IsMeasureInRanges(track->ranges, track->rangeCount, measure, nullptr);
}

bool SetTrackMeasure(PartHandle part, int16_t t, int16_t m, bool on) {
    AccompTrack* track = TracksOf(part).at(t);
    if (!track || m < 0) return false;
    // A measure already in the wanted state needs no change, and a track without a list is not
    // given one needlessly.
    if (IsMeasureInRanges(track->ranges, track->rangeCount, m, nullptr) == on) return true;
    std::vector<Range> list = TrackRanges(*track);
    // Finds the first range that ends at or after m, which is where a new range goes to keep the
    // list in order.
    size_t i = 0;
    while (i < list.size() && list[i].second < m) i++;
    if (on) {
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), Range{m, m});
    } else {
        // m lies inside range i: it is cut in two around m.
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(i), Range{list[i].first, static_cast<int16_t>(m - 1)});
        // Turning off 5 in 0-9999 gives 0-4 and 6-9999. Turning off 0 gives 0 to -1 and 1-9999,
        // and the pass below drops the empty first half.
        list[i + 1].first = static_cast<int16_t>(m + 1);
    }
    // Leaves no empty range and joins those that overlap or touch: 0-4, 5-5 and 6-9 become 0-9.
    for (size_t k = 0; k < list.size();) {
        if (list[k].second < list[k].first) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
            // Steps back so that the range before the erased one is compared with its new
            // neighbour.
            if (k > 0) k--;
            continue;
        }
        if (k + 1 < list.size() && list[k].second >= list[k + 1].first - 1) {
            // The larger end is kept, as the second range may lie wholly inside the first.
            list[k].second = std::max(list[k].second, list[k + 1].second);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(k + 1));
            continue;
        }
        k++;
    }
    return StoreRanges(TracksOf(part).at(t), list);
}

// --- Realisation ---

bool IsAccompAbort() {
    if (IsUserAbort()) return true;
    // The mouse position is asked for only while the button is down and a probe is set.
    if (!gPlayButtonProbe || !Button() || !gPlayButtonProbe()) return false;
    // Takes the click out of the queue, or it would still be waiting after the stop and could act
    // on the button a second time.
    FlushEvents(mDownMask | mUpMask, 0);
    return true;
}

void SetAccompPlayButtonProbe(bool (*mouseInPlayButton)()) { gPlayButtonProbe = mouseInPlayButton; }

bool PatternFitsMeasure(PartHandle part, int16_t t, int16_t m) {
    const AccompTrack* track = TracksOf(part).at(t);
    // Block chords have no metre of their own, so a track without a pattern fits any measure.
    if (!track || !track->pattern) return true;
    int16_t numerator = 0, denominator = 0;
    GetMeasureSignature(part, m, nullptr, &numerator, &denominator);
    // Both numbers must match as written: a 6/8 pattern does not fit a 3/4 measure, though both
    // last 288 ticks.
    return track->pattern->numerator == numerator && track->pattern->denominator == denominator;
}

// Translates pattern notes to the current chord. A pattern is read as written on C with 48 as its
// root: C, E, G, B flat and D stand for root, third, fifth, seventh and ninth. Other notes keep
// their distance above the root.
void BuildPitchMap(const int16_t pitches[5], uint8_t map[128]) {
    std::fill(map, map + 128, kNoPitch);
    const int32_t r = pitches[0];
    // Without a root the map stays empty, so no pitched note of the pattern sounds.
    if (r < 0) return;
    for (int32_t i = 0; i < 128; i++) {
        const int32_t pc = i % 12;
        int32_t role = -1;
        switch (pc) {
            case 0: role = 0; break;
            case 4: role = 1; break;
            case 7: role = 2; break;
            case 10: role = 3; break;
            case 2: role = 4; break;
            default: break;
        }
        int32_t e = pc, base = r;
        if (role >= 0 && pitches[role] >= 0) {
            // Brings the member within an octave above the root, even when it lies below: for a
            // root of 60 and a third of 52 the remainder is -8, made 4. The second remainder is
            // needed because C++ keeps the sign.
            e = ((pitches[role] - r) % 12 + 12) % 12;
        } else if (role == 3) {
            // A chord without a seventh plays its root an octave higher instead: with a root of
            // 50, pattern note 58 gives 62.
            e = 0;
            base = r + 12;
        }
        // For D minor at 50, 53, 57, pattern note 52 is a third: 3 + 50 + 48 - 48 = 53. The same
        // note an octave up, 64, gives 65.
        const int32_t p = e + base + (i - pc) - 48;
        if (p >= 0 && p <= 127) map[i] = static_cast<uint8_t>(p);
    }
}

void PlaceBlockChord(const AccompTrack& track, int32_t time, const int16_t pitches[5], int16_t octave, int16_t notes,
                     PorteeHandle staff, int32_t length) {
    const uint16_t duration = SlotDuration(length);
    const int32_t shift = OctaveShift(track, octave);
    // Limited to five because pitches holds no more.
    for (int16_t i = 0; i < std::clamp<int16_t>(notes, 0, 5); i++) {
        int32_t p = pitches[i];
        if (p < 0) {
            // A missing fourth note doubles the root an octave up and a missing fifth one the
            // third. For the first three notes this looks at the same empty entry, so nothing is
            // placed.
            const int32_t doubled = pitches[i % 3];
            p = doubled < 0 ? -1 : doubled + 12;
        }
        // A shift below the lowest note gives a rest, as one above the highest does.
        if (p >= 0) PlaceNote(staff, static_cast<int16_t>(std::clamp<int32_t>(p + shift, -1, 128)), duration, time, nullptr);
    }
}

void RealisePatternSlot(const AccompTrack& track, int32_t time, const int16_t pitches[5], int16_t octave,
                        PorteeHandle staff, int32_t length, int32_t pos) {
    const TrackPattern* pattern = track.pattern;
    if (!pattern) return;
    uint8_t map[128];
    BuildPitchMap(pitches, map);
    const std::vector<NoteEvent> events = EventsOf(pattern->events, pattern->eventCount);
    const bool drum = (**staff).kind == kPorteeDrum;
    const int32_t shift = OctaveShift(track, octave);
    size_t e = 0;
    int32_t reached = 0;
    // Skips what was played in earlier slots. Linked events add no time, so the loop stops only
    // after a chord's last member and never inside a chord.
    for (; e < events.size() && reached < pos; e++)
        if (!(events[e].flags & kEventChordLink)) reached += events[e].duration;
    int32_t now = time;
    // Takes the events that start before the slot's end; a note begun in time keeps its full
    // duration.
    for (; e < events.size() && reached < pos + length; e++) {
        const NoteEvent& ev = events[e];
        int16_t pitch = -1;
        if (ev.pitch >= 0) {
            // The shift is applied before the map is read, so the pattern note moves by whole
            // octaves and keeps its part in the chord. Drum pitches are neither shifted nor
            // mapped.
            const int32_t g = ev.pitch + shift;
            pitch = drum ? ev.pitch : g >= 0 && g <= 127 && map[g] != kNoPitch ? map[g] : -1;
        }
        // A rest or an unmapped note arrives as -1 and is not placed, but the time below still
        // advances past it.
        PlaceNote(staff, pitch, ev.duration, now, &ev);
        if (ev.flags & kEventChordLink) continue;
        now += ev.duration;
        reached += ev.duration;
    }
}

bool RealiseTrackPattern(PartHandle part, int16_t n, int16_t t, bool stoppable) {
    if (n < 0 || n >= (**part).staffCount || !TracksOf(part).at(t)) return false;
    PorteeHandle staff = (**part).staves[n];
    // A copy, so the track's settings stay readable while notes are inserted. It borrows the
    // pattern and the ranges and must not free them.
    const AccompTrack track = *TracksOf(part).at(t);
    // Every way out from here on passes through RestoreFillRestMode, so a stop leaves the loops by
    // break and not by return.
    SaveFillRestMode();
    ClearNoteEvents(staff);
    const int16_t notes = NotesPerChord(track.voicing);
    int32_t pos = 0;
    bool ok = true;
    for (const Range& range : TrackRanges(track)) {
        // The grid is what limits an open range: with 40 measures 9999 becomes 39, and with none
        // the loop does not run.
        const int32_t last = std::min<int32_t>(range.second, RecordsOf<GridMeasure>((**part).grid, (**part).gridCount).count - 1);
        for (int32_t m = std::max<int16_t>(range.first, 0); ok && m <= last; m++) {
            const GridMeasure measure = *RecordAt<GridMeasure>((**part).grid, (**part).gridCount, m);
            const int16_t slots = GridSlotCount(measure);
            // A measure of 384 ticks with 4 slots gives 96 to each.
            const int32_t length = GetMeasureLength(part, m) / slots;
            if (length <= 0) continue;
            const bool fits = PatternFitsMeasure(part, t, static_cast<int16_t>(m));
            int32_t time = MeasureToTime(part, m);
            for (int16_t k = 0; k < slots; k++, time += length) {
                // After a measure in another metre the pattern starts again from its beginning.
                if (!fits) pos = 0;
                int16_t pitches[5];
                int16_t octave = kNoOctaveShift;
                // A slot without chord, or a measure the pattern does not fit, stays a rest.
                if (fits && SlotPitches(track, measure.chords[k], pitches, &octave)) {
                    if (track.pattern) {
                        RealisePatternSlot(track, time, pitches, octave, staff, length, pos);
                        pos = AdvancePosition(track, pos, length);
                    } else {
                        PlaceBlockChord(track, time, pitches, octave, notes, staff, length);
                    }
                }
                // Tested after each slot, so a long score can be stopped partway. The false result
                // makes CreateTrackStaff delete the unfinished staff.
                if (stoppable && IsAccompAbort()) {
                    ok = false;
                    break;
                }
            }
        }
        if (!ok) break;
    }
    RestoreFillRestMode();
    return ok;
}

// Harmonises the notes of source into target for measures first to last. It does not clear target,
// because CreateTrackStaff calls it once for each range and the earlier ranges must stay.
bool FitStaffToChords(PartHandle part, int16_t t, PorteeHandle source, PorteeHandle target, int16_t first, int16_t last) {
    if (!TracksOf(part).at(t) || !source || !target) return false;
    const AccompTrack track = *TracksOf(part).at(t);
    // The source's notes are read where they are: the note scrap the user copied stays as it was.
    const std::vector<NoteEvent> events = StaffEvents(source);
    int32_t end = 0;
    const std::vector<int32_t> starts = StartTimes(events, &end);
    std::vector<int16_t> found;
    SaveFillRestMode();
    // Measuring two ticks before the end keeps a source that ends on a barline from counting the
    // next measure.
    const int32_t lastMeasure = std::min<int32_t>(last, TimeToMeasure(part, std::max<int32_t>(end - 2, 0)));
    int32_t pos = 0;
    for (int32_t m = std::max<int16_t>(first, 0); m <= lastMeasure; m++) {
        const GridMeasure* grid = RecordAt<GridMeasure>((**part).grid, (**part).gridCount, m);
        // Past the end of the grid the whole measure is taken as one slot.
        const int16_t slots = grid ? GridSlotCount(*grid) : 1;
        const int32_t length = GetMeasureLength(part, m) / slots;
        if (length <= 0) continue;
        int32_t time = MeasureToTime(part, m);
        for (int16_t k = 0; k < slots; k++, time += length) {
            // The notes sounding in the slot, held ones included; no event is longer than 65535.
            found.clear();
            // Goes straight to the first event that could still be sounding, instead of reading
            // the staff from its start for each slot.
            auto e = std::lower_bound(starts.begin(), starts.end(), time - UINT16_MAX) - starts.begin();
            // For a slot from 384 to 576, a note at 288 lasting 192 is held until 480 and counts;
            // one that ends at exactly 384 does not.
            for (; e < static_cast<std::ptrdiff_t>(events.size()) && starts[e] < time + length; e++)
                if (events[e].pitch >= 0 && starts[e] + events[e].duration > time) found.push_back(events[e].pitch);
            // A slot where nothing sounds stays silent rather than take the key's chord.
            if (!found.empty()) FitSlotToChord(part, track, time, length, found, target, pos);
            // Moves on through silent slots too, so the pattern keeps its place in the bar.
            pos = AdvancePosition(track, pos, length);
        }
    }
    RestoreFillRestMode();
    return true;
}

// Adds a staff for the track and, if asked, fills it. Null means that the track does not exist, no
// staff could be made, or the realisation failed or was stopped.
PorteeHandle CreateTrackStaff(PartHandle part, int16_t t, bool shown, bool stoppable, bool realise) {
    if (!TracksOf(part).at(t)) return nullptr;
    PorteeHandle staff = NewPortee(part);
    if (!staff) return nullptr;
    AccompTrack& track = *TracksOf(part).at(t);
    track.generatedStaff = staff;
    const int16_t kind = TrackStaffKind(track.pattern);
    if (kind != kPorteeTreble) SetPorteeKind(staff, kind);
    Portee& s = **staff;
    // At most 63 characters are read, so a name without its closing zero can't run on.
    std::snprintf(s.name, sizeof s.name, "%.63s", track.name);
    s.playOn = track.plays ? 1 : 0;
    s.pitched = shown ? 1 : 0;
    s.instrument = track.instrument;
    s.shown = shown ? 1 : 0;
    // Marked at once, so that nothing stopping the realisation leaves it behind after the playback.
    s.generated = shown ? 0 : 1;
    if (realise) {
        const int16_t index = GetPorteeIndex(part, staff);
        // A source past the last staff, or one that was itself generated, leaves the new staff
        // empty without counting as a failure.
        const int16_t source = track.sourceStaff;
        bool ok = true;
        if (source < 0) {
            // Only a track that follows the grid needs its chords brought up to date first.
            if (source == -1) DetectGridChords(part);
            ok = RealiseTrackPattern(part, index, t, stoppable);
        } else if (source < (**part).staffCount && !(**(**part).staves[source]).generated) {
            PorteeHandle from = (**part).staves[source];
            for (const Range& range : TrackRanges(*TracksOf(part).at(t)))
                if (ok) ok = FitStaffToChords(part, t, from, staff, range.first, range.second);
        }
        if (!ok) {
            DeletePortee(part, GetPorteeIndex(part, staff));
            return nullptr;
        }
    }
    if (shown) ComputeLeftMargin(part);
    return staff;
}

bool RebuildAccompTrackStaves(PartHandle part, bool shown, bool stoppable) {
    if (!part) return false;
    DetectGridChords(part);
    RecordList<AccompTrack> tracks = TracksOf(part);
    // Pointers from an earlier build are cleared first, so a track skipped below does not keep one
    // to a staff that may be gone.
    for (int32_t i = 0; i < tracks.count; i++) tracks.list[i].generatedStaff = nullptr;
    for (int32_t i = 0; i < TrackCount(part); i++) {
        const int16_t instrument = TracksOf(part).list[i].instrument;
        // An instrument the part does not have only skips this track; the others are still built.
        if (instrument < 0 || instrument >= (**part).instrumentCapacity) continue;
        // A stop removes the staff in progress only; those finished before it stay in the part.
        if (!CreateTrackStaff(part, static_cast<int16_t>(i), shown, stoppable, true)) return false;
    }
    return true;
}

// --- Track patterns and the pool ---

void ComputeBarTicks(TrackPattern* pattern) {
    if (!pattern) return;
    // A whole note is 384 ticks: 3/4 gives 288. A zero or negative denominator gives 0 rather than
    // a division by zero.
    const int32_t ticks = pattern->denominator > 0 ? pattern->numerator * 384 / pattern->denominator : 0;
    pattern->barTicks = static_cast<int16_t>(std::clamp<int32_t>(ticks, 0, INT16_MAX));
}

// Two null patterns are equal. Name, key and staffKind are not compared, so patterns that differ
// only in these share one pool entry.
bool TrackPatternsEqual(const TrackPattern* a, const TrackPattern* b) {
    if (!a || !b) return a == b;
    if (a->eventCount != b->eventCount || a->length != b->length || a->barTicks != b->barTicks ||
        a->numerator != b->numerator || a->denominator != b->denominator)
        return false;
    const std::vector<NoteEvent> x = EventsOf(a->events, a->eventCount), y = EventsOf(b->events, b->eventCount);
    // The sizes are compared again because a handle may hold fewer events than its eventCount
    // says.
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); i++)
        if (!NoteEventsEqual(&x[i], &y[i])) return false;
    return true;
}

TrackPattern* DuplicateTrackPattern(const TrackPattern* pattern) {
    if (!pattern) return nullptr;
    auto* copy = reinterpret_cast<TrackPattern*>(DuplicatePtr(pattern, sizeof(TrackPattern)));
    if (!copy) return nullptr;
    // The copied record still points at the source's events, so the field is replaced at once; a
    // failed copy leaves it null, and only the record has to be freed.
    copy->events = DuplicateHandle(pattern->events);
    if (pattern->events && !copy->events) {
        DisposePtr(reinterpret_cast<Ptr>(copy));
        return nullptr;
    }
    return copy;
}

// Only for patterns in a block of their own, as DuplicateTrackPattern makes them. A pool entry
// lies inside the pool's handle and must not be passed here.
void DisposeTrackPattern(TrackPattern* pattern) {
    if (!pattern) return;
    DisposeHandleAndClear(&pattern->events);
    DisposePtr(reinterpret_cast<Ptr>(pattern));
}

// Returns the index of an equal pattern if the pool has one, otherwise that of a new entry, or -1
// when the pool is full or memory runs out.
int16_t AddTrackPattern(const TrackPattern* pattern) {
    if (!pattern) return -1;
    RecordList<TrackPattern> pool = PoolRecords();
    for (int32_t i = 0; i < pool.count; i++)
        if (TrackPatternsEqual(&pool.list[i], pattern)) return static_cast<int16_t>(i);
    if (pool.count >= kMaxPooledPatterns) return -1;
    // The events are copied before the entry is added, so a failure here leaves the pool
    // unchanged.
    Handle events = pattern->events ? DuplicateHandle(pattern->events) : NewClearedHandle(0);
    if (!events) return -1;
    const int16_t n = AppendCountedRecord(&gPool, &gPoolCount, sizeof(TrackPattern));
    TrackPattern* entry = PoolRecords().at(n);
    if (!entry) {
        DisposeHandle(events);
        return -1;
    }
    std::snprintf(entry->name, sizeof entry->name, "%.63s", pattern->name[0] ? pattern->name : GetStrText(kPooledPatternNameText));
    entry->key = pattern->key;
    entry->staffKind = pattern->staffKind;
    entry->numerator = pattern->numerator;
    entry->denominator = pattern->denominator;
    entry->length = pattern->length;
    // Counts the events actually read from the handle, which can be fewer than the pattern claims.
    entry->eventCount = static_cast<int16_t>(EventsOf(pattern->events, pattern->eventCount).size());
    entry->events = events;
    ComputeBarTicks(entry);
    return n;
}

// The entry still belongs to the pool. Copy it with DuplicateTrackPattern before giving it to a
// track, because deleting a track frees its pattern.
const TrackPattern* GetPooledTrackPattern(int16_t n) { return PoolRecords().at(n); }

int32_t GetTrackPatternPoolBytes(int16_t* count) {
    RecordList<TrackPattern> pool = PoolRecords();
    if (count) *count = static_cast<int16_t>(pool.count);
    // The block of records comes first, then the events of each entry are added.
    int32_t bytes = gPool ? static_cast<int32_t>(GetHandleSize(gPool)) : 0;
    for (int32_t i = 0; i < pool.count; i++)
        if (pool.list[i].events) bytes += static_cast<int32_t>(GetHandleSize(pool.list[i].events));
    return bytes;
}

void DisposeTrackPatternPool() {
    RecordList<TrackPattern> pool = PoolRecords();
    // The events are reachable only through the records, so they are freed before the list itself.
    for (int32_t i = 0; i < pool.count; i++) DisposeHandleAndClear(&pool.list[i].events);
    DisposeCountedList(&gPool, &gPoolCount);
}

// Works on a copy of the staff's events, so the staff keeps its filler rests and its closing
// measures.
bool CaptureStaffEvents(PartHandle part, PorteeHandle staff, Handle* events, int16_t* count, int32_t* end) {
    std::vector<NoteEvent> list = StaffEvents(staff);
    for (NoteEvent& e : list)
        if (e.pitch == kFillerRestPitch) e.pitch = kRestPitch;
    const std::vector<int32_t> starts = StartTimes(list, nullptr);
    // If the last note ends at 384 in 4/4, rests that start at 384 or later are dropped, while one
    // that starts earlier stays. A staff without notes loses all its rests.
    int32_t noteEnd = 0;
    for (size_t i = 0; i < list.size(); i++)
        if (list[i].pitch >= 0) noteEnd = std::max<int32_t>(noteEnd, starts[i] + list[i].duration);
    // The whole measures of rests after the last note go.
    const int32_t bar = noteEnd > 0 ? MeasureToTime(part, TimeToMeasure(part, noteEnd - 2) + 1) : 0;
    while (!list.empty() && list.back().pitch < 0 && starts[list.size() - 1] >= bar) list.pop_back();
    // Measured again, since the total before trimming included the dropped rests.
    StartTimes(list, end);
    *count = static_cast<int16_t>(list.size());
    *events = NewClearedHandle(static_cast<Size>(list.size() * sizeof(NoteEvent)));
    if (!*events) return false;
    std::copy(list.begin(), list.end(), reinterpret_cast<NoteEvent*>(**events));
    return true;
}

bool CaptureTrackPattern(PartHandle part, TrackPattern* pattern, int16_t* instrument) {
    if (!part || !pattern) return false;
    // An empty part is given a staff, so that staves[0] below exists.
    if ((**part).staffCount == 0 && !NewPortee(part)) return false;
    ComputeLeftMargin(part);
    // Only a notice: the capture goes on with the first staff and ignores the others.
    if ((**part).staffCount > 1) AlertStrMessage(kOneStaffPatternText);
    PorteeHandle staff = (**part).staves[0];
    Handle events = nullptr;
    int16_t count = 0;
    int32_t end = 0;
    if (!CaptureStaffEvents(part, staff, &events, &count, &end)) return false;
    // The old events are freed only now that the new ones exist, so a failed capture leaves the
    // pattern as it was.
    DisposeHandleAndClear(&pattern->events);
    std::snprintf(pattern->name, sizeof pattern->name, "%s", (**staff).name);
    if (instrument) *instrument = (**staff).instrument;
    pattern->events = events;
    pattern->eventCount = count;
    pattern->staffKind = (**staff).kind;
    pattern->numerator = (**part).numerator;
    pattern->denominator = (**part).denominator;
    pattern->key = (**part).initialKey;
    // Must follow the numerator and denominator, from which the ticks are worked out.
    ComputeBarTicks(pattern);
    // As the staff's end is measured for its measure: two ticks before the end.
    pattern->length = static_cast<int16_t>(std::clamp<int32_t>(end - 2, 0, INT16_MAX));
    return true;
}
