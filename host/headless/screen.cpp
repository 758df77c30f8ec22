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
    width = std::max(width, 0);
    height = std::max(height, 0);
    std::vector<uint8_t> next(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < std::min(height, gWindow.height); y++)
        std::memcpy(&next[static_cast<size_t>(y) * width], &gWindow.pixels[static_cast<size_t>(y) * gWindow.width],
                    static_cast<size_t>(std::min(width, gWindow.width)));
    gWindow.pixels.swap(next);
    gWindow.width = width;
    gWindow.height = height;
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
    if (!screen.pixels) return;
    // Clip against both the client area and the screen.
    for (int32_t row = 0; row < height; row++) {
        int32_t dy = top + row, sy = srcTop + row;
        if (dy < 0 || dy >= gWindow.height || sy < 0 || sy >= screen.height) continue;
        for (int32_t col = 0; col < width; col++) {
            int32_t dx = left + col, sx = srcLeft + col;
            if (dx < 0 || dx >= gWindow.width || sx < 0 || sx >= screen.width) continue;
            gWindow.pixels[static_cast<size_t>(dy) * gWindow.width + dx] =
                screen.pixels[static_cast<size_t>(sy) * screen.rowBytes + sx];
        }
    }
}

}  // namespace detail
}  // namespace host::headless
