// Pictures: the recorder of this system's own variant (version word 0xCAFE, operands
// little-endian) and the player of it and of the standard version 1 and 2 formats.
#pragma once

#include <vector>

#include "toolbox/memory/ByteStream.h"
#include "toolbox/quickdraw/QDTypes.h"

// Makes OpenPicture, ClosePicture, OpenRgn's outlines and CloseRgn go through the recorder and
// player below instead of QuickDraw's built-in opcode list.
void OrvoInstallPictureManager();
const struct OrvoPictureProcs& OrvoPictureManagerProcs();

PicHandle OpenPicture(const Rect* frame);
void ClosePicture();
void KillPicture(PicHandle picture);
// While recording: ShortComment when size is 0, else LongComment with size bytes of data.
void PicComment(int16_t kind, int16_t size, Handle data);

// Plays the picture into the current port, picFrame mapped to dstRect. Nothing for an empty
// frame or destination, or a handle too short for its header; damaged data stops playback where
// it starts, with what came before drawn.
void DrawPicture(PicHandle picture, const Rect* dstRect);

// The pixel data of an image record at the reader's cursor: draws it with CopyBits from srcRect to
// dstRect and leaves the cursor after the data. header is a PixMap (rowBytes bit 15 set) or a
// BitMap; false, drawing nothing, when the data is damaged or runs short.
bool OrvoDrawPackedBits(OrvoReader& in, const BitMap* header, const Rect* srcRect, const Rect* dstRect,
                        int16_t mode);

// A rectangle operand: top, left, bottom, right.
Rect OrvoReadRect(OrvoReader& in, bool littleEndian);

// An image record (opcodes 0x90 and 0x98) up to its pixel data: the BitMap or PixMap header
// (rowBytes bit 15 set) with its colour table, the rectangles as recorded and the mode. Operands
// little-endian in this system's own recordings. False when it runs short or its table is damaged.
struct OrvoImageRecord {
    PixMap header;
    int32_t tableSeed = 0;
    int16_t tableFlags = 0;
    std::vector<ColorSpec> colours;
    Rect srcRect;
    Rect dstRect;
    int16_t mode = 0;
};
bool OrvoReadImageRecord(OrvoReader& in, bool littleEndian, OrvoImageRecord* image);

// The pixel rows of an image record at the reader's cursor, rowBytes x rows bytes, unpacked from
// PackBits when rowBytes is above 7; false when the data is damaged, runs short or is too large.
bool OrvoUnpackBits(OrvoReader& in, int32_t rowBytes, int32_t rows, std::vector<uint8_t>* data);

// Draws picture id into rect; the resource stays loaded.
void OrvoDrawPictId(int16_t id, const Rect* rect);
// Picture id drawn at its frame's size: width x height palette indexes in a new handle, nil when
// the picture, its size, the port or the memory is missing.
Handle OrvoPictToPixels(int16_t id, int16_t* width, int16_t* height);
