/*
 * Holds the window's client area as one image in memory and converts images to and from PNG files.
 * Blits, colour changes and resizes alter that image under gMutex, while Window hands out a copy,
 * so a PNG is written without holding the lock. Pixels stay palette indexes until SavePng looks
 * them up, so a new colour table also changes how pixels already drawn come out. LoadPngRgb
 * returns plain colours and does not recover the indexes.
 */
#include "host/headless/screen.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace host::headless {
namespace {

std::mutex gMutex;
// Gives Window and SaveWindowPng a valid image, all index 0, before any window has been opened.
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

bool SavePng(const WindowImage& image, const std::string& path) {
    if (image.width <= 0 || image.height <= 0) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Built before the setjmp, because a long jump runs no destructors for objects created after
    // it.
    std::vector<uint8_t> row(static_cast<size_t>(image.width) * 3);
    bool ok = info != nullptr;
    // libpng reports its errors by a long jump back to here.
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, f);
        png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png, info);
        for (int32_t y = 0; y < image.height; y++) {
            for (int32_t x = 0; x < image.width; x++) {
                // The index picks a 0xRRGGBB colour, split with red first: 0x123456 becomes the
                // bytes 0x12, 0x34, 0x56.
                uint32_t c = image.colours[image.pixels[static_cast<size_t>(y) * image.width + x]];
                row[static_cast<size_t>(x) * 3] = static_cast<uint8_t>(c >> 16);
                row[static_cast<size_t>(x) * 3 + 1] = static_cast<uint8_t>(c >> 8);
                row[static_cast<size_t>(x) * 3 + 2] = static_cast<uint8_t>(c);
            }
            png_write_row(png, row.data());
        }
        png_write_end(png, nullptr);
    }
    // Reached on every path once the file is open; libpng accepts null pointers here if creation
    // failed.
    png_destroy_write_struct(&png, &info);
    // Closing flushes the last buffered bytes, so a full disk may show only now. A file that
    // failed at any step is removed, so no partial PNG stays behind.
    if (std::fclose(f) != 0) ok = false;
    if (!ok) std::remove(path.c_str());
    return ok;
}

bool SaveWindowPng(const std::string& path) { return SavePng(Window(), path); }

bool LoadPngRgb(const std::string& path, int32_t* width, int32_t* height, std::vector<uint32_t>* pixels) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = info != nullptr;
    std::vector<uint8_t> row;
    if (ok && setjmp(png_jmpbuf(png))) ok = false;
    if (ok) {
        png_init_io(png, f);
        png_read_info(png, info);
        png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
        // Anything but 8-bit RGB is refused, since the loop below counts on three bytes a pixel.
        // The size limit is tested before memory is set aside for the pixels.
        if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGB || png_get_bit_depth(png, info) != 8 ||
            w == 0 || h == 0 || w > 32767 || h > 32767) {
            ok = false;
        } else {
            *width = static_cast<int32_t>(w);
            *height = static_cast<int32_t>(h);
            // The outputs are filled before the rows are read, so after an error in a row they may
            // hold a partial image; use them only when the result is true.
            pixels->assign(static_cast<size_t>(w) * h, 0);
            row.resize(static_cast<size_t>(w) * 3);
            for (png_uint_32 y = 0; y < h; y++) {
                png_read_row(png, row.data(), nullptr);
                for (png_uint_32 x = 0; x < w; x++)
                    (*pixels)[static_cast<size_t>(y) * w + x] = (uint32_t{row[x * 3]} << 16) |
                                                                (uint32_t{row[x * 3 + 1]} << 8) | row[x * 3 + 2];
            }
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return ok;
}

void ResizeWindow(int32_t width, int32_t height) {
    std::lock_guard<std::mutex> lock(gMutex);
    ResizeIndexImage(&gWindow, width, height);
    gWindow.blits = 0;
}

namespace detail {

void SetScreenColours(const uint32_t colours[256]) {
    std::lock_guard<std::mutex> lock(gMutex);
    // The size is taken from the member array, 256 entries of 4 bytes or 1024 bytes; sizeof on the
    // parameter would give that of a pointer.
    std::memcpy(gWindow.colours, colours, sizeof gWindow.colours);
}

void BlitScreen(const ScreenPixels& screen, int32_t left, int32_t top, int32_t width, int32_t height, int32_t srcLeft,
                int32_t srcTop) {
    std::lock_guard<std::mutex> lock(gMutex);
    // Counts the call itself, however many pixels BlitIndexes copies.
    gWindow.blits++;
    BlitIndexes(&gWindow, screen, left, top, width, height, srcLeft, srcTop);
}

}  // namespace detail
}  // namespace host::headless
