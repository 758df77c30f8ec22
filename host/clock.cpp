#include "host/clock.h"

#include <chrono>
#include <ctime>

namespace host {
namespace {

const std::chrono::steady_clock::time_point gStart = std::chrono::steady_clock::now();

}  // namespace

uint64_t SteadyMillis() {
    auto elapsed = std::chrono::steady_clock::now() - gStart;
    return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

int64_t SystemSeconds() { return static_cast<int64_t>(std::time(nullptr)); }

}  // namespace host
