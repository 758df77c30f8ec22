// Stands in for the chord grid until it is built: the grid as a plain handle.
#include "brigrill.h"

#include <algorithm>

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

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
    int32_t count = std::clamp<int32_t>((**part).gridCount, 0, GetHandleSize(grid) / sizeof(GridMeasure));
    const auto* list = reinterpret_cast<const GridMeasure*>(*grid);
    for (int32_t i = count - 1; i > 0; i--) {
        int32_t used = std::min<int32_t>(list[i].chordCount, 4);
        for (int32_t c = 0; c < used; c++)
            if (list[i].chords[c].fixedName) return static_cast<int16_t>(i);
    }
    return 0;
}
