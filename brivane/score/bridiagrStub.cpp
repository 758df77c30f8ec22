// Stands in for the chord diagrams until they are built: the staff's diagrams as one plain handle.
// There is no guitar chord dictionary yet, so no chord finds an entry.
#include "bridiagr.h"

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

int16_t AppendDiagramme(PorteeHandle staff) {
    return AppendCountedRecord(&(**staff).diagrams, &(**staff).diagramCount, sizeof(ChordDiagram));
}

bool RefreshDiagrammesChords(PorteeHandle staff) {
    Handle list = (**staff).diagrams;
    bool changed = false;
    RecordList<ChordDiagram> diagrams = RecordsOf<ChordDiagram>(list, (**staff).diagramCount);
    for (int32_t i = 0; i < diagrams.count; i++) {
        ChordDiagram& d = diagrams.list[i];
        changed = changed || d.dictionaryIndex != -1;
        d.dictionaryIndex = -1;
        d.transposition = 0;
    }
    return changed;
}

void DisposeDiagrammes(PorteeHandle staff) { DisposeCountedList(&(**staff).diagrams, &(**staff).diagramCount); }

Handle DuplicateDiagrammes(PorteeHandle staff) { return DuplicateHandle((**staff).diagrams); }

bool AnyDiagrammeSelected(PartHandle) { return false; }
void DeleteSelectedDiagrammes(PartHandle) {}
void SetSelectedDiagrammesColours(PartHandle, uint8_t) {}
void CopyDiagrammes(PartHandle) {}
bool PasteDiags(PartHandle) { return false; }

// No staff holds a placed diagram yet.
void InsertDiagrammesMeasures(PorteeHandle, int16_t, int16_t) {}
void DeleteDiagrammesMeasures(PorteeHandle, int16_t, int16_t) {}
