// Stands in for the text objects until they are built: the staff's objects as one plain handle.
#include "britext.h"

#include "score.h"
#include "services.h"

void DisposeTextObjects(PorteeHandle staff) { DisposeCountedList(&(**staff).texts, &(**staff).textCount); }

Handle DuplicateTextObjects(PorteeHandle staff) { return DuplicateHandle((**staff).texts); }
