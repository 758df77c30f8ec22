// What the Window Manager shares with the managers built on its windows (controls, lists).
#pragma once

#include "toolbox/windows/Windows.h"

namespace orvo_windows {

inline WindowPeek Peek(WindowPtr window) { return reinterpret_cast<WindowPeek>(window); }

// The hit message's parameter and its point.
inline intptr_t PackPoint(Point p) {
    return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(p.v)) << 16) |
                                 static_cast<uint16_t>(p.h));
}
inline Point UnpackPoint(intptr_t param) {
    Point p;
    p.v = static_cast<int16_t>(static_cast<uint32_t>(param) >> 16);
    p.h = static_cast<int16_t>(static_cast<uint32_t>(param) & 0xFFFF);
    return p;
}

// Lets the host deliver input for a moment; then the mouse on the screen and whether the button
// is still down.
bool PollMouse(Point* where);

}  // namespace orvo_windows
