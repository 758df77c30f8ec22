// Stands in until the Time Manager exists: the clocks alone.
#include "toolbox/time/Time.h"

#include "host/host.h"

int32_t TickCount() { return static_cast<int32_t>(host::MonotonicMillis() * 6 / 100); }

void GetDateTime(uint32_t* seconds) {
    if (seconds) *seconds = static_cast<uint32_t>(host::WallSeconds() + 2082844800LL);
}
