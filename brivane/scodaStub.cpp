// Stands in for the repeat marks until they are built: the play order is read as it stands, and no
// mark is drawn, so none has a rectangle to hit.
#include <algorithm>

#include "scoda.h"
#include "score.h"
#include "toolbox/memory/Memory.h"

int16_t GetPlayedMeasure(PartHandle part, int32_t i) {
    if (!part || (**part).repeatCount <= 0) return static_cast<int16_t>(std::clamp<int32_t>(i, -1, INT16_MAX));
    Handle order = (**part).playOrder;
    if (!order || i < 0) return -1;
    int32_t count = std::clamp<int32_t>((**part).playOrderCount, 0, GetHandleSize(order) / sizeof(int16_t));
    return i < count ? reinterpret_cast<const int16_t*>(*order)[i] : -1;
}

bool GetRepeatMarkRect(Document*, PorteeHandle, int16_t, Rect* rect) {
    if (rect) *rect = Rect{0, 0, 0, 0};
    return false;
}
