// The window's image kept as palette indexes by the backends: resized keeping what fits, and
// written by the screen's blits, clipped against both the image and the screen.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

namespace host {

struct IndexImage {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> pixels;  // width x height, rows top-down
};

// Pixels outside the old size become 0.
void ResizeIndexImage(IndexImage* image, int32_t width, int32_t height);
// Copies the rect at (left, top), width by height, from the screen at (srcLeft, srcTop). Returns the
// part of the image written (width 0 when nothing was).
ScreenArea BlitIndexes(IndexImage* image, const ScreenPixels& screen, int32_t left, int32_t top, int32_t width,
                       int32_t height, int32_t srcLeft, int32_t srcTop);

}  // namespace host
