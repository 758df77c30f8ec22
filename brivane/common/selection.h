// The selection of a part. The selection display and its operations come with the score window.
#pragma once

#include <cstdint>

// A range of the part: x positions from the start of the part (end exclusive) and the first and
// last staff (inclusive).
struct SelectionRange {
    int32_t startX;
    int32_t endX;
    int32_t firstStaff;
    int32_t lastStaff;
};
