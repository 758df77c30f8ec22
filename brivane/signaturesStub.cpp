// Stands in for the signature changes until they are built: the list as a plain handle.
#include "signatures.h"

#include <algorithm>

#include "score.h"
#include "services.h"
#include "toolbox/memory/Memory.h"

int16_t GetMaxKeyWidth(PartHandle part) {
    Handle list = (**part).signatures;
    if (!list) return 0;
    int32_t count = std::min<int32_t>((**part).signatureCount, GetHandleSize(list) / sizeof(SignatureChange));
    int16_t widest = 0;
    for (int32_t i = 0; i < count; i++)
        widest = std::max(widest, reinterpret_cast<const SignatureChange*>(*list)[i].keyWidth);
    return widest;
}

void DisposeSignatureChanges(PartHandle part) { DisposeCountedList(&(**part).signatures, &(**part).signatureCount); }

void ClearSignatureChanges(PartHandle part) {
    (**part).signatures = nullptr;
    (**part).signatureCount = 0;
}

Handle DuplicateSignatureChanges(PartHandle part) { return DuplicateHandle((**part).signatures); }
