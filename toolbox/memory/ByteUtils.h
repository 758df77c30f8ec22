// Byte and block utilities, big-endian readers and swaps, fixed point and Gestalt.
#pragma once

#include "toolbox/MacTypes.h"

// Overlap-safe moves. BlockMove takes the source first, OrvoMemMove the destination first.
void BlockMove(const void* source, void* dest, Size count);
void OrvoMemMove(void* dest, const void* source, Size count);
void BlockZero(void* p, Size count);
void OrvoMemFill(void* p, Size count, uint8_t value);

uint16_t OrvoSwapShort(uint16_t value);
uint32_t OrvoSwapLong(uint32_t value);
void OrvoSwapRect(Rect* r);

// Big-endian reads through a byte cursor, which advances. These trust the caller for the bounds;
// readers of outside data use OrvoReader (ByteStream.h), which checks them.
int16_t OrvoReadBEShort(const uint8_t** cursor);
int32_t OrvoReadBELong(const uint8_t** cursor);
uint8_t OrvoReadByte(const uint8_t** cursor);

// Half-open, like PtInRect.
bool OrvoHVInRect(int16_t h, int16_t v, const Rect& r);

// Shifts word left n times in place; returns the n bits shifted out, the first in the highest place.
uint16_t OrvoShiftBitsOut(uint16_t* word, int n);

// One bit per pixel to one byte per pixel; only depth 1 is handled (false otherwise, nothing written).
bool OrvoExpandBits(const uint8_t* source, int32_t sourceRowBytes, int32_t firstBit, int32_t width, int32_t height,
                    uint8_t* dest, int16_t depth, uint8_t setColour, uint8_t clearColour);

int32_t FixRound(Fixed value);
Fixed FixRatio(int16_t numerator, int16_t denominator);

OSErr Gestalt(OSType selector, int32_t* response);
