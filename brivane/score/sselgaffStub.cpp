// Stands in for the tablature until it is built: the record with its fingering.
#include "sselgaff.h"

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

namespace {
// The record of a tablature handle, or null when the handle is too small to hold one.
Tablature* RecordOf(Handle tab) {
    return (tab && GetHandleSize(tab) >= static_cast<Size>(sizeof(Tablature))) ? reinterpret_cast<Tablature*>(*tab)
                                                                               : nullptr;
}
}  // namespace

bool NewTablature(PorteeHandle staff) {
    if (RecordOf((**staff).tablature)) return true;
    DisposeHandleAndClear(&(**staff).tablature);
    (**staff).tablature = NewClearedHandle(sizeof(Tablature));
    return (**staff).tablature != nullptr;
}

void DisposeTablature(PorteeHandle staff) {
    Handle tab = (**staff).tablature;
    if (Tablature* record = RecordOf(tab)) DisposeHandleAndClear(&record->fingering);
    DisposeHandleAndClear(&(**staff).tablature);
}

Handle DuplicateTablature(PorteeHandle staff) {
    Handle source = (**staff).tablature;
    Handle copy = DuplicateHandle(source);
    if (!RecordOf(copy)) return copy;
    Handle fingering = RecordOf(source)->fingering;
    Handle fingeringCopy = DuplicateHandle(fingering);
    RecordOf(copy)->fingering = fingeringCopy;
    if (fingering && !fingeringCopy) {
        DisposeHandle(copy);
        return nullptr;
    }
    return copy;
}
