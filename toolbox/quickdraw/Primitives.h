// The frame-buffer primitives every pixel of QuickDraw goes through, called through one table so
// that region recording can put its own span collector in the pen-fill slot while it records.
// Coordinates are pixel columns and rows of the current bitmap (Offscreen.h); every primitive
// clips to that bitmap, whatever the clip cache says.
#pragma once

#include "toolbox/quickdraw/QDTypes.h"

struct OrvoPrimitiveTable {
    // Inclusive rect, filled with the current port's pen pattern in its pen mode; patternRow is the
    // pattern row of y1, patternColumn the local column of device column 0.
    void (*fillRect)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t patternRow, int32_t patternColumn);
    uint8_t (*getPixel)(int32_t x, int32_t y);
    // Exclusive rect; bytes of the saved-area buffer.
    int32_t (*saveSize)(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void (*saveBits)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t* buffer);
    void (*restoreBits)(const uint8_t* buffer);
    // Pixels x1 to x2 of row y to (toX, toY), overlap-safe.
    void (*copyRow)(int32_t x1, int32_t y, int32_t x2, int32_t toX, int32_t toY);
    // Inclusive rect from a buffer of palette indexes; bytes equal to transparent are skipped.
    void (*copyBuffer)(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t* source, int32_t sourceRowBytes,
                       uint8_t transparent);
};

// The table in use; callers may change a slot and must put it back.
OrvoPrimitiveTable& OrvoPrimitives();
// Installs the 8-bit primitives below in every slot.
void OrvoInstallPixelPrimitives();

uint8_t OrvoPrimGetPixel(int32_t x, int32_t y);
void OrvoPrimFillRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t patternRow, int32_t patternColumn);
int32_t OrvoPrimSaveSize(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// The buffer starts with left, top, height, width (16 bits each); rows outside the bitmap are
// neither read nor, on restore, written.
void OrvoPrimSaveBits(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint8_t* buffer);
void OrvoPrimRestoreBits(const uint8_t* buffer);
void OrvoPrimCopyRow(int32_t x1, int32_t y, int32_t x2, int32_t toX, int32_t toY);
// In an xor pen mode each written pixel is replaced by its invert-table entry instead.
void OrvoPrimCopyBuffer(int32_t x1, int32_t y1, int32_t x2, int32_t y2, const uint8_t* source, int32_t sourceRowBytes,
                        uint8_t transparent);

// While one lives, OrvoPrimCopyBuffer reads each source byte a as toA and, failing that, b as toB
// before its transparency test: CopyBits' transfer modes applied on the way instead of in an image.
class OrvoCopyReplacing {
public:
    OrvoCopyReplacing(uint8_t a, uint8_t toA, uint8_t b, uint8_t toB);
    ~OrvoCopyReplacing();
    OrvoCopyReplacing(const OrvoCopyReplacing&) = delete;
    OrvoCopyReplacing& operator=(const OrvoCopyReplacing&) = delete;
};

// Row helpers, 16 bytes at a time: src's bytes into dst except those equal to skip; src into dst
// with a replaced by toA and, failing that, b by toB. dst and src may be the same row, not overlap
// otherwise.
void OrvoCopyBytesSkipping(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t skip);
void OrvoReplaceTwoBytes(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t a, uint8_t toA, uint8_t b,
                         uint8_t toB);
// The two in one pass: src's bytes replaced as above, then copied unless equal to skip.
void OrvoCopyReplacedSkipping(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t a, uint8_t toA, uint8_t b,
                              uint8_t toB, uint8_t skip);
// The xor pen's copy: where src's byte, replaced as above, is not skip, dst's byte becomes its
// invert-table entry (OrvoInvertTable), 32 at a time where the processor has the lanes.
void OrvoInvertReplacedSkipping(uint8_t* dst, const uint8_t* src, int32_t count, uint8_t a, uint8_t toA, uint8_t b,
                                uint8_t toB, uint8_t skip);

// The hilite index of the hilite mode: 10 when an inversion colour is configured, else the port's
// foreground index.
uint8_t OrvoHiliteIndex();
