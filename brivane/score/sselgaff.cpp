// Tablature: the record, the fingering search, the drawing under the staff and the .GAF files.
#include "sselgaff.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "briioelt.h"
#include "bricvt.h"
#include "drawhelpers.h"
#include "measures.h"
#include "saffinst.h"
#include "sclesol.h"
#include "score.h"
#include "services.h"
#include "toolbox/fonts/Fonts.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/Colour.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/quickdraw/Shapes.h"

namespace {

// Chooses a string and fret for each note of a staff and draws them as numbers on string lines.
// The staff holds a Tablature record in a handle, and the record owns a second handle with one
// entry per event: string x 256 + fret, or a mark for a rest or for no assignment.
// ComputeTabFingering cuts the events into windows, FingerTabWindow searches each one, and the
// hand's state at the end of a window starts the next. Drawing reads the stored entries and the
// top set by DrawTabLines, so both must come first.
constexpr int16_t kWatchCursor = 4;
// A playable candidate holds its fret in the low seven bits and the chord mark above them. 255
// would equal a marked fret 127, so kTabMaxFrets must not exceed 127.
constexpr uint8_t kImpossible = 255;
constexpr uint8_t kChordMark = 128;
// A tied note shorter than this rings on under let ring, like a chord member.
constexpr int32_t kLetRingTicks = 48;
// The starting best cost: a complete assignment has to cost less than this to count as found.
constexpr int32_t kNoBest = 9999;
// The pruning is "cost exceeds the best", so branches of equal cost go on, and negative costs make
// it unsound: a window of 128 notes could search for ever. Each window visits at most this many
// nodes a note (and at least kMinNodes); the cheapest assignment found by then stands, so the work
// is linear in the notes.
constexpr int64_t kNodesPerNote = 256;
// Short windows search in full: a few thousand nodes cost no more than a drawing.
constexpr int64_t kMinNodes = 8192;
// The user's abort is read every so many nodes: reading the keys costs more than a node.
constexpr int64_t kAbortPollNodes = 4096;

int16_t (*gCurrentFret)() = nullptr;

Tablature* RecordOf(Handle tab) {
    // A handle too small for the record counts as no record. The pointer goes into a relocatable
    // block, so it holds only until memory moves.
    return (tab && GetHandleSize(tab) >= static_cast<Size>(sizeof(Tablature))) ? reinterpret_cast<Tablature*>(*tab)
                                                                               : nullptr;
}

// The distance between two string lines: 11 pixels for text of size 10.
int16_t Row(const Tablature& t) { return static_cast<int16_t>(t.textSize + 1); }

// The search of one window, depth first over the strings in order; the first complete assignment
// is the lowest-string one and a later one replaces it only when strictly cheaper.
struct WindowSearch {
    const Tablature& t;
    int32_t n = 0;
    // Filled for all n notes before Run starts; Run only reads it.
    uint8_t candidates[kTabMaxWindow][kTabMaxStrings];
    int16_t current[kTabMaxWindow];
    int16_t best[kTabMaxWindow];
    int32_t bestCost = kNoBest;
    // Where the best assignment leaves the hand; the next window starts from it.
    TabHandState bestEnd;
    bool found = false;
    // With no negative cost a branch of equal cost can never end strictly cheaper, so it is cut too:
    // the same result for far less work.
    bool cutEqual = false;
    int64_t nodes = 0;
    int64_t budget = 0;
    bool stopped = false;
    bool aborted = false;

    explicit WindowSearch(const Tablature& tab) : t(tab) {}

    // previous is the string last played (negative for none), low to high the frets the hand
    // covers, used the strings still sounding as one bit each, and cost the sum so far. Each level
    // places one note, so the recursion is at most n + 1 deep.
    void Run(int16_t previous, int16_t low, int16_t high, uint16_t used, int32_t note, int32_t cost) {
        if (cost > bestCost || (cutEqual && cost == bestCost) || stopped) return;
        if (++nodes > budget) {
            stopped = true;
            return;
        }
        if (nodes % kAbortPollNodes == 0 && IsUserAbort()) {
            // Once stopped is set, the levels still open return at their next call, and the best
            // assignment found so far is kept.
            stopped = aborted = true;
            return;
        }
        if (note == n) {
            if (cost < bestCost) {
                bestCost = cost;
                std::copy(current, current + n, best);
                bestEnd = TabHandState{previous, low, high, used};
                found = true;
            }
            return;
        }
        for (int16_t s = 0; s < t.strings; s++) {
            if (used & (1u << s)) continue;
            const uint8_t c = candidates[note][s];
            if (c == kImpossible) continue;
            const auto f = static_cast<int16_t>(c & ~kChordMark);
            // A marked note keeps its string taken for the note after it, and an unmarked one
            // frees them all. In a chord of three the first two are marked, so the third must
            // avoid both their strings, and the note after the chord may use any string.
            const auto nextUsed = static_cast<uint16_t>((c & kChordMark) ? (used | (1u << s)) : 0);
            int16_t lo = low, hi = high;
            int32_t add = 0;
            // With no hand position yet, the first note sets both ends of it and pays nothing for
            // changing string.
            if (previous < 0) lo = hi = f;
            else if (s != previous) add += t.stringCost * std::abs(s - previous);
            // An open string leaves the hand where it is.
            if (f == 0) {
                add += t.openStringCost;
            } else if (f > hi) {
                hi = f;
                // The hand shifts up just far enough to reach the fret. With span 5, move cost 20
                // and the hand at 3 to 5, fret 10 makes the low end 5 and adds 20 x (5 - 3) = 40.
                if (f > lo + t.handSpan) {
                    const auto moved = static_cast<int16_t>(f - t.handSpan);
                    add += t.moveCost * (moved - lo);
                    lo = moved;
                }
            } else if (f < lo) {
                lo = f;
                // The same shift downwards: from 5 to 10, fret 3 brings the high end to 8 and adds
                // 20 x (10 - 8) = 40.
                if (f < hi - t.handSpan) {
                    const auto moved = static_cast<int16_t>(f + t.handSpan);
                    add += t.moveCost * (hi - moved);
                    hi = moved;
                }
            }
            current[note] = static_cast<int16_t>(s * 256 + f);
            Run(s, lo, hi, nextUsed, note + 1, cost + add);
        }
    }
};

// Grows the staff's fingering to one entry per event, every entry -1; false without memory.
bool SizeFingering(Tablature* record, int32_t count) {
    // An empty staff still gets one entry, so the handle never has size 0.
    const auto bytes = static_cast<Size>(std::max<int32_t>(count, 1) * static_cast<int32_t>(sizeof(int16_t)));
    if (!record->fingering) record->fingering = NewHandle(bytes);
    else SetHandleSize(record->fingering, bytes);
    // A failed resize shows in the size, not in the handle. The old entries are dropped then,
    // since they would no longer match the events.
    if (!record->fingering || GetHandleSize(record->fingering) < bytes) {
        DisposeHandleAndClear(&record->fingering);
        return false;
    }
    // Old entries are overwritten too, so a window that finds no assignment can't show the
    // fingering of earlier notes.
    std::fill_n(reinterpret_cast<int16_t*>(*record->fingering), std::max<int32_t>(count, 1), kTabNoEntry);
    return true;
}

int16_t FingeringEntry(const Tablature* t, int32_t index) {
    if (!t->fingering || index < 0) return kTabNoEntry;
    // Bounded by the handle's own size, so an event added since the last computation reads as
    // having no entry.
    const Size entries = GetHandleSize(t->fingering) / static_cast<Size>(sizeof(int16_t));
    if (index >= entries) return kTabNoEntry;
    return reinterpret_cast<const int16_t*>(*t->fingering)[index];
}

// Font 3 at the text size in face; the caller puts size, face and font back to 0.
void NumberFont(const Tablature* t, int16_t face) {
    TextFont(3);
    TextSize(t->textSize);
    TextFace(face);
}

void ResetFont() {
    TextSize(0);
    TextFace(0);
    TextFont(0);
}

// The range is ignored: the whole staff is computed, or nothing when its fingering is still valid.
void ComputeFingeringHook(PorteeHandle staff, int32_t, int32_t) { ComputeTabFingering(staff); }

void DrawTablatureNotesHook(PorteeHandle staff, int32_t x, int16_t from, int16_t to) {
    if (!GetTablature(staff)) return;
    DrawTabStems(staff, x, from, to);
    const int32_t count = GetEventCount(staff);
    PartHandle part = (**staff).part;
    const int32_t start = part ? NoteIndexToTime(staff, from) : 0;
    int32_t offset = 0;
    for (int32_t i = from; i < to && i < count; i++) {
        // Drawing text may load a font: the handles are dereferenced again for each note.
        const NoteEvent e = GetEvents(staff)[i];
        // x belongs to note from, so each later note is placed by its distance from that note's
        // time.
        const int32_t at = part ? x + TimeToX(part, start + offset) - TimeToX(part, start) : x;
        DrawTabNote(GetTablature(staff), static_cast<int16_t>(std::clamp<int32_t>(at, INT16_MIN, INT16_MAX)), i, &e);
        // A note linked to the next one shares its time; only the last note of a chord moves the
        // time on.
        if (!(e.flags & kEventChordLink)) offset += e.duration;
    }
}

void DrawTablatureBarHook(PorteeHandle staff, int16_t measure, int32_t x) {
    if (measure <= 0) return;
    if (const Tablature* t = GetTablature(staff))
        DrawTabBarLine(t, static_cast<int16_t>(std::clamp<int32_t>(x, INT16_MIN, INT16_MAX)));
}

}  // namespace

// --- The record ---

bool NewTablature(PorteeHandle staff) {
    if (RecordOf((**staff).tablature)) return true;
    // An undersized handle is replaced by a cleared record, which still needs InitTablature for
    // its defaults.
    DisposeHandleAndClear(&(**staff).tablature);
    (**staff).tablature = NewClearedHandle(sizeof(Tablature));
    return (**staff).tablature != nullptr;
}

void DisposeTablature(PorteeHandle staff) {
    Handle tab = (**staff).tablature;
    // The fingering goes first, because the record holds the reference used to free it.
    if (Tablature* record = RecordOf(tab)) DisposeHandleAndClear(&record->fingering);
    DisposeHandleAndClear(&(**staff).tablature);
}

Handle DuplicateTablature(PorteeHandle staff) {
    Handle source = (**staff).tablature;
    Handle copy = DuplicateHandle(source);
    if (!RecordOf(copy)) return copy;
    Handle fingering = RecordOf(source)->fingering;
    Handle fingeringCopy = DuplicateHandle(fingering);
    // Until this line the copy points at the source's fingering, and disposing of both would free
    // it twice.
    RecordOf(copy)->fingering = fingeringCopy;
    if (fingering && !fingeringCopy) {
        // Only the record is freed here; the source keeps its fingering.
        DisposeHandle(copy);
        return nullptr;
    }
    return copy;
}

Tablature* GetTablature(PorteeHandle staff) { return staff ? RecordOf((**staff).tablature) : nullptr; }

// Needed after a change of notes or settings: while the valid flag is set, ComputeTabFingering
// returns at once.
void ClearTabFingering(PorteeHandle staff) {
    if (Tablature* t = GetTablature(staff)) DisposeHandleAndClear(&t->fingering);
    (**staff).fingeringValid = 0;
}

// Overwrites the whole record, fingering handle included, without freeing it. A record that owns a
// fingering must release it first.
void InitTablature(Tablature* t) {
    *t = Tablature{};
    SetTabPreset(t, kTabGuitar);
    t->handSpan = 5;
    t->moveCost = 20;
    t->openStringCost = 0;
    t->stringCost = 1;
    t->window = 16;
    t->textSize = 10;
    t->face = 17;
    // Must follow the string count and the text size: 6 strings at size 10 give (6 + 2) x 11 = 88.
    GetTabHeight(t);
}

void SetTabPreset(Tablature* t, int16_t kind) {
    // Pitches run from the highest string, drawn as the top line, to the lowest.
    static constexpr int16_t kGuitar[] = {76, 71, 67, 62, 57, 52};
    static constexpr int16_t kBass[] = {43, 38, 33, 28};
    const int16_t* pitches = kind == kTabGuitar ? kGuitar : kind == kTabBass ? kBass : nullptr;
    // Another kind changes nothing, the stored kind included.
    if (!pitches) return;
    t->kind = kind;
    t->strings = kind == kTabGuitar ? 6 : 4;
    t->frets = 21;
    // Cleared first, so a change from guitar to bass leaves no guitar pitches in the entries past
    // the fourth.
    std::fill(std::begin(t->openPitches), std::end(t->openPitches), int16_t{0});
    std::copy(pitches, pitches + t->strings, t->openPitches);
}

// Brings a record into the ranges the search and the drawing rely on. Only an unknown kind is
// refused; other values are clamped and the height is derived again.
bool CheckTablature(Tablature* t) {
    if (t->kind < kTabNone || t->kind > kTabCustom) return false;
    t->strings = std::clamp<int16_t>(t->strings, 0, kTabMaxStrings);
    t->frets = std::clamp<int16_t>(t->frets, 1, kTabMaxFrets);
    for (int16_t& p : t->openPitches) p = std::clamp<int16_t>(p, 0, 127);
    t->handSpan = std::clamp<int16_t>(t->handSpan, 1, 8);
    for (int16_t* cost : {&t->moveCost, &t->openStringCost, &t->stringCost}) *cost = std::clamp<int16_t>(*cost, -100, 200);
    // The upper limit keeps a window within the fixed arrays of WindowSearch.
    t->window = std::clamp<int16_t>(t->window, 2, kTabMaxWindow);
    t->textSize = std::clamp<int16_t>(t->textSize, 1, 72);
    GetTabHeight(t);
    return true;
}

int16_t GetTabHeight(Tablature* t) {
    t->height = static_cast<int16_t>(std::clamp<int32_t>((t->strings + 2) * (t->textSize + 1), 0, INT16_MAX));
    return t->height;
}

// --- Fingering ---

bool FingerTabWindow(const Tablature& tab, const NoteEvent* notes, int32_t n, TabHandState* state, int16_t* out,
                     bool* aborted) {
    // An empty window succeeds with nothing to do; a negative or too large count fails.
    if (n <= 0 || n > kTabMaxWindow) return n == 0;
    // The search works on a checked copy, so out-of-range settings can't lead it past its arrays
    // and the caller's record stays as it was.
    Tablature t = tab;
    CheckTablature(&t);
    WindowSearch search(t);
    search.n = n;
    // Up to 32 notes the minimum of 8192 nodes applies; a window of 128 gets 32768.
    search.budget = std::max<int64_t>(kMinNodes, kNodesPerNote * n);
    search.cutEqual = t.moveCost >= 0 && t.openStringCost >= 0 && t.stringCost >= 0;
    for (int32_t i = 0; i < n; i++) {
        const NoteEvent& e = notes[i];
        const bool mark = (e.flags & kEventChordLink) ||
                          (t.letRing && (e.flags & kEventTie) && e.duration < kLetRingTicks);
        bool playable = false;
        for (int16_t s = 0; s < kTabMaxStrings; s++) {
            // For pitch 64 on the guitar the three highest strings give negative frets and are
            // ruled out; the others offer frets 2, 7 and 12.
            const int32_t fret = e.pitch - t.openPitches[s];
            uint8_t& c = search.candidates[i][s];
            c = kImpossible;
            if (s >= t.strings || fret < 0 || fret >= t.frets) continue;
            c = static_cast<uint8_t>(fret | (mark ? kChordMark : 0));
            playable = true;
        }
        // A note no string can play leaves the window without an assignment; no need to search.
        if (!playable) return false;
    }
    search.Run(state->previous, state->low, state->high, state->used, 0, 0);
    // An abort can still come with a usable result, when an assignment was complete before it.
    if (aborted) *aborted = search.aborted;
    // On failure neither out nor state has been touched.
    if (!search.found) return false;
    std::copy(search.best, search.best + n, out);
    *state = search.bestEnd;
    return true;
}

void ComputeTabFingering(PorteeHandle staff) {
    Tablature* record = GetTablature(staff);
    if (!record || (**staff).fingeringValid) return;
    CursHandle watch = GetCursor(kWatchCursor);
    if (watch) SetCursor(*watch);
    (**staff).fingeringValid = 1;
    // A checked copy again, which also stays put when sizing the fingering moves the record.
    Tablature t = *record;
    CheckTablature(&t);
    const int32_t count = GetEventCount(staff);
    // The valid flag is already set, so a lack of memory is not retried at each drawing; the notes
    // show as question marks until ClearTabFingering.
    if (!SizeFingering(record, count)) {
        if (watch) InitCursor();
        return;
    }
    // Events and fingering are handles: the pointers are taken again after anything that may move
    // memory, and the search moves none.
    TabHandState hand;
    int16_t chosen[kTabMaxWindow];
    bool aborted = false;
    for (int32_t i = 0; i < count && !aborted;) {
        const NoteEvent* events = GetEvents(staff);
        auto* fingering = reinterpret_cast<int16_t*>(*GetTablature(staff)->fingering);
        if (events[i].pitch < 0) {
            fingering[i++] = kTabRestEntry;
            // A rest frees the hand, so the next note may start anywhere on the neck.
            hand = TabHandState{};
            continue;
        }
        // A window ends at a rest or at its size: with size 16, a run of 20 notes is searched as
        // 16 and then 4. The strings a chord holds pass on in hand, so a cut inside a chord keeps
        // them taken.
        int32_t n = 0;
        while (n < t.window && i + n < count && events[i + n].pitch >= 0) n++;
        // A window without an assignment keeps its entries at -1 and leaves the hand as it was;
        // the loop still moves past it.
        if (FingerTabWindow(t, events + i, n, &hand, chosen, &aborted)) std::copy(chosen, chosen + n, fingering + i);
        i += n;
    }
    if (watch) InitCursor();
}

// --- Drawing ---

void DrawTabLines(Tablature* t, const Rect* rect, int16_t y) {
    const int16_t row = Row(*t);
    // Stored for the bar lines, notes, stems and TabStringAt, which all measure from it. With y at
    // 100 and text size 10 the first string lies at 111.
    t->top = static_cast<int16_t>(y + row);
    SetPaletteForeColor(t->lineColour);
    TextFont(3);
    TextSize(14);
    TextFace(t->face);
    static constexpr char kLetters[] = "TAB";
    for (int i = 0; i < 3; i++) {
        MoveTo(static_cast<int16_t>(rect->left + 8), static_cast<int16_t>(t->top + 12 + 20 * i));
        DrawChar(static_cast<uint8_t>(kLetters[i]));
    }
    ResetFont();
    for (int16_t i = 0; i < t->strings; i++) {
        const auto v = static_cast<int16_t>(t->top + i * row);
        MoveTo(rect->left, v);
        LineTo(rect->right, v);
    }
    ForeColor(blackColor);
}

void DrawTabBarLine(const Tablature* t, int16_t x) {
    // With no strings the line would run upwards from the top.
    if (t->strings <= 0) return;
    SetPaletteForeColor(t->lineColour);
    MoveTo(x, t->top);
    LineTo(x, static_cast<int16_t>(t->top + (t->strings - 1) * Row(*t)));
    ForeColor(blackColor);
}

void DrawTabNote(const Tablature* t, int16_t x, int32_t index, const NoteEvent* event) {
    SetPaletteForeColor(t->numberColour);
    const int16_t row = Row(*t);
    const int16_t entry = FingeringEntry(t, index);
    if (event->pitch < 0 || entry == kTabRestEntry) {
        TextSize(24);
        // With 6 strings at size 10 this is 88 - 30 - 3 = 55 below the top, level with the lowest
        // string.
        DrawDurationGlyph(x, static_cast<int16_t>(t->top + t->height - 3 * t->textSize - 3), event->duration);
    } else {
        const int16_t string = entry < 0 ? -1 : static_cast<int16_t>(entry >> 8);
        NumberFont(t, t->face);
        // Covers a note without an assignment, and an entry whose string is gone since the string
        // count was lowered.
        if (string < 0 || string >= t->strings) {
            MoveTo(x, t->top);
            DrawChar('?');
        } else {
            char text[8];
            std::snprintf(text, sizeof text, "%d", entry & 0xFF);
            const auto y = static_cast<int16_t>(string * row + t->top + row / 2);
            // Clears the string line behind the digits. The width is measured in the number font,
            // so NumberFont has to come first.
            const Rect under = {static_cast<int16_t>(y - t->textSize + 1), x, y,
                                static_cast<int16_t>(x + StringWidth(text))};
            EraseRectWhite(&under);
            MoveTo(x, y);
            DrawString(text);
        }
        ResetFont();
    }
    ForeColor(blackColor);
}

void DrawTabStems(PorteeHandle staff, int32_t x, int16_t from, int16_t to) {
    const Tablature* t = GetTablature(staff);
    // Bit 0 of option turns the stems on, and the part is needed to turn times into positions.
    if (!t || !(t->option & 1) || !(**staff).part) return;
    PartHandle part = (**staff).part;
    const NoteEvent* events = GetEvents(staff);
    const int32_t count = std::min<int32_t>(to, GetEventCount(staff));
    const int16_t row = Row(*t);
    // Stems rise from the highest row of each chord to a common line above the strings; a run of
    // joined notes shorter than a quarter is beamed there, a lone one gets its flags.
    const auto stemTop = static_cast<int16_t>(t->top - 2 * row);
    const int32_t start = NoteIndexToTime(staff, from);
    int32_t offset = 0;
    int16_t runStart = INT16_MIN, lastX = 0;
    int32_t lastFlags = 0;
    SetPaletteForeColor(t->lineColour);
    for (int32_t i = from; i < count; i++) {
        // Moves i to the last note of the chord, whose duration counts for all of it; first keeps
        // the start.
        int32_t highest = INT16_MAX, first = i;
        while (i < count - 1 && (events[i].flags & kEventChordLink)) i++;
        for (int32_t k = first; k <= i; k++) {
            const int16_t entry = FingeringEntry(t, k);
            // Strings count downwards from the top line, so the smallest number is the highest
            // row.
            if (entry >= 0) highest = std::min<int32_t>(highest, entry >> 8);
        }
        const int32_t duration = events[i].duration;
        const auto at = static_cast<int16_t>(std::clamp<int32_t>(x + TimeToX(part, start + offset) - TimeToX(part, start) + 2,
                                                                 INT16_MIN, INT16_MAX));
        // Added before the tests below, so rests and notes without a stem still take their time.
        offset += duration;
        // Rests, chords without any fingering and notes of 384 ticks or more get no stem and end a
        // run of beams.
        if (events[i].pitch < 0 || highest == INT16_MAX || duration >= 384) {
            runStart = INT16_MIN;
            continue;
        }
        // A quarter is 96 ticks: an eighth (48) gives 1, a sixteenth (24) gives 2, a thirty-second
        // (12) gives 3.
        const int32_t flags = duration < 24 ? 3 : duration < 48 ? 2 : duration < 96 ? 1 : 0;
        MoveTo(at, static_cast<int16_t>(t->top + highest * row - t->textSize));
        LineTo(at, stemTop);
        const bool joined = runStart != INT16_MIN && flags > 0 && lastFlags > 0;
        if (joined) {
            // Two neighbours share the smaller count: an eighth beside a sixteenth is joined by
            // one beam.
            for (int32_t b = 0; b < std::min(flags, lastFlags); b++) {
                MoveTo(lastX, static_cast<int16_t>(stemTop + 3 * b));
                LineTo(at, static_cast<int16_t>(stemTop + 3 * b));
            }
        } else if (flags > 0 && !(events[i].flags & kEventTie)) {
            for (int32_t b = 0; b < flags; b++) {
                MoveTo(at, static_cast<int16_t>(stemTop + 3 * b));
                LineTo(static_cast<int16_t>(at + 5), static_cast<int16_t>(stemTop + 3 * b + 4));
            }
        }
        // A short note tied to the next opens or continues a run, and its beam is drawn when the
        // next stem is known. Anything else closes the run.
        runStart = (events[i].flags & kEventTie) && flags > 0 ? at : INT16_MIN;
        lastX = at;
        lastFlags = flags;
    }
    ForeColor(blackColor);
}

int16_t TabStringAt(const Tablature* t, int16_t v) {
    // Tested before the division, which rounds towards 0 and would count a point just above the
    // top as the first string. The result is -1 above the strings and -2 below them.
    if (v < t->top) return -1;
    const int32_t string = (v - t->top) / Row(*t);
    return string >= t->strings ? static_cast<int16_t>(-2) : static_cast<int16_t>(string);
}

void InstallTablatureHooks(int16_t (*currentFret)()) {
    gCurrentFret = currentFret;
    PorteeObjectHooks hooks{};
    // The hooks in place are read first, so those not set here stay installed.
    GetPorteeObjectHooks(&hooks);
    hooks.computeFingering = ComputeFingeringHook;
    hooks.drawTablatureNotes = DrawTablatureNotesHook;
    hooks.drawTablatureBar = DrawTablatureBarHook;
    SetPorteeObjectHooks(&hooks);
}

int16_t GetTabEntryFret() { return gCurrentFret ? gCurrentFret() : 0; }

// --- .GAF string sets ---

bool ReadStringSet(Tablature* t) {
    // The file holds the fret count, the string count and one pitch per string, then ends.
    const int16_t frets = ReadFileShort();
    const int16_t strings = ReadFileShort();
    if (IsFileShort() || frets < 1 || frets > kTabMaxFrets || strings < 1 || strings > kTabMaxStrings) return false;
    int16_t pitches[kTabMaxStrings] = {};
    for (int16_t i = 0; i < strings; i++) {
        pitches[i] = ReadFileShort();
        if (pitches[i] < 0 || pitches[i] > 127) return false;
    }
    // A further byte after the last pitch means another kind of file, which is refused.
    if (IsFileShort() || ReadFileByte() != -1) return false;
    // The record changes only once the whole file has passed. Its height is not derived here, so a
    // new string count calls for GetTabHeight.
    t->frets = frets;
    t->strings = strings;
    std::copy(std::begin(pitches), std::end(pitches), t->openPitches);
    return true;
}

bool WriteStringSet(const Tablature& t) {
    // Clamped so the loop stays within the pitches and the count written matches the number that
    // follow.
    const auto strings = std::clamp<int16_t>(t.strings, 0, kTabMaxStrings);
    bool ok = WriteFileShort(t.frets) && WriteFileShort(strings);
    for (int16_t i = 0; ok && i < strings; i++) ok = WriteFileShort(t.openPitches[i]);
    return ok;
}

bool LoadStringSetFile(const char* name, Tablature* t) {
    if (!name || !OpenDataFile(name, "rb")) return false;
    const bool ok = ReadStringSet(t);
    CloseDataFile();
    return ok;
}

bool SaveStringSetFile(const char* name, const Tablature& t) {
    if (!name || !OpenDataFile(name, "wb")) return false;
    const bool ok = WriteStringSet(t);
    // Closing comes first in the test, so the file is closed even after a failed write, and a
    // failure to close counts as a failure to save.
    return CloseDataFile() && ok;
}
