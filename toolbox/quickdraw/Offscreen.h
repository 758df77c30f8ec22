// 8-bit bitmaps in memory and the ports drawn on them, the table tying a port's baseAddr to its
// bitmap, the current pixels the primitives write into, and the drawing bracket.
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

// The drawing bracket: only the outermost OrvoEndDraw flushes what was drawn on the screen.
void OrvoBeginDraw();
void OrvoEndDraw();
void OrvoResetDrawNesting();
// Inclusive device coordinates; counts only while the current pixels are the screen's.
void OrvoAddDirtyRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
int32_t OrvoDrawNesting();
// The area of the screen drawn since the last flush (device coordinates), empty when none.
Rect OrvoDirtyRect();
