// The chord grid of a part: its life with the measure table, transposition, automatic detection of
// the slots nobody fixed, and the place of its row in a score window.
#include "brigrill.h"

#include <algorithm>
#include <cstring>

#include "bricvt.h"
#include "chordline.h"
#include "sclesol.h"
#include "score.h"
#include "scorehooks.h"
#include "services.h"
#include "signatures.h"
#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/windows/Windows.h"

namespace {

// Keeps a part's table of measures, each with one to four chord slots, in step with the measures
// in use, and fills the slots that are not fixed from the notes sounding in them. RefreshGridRow
// lowers gridNamesValid and asks for a repaint; the next DetectGridChords sees the lowered flag,
// works through the slots and raises it again. fixedName keeps a slot out of detection, while
// transposition moves its root too and rewrites its text only where that text matches its fields.
// Resizing can move the table, so pointers from Entries are taken after SetGridMeasureCount, and a
// GridLock must end before the next resize.
constexpr const char* kModule = "brigrill";
// Counted in pitches, not bytes. One place is reserved for the closing -1, which leaves 1023.
constexpr int32_t kPitchBufferSize = 1024;
// Goes with the five places of the result array in DetectGridChords; change both together.
constexpr int16_t kDetectedChordSize = 5;
constexpr int16_t kRulerHeight = 15;

// Black keys are spelled as sharps: letter and alteration (1 sharp, 2 none) of each pitch class.
constexpr int8_t kSharpLetter[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
// Read at the same index as kSharpLetter: pitch class 6 gives letter 3, which is 5 semitones up,
// raised by 1.
constexpr int8_t kSharpAlteration[12] = {2, 1, 2, 1, 2, 2, 1, 2, 1, 2, 1, 2};
constexpr int16_t kLetterSemitone[7] = {0, 2, 4, 5, 7, 9, 11};

// Plain division rounds towards zero, so -1 / 12 would be 0; the correction makes it -1. An exact
// -12 / 12 has no remainder and stays -1.
int32_t FloorDiv(int32_t a, int32_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0); }

// A null part gives an empty list, so loops over it simply do not run.
RecordList<GridMeasure> Entries(PartHandle part) {
    return part ? RecordsOf<GridMeasure>((**part).grid, (**part).gridCount) : RecordList<GridMeasure>{nullptr, 0};
}

// Locks the grid for a walk that calls out, and puts its state back.
class GridLock {
public:
    explicit GridLock(Handle grid) : grid_(grid), state_(grid ? HGetState(grid) : 0) {
        if (grid_) HLock(grid_);
    }
    ~GridLock() {
        // Puts back the saved state instead of unlocking, so a grid that was already locked on
        // entry stays locked.
        if (grid_) HSetState(grid_, state_);
    }
    // A copy would restore the state a second time, possibly while another walk still needs the
    // lock.
    GridLock(const GridLock&) = delete;
    GridLock& operator=(const GridLock&) = delete;

private:
    Handle grid_;
    int8_t state_;
};

// Decides both which staves are locked and which are restored in DetectGridChords, so the two
// places must go on using this same test.
bool IsClefKind(int16_t kind) {
    return kind == kPorteeTreble || kind == kPorteeBass || kind == kPorteeAlto || kind == kPorteeTenor;
}

// Where one staff's walk resumes: the first event that sounded in the last slot it reached.
struct StaffWalk {
    PorteeHandle staff;
    // Null for a staff that takes no part in detection; otherwise valid only while its events
    // handle stays locked.
    const NoteEvent* events;
    int32_t count;
    int32_t index;
    // The start time of the event at index. The two must move together, or later events would be
    // placed at wrong times.
    int32_t time;
    int8_t state;
};

// The pitches of walk's staff sounding in [start, end) into buffer.
void CollectSlotPitches(StaffWalk& walk, int32_t start, int32_t end, int16_t* buffer, int32_t* used) {
    // Resuming here spares a walk from the first event for each slot, but it needs slots asked for
    // in rising order. A note from 0 lasting 384 stays the resume point after the slot 0 to 192,
    // so it is found again for 192 to 384.
    int32_t i = walk.index, t = walk.time;
    bool found = false;
    for (; i < walk.count && t < end; i++) {
        const NoteEvent& e = walk.events[i];
        // Negative pitches are left out. Touching ends do not overlap: for the slot 96 to 192, a
        // note from 0 lasting 96 is out and one lasting 97 is in.
        if (e.pitch >= 0 && t + e.duration > start) {
            // On overflow the list is emptied after the report and goes on with the later pitches,
            // so the write below stays within the buffer.
            if (*used >= kPitchBufferSize - 1) {
                ReportInternalError(kModule, 1);
                *used = 0;
            }
            // Pitch 0 would end the list: its octave above is the same pitch class.
            buffer[(*used)++] = e.pitch > 0 ? e.pitch : 12;
            if (!found) {
                found = true;
                walk.index = i;
                walk.time = t;
            }
        }
        // A chord-linked event shares its start with the next one; only the last member of the
        // chord moves time on.
        if (!(e.flags & kEventChordLink)) t += e.duration;
    }
    // Nothing sounded, so the events passed have ended or are rests, and the next slot need not
    // see them again.
    if (!found) {
        walk.index = i;
        walk.time = t;
    }
}

// Whether a fixed chord's text is a name of its own fields (then it follows them); a text typed as
// it stands, or one the fields no longer match, is kept.
bool HasOwnName(const Chord& chord) {
    // Parsing fills a copy, so the question leaves the chord untouched. Octave and voicing are not
    // compared.
    Chord parsed = chord;
    if (!ParseChordName(chord.name, &parsed)) return false;
    return parsed.root == chord.root && parsed.alteration == chord.alteration && parsed.third == chord.third &&
           parsed.fifth == chord.fifth && parsed.seventh == chord.seventh && parsed.ninth == chord.ninth;
}

void RenameFixedChord(Chord& chord) {
    chord.fixedName = 0;
    SetChordName(&chord);
    // Raised again so that DetectGridChords goes on leaving this chord alone.
    chord.fixedName = 1;
}

void InvalidateRow(Document* doc) {
    if (!doc) return;
    Rect r;
    GetGridRowRect(doc, &r);
    // GetGridRowRect ends one pixel short of the row's height: a 16 pixel row at 0 has bottom 15.
    // This brings the last line in.
    r.bottom++;
    GrafPtr saved;
    GetPort(&saved);
    // InvalRect works on the current port, so the document's window is made current for the call
    // and the caller's port put back.
    SetPort(reinterpret_cast<WindowPtr>(&doc->dialog));
    InvalRect(&r);
    SetPort(saved);
}

}  // namespace

// Loops over the slots use this instead of chordCount itself: a stored 0 counts as 1 and a 9 as 4,
// which keeps them inside the entry.
int16_t GridSlotCount(const GridMeasure& m) { return static_cast<int16_t>(std::clamp<int>(m.chordCount, 1, 4)); }

int32_t GridSlotStart(PartHandle part, int16_t measure, int16_t slot, int16_t slots) {
    const Part& p = **part;
    // A whole note is 384 ticks, so 3/4 gives 3 * 384 / 4 = 288. A denominator of 0 or less falls
    // back to 384.
    const int32_t length = p.denominator > 0 ? p.numerator * 384 / p.denominator : 384;
    slots = std::clamp<int16_t>(slots, 1, 4);
    // In 4/4, slot 1 of 4 in measure 2 starts at 2 * 384 + 96 = 864.
    return static_cast<int32_t>(measure) * length + slot * (length / slots);
}

void InitGridMeasure(Handle grid, int16_t i) {
    // i + 1 is given as the count because SetGridMeasureCount calls this before it raises
    // gridCount; with the old count the new entry would be out of range.
    GridMeasure* entry = RecordAt<GridMeasure>(grid, i + 1, i);
    if (!entry) return;
    GridMeasure& m = *entry;
    std::memset(&m, 0, sizeof m);
    m.chordCount = 1;
    // Covers the unused slots as well, so raising chordCount later brings up blank chords.
    for (Chord& c : m.chords) {
        c.octave = 4;
        InitChord(&c);
    }
}

void SetGridMeasureCount(PartHandle part, int16_t n) {
    Part& p = **part;
    // An equal count is a reason to stop only when the grid exists; otherwise the handle still has
    // to be made.
    if (n < 0 || (p.grid && p.gridCount == n)) return;
    if (!p.grid && !(p.grid = NewClearedHandle(0))) return;
    auto bytes = static_cast<Size>(n * sizeof(GridMeasure));
    ResizeHandle(p.grid, bytes);
    // A failed resize leaves gridCount as it was, so the count does not claim entries that are not
    // there.
    if (GetHandleSize(p.grid) != bytes) return;
    // Growing initialises just the added entries; when shrinking the loop does not run.
    for (int16_t i = std::max<int16_t>(p.gridCount, 0); i < n; i++) InitGridMeasure(p.grid, i);
    p.gridCount = n;
}

void InsertGridMeasures(PartHandle part, int16_t m, int16_t n) {
    if (!part || m < 0 || n <= 0) return;
    const int16_t old = std::max<int16_t>((**part).gridCount, 0);
    // Inserting beyond the end also fills the gap before m: with 4 entries, m 6 and n 2 the table
    // grows to 8.
    const int32_t wanted = static_cast<int32_t>(n) + std::max(old, m);
    if (wanted > INT16_MAX) return;
    SetGridMeasureCount(part, static_cast<int16_t>(wanted));
    RecordList<GridMeasure> grid = Entries(part);
    // The growth failed and nothing has been moved yet, so the old table stays whole.
    if (grid.count != wanted) return;
    // From the top down: the moved entries overlap the ones still to move.
    for (int32_t i = old - 1; i >= m; i--) grid.list[i + n] = grid.list[i];
    // The opened entries still hold what was there before the move; without this the old chords
    // would appear twice.
    for (int32_t i = m; i < m + n; i++) InitGridMeasure((**part).grid, static_cast<int16_t>(i));
    ScoreSound().refreshAccompaniment(part);
}

void DeleteGridMeasures(PartHandle part, int16_t m, int16_t n) {
    if (!part || !(**part).grid || m < 0 || n <= 0) return;
    RecordList<GridMeasure> grid = Entries(part);
    if (static_cast<int32_t>(m) + n < grid.count) {
        // The tail moves down before the table is cut, as the cut gives its memory up. From 10
        // entries with m 2 and n 3, entries 5 to 9 go to 2 to 6 and 7 remain.
        std::memmove(grid.list + m, grid.list + m + n, (grid.count - m - n) * sizeof(GridMeasure));
        SetGridMeasureCount(part, static_cast<int16_t>(grid.count - n));
    } else if (m < grid.count) {
        // The deletion reaches the end, so there is no tail to keep and the table is cut at m.
        SetGridMeasureCount(part, m);
    }
    ScoreSound().refreshAccompaniment(part);
}

void TransposeChordRoot(Chord* chord, int16_t semitones) {
    // Roots outside 0 to 6 would index past kLetterSemitone, so such a chord is left as it is.
    if (chord->root < 0 || chord->root > 6) return;
    int32_t pc = kLetterSemitone[chord->root] + (chord->alteration == 1 ? 1 : chord->alteration == 3 ? -1 : 0);
    pc += semitones;
    // Rounding down keeps pc within 0 to 11 for the tables, below zero too. Letter 6 raised by 2
    // is 13: one octave up and pitch class 1, which is letter 0 sharp.
    const int32_t octaves = FloorDiv(pc, 12);
    pc -= octaves * 12;
    chord->octave = static_cast<int16_t>(std::clamp<int32_t>(chord->octave + octaves, INT16_MIN, INT16_MAX));
    chord->root = kSharpLetter[pc];
    chord->alteration = kSharpAlteration[pc];
}

void TransposeGrid(PartHandle part, int16_t first, int16_t last, int16_t semitones) {
    if (!part) return;
    const int32_t lastUsed = (**part).usedMeasures - 1;
    {
        // The inner block ends the lock before RebuildGridChordNames, which may resize the grid.
        GridLock lock((**part).grid);
        RecordList<GridMeasure> grid = Entries(part);
        const int32_t from = std::clamp<int32_t>(first, 0, std::max(lastUsed, 0));
        // With no measures in use this is -1 and the loop does not run.
        const int32_t to = std::min<int32_t>(std::min<int32_t>(last, lastUsed), grid.count - 1);
        for (int32_t i = from; i <= to; i++)
            for (int16_t j = 0; j < GridSlotCount(grid.list[i]); j++) {
                Chord& c = grid.list[i].chords[j];
                // Must be asked before the root moves: afterwards the text still shows the old
                // root and would no longer match.
                const bool own = c.fixedName && HasOwnName(c);
                TransposeChordRoot(&c, semitones);
                if (own) RenameFixedChord(c);
            }
    }
    RebuildGridChordNames(part);
}

void RebuildGridChordNames(PartHandle part) {
    if (!part) return;
    // Brings the table to the used measures first, and the list is taken after it because the
    // handle may have moved.
    SetGridMeasureCount(part, (**part).usedMeasures);
    RecordList<GridMeasure> grid = Entries(part);
    for (int32_t i = 0; i < grid.count; i++)
        for (int16_t j = 0; j < GridSlotCount(grid.list[i]); j++) {
            Chord& c = grid.list[i].chords[j];
            if (c.fixedName && HasOwnName(c)) RenameFixedChord(c);
        }
}

void SetGridChordsFixed(PartHandle part, uint8_t value) {
    RecordList<GridMeasure> grid = Entries(part);
    for (int32_t i = 0; i < grid.count; i++)
        for (int16_t j = 0; j < GridSlotCount(grid.list[i]); j++) grid.list[i].chords[j].fixedName = value;
    // Lowers gridNamesValid where it was up, so slots just released are detected again.
    RefreshGridRow(part);
}

// The loop stops before measure 0, so 0 means either that measure or no fixed chord; callers
// cannot tell the two apart.
int16_t FindLastFixedGridMeasure(PartHandle part) {
    RecordList<GridMeasure> grid = Entries(part);
    for (int32_t i = grid.count - 1; i > 0; i--)
        for (int16_t j = 0; j < GridSlotCount(grid.list[i]); j++)
            if (grid.list[i].chords[j].fixedName) return static_cast<int16_t>(i);
    return 0;
}

bool DetectGridChords(PartHandle part) {
    if (!part) return false;
    // Done before the flag is looked at, so the table fits the measures even when no detection
    // follows.
    SetGridMeasureCount(part, (**part).usedMeasures);
    if ((**part).gridNamesValid) return false;
    (**part).gridNamesValid = 1;
    const int16_t staffCount = (**part).staffCount;
    if (staffCount <= 0 || !(**part).staves) return false;
    int16_t* buffer = reinterpret_cast<int16_t*>(NewPtr(kPitchBufferSize * sizeof(int16_t)));
    StaffWalk* walks = reinterpret_cast<StaffWalk*>(NewPtr(staffCount * sizeof(StaffWalk)));
    // Either block may have failed alone, so each is released on its own. The flag goes down again
    // to let a later call retry.
    if (!buffer || !walks) {
        if (buffer) DisposePtr(reinterpret_cast<Ptr>(buffer));
        if (walks) DisposePtr(reinterpret_cast<Ptr>(walks));
        (**part).gridNamesValid = 0;
        return false;
    }
    for (int16_t s = 0; s < staffCount; s++) {
        PorteeHandle staff = (**part).staves[s];
        StaffWalk& w = walks[s];
        w = StaffWalk{staff, nullptr, 0, 0, 0, 0};
        if (!staff || !IsClefKind((**staff).kind)) continue;
        Handle events = (**staff).events;
        if (events) {
            // The state must be read before the lock, or the handle would be put back as locked.
            w.state = HGetState(events);
            HLock(events);
        }
        w.events = GetEvents(staff);
        // Counts the events the handle really holds, so the walk cannot run past its end.
        w.count = w.events ? GetEventCount(staff) : 0;
    }
    bool changed = false;
    {
        // chord stays a reference into the grid through the calls below, which could otherwise
        // move it.
        GridLock lock((**part).grid);
        RecordList<GridMeasure> grid = Entries(part);
        for (int32_t i = 0; i < grid.count; i++) {
            const int16_t slots = GridSlotCount(grid.list[i]);
            for (int16_t j = 0; j < slots; j++) {
                Chord& chord = grid.list[i].chords[j];
                if (chord.fixedName) continue;
                const Chord before = chord;
                const auto m = static_cast<int16_t>(i);
                const int32_t start = GridSlotStart(part, m, j, slots);
                // The last slot runs to the next measure, so ticks lost in the division stay in
                // it. 7/64 has 42 ticks: four slots of 10, the last from 30 to 42.
                const int32_t end = j + 1 < slots ? GridSlotStart(part, m, static_cast<int16_t>(j + 1), slots)
                                                  : GridSlotStart(part, static_cast<int16_t>(m + 1), 0, slots);
                int32_t used = 0;
                for (int16_t s = 0; s < staffCount; s++)
                    if (walks[s].events) CollectSlotPitches(walks[s], start, end, buffer, &used);
                if (used > 0) {
                    // There is room for this, as CollectSlotPitches stops at 1023 pitches.
                    buffer[used] = -1;
                    const int16_t key = GetKeyAt(part, m);
                    int16_t result[5] = {-1, -1, -1, -1, -1};
                    CalculeAccompagnement(key, kDetectedChordSize, buffer, chord.name, sizeof chord.name, result);
                    PitchesToChord(result, key, &chord);
                } else {
                    // A silent slot is reset, so a chord found earlier does not outlive its notes.
                    InitChord(&chord);
                }
                if (!EqualChords(&before, &chord)) changed = true;
            }
        }
    }
    // Every handle locked above goes back as it was, empty staves' too.
    for (int16_t s = 0; s < staffCount; s++)
        if (PorteeHandle staff = walks[s].staff; staff && IsClefKind((**staff).kind) && (**staff).events)
            HSetState((**staff).events, walks[s].state);
    // Released only now, because the loop above reads the saved states from it.
    DisposePtr(reinterpret_cast<Ptr>(walks));
    DisposePtr(reinterpret_cast<Ptr>(buffer));
    return changed;
}

void DisposeGrid(PartHandle part) { DisposeCountedList(&(**part).grid, &(**part).gridCount); }

// Forgets the handle without freeing it, unlike DisposeGrid; some other owner must hold it, or its
// memory is lost.
void ClearGrid(PartHandle part) {
    (**part).grid = nullptr;
    (**part).gridCount = 0;
}

Handle DuplicateGrid(PartHandle part) { return DuplicateHandle((**part).grid); }

// --- The row in a score window ---

void GetGridRowRect(const Document* doc, Rect* rect) {
    if (!rect) return;
    *rect = Rect{0, 0, 0, 0};
    if (!doc) return;
    const Rect& view = doc->viewRect;
    const int32_t margin = doc->currentPart ? (**doc->currentPart).leftMargin : 0;
    const int32_t top = view.top + (doc->rulerShown ? kRulerHeight : 0);
    // Two heights exist: anything but 64 counts as 16.
    const int32_t height = doc->gridRowHeight == 64 ? 64 : 16;
    *rect = Rect{Clamp16(top), Clamp16(view.left + margin + ScoreShell().getHeaderStripWidth()),
                 Clamp16(top + height - 1), view.right};
}

void InvalGridRow(Document* doc) {
    if (doc && doc->gridShown) InvalidateRow(doc);
}

// Does not ask gridShown, so the area can also be repainted when the row is not shown.
void InvalGridRowRect(Document* doc) { InvalidateRow(doc); }

void RefreshGridRow(PartHandle part) {
    // With the flag already down there is nothing more to invalidate until the next detection
    // raises it.
    if (!part || !(**part).gridNamesValid) return;
    (**part).gridNamesValid = 0;
    InvalGridRow((**part).document);
}

int16_t GetGridBandHeight(const Document*) { return 0; }
