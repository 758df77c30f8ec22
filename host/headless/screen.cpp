#include "host/headless/screen.h"

#include <algorithm>
#include <cstring>
#include <mutex>

namespace host::headless {
namespace {

std::mutex gMutex;
WindowImage gWindow = [] {
    WindowImage w;
    w.width = 650;
    w.height = 480;
    w.pixels.assign(static_cast<size_t>(w.width) * w.height, 0);
    return w;
}();

}  // namespace

WindowImage Window() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gWindow;
}

void ResizeWindow(int32_t width, int32_t height) {
    std::lock_guard<std::mutex> lock(gMutex);
    ResizeIndexImage(&gWindow, width, height);
    gWindow.blits = 0;
}

namespace detail {

void SetScreenColours(const uint32_t colours[256]) {
    std::lock_guard<std::mutex> lock(gMutex);
    std::memcpy(gWindow.colours, colours, sizeof gWindow.colours);
}

void BlitScreen(const ScreenPixels& screen, int32_t left, int32_t top, int32_t width, int32_t height, int32_t srcLeft,
                int32_t srcTop) {
    std::lock_guard<std::mutex> lock(gMutex);
    gWindow.blits++;
    BlitIndexes(&gWindow, screen, left, top, width, height, srcLeft, srcTop);
}

}  // namespace detail
}  // namespace host::headless
