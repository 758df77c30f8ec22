// Long scores for the measuring programs: a staff filled with eighth notes.
#pragma once

#include <vector>

#include "score.h"
#include "toolbox/memory/Memory.h"

namespace bench {

// measures of eight eighth notes climbing by thirds from base.
inline void FillWithEighths(PorteeHandle staff, int measures, int8_t base) {
    std::vector<NoteEvent> events;
    for (int i = 0; i < measures * 8; i++)
        events.push_back({static_cast<int8_t>(base + (i * 3) % 12), 64, 0, static_cast<uint8_t>(2 << 4), 48, 100});
    Handle h = (**staff).events;
    SetHandleSize(h, static_cast<Size>(events.size() * sizeof(NoteEvent)));
    if (MemError() != noErr) return;
    for (size_t i = 0; i < events.size(); i++) reinterpret_cast<NoteEvent*>(*h)[i] = events[i];
    (**staff).eventCount = static_cast<int16_t>(events.size());
}

}  // namespace bench
