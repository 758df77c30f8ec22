// 8-bit bitmaps and the ports drawn on them, the table tying a port's baseAddr to its bitmap, and
// the current pixels the primitives write into. Bitmaps are plain memory of this process: nothing
// is loaded for them and no platform library is involved.
//
// A port's portBits.baseAddr holds the id 2n + 1 of bitmap slot n, never an address; an id is valid
// when odd and at most 2001. portBits.rowBytes is width with bit 15 set, not the row length:
// OrvoGetOffscreenBits gives the real one.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

constexpr int32_t kMaxBitmapSlots = 1001;
// A new bitmap reads this palette index everywhere until drawn on.
constexpr uint8_t kNewBitmapIndex = 10;

// A zeroed port prepared by OrvoInitOffscreenPort; the current port is unchanged. nil on failure.
GrafPtr OrvoNewOffscreenPort(int16_t width, int16_t height, int32_t flags);
// OpenPort, then a new bitmap of width x height in a new slot; portRect and bounds (0, 0, width,
// height), clipRgn wide open, visRgn the portRect; the port becomes current. false (baseAddr 0,
// the port left open without a bitmap) when the size is refused (not 1 to 32767 on each side, or
// more than 2^28 bytes) or no bitmap or slot can be had.
bool OrvoInitOffscreenPort(GrafPtr port, int16_t width, int16_t height, int32_t flags);
void OrvoDisposeOffscreenPort(GrafPtr port);
void SetGWorld(GrafPtr port);
void GetGWorld(GrafPtr* port);
// The pixels of a port on a bitmap (depth 8, bounds portBits.bounds); nil for any other port.
uint8_t* OrvoGetOffscreenBits(GrafPtr port, Rect* bounds, int32_t* rowBytes, int16_t* depth);
// Makes the port's bitmap the current pixels; a port with no valid id draws on the screen's bitmap,
// or nowhere while there is no screen.
void OrvoSelectPortBits(GrafPtr port);
// The slot id held in a port's baseAddr, 0 when it is not a valid one.
int32_t OrvoBitmapId(const GrafPort* port);

// What the primitives write into; base nil when there is nothing to draw on.
struct OrvoPixels {
    uint8_t* base;
    int32_t rowBytes;
    int32_t width;
    int32_t height;
    int32_t id;
};
const OrvoPixels& OrvoCurrentPixels();


// A new bitmap of width x height in a free slot, every pixel kNewBitmapIndex; its id, or 0 when the
// size is refused or there is no memory or slot (the failure is shown in the system error box).
int32_t OrvoNewBitmap(int16_t width, int16_t height);
// Gives the bitmap new pixels of width x height (every one kNewBitmapIndex) under the same id, so
// that ports holding the id stay on it; false (the bitmap unchanged) as OrvoNewBitmap fails.
bool OrvoReplaceBitmap(int32_t id, int16_t width, int16_t height);
// Frees the bitmap and its slot; the current pixels follow the current port again.
void OrvoDisposeBitmap(int32_t id);
// The pixels of a bitmap by id; base nil when the id is not a bitmap's.
OrvoPixels OrvoBitmapPixels(int32_t id);
// The id in screenBits.baseAddr when it names a bitmap, else 0.
int32_t OrvoScreenBitmapId();
