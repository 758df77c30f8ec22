// Stands in until the Control Manager exists: the value and range are kept, nothing is drawn.
#include "toolbox/controls/Controls.h"

int16_t GetCtlValue(ControlHandle control) { return control ? (**control).contrlValue : 0; }

int16_t GetCtlMax(ControlHandle control) { return control ? (**control).contrlMax : 0; }

void SetCtlMax(ControlHandle control, int16_t max) {
    if (!control) return;
    ControlRecord& c = **control;
    c.contrlMax = max;
    if (c.contrlValue > max) c.contrlValue = max;
}

// No control is ever made yet, so a window has none to dispose.
void KillControls(WindowPtr window) {
    if (window) reinterpret_cast<WindowPeek>(window)->controlList = nullptr;
}
