// Stands in until the Dialog Manager exists: only the alert parameter texts are kept.
#include "toolbox/dialogs/Dialogs.h"

#include <cstring>

namespace {
char gParams[4][256];

void Store(char* slot, const char* text) {
    if (!text) return;
    size_t n = std::strlen(text);
    if (n > 255) n = 255;
    std::memcpy(slot, text, n);
    slot[n] = 0;
}
}  // namespace

void ParamText(const char* param0, const char* param1, const char* param2, const char* param3) {
    Store(gParams[0], param0);
    Store(gParams[1], param1);
    Store(gParams[2], param2);
    Store(gParams[3], param3);
}

const char* OrvoGetParamText(int16_t n) { return (n >= 0 && n < 4) ? gParams[n] : ""; }

// A dialog has no items yet to redraw.
void UpdtDialog(WindowPtr, RgnHandle) {}
