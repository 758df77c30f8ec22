// Stands in for the graphic objects until they are built: each object owns its data handle.
#include "briliais.h"

#include <algorithm>

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

namespace {

// Frees just the data handles and leaves the array itself to the caller, so it must run while the
// array still exists.
void DisposeLiaisonData(Handle list, int32_t count) {
    RecordList<Liaison> objects = RecordsOf<Liaison>(list, count);
    for (int32_t i = 0; i < objects.count; i++) DisposeHandleAndClear(&objects.list[i].data);
}

}  // namespace

int16_t AppendLiaison(PorteeHandle staff) {
    return AppendCountedRecord(&(**staff).liaisons, &(**staff).liaisonCount, sizeof(Liaison));
}

void DisposeLiaisons(PorteeHandle staff) {
    Handle list = (**staff).liaisons;
    DisposeLiaisonData(list, (**staff).liaisonCount);
    DisposeHandleAndClear(&(**staff).liaisons);
    (**staff).liaisonCount = 0;
}

Handle DuplicateLiaisons(PorteeHandle staff) {
    Handle source = (**staff).liaisons;
    Handle copy = DuplicateHandle(source);
    if (!copy) return nullptr;
    RecordList<const Liaison> originals = RecordsOf<const Liaison>(source, (**staff).liaisonCount);
    const int32_t count = originals.count;
    Liaison* objects = RecordsOf<Liaison>(copy, count).list;  // a copy holds as many
    // The cloned records still hold the source's data handles. They are all nulled before the
    // first duplication, so a failure part way frees just the duplicates made so far. Without this
    // the source's data would be freed with them.
    for (int32_t i = 0; i < count; i++) objects[i].data = nullptr;
    for (int32_t i = 0; i < count; i++) {
        Handle data = originals.list[i].data;
        objects[i].data = DuplicateHandle(data);
        // A null duplicate is a failure only when the source object had data; a bank picture has
        // none and passes with null. On failure the duplicates go first, then the array, and the
        // source stays untouched.
        if (data && !objects[i].data) {
            DisposeLiaisonData(copy, count);
            DisposeHandle(copy);
            return nullptr;
        }
    }
    return copy;
}

bool AnyLiaisonSelected(PartHandle) { return false; }
void DeleteSelectedLiaisons(PartHandle) {}
void SetSelectedLiaisonsColour(PartHandle, uint8_t) {}
void CopyLiaisons(PartHandle) {}
bool PasteGrafs(PartHandle) { return false; }

// No staff holds a placed graphic object yet.
void InsertMeasuresInLiaisons(PorteeHandle, int16_t, int16_t) {}
void DeleteMeasuresInLiaisons(PorteeHandle, int16_t, int16_t) {}
