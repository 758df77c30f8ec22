// Stands in for the graphic objects until they are built: each object owns its data handle.
#include "briliais.h"

#include <algorithm>

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

namespace {

int32_t LiaisonCount(Handle list, int16_t count) {
    return list ? std::min<int32_t>(count, GetHandleSize(list) / sizeof(Liaison)) : 0;
}

void DisposeLiaisonData(Handle list, int32_t count) {
    for (int32_t i = 0; i < count; i++) DisposeHandleAndClear(&reinterpret_cast<Liaison*>(*list)[i].data);
}

}  // namespace

int16_t AppendLiaison(PorteeHandle staff) {
    return AppendCountedRecord(&(**staff).liaisons, &(**staff).liaisonCount, sizeof(Liaison));
}

void DisposeLiaisons(PorteeHandle staff) {
    Handle list = (**staff).liaisons;
    DisposeLiaisonData(list, LiaisonCount(list, (**staff).liaisonCount));
    DisposeHandleAndClear(&(**staff).liaisons);
    (**staff).liaisonCount = 0;
}

Handle DuplicateLiaisons(PorteeHandle staff) {
    Handle source = (**staff).liaisons;
    Handle copy = DuplicateHandle(source);
    if (!copy) return nullptr;
    int32_t count = LiaisonCount(copy, (**staff).liaisonCount);
    auto* objects = reinterpret_cast<Liaison*>(*copy);
    for (int32_t i = 0; i < count; i++) objects[i].data = nullptr;
    for (int32_t i = 0; i < count; i++) {
        Handle data = reinterpret_cast<const Liaison*>(*source)[i].data;
        objects[i].data = DuplicateHandle(data);
        if (data && !objects[i].data) {
            DisposeLiaisonData(copy, count);
            DisposeHandle(copy);
            return nullptr;
        }
    }
    return copy;
}
