// The modal loop every staff and score dialog runs.
#pragma once

#include <cstdint>

#include "bridial.h"
#include "services.h"

// Cancel (or a close request) ends with false; OK ends with true once onItem(1) accepts it; the
// help key shows the topic; the other items go to onItem.
template <typename F>
bool RunDialogLoop(DialogContext* ctx, int16_t helpTopic, F&& onItem) {
    int16_t item = kNoItem;
    for (;;) {
        RunModalDialog(ctx, &item);
        if (item == 2) return false;
        if (item == kHelpItem) ShowHelpTopic(helpTopic);
        else if (item == 1) {
            if (onItem(item)) return true;
        } else if (item > 0) onItem(item);
    }
}
