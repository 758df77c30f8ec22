// Scripted mouse input for the tests of tracking loops.
#pragma once

#include <vector>

#include "host/headless/headless.h"
#include "toolbox/MacTypes.h"
#include "toolbox/events/Events.h"

namespace testsupport {

// Mouse input arriving step milliseconds apart from now on: the button goes down at the first
// point, follows the others and comes up at the last. The press is delivered at once.
inline void ScriptDrag(const std::vector<Point>& points, uint64_t step = 10) {
    const uint64_t now = host::headless::MonotonicNanos() / 1000000;
    host::headless::PushMouseButton(points.front().h, points.front().v, 1, true);
    for (size_t i = 1; i < points.size(); i++)
        host::headless::PushMouseMove(points[i].h, points[i].v, 1, now + step * i);
    host::headless::PushMouseButton(points.back().h, points.back().v, 1, false, now + step * points.size());
    OrvoPumpMessages(0);
}

}  // namespace testsupport
