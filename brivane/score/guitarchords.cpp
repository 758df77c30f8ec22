/*
 * Holds a list of guitar chords in one growing block and turns an entry's dots into frets, pitches
 * and a drawn diagram. Each entry owns a separate handle of dots, so adding, copying and deleting
 * entries must look after both blocks. The functions share a count, a current index and a modified
 * flag. Pointers to entries lead into the block and must be fetched again after the list grows or
 * shrinks.
 */
#include "guitarchords.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "bridial.h"
#include "drawhelpers.h"
#include "services.h"
#include "toolbox/quickdraw/QuickDraw.h"
#include "toolbox/memory/Memory.h"

const int16_t kGuitarTuning[kGuitarStrings] = {52, 57, 62, 67, 71, 76};

namespace {

Handle gEntries = nullptr;
int16_t gCount = 0;
int16_t gCurrent = 0;
// Set here by NewGuitarChord and DeleteGuitarChord only; code that appends, sorts, respells or
// edits dots has to report it through SetGuitarChordsModified.
bool gModified = false;

constexpr size_t kNoteNameSize = 4;  // as GetNoteName writes

RecordList<GuitarChord> Entries() { return RecordsOf<GuitarChord>(gEntries, gCount); }

RecordList<GuitarChordDot> DotsOf(const GuitarChord& e) { return RecordsOf<GuitarChordDot>(e.dots, e.dotCount); }

// The sort key after the root: the name from its third character, so that a root spelled in one
// or two characters compares by what follows it.
const char* NameTail(const Chord& c) {
    // The name may fill its array without a terminator, hence the bounded length. "C#m7" gives
    // "m7"; names of one or two characters give an empty tail.
    const size_t n = strnlen(c.name, sizeof c.name);
    return n > 2 ? c.name + 2 : "";
}

bool SortsAfter(const GuitarChord& a, const GuitarChord& b) {
    if (a.chord.root != b.chord.root) return a.chord.root > b.chord.root;
    return std::strncmp(NameTail(a.chord), NameTail(b.chord), sizeof a.chord.name) > 0;
}

}  // namespace

int32_t GetGuitarChordCount() { return Entries().count; }

GuitarChord* GetGuitarChord(int32_t n) { return Entries().at(n); }

const GuitarChord* GetGuitarChordEntries() { return Entries().list; }

int16_t GetCurrentGuitarChord() { return gCurrent; }

void SetCurrentGuitarChord(int16_t n) {
    const int32_t count = GetGuitarChordCount();
    gCurrent = static_cast<int16_t>(n >= count ? count - 1 : n);
    if (gCurrent < 0) gCurrent = 0;
}

bool AreGuitarChordsModified() { return gModified; }

void SetGuitarChordsModified(bool modified) { gModified = modified; }

// Takes over entry.dots: on success the list owns the handle, on failure it is freed here, so the
// caller must not dispose of it in either case. entry must not lie in the list itself, since
// growing the block can move it before it is copied.
bool AppendGuitarChord(const GuitarChord& entry) {
    const int16_t at = AppendCountedRecord(&gEntries, &gCount, sizeof(GuitarChord));
    GuitarChord* slot = GetGuitarChord(at);
    if (!slot) {
        Handle dots = entry.dots;
        DisposeHandleAndClear(&dots);
        return false;
    }
    *slot = entry;
    return true;
}

int16_t NewGuitarChord() {
    GuitarChord e{};
    InitChord(&e.chord);
    e.chord.octave = 4;
    e.chord.root = 0;
    e.chord.alteration = 2;
    SetChordName(&e.chord);
    std::memset(e.marks, ' ', sizeof e.marks);
    e.baseFret = 1;
    if (!AppendGuitarChord(e)) return -1;
    gModified = true;
    return static_cast<int16_t>(gCount - 1);
}

void DeleteGuitarChord(int16_t n) {
    GuitarChord* e = GetGuitarChord(n);
    if (!e) return;
    // The record holds just the handle, so the dots go first; once the record is removed nothing
    // would refer to them.
    DisposeHandleAndClear(&e->dots);
    RemoveCountedRecord(&gEntries, &gCount, sizeof(GuitarChord), n);
    gModified = true;
    // Pulls the current index back when it falls off the end: of 5 entries with 4 current,
    // deleting one makes it 3.
    SetCurrentGuitarChord(gCurrent);
}

void DisposeGuitarChords() {
    RecordList<GuitarChord> entries = Entries();
    for (int32_t i = 0; i < entries.count; i++) DisposeHandleAndClear(&entries.list[i].dots);
    DisposeHandleAndClear(&gEntries);
    gCount = 0;
    gCurrent = 0;
}

void SortGuitarChords() {
    RecordList<GuitarChord> e = Entries();
    for (int32_t end = e.count - 1; end > 0; end--) {
        bool swapped = false;
        for (int32_t i = 0; i < end; i++) {
            if (!SortsAfter(e.list[i], e.list[i + 1])) continue;
            // Plain struct copies carry the dots handles along, so each entry keeps its own.
            const GuitarChord t = e.list[i];
            e.list[i] = e.list[i + 1];
            e.list[i + 1] = t;
            // The current index follows its chord through the swap; without the else the second
            // test would undo the first.
            if (gCurrent == i) gCurrent = static_cast<int16_t>(i + 1);
            else if (gCurrent == i + 1) gCurrent = static_cast<int16_t>(i);
            swapped = true;
        }
        if (!swapped) break;
    }
}

bool CopyGuitarChord(const GuitarChord& from, GuitarChord* to) {
    *to = from;
    // The struct copy shares from's handle for a moment; it is cleared so that a failed duplicate
    // cannot leave two owners. Dots that to held before are not freed, and the two must be
    // different entries.
    to->dots = nullptr;
    to->dotCount = 0;
    const RecordList<GuitarChordDot> dots = DotsOf(from);
    if (dots.count == 0) return true;
    to->dots = DuplicateHandle(from.dots);
    if (!to->dots) return false;
    to->dotCount = static_cast<uint8_t>(dots.count);
    return true;
}

// Gives -1 for a muted string or a bad index and 0 for an open string. Of several dots on a string
// the highest row counts, as with a finger in front of a barre: baseFret 5 with rows 0 and 2 gives
// 2 + 5 = 7.
int16_t GetGuitarChordFretOf(const GuitarChord& e, int16_t string) {
    if (string < 0 || string >= kGuitarStrings) return -1;
    if (e.marks[string] == 'X' || e.marks[string] == 'x') return -1;
    int16_t row = -1;
    const RecordList<GuitarChordDot> dots = DotsOf(e);
    for (int32_t i = 0; i < dots.count; i++) {
        const GuitarChordDot& d = dots.list[i];
        if (d.firstString <= string && string <= d.lastString && d.row > row) row = d.row;
    }
    return static_cast<int16_t>(row < 0 ? 0 : row + e.baseFret);
}

int16_t GetGuitarChordFret(int16_t string) {
    const GuitarChord* e = GetGuitarChord(gCurrent);
    return e ? GetGuitarChordFretOf(*e, string) : -1;
}

// Goes from string 0 upwards, skips muted strings and ends the list with -1. Frets -1, 3, 2, 0, 1,
// 0 without transposition give 60, 64, 67, 72, 76, -1.
void GetGuitarChordPitches(int32_t n, int16_t transposition, int16_t out[kGuitarStrings + 1]) {
    int16_t k = 0;
    const GuitarChord* e = GetGuitarChord(n);
    for (int16_t s = 0; e && s < kGuitarStrings; s++) {
        const int16_t fret = GetGuitarChordFretOf(*e, s);
        if (fret >= 0) out[k++] = static_cast<int16_t>(kGuitarTuning[s] + fret + transposition);
    }
    out[k] = -1;
}

void RespellGuitarChordNames(bool fromLetters) {
    const int16_t from = fromLetters ? kLetterNoteNamesId : kSyllableNoteNamesId;
    const int16_t to = fromLetters ? kSyllableNoteNamesId : kLetterNoteNamesId;
    char other[7][kNoteNameSize];
    for (int16_t i = 0; i < 7; i++) {
        CopyBoundedText(other[i], sizeof other[i], GetStrListText(from, static_cast<int16_t>(i + 1)));
        FoldChordText(other[i]);
    }
    RecordList<GuitarChord> entries = Entries();
    for (int32_t n = 0; n < entries.count; n++) {
        Chord& c = entries.list[n].chord;
        char upper[sizeof c.name + 1] = {};
        CopyBoundedText(upper, sizeof upper, c.name);
        FoldChordText(upper);
        for (int16_t i = 0; i < 7; i++) {
            const size_t len = std::strlen(other[i]);
            // An empty note name would match any chord as a prefix, so it is passed over.
            if (len == 0 || std::strncmp(upper, other[i], len) != 0) continue;
            char respelled[sizeof c.name + kNoteNameSize] = {};
            // Matching runs on the folded copy but the rest is taken from c.name at the same
            // offset, so folding must not change lengths.
            std::snprintf(respelled, sizeof respelled, "%.*s%s", static_cast<int>(kNoteNameSize - 1),
                          GetStrListText(to, static_cast<int16_t>(i + 1)), c.name + len);
            CopyBoundedText(c.name, sizeof c.name, respelled);
            break;
        }
    }
}

// Each string has a column stringStep wide with its line in the middle. With steps 12 and 14 and
// rect at 0, 0, a dot on string 1, row 2 spans 12 to 23 across and 28 to 41 down, then shrinks to
// 14 to 21 and 30 to 39.
Rect GuitarDotRect(const Rect* rect, int16_t stringStep, int16_t fretStep, const GuitarChordDot& d) {
    Rect r;
    r.left = static_cast<int16_t>(rect->left + stringStep * d.firstString);
    r.top = static_cast<int16_t>(rect->top + fretStep * d.row);
    r.right = static_cast<int16_t>(rect->left + stringStep * (d.lastString + 1) - 1);
    r.bottom = static_cast<int16_t>(r.top + fretStep - 1);
    InsetRect(&r, 2, 2);
    return r;
}

void DrawChordDiagram(const Rect* rect, int16_t stringStep, int16_t fretStep, const GuitarChord* entry,
                      int16_t gridColour, int16_t dotColour) {
    RgnHandle savedClip = ClipToRect(rect);
    EraseRectWhite(rect);
    FrameRect(rect);
    PenSize(2, 2);
    SetForePaletteColor(gridColour);
    const int16_t left = static_cast<int16_t>(rect->left + stringStep / 2);
    for (int16_t k = 0; k <= kGuitarChordRows; k++) {
        const int16_t v = static_cast<int16_t>(rect->top + k * fretStep);
        MoveTo(left, v);
        LineTo(static_cast<int16_t>(left + (kGuitarStrings - 1) * stringStep), v);
    }
    for (int16_t s = 0; s < kGuitarStrings; s++) {
        const int16_t h = static_cast<int16_t>(left + s * stringStep);
        MoveTo(h, rect->top);
        LineTo(h, static_cast<int16_t>(rect->top + kGuitarChordRows * fretStep));
    }
    PenNormal();
    SetForePaletteColor(dotColour ? dotColour : gridColour);
    // Without an entry only the empty grid is drawn.
    const RecordList<GuitarChordDot> dots = entry ? DotsOf(*entry) : RecordList<GuitarChordDot>{nullptr, 0};
    for (int32_t i = 0; i < dots.count; i++) {
        const Rect r = GuitarDotRect(rect, stringStep, fretStep, dots.list[i]);
        // Corners no larger than the dot, so that a one-string dot stays a disc.
        const int16_t corner = static_cast<int16_t>(std::min({20, r.right - r.left, r.bottom - r.top}));
        PaintRoundRect(&r, corner, corner);
    }
    ForeColor(blackColor);
    RestoreClip(savedClip);
}

bool AddGuitarChordDot(GuitarChord* e, GuitarChordDot dot) {
    if (dot.row >= kGuitarChordRows || dot.firstString > dot.lastString || dot.lastString >= kGuitarStrings) return false;
    const int32_t n = DotsOf(*e).count;
    // dotCount is one byte, so an entry holds at most 255 dots.
    if (n >= UINT8_MAX) return false;
    const Size size = (n + 1) * static_cast<Size>(sizeof(GuitarChordDot));
    if (!e->dots) {
        e->dots = NewHandle(size);
    } else {
        ResizeHandle(e->dots, size);
        // A failed resize shows in the size; returning here leaves the count as it was.
        if (GetHandleSize(e->dots) != size) return false;
    }
    if (!e->dots) return false;
    reinterpret_cast<GuitarChordDot*>(*e->dots)[n] = dot;
    e->dotCount = static_cast<uint8_t>(n + 1);
    return true;
}

void RemoveGuitarChordDot(GuitarChord* e, int32_t n) {
    RecordList<GuitarChordDot> dots = DotsOf(*e);
    if (!dots.at(n)) return;
    for (int32_t i = n; i + 1 < dots.count; i++) dots.list[i] = dots.list[i + 1];
    e->dotCount = static_cast<uint8_t>(dots.count - 1);
    // An entry without dots has a null handle, which sends the next AddGuitarChordDot to
    // NewHandle.
    if (e->dotCount == 0) DisposeHandleAndClear(&e->dots);
    else ResizeHandle(e->dots, e->dotCount * static_cast<Size>(sizeof(GuitarChordDot)));
}
