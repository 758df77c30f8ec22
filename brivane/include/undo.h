// The one level of undo of a score window.
#pragma once

#include <cstdint>

#include "scorefwd.h"

struct UndoState {
    uint8_t pending;
    int16_t action;           // entry of 'STR#' 1002: 1 nothing pending, 70 after an undo
    PartHandle partCopy;      // saved copy of the current part with the components of flags
    PorteeHandle staffCopy;   // or a saved copy of one staff
    int16_t flags;
    uint8_t wasPlaying;
};
