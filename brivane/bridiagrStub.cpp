// Stands in for the chord diagrams until they are built: the staff's diagrams as one plain handle.
#include "bridiagr.h"

#include "score.h"
#include "services.h"

void DisposeDiagrammes(PorteeHandle staff) { DisposeCountedList(&(**staff).diagrams, &(**staff).diagramCount); }

Handle DuplicateDiagrammes(PorteeHandle staff) { return DuplicateHandle((**staff).diagrams); }
