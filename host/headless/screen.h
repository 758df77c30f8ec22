// The headless presenter: the main window's client area kept in memory, as palette indexes with
// the colours last set, so that tests can look at what the user would see.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/pixels.h"

namespace host::headless {

struct WindowImage : IndexImage {
    uint32_t colours[256] = {};  // 0xRRGGBB
    int32_t blits = 0;           // copies received since the last reset
};

// A copy of the client area as it stands.
WindowImage Window();
// Writes an image as an 8-bit RGB PNG, each pixel in its colour; false when it cannot be written.
bool SavePng(const WindowImage& image, const std::string& path);
// The client area as it stands, as SavePng writes it.
bool SaveWindowPng(const std::string& path);
// Reads a PNG written by SavePng back as 0xRRGGBB pixels; false when it is not such a file.
bool LoadPngRgb(const std::string& path, int32_t* width, int32_t* height, std::vector<uint32_t>* pixels);
// Sets the client area's size (pixels outside the old size become 0) and forgets the blit count.
void ResizeWindow(int32_t width, int32_t height);

namespace detail {
void SetScreenColours(const uint32_t colours[256]);
void BlitScreen(const ScreenPixels& screen, int32_t left, int32_t top, int32_t width, int32_t height, int32_t srcLeft,
                int32_t srcTop);
}  // namespace detail

}  // namespace host::headless
