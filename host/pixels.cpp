/*
 * Resizes an 8-bit image and copies clipped rectangles into it from the screen. Both work row by
 * row, because the rows of source and target may differ in length.
 */
#include "host/pixels.h"

#include <algorithm>
#include <cstring>

namespace host {

void ResizeIndexImage(IndexImage* image, int32_t width, int32_t height) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    // A fresh buffer is needed because a new width moves the start of every row after the first.
    std::vector<uint8_t> next(static_cast<size_t>(width) * height, 0);
    for (int32_t y = 0; y < std::min(height, image->height); y++)
        std::memcpy(&next[static_cast<size_t>(y) * width], &image->pixels[static_cast<size_t>(y) * image->width],
                    static_cast<size_t>(std::min(width, image->width)));
    image->pixels.swap(next);
    image->width = width;
    image->height = height;
}

ScreenArea BlitIndexes(IndexImage* image, const ScreenPixels& screen, int32_t left, int32_t top, int32_t width,
                       int32_t height, int32_t srcLeft, int32_t srcTop) {
    const ScreenArea none = {0, 0, 0, 0};
    if (!screen.pixels || width <= 0 || height <= 0) return none;
    // In 64 bits: a rect far off either way cannot wrap into the image.
    const int64_t dx = static_cast<int64_t>(left) - srcLeft, dy = static_cast<int64_t>(top) - srcTop;
    // Image column x shows screen column x - dx. With left 10 and srcLeft 4, dx is 6, so column 10
    // reads screen column 4; columns before dx have no source.
    const int64_t x0 = std::max<int64_t>({left, 0, dx}), y0 = std::max<int64_t>({top, 0, dy});
    const int64_t x1 = std::min<int64_t>({static_cast<int64_t>(left) + width, image->width, dx + screen.width});
    const int64_t y1 = std::min<int64_t>({static_cast<int64_t>(top) + height, image->height, dy + screen.height});
    if (x1 <= x0 || y1 <= y0) return none;
    for (int64_t y = y0; y < y1; y++)
        std::memcpy(&image->pixels[static_cast<size_t>(y * image->width + x0)],
                    &screen.pixels[static_cast<size_t>((y - dy) * screen.rowBytes + (x0 - dx))],
                    static_cast<size_t>(x1 - x0));
    // The right and bottom edges are exclusive, and clipping to the image makes the narrowing
    // casts lossless.
    return ScreenArea{static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1),
                      static_cast<int32_t>(y1)};
}

}  // namespace host
