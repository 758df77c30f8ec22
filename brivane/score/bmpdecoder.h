// Windows BMP data held by a graphic object: its size, and its pixels mapped to the palette and
// drawn into a rectangle of the current port. 1, 4, 8 and 24 bits, uncompressed, RLE8 and RLE4;
// only the 40-byte information header and rows stored bottom-up are read.
#pragma once

#include <cstddef>
#include <cstdint>

#include "toolbox/MacTypes.h"

// Room for any message DrawBmp gives.
constexpr size_t kBmpMessageSize = 64;

// Neither side of a bitmap may pass this, nor its pixel count kBmpMaxPixels: both come from the
// file, and the offscreen port they make must fit in memory.
constexpr int32_t kBmpMaxSide = 8192;
constexpr int32_t kBmpMaxPixels = 1 << 24;

// True with rect = (0, 0, height, width) when both headers are there and the type is BM.
bool GetBmpSize(Handle data, Rect* rect);

// The pixels of BMP bytes as palette indexes, top row first, width bytes a row, in a new pointer
// block the caller disposes of. False with the message (cut to size bytes) when refused.
bool DecodeBmp(const uint8_t* data, size_t size, Ptr* pixels, int16_t* width, int16_t* height, char* message,
               size_t messageSize);

// Draws the BMP into rect of the current port through CopyBits in srcOr: its black in palette
// entry colour, its white left transparent. False with the message when it cannot, the port then
// unchanged.
bool DrawBmp(Handle data, const Rect* rect, int16_t colour, char* message, size_t messageSize);
