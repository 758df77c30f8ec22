/*
 * Turns played notes into notation in two passes: starts are pulled onto a grid chosen segment by
 * segment, then each note gets a written length from the gap to what follows it. The user's
 * choices are indices in gQuantizeSettings, which ApplyQuantizeSettings resolves into gGrids, the
 * values both passes read. Staff events are first copied to a list of PlayedNote, quantized there,
 * and merged back after the old notes are removed. Legato then carries the difference between the
 * played and the written length.
 */
#include "quantize.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "briioelt.h"
#include "bripobj.h"
#include "bripobjEvents.h"
#include "measures.h"
#include "playbackhooks.h"
#include "preferences.h"
#include "score.h"
#include "sdomuse.h"

namespace {

constexpr int32_t kGridValues[kGridValueCount] = {6, 12, 24, 48, 96, 192, 384};
constexpr double kTolerance1[kTolerance1Count] = {1.5, 2.0, 2.5, 3.0, 3.5, 4.0, 5.0, 6.0, 7.0, 8.0, 16.0, 32.0};
constexpr double kTolerance2[kTolerance2Count] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9};
constexpr int32_t kNoteValues[] = {6, 9, 12, 18, 24, 36, 48, 72, 96, 144, 192, 288, 384, 576, 768};
constexpr int32_t kTripletValues[] = {128, 64, 32, 16, 8};
constexpr int32_t kLongValues[] = {6,    12,   24,   48,   96,   192,  384,  768,  1152,
                                   1536, 1920, 2304, 2688, 3072, 3456, 3840};
// Notated lengths fit an event's duration.
constexpr int32_t kMaxNotated = 65280;

// The working values, independent of gQuantizeSettings until it is applied. The list ends with a
// 0, hence the one extra element.
struct Grids {
    int32_t list[kMaxQuantizeGrids + 1] = {12, 24, 48, 96, 0};
    bool triplets = false;
    int16_t gridType = 1;
    double tolerance1 = 32.0;
    double tolerance2 = 0.6;
};

Grids gGrids;

// Straight grids are 6 doubled, so multiples of 3; triplet grids are 4 doubled and never are.
bool IsTripletGrid(int32_t g) { return g % 3 != 0; }

// The stretch that shares one grid: half a beat, a beat, or one, two or four measures. With
// denominator 4, types 0 and 1 give 48 and 96.
int32_t SegmentLength(int32_t measureLength, int16_t denominator) {
    const int32_t den = std::max<int32_t>(denominator, 1);
    int32_t s = 0;
    switch (gGrids.gridType) {
        case 0: s = 384 / (2 * den); break;
        case 1: s = 384 / den; break;
        case 2: s = measureLength; break;
        case 3: s = 2 * measureLength; break;
        default: s = 4 * measureLength; break;
    }
    return std::max<int32_t>(s, 1);  // a segment that never advanced would never end
}

// The first note from `from` (in list order) starting after t when it lies in t's measure;
// otherwise the next bar line.
int64_t NextOnset(const PlayedNote* notes, int32_t count, int32_t from, int64_t t, int32_t measure) {
    const int64_t bar = (t / measure + 1) * measure;
    for (int32_t j = from; j < count; j++)
        if (notes[j].start > t) return notes[j].start < bar ? notes[j].start : bar;
    return bar;
}

// Strictly below x, so 96 gives 48; when no value is below x the result is 6.
int32_t LargestLongValueBelow(double x) {
    int32_t best = kLongValues[0];
    for (int32_t v : kLongValues)
        if (v < x) best = v;
    return best;
}

// Needs the notes in order of start. The search restarts at the list's head for each segment
// because rounding moves notes: one pushed up onto the next boundary is taken again there. With s
// 96 and the next note at 1000, an empty stretch from 0 jumps to 960.
void QuantizeTimes(PlayedNote* notes, int32_t count, int32_t s) {
    int64_t segment = 0;
    for (;;) {
        int32_t from = 0;
        while (from < count && notes[from].start < segment) from++;
        if (from == count) return;
        // An empty stretch is crossed in one go.
        if (notes[from].start >= segment + s) segment += (notes[from].start - segment) / s * s;
        int32_t to = from;
        while (to < count && notes[to].start < segment + s) to++;
        if (to > from) QuantizeSegment(notes, from, to, s);
        segment += s;
    }
}

// Runs on quantized starts, trying successive onsets or bar lines until the gap is long enough for
// the note. For lists built by AddNote this ends, since each onset lies after the last and played
// never exceeds the 65280 at which the gap is capped.
void QuantizeDurations(PlayedNote* notes, int32_t count, int32_t measure) {
    for (int32_t i = 0; i < count; i++) {
        PlayedNote& n = notes[i];
        n.notated = n.played;
        int64_t t = n.start;
        for (;;) {
            const int64_t next = NextOnset(notes, count, i + 1, t, measure);
            const int32_t d = QuantizeValue(static_cast<int32_t>(std::min<int64_t>(next - n.start, kMaxNotated)));
            if (d < n.played) {
                // A small overlap is cut off: with tolerance2 0.6, a note of 100 before a gap of
                // 72 is written as 72, while a gap of 48 sends the search to the next onset.
                if (d > n.played * gGrids.tolerance2) {
                    n.notated = d;
                    break;
                }
                t = next;  // the note sounds past that onset
                continue;
            }
            // A gap not much longer than the note is filled, otherwise room is left for a rest.
            // For a note of 50 before a gap of 96, tolerance1 1.5 gives a limit of 75 and so 48;
            // tolerance1 32 gives 96.
            n.notated = d >= n.played * gGrids.tolerance1 ? LargestLongValueBelow(n.played * gGrids.tolerance1) : d;
            break;
        }
        n.notated = std::clamp(n.notated, 6, kMaxNotated);
    }
}

// A chord-linked event shares its start with the event after it, so time moves on at the chord's
// last note.
int32_t EventTimeAdvance(const NoteEvent& e) { return e.flags & kEventChordLink ? 0 : e.duration; }

// The sounding length is the duration times legato in percent, at least 1: 96 at 50 gives 48.
void AddNote(std::vector<PlayedNote>* list, const NoteEvent& e, int32_t start) {
    const int32_t played = std::clamp<int32_t>(e.duration * e.legato / 100, 1, kMaxNotated);
    list->push_back(PlayedNote{start, static_cast<uint8_t>(e.pitch), e.velocity, played, played, 0});
}

bool IsQuantizedKind(int16_t kind) {
    return kind != kPorteeDrum && kind != kPorteeText && kind != kPorteeTempo && kind != kPorteeMetronome;
}

}  // namespace

QuantizeSettings gQuantizeSettings = kDefaultQuantizeSettings;

// An empty range returns false and keeps the former grids. Straight grids are listed before
// triplet ones, which matters for ties in QuantizeSegment: 12 to 96 with triplets gives 12, 24,
// 48, 96, 16, 32, 64.
bool SetQuantizeGrids(bool triplets, int32_t largest, int32_t smallest, int16_t gridType, double tolerance1,
                      double tolerance2) {
    largest = std::min<int32_t>(largest, 384);
    smallest = std::max<int32_t>(smallest, 6);
    if (largest < smallest) return false;
    int32_t n = 0;
    for (int32_t g = 6; g <= largest && n < kMaxQuantizeGrids; g *= 2)
        if (g >= smallest) gGrids.list[n++] = g;
    if (triplets)
        for (int32_t g = 4; g <= largest && n < kMaxQuantizeGrids; g *= 2)
            if (g >= smallest) gGrids.list[n++] = g;
    gGrids.list[n] = 0;
    gGrids.triplets = triplets;
    gGrids.gridType = std::clamp<int16_t>(gridType, 0, kGridTypeCount - 1);
    gGrids.tolerance1 = tolerance1;
    gGrids.tolerance2 = tolerance2;
    return true;
}

bool ApplyQuantizeSettings() {
    const QuantizeSettings& q = gQuantizeSettings;
    // Indices are clamped before the tables are read, so an index out of range picks the nearest
    // end.
    auto at = [](int16_t i, int16_t count) { return std::clamp<int16_t>(i, 0, static_cast<int16_t>(count - 1)); };
    return SetQuantizeGrids(q.triplets != 0, kGridValues[at(q.largestIndex, kGridValueCount)],
                            kGridValues[at(q.smallestIndex, kGridValueCount)], q.gridType,
                            kTolerance1[at(q.tolerance1Index, kTolerance1Count)],
                            kTolerance2[at(q.tolerance2Index, kTolerance2Count)]);
}

void ResetQuantizeSettings() {
    gQuantizeSettings = kDefaultQuantizeSettings;
    ApplyQuantizeSettings();
}

const int32_t* GetQuantizeGrids() { return gGrids.list; }

void ReadQuantizeSettings() {
    QuantizeSettings q = kDefaultQuantizeSettings;
    const int16_t triplets = ReadFileByte();
    // Braced initializers run left to right, so the reads follow the order WriteQuantizeSettings
    // uses; limits and fields must keep that order too.
    const int16_t values[5] = {ReadFileShort(), ReadFileShort(), ReadFileShort(), ReadFileShort(), ReadFileShort()};
    const int16_t limits[5] = {kGridValueCount, kGridValueCount, kGridTypeCount, kTolerance1Count, kTolerance2Count};
    int16_t* fields[5] = {&q.largestIndex, &q.smallestIndex, &q.gridType, &q.tolerance1Index, &q.tolerance2Index};
    // A short record leaves the current settings alone. In a complete one, a value out of range
    // falls back to its default.
    if (IsFileShort()) return;
    q.triplets = triplets == 1 ? 1 : 0;
    for (int i = 0; i < 5; i++)
        if (values[i] >= 0 && values[i] < limits[i]) *fields[i] = values[i];
    gQuantizeSettings = q;
    ApplyQuantizeSettings();
}

bool WriteQuantizeSettings() {
    const QuantizeSettings& q = gQuantizeSettings;
    return WriteFileByte(q.triplets) && WriteFileShort(q.largestIndex) && WriteFileShort(q.smallestIndex) &&
           WriteFileShort(q.gridType) && WriteFileShort(q.tolerance1Index) && WriteFileShort(q.tolerance2Index);
}

// Halves go up for times from 0: on grid 12, 17 becomes 12 and 18 becomes 24. A grid of 0 or less
// leaves the time as it is.
int32_t RoundToGrid(int32_t t, int32_t g) {
    if (g <= 0) return t;
    return static_cast<int32_t>(static_cast<int64_t>(g) * ((static_cast<int64_t>(t) + g / 2) / g));
}

// Rounds down to a plain or dotted value below 768, but up to a multiple of 384 from there: 700
// gives 576, 769 gives 1152. With triplets on, an exact 32 stays 32 instead of falling to 24.
int32_t QuantizeValue(int32_t d) {
    if (gGrids.triplets)
        for (int32_t v : kTripletValues)
            if (d == v) return d;
    if (d >= 768) return static_cast<int32_t>(std::min<int64_t>((static_cast<int64_t>(d) + 383) / 384 * 384, kMaxNotated));
    int32_t best = kNoteValues[0];
    for (int32_t v : kNoteValues)
        if (v <= d) best = v;
    return best;
}

// The worst note's distance from the grid, in percent of the grid step, so coarse and fine grids
// compare fairly. For times from 0 rounding alone gives at most 50.
int32_t GridError(PlayedNote* notes, int32_t from, int32_t to, int32_t g, int32_t s) {
    int32_t worst = 0;
    for (int32_t i = from; i < to; i++) {
        notes[i].candidate = RoundToGrid(notes[i].start, g);
        const int64_t error = std::llabs(static_cast<int64_t>(notes[i].candidate) - notes[i].start) * 100 / g;
        worst = static_cast<int32_t>(std::max<int64_t>(worst, std::min<int64_t>(error, INT32_MAX)));
    }
    // A triplet grid must be nearly filled, or 100 puts it behind any straight grid. With s 96 and
    // g 32 it takes at least two notes, and no step between neighbours above 32.
    if (IsTripletGrid(g)) {
        for (int32_t i = from + 1; i < to; i++)
            if (static_cast<int64_t>(notes[i].candidate) - notes[i - 1].candidate > g) return 100;
        if (to - from < s / g - 1) return 100;
    }
    return worst;
}

// Notes at 0, 31 and 65 in a segment of 96 score 3 on grid 32 but 29 or more on 12, 24, 48 and 96,
// so they land on 0, 32 and 64. On a tie the grid listed first wins.
void QuantizeSegment(PlayedNote* notes, int32_t from, int32_t to, int32_t s) {
    int32_t best = 0, bestError = INT32_MAX;
    for (int i = 0; i < kMaxQuantizeGrids && gGrids.list[i] != 0; i++) {
        const int32_t error = GridError(notes, from, to, gGrids.list[i], s);
        if (error < bestError) {
            bestError = error;
            best = gGrids.list[i];
        }
    }
    if (best == 0) return;
    for (int32_t i = from; i < to; i++) notes[i].start = RoundToGrid(notes[i].start, best);
}

void QuantizeNoteList(PlayedNote* notes, int32_t count, int32_t measureLength, int16_t denominator) {
    if (!notes || count <= 0) return;
    // At least 1, because NextOnset divides by it.
    const int32_t measure = std::max<int32_t>(measureLength, 1);
    QuantizeTimes(notes, count, SegmentLength(measure, denominator));
    QuantizeDurations(notes, count, measure);
}

void QuantizeNotes(PartHandle part, PlayedNote* notes, int32_t count) {
    if (!part) return;
    QuantizeNoteList(notes, count, (**part).measureLength, (**part).denominator);
}

// Base goes to the nearest multiple of 6, and notes that would start before 0 are dropped. Notated
// must not be 0, which the clamp in QuantizeDurations ensures.
void WritePlayedNotes(PorteeHandle staff, int32_t base, const PlayedNote* notes, int32_t count) {
    base = (base + 3) / 6 * 6;
    for (int32_t i = 0; i < count; i++) {
        const PlayedNote& n = notes[i];
        if (base + n.start < 0) continue;
        NoteEvent ev;
        InitNoteEvent(&ev, n.pitch, static_cast<uint16_t>(n.notated));
        ev.velocity = n.velocity;
        // Keeps the sounding length under the new written one: 48 played in 96 gives 50.
        ev.legato = static_cast<uint16_t>(std::clamp<int64_t>(static_cast<int64_t>(n.played) * 100 / n.notated, 1, 65535));
        MergeNoteAtTime(staff, &ev, base + n.start);
    }
}

bool QuantizeStaff(PartHandle part, PorteeHandle staff) {
    if (!part || !staff) return false;
    std::vector<PlayedNote> list;
    int32_t time = 0;
    for (int16_t i = 0; i < (**staff).eventCount; i++) {
        const NoteEvent e = reinterpret_cast<const NoteEvent*>(*(**staff).events)[i];
        // Rests have a negative pitch: they move time on but are not listed.
        if (e.pitch >= 0) AddNote(&list, e, time);
        time += EventTimeAdvance(e);
    }
    if (list.empty()) return false;
    QuantizeNotes(part, list.data(), static_cast<int32_t>(list.size()));
    SuspendPlayback(part);
    ClearNoteEvents(staff);
    WritePlayedNotes(staff, 0, list.data(), static_cast<int32_t>(list.size()));
    ResumePlayback(part);
    return true;
}

void QuantizeImportedPart(PartHandle part) {
    // Needed first, as gGrids may not yet reflect gQuantizeSettings.
    ApplyQuantizeSettings();
    for (int16_t i = 0; i < (**part).staffCount; i++) {
        PorteeHandle staff = (**part).staves[i];
        if (IsQuantizedKind((**staff).kind)) QuantizeStaff(part, staff);
    }
}

bool QuantizeSelection(Document* doc) {
    PartHandle part = doc ? doc->currentPart : nullptr;
    if (!part) return false;
    ShowWatchCursor();
    const uint8_t fillRests = gPreferences.fillRestMode;
    // Off while notes are deleted and merged, then restored; a return added in between would have
    // to restore it and resume playback.
    gPreferences.fillRestMode = 0;
    int32_t base = 0, end = 0;
    GetSelectionTimes(part, &base, &end);
    base = std::max<int32_t>(base, 0);
    const SelectionRange range = (**part).selection;
    const int32_t first = std::max<int32_t>(range.firstStaff, 0);
    const int32_t last = std::min<int32_t>(range.lastStaff, (**part).staffCount - 1);
    bool changed = false;
    SuspendPlayback(part);
    for (int32_t s = first; s <= last; s++) {
        PorteeHandle staff = (**part).staves[s];
        if (!IsQuantizedKind((**staff).kind)) continue;
        std::vector<PlayedNote> list;
        int32_t time = 0;
        for (int16_t i = 0; i < (**staff).eventCount; i++) {
            const NoteEvent e = reinterpret_cast<const NoteEvent*>(*(**staff).events)[i];
            // Unselected events still count towards time. Starts are relative to base, which
            // WritePlayedNotes adds back.
            if (e.pitch >= 0 && (e.flags & kEventSelected)) AddNote(&list, e, time - base);
            time += EventTimeAdvance(e);
        }
        if (list.empty()) continue;
        QuantizeNotes(part, list.data(), static_cast<int32_t>(list.size()));
        // Must follow the copy into the list, which is then the sole source for the notes written
        // back.
        DeleteSelectedNotes(staff);
        WritePlayedNotes(staff, base, list.data(), static_cast<int32_t>(list.size()));
        changed = true;
    }
    ResumePlayback(part);
    gPreferences.fillRestMode = fillRests;
    if (changed) doc->modified = 1;
    ShowArrowCursor();
    return changed;
}
