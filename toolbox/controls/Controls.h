// The Control Manager: control records and their value and range.
#pragma once

#include "toolbox/MacTypes.h"
#include "toolbox/windows/Windows.h"

// The control's record. A placeholder until the Control Manager fills it in (owner window,
// rectangle, visibility, highlight, definition, action, reference value, title); only the value and
// its range exist so far.
struct ControlRecord {
    int16_t contrlValue;
    int16_t contrlMin;
    int16_t contrlMax;
};
typedef ControlRecord** ControlHandle;

int16_t GetCtlValue(ControlHandle control);
int16_t GetCtlMax(ControlHandle control);
// Stores max; a value above it is lowered to it.
void SetCtlMax(ControlHandle control, int16_t max);

// Disposes every control of the window (CloseWindow's first step).
void KillControls(WindowPtr window);
