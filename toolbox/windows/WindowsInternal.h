// What the Window Manager's files share among themselves.
#pragma once

#include "toolbox/windows/WindowsShared.h"

namespace orvo_windows {

// How long a tracking loop lets the host wait for input between two looks at the mouse.
inline constexpr uint32_t kPollWaitMillis = 5;

// A collapsed window's tile: the cell it takes on the desktop, its port at the top-left.
inline constexpr int16_t kTileWidth = 128;
inline constexpr int16_t kTileHeight = 64;

inline WindowPtr AsPtr(WindowPeek window) { return reinterpret_cast<WindowPtr>(window); }

// Polls until the mouse leaves last or the button comes up, calling DragHook and then action
// (when given) each time round. The button's state at the end.
bool WaitMouseMoved(Point last, Point* where, void (*action)());

// A full-screen port drawing in global coordinates, clipped to the window's shownRgn, for as long
// as the object lives; the former port is current again afterwards.
class FramePort {
public:
    explicit FramePort(WindowPtr window);
    ~FramePort();
    FramePort(const FramePort&) = delete;
    FramePort& operator=(const FramePort&) = delete;
    // Clips to shownRgn and r (with r nil, to shownRgn alone).
    void ClipTo(const Rect* r);

private:
    GrafPort port_{};
    GrafPtr saved_ = nullptr;
    RgnHandle shown_ = nullptr;
    RgnHandle scratch_ = nullptr;
};

// Unlinks the window from WindowList; false when it was not there.
bool Unlink(WindowPeek window);

}  // namespace orvo_windows
