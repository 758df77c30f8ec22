// Stands in for what staffdialogs.h declares for other modules until they are built: the lyrics
// editor of a text staff does nothing and the value dialog with a slider range refuses.
#include "staffdialogs.h"

void EditLyrics(PorteeHandle) {}
bool AskValueWithSlider(int16_t, int16_t, int16_t, int16_t, int16_t*) { return false; }
