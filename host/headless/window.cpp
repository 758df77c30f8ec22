/*
 * Keeps the state of a single pretend main window: whether it is open, its title and placement,
 * and what was asked of it. The pixels live in the screen image, which has a mutex of its own;
 * OpenWindow and ClientSize turn to it only after releasing the one here, so the two locks are not
 * nested.
 */
#include "host/headless/window.h"

#include <mutex>

#include "host/headless/headless.h"
#include "host/headless/screen.h"

namespace host::headless {
namespace {

std::mutex gMutex;
MainWindowState gState;
bool gFailOpen = false;

}  // namespace

namespace detail {

ScreenArea Desktop() { return ScreenArea{0, 0, 1024, 768}; }

bool OpenWindow(const char* title, const ScreenArea& normal, bool maximised) {
    ScreenArea client = normal;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Only one window can be open. A refused open changes nothing and is not counted in opens.
        if (gFailOpen || gState.open) return false;
        gState.open = true;
        gState.opens++;
        gState.title = title ? title : "";
        // Keeps the normal rectangle even when maximised; only the image takes the desktop's size,
        // 1024 by 768.
        gState.placement = WindowPlacement{normal, maximised};
        if (maximised) client = Desktop();
    }
    ResizeWindow(client.right - client.left, client.bottom - client.top);
    return true;
}

void CloseWindow() {
    std::lock_guard<std::mutex> lock(gMutex);
    // Title, placement and counts stay, so a test can read them after the close.
    gState.open = false;
}

void ClientSize(int32_t* width, int32_t* height) {
    bool open;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        open = gState.open;
    }
    // With no window open the size comes from a default image, not from the one last shown.
    const WindowImage image = open ? Window() : WindowImage{};
    if (width) *width = image.width;
    if (height) *height = image.height;
}

bool GetPlacement(WindowPlacement* placement) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (!gState.open || !placement) return false;
    *placement = gState.placement;
    return true;
}

void RaiseWindow() {
    std::lock_guard<std::mutex> lock(gMutex);
    gState.raises++;
}

void SetScrollBars(const ScrollBarState& horizontal, const ScrollBarState& vertical) {
    std::lock_guard<std::mutex> lock(gMutex);
    gState.horizontal = horizontal;
    gState.vertical = vertical;
}

}  // namespace detail

MainWindowState MainWindow() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gState;
}

void SetWindowFailure(bool fail) {
    std::lock_guard<std::mutex> lock(gMutex);
    gFailOpen = fail;
}

// Changes the recorded placement only; the image keeps its size until a resize is delivered.
void MoveMainWindow(const WindowPlacement& placement) {
    std::lock_guard<std::mutex> lock(gMutex);
    gState.placement = placement;
}

void ResetMainWindow() {
    std::lock_guard<std::mutex> lock(gMutex);
    // Leaves the screen image as it is.
    gState = MainWindowState{};
    gFailOpen = false;
}

}  // namespace host::headless
