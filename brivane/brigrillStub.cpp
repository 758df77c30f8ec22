// Stands in for the chord grid until it is built: the grid as a plain handle.
#include "brigrill.h"

#include "score.h"
#include "services.h"

void DisposeGrid(PartHandle part) { DisposeCountedList(&(**part).grid, &(**part).gridCount); }

void ClearGrid(PartHandle part) {
    (**part).grid = nullptr;
    (**part).gridCount = 0;
}

Handle DuplicateGrid(PartHandle part) { return DuplicateHandle((**part).grid); }
