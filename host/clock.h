// The real clocks, shared by the backends that run in real time.
#pragma once

#include <cstdint>

namespace host {

// Milliseconds since the program began, never going back.
uint64_t SteadyMillis();
// Seconds since 1970, UTC.
int64_t SystemSeconds();

}  // namespace host
