// Stands in until the Event Manager exists: no key and no button is down.
#include "toolbox/events/Events.h"

void GetKeys(KeyMap keys) {
    for (int i = 0; i < 4; i++) keys[i] = 0;
}
int16_t Button() { return 0; }
