// Stands in for what staffdialogs.h declares for another module until it is built: the value dialog
// with a slider range refuses.
#include "staffdialogs.h"

bool AskValueWithSlider(int16_t, int16_t, int16_t, int16_t, int16_t*) { return false; }
