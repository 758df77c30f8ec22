// Compiled into every program that links brivane_core (tests, benchmarks, fuzz targets), so that
// they run with the hooks installed as the program runs after its start-up.
#include "apphooks.h"

namespace {

[[maybe_unused]] const bool gHooksInstalled = (InstallApplicationHooks(), true);

}  // namespace
