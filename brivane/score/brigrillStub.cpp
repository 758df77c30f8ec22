// Stands in for the chord grid until it is built: the grid as a plain handle. Chord names cannot be
// built yet, so rebuilding them keeps the stored ones.
#include "brigrill.h"

#include <algorithm>
#include <cstring>

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

// The bound handed to RecordAt is i + 1 and not the part's gridCount, because SetGridMeasureCount
// calls this for entries its count does not cover yet.
void InitGridMeasure(Handle grid, int16_t i) {
    GridMeasure* entry = RecordAt<GridMeasure>(grid, i + 1, i);
    if (!entry) return;
    GridMeasure& m = *entry;
    std::memset(&m, 0, sizeof m);
    m.chordCount = 1;
    // All four chords are set up although chordCount is 1, so raising the count later exposes
    // chords that are already initialised.
    for (Chord& c : m.chords) {
        c.octave = 4;
        InitChord(&c);
    }
}

void SetGridMeasureCount(PartHandle part, int16_t n) {
    Part& p = **part;
    if (n < 0 || (p.grid && p.gridCount == n)) return;
    if (!p.grid && !(p.grid = NewClearedHandle(0))) return;
    auto bytes = static_cast<Size>(n * sizeof(GridMeasure));
    // The handle is resized before the count changes, and its real size is read back. If growth
    // failed, gridCount still describes what the handle holds.
    ResizeHandle(p.grid, bytes);
    if (GetHandleSize(p.grid) != bytes) return;
    // Growing from 5 to 8 initialises entries 5, 6 and 7. When shrinking, the loop has no turns
    // and only the count drops.
    for (int16_t i = p.gridCount; i < n; i++) InitGridMeasure(p.grid, i);
    p.gridCount = n;
}

void RebuildGridChordNames(PartHandle part) { SetGridMeasureCount(part, (**part).usedMeasures); }

void DisposeGrid(PartHandle part) { DisposeCountedList(&(**part).grid, &(**part).gridCount); }

void ClearGrid(PartHandle part) {
    (**part).grid = nullptr;
    (**part).gridCount = 0;
}

Handle DuplicateGrid(PartHandle part) { return DuplicateHandle((**part).grid); }

// No window draws the grid row yet: only the detection flag is cleared.
void RefreshGridRow(PartHandle part) {
    if (part) (**part).gridNamesValid = 0;
}

// Chords are not spelled yet: the grid keeps its chords.
void TransposeGrid(PartHandle, int16_t, int16_t, int16_t) {}

int16_t FindLastFixedGridMeasure(PartHandle part) {
    Handle grid = part ? (**part).grid : nullptr;
    if (!grid) return 0;
    RecordList<const GridMeasure> records = RecordsOf<const GridMeasure>(grid, (**part).gridCount);
    const int32_t count = records.count;
    const GridMeasure* list = records.list;
    // Entry 0 needs no look: the result is 0 whether or not it has a fixed name.
    for (int32_t i = count - 1; i > 0; i--) {
        int32_t used = std::min<int32_t>(list[i].chordCount, 4);
        for (int32_t c = 0; c < used; c++)
            if (list[i].chords[c].fixedName) return static_cast<int16_t>(i);
    }
    return 0;
}

void InsertGridMeasures(PartHandle part, int16_t m, int16_t n) {
    if (!part || m < 0 || n <= 0) return;
    const int32_t old = CountedListLength((**part).grid, (**part).gridCount, sizeof(GridMeasure));
    // A grid of 3 entries with m = 5, n = 2 gets 5 + 2 = 7 entries: 3 and 4 fill the gap, 5 and 6
    // are the inserted ones.
    const int32_t count = n + std::max<int32_t>(old, m);
    if (count > INT16_MAX) return;
    SetGridMeasureCount(part, static_cast<int16_t>(count));
    // SetGridMeasureCount returns nothing, so the length is measured again before entries move
    // into the new room. The list pointer is taken only afterwards, as resizing can move the
    // block.
    if (CountedListLength((**part).grid, (**part).gridCount, sizeof(GridMeasure)) != count) return;
    auto* list = reinterpret_cast<GridMeasure*>(*(**part).grid);
    if (old > m) std::memmove(list + m + n, list + m, static_cast<size_t>(old - m) * sizeof(GridMeasure));
    // After the move, these entries still hold the chords that were shifted up, so they are
    // initialised again.
    for (int32_t i = m; i < m + n; i++) InitGridMeasure((**part).grid, static_cast<int16_t>(i));
    RefreshGridRow(part);
}

void DeleteGridMeasures(PartHandle part, int16_t m, int16_t n) {
    if (!part || !(**part).grid || m < 0 || n <= 0) return;
    Part& p = **part;
    const int32_t count = CountedListLength(p.grid, p.gridCount, sizeof(GridMeasure));
    if (m + n < count) {
        auto* list = reinterpret_cast<GridMeasure*>(*p.grid);
        // With 10 entries, m = 2 and n = 3, entries 5 to 9 move down to 2 to 6 and the grid is cut
        // at 7.
        std::memmove(list + m, list + m + n, static_cast<size_t>(count - m - n) * sizeof(GridMeasure));
        TruncateCountedList(&p.grid, &p.gridCount, sizeof(GridMeasure), count - n);
    } else if (m < count) {
        TruncateCountedList(&p.grid, &p.gridCount, sizeof(GridMeasure), m);
    }
    RefreshGridRow(part);
}
