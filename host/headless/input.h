// The headless backend's input and cursor slots.
#pragma once

#include "host/host.h"

namespace host::headless::detail {

void PumpEvents(const InputSink& sink, uint32_t waitMillis);
void SetCursor(const CursorShape& cursor);
// True while the virtual clock is in use.
bool VirtualClock();
// The backend's monotonic clock.
uint64_t Millis();

}  // namespace host::headless::detail
