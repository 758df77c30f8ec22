/*
 * Small stateless helpers for moving, filling and swapping bytes, reading big-endian values
 * through a cursor, unpacking bits and doing 16.16 fixed-point arithmetic. The block routines
 * treat a count of zero or less as nothing to do, and the cursor readers do no bounds checks.
 */
#include "toolbox/memory/ByteUtils.h"

#include <cstring>

void OrvoMemMove(void* dest, const void* source, Size count) {
    if (count <= 0 || dest == source) return;
    std::memmove(dest, source, static_cast<size_t>(count));
}

void BlockMove(const void* source, void* dest, Size count) { OrvoMemMove(dest, source, count); }

void BlockZero(void* p, Size count) {
    if (p && count > 0) std::memset(p, 0, static_cast<size_t>(count));
}

void OrvoMemFill(void* p, Size count, uint8_t value) {
    if (p && count > 0) std::memset(p, value, static_cast<size_t>(count));
}

uint16_t OrvoSwapShort(uint16_t value) { return static_cast<uint16_t>((value >> 8) | (value << 8)); }

uint32_t OrvoSwapLong(uint32_t value) {
    return (value >> 24) | ((value >> 8) & 0xFF00u) | ((value << 8) & 0xFF0000u) | (value << 24);
}

void OrvoSwapRect(Rect* r) {
    if (!r) return;
    // Coordinates pass through unsigned so that a negative one does not smear its sign bits over
    // the swapped bytes.
    auto swap = [](int16_t v) { return static_cast<int16_t>(OrvoSwapShort(static_cast<uint16_t>(v))); };
    r->top = swap(r->top);
    r->left = swap(r->left);
    r->bottom = swap(r->bottom);
    r->right = swap(r->right);
}

int16_t OrvoReadBEShort(const uint8_t** cursor) {
    const uint8_t* p = *cursor;
    *cursor += 2;
    return static_cast<int16_t>((static_cast<uint16_t>(p[0]) << 8) | p[1]);
}

// Two short reads move the cursor by 4 in all.
int32_t OrvoReadBELong(const uint8_t** cursor) {
    // The halves join unsigned: a sign-extended low half would spill into the high one.
    uint16_t high = static_cast<uint16_t>(OrvoReadBEShort(cursor));
    uint16_t low = static_cast<uint16_t>(OrvoReadBEShort(cursor));
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | low);
}

uint8_t OrvoReadByte(const uint8_t** cursor) { return *(*cursor)++; }

bool OrvoHVInRect(int16_t h, int16_t v, const Rect& r) {
    return h >= r.left && h < r.right && v >= r.top && v < r.bottom;
}

// For example, 0xA000 with n = 3 gives 5 (binary 101) and leaves the word 0.
uint16_t OrvoShiftBitsOut(uint16_t* word, int n) {
    uint16_t out = 0;
    for (int i = 0; i < n; i++) {
        out = static_cast<uint16_t>((out << 1) | ((*word >> 15) & 1));
        *word = static_cast<uint16_t>(*word << 1);
    }
    return out;
}

bool OrvoExpandBits(const uint8_t* source, int32_t sourceRowBytes, int32_t firstBit, int32_t width, int32_t height,
                    uint8_t* dest, int16_t depth, uint8_t setColour, uint8_t clearColour) {
    if (depth != 1) return false;
    // An empty request counts as handled; false is kept for an unsupported depth.
    if (!source || !dest || width <= 0 || height <= 0 || firstBit < 0) return true;
    for (int32_t row = 0; row < height; row++) {
        const uint8_t* src = source + static_cast<ptrdiff_t>(row) * sourceRowBytes;
        for (int32_t x = 0; x < width; x++) {
            int32_t bit = firstBit + x;
            // The highest bit is the leftmost pixel: bit 10 is in byte 1, shifted down by 5. The
            // output is packed, width bytes a row with no padding.
            bool on = (src[bit >> 3] >> (7 - (bit & 7))) & 1;
            *dest++ = on ? setColour : clearColour;
        }
    }
    return true;
}

// Halves go up: 1.5 gives 2, and -1.5 (0xFFFE8000) has floor -2 and fraction 0x8000, so it gives
// -1.
int32_t FixRound(Fixed value) {
    int32_t whole = value >> 16;  // floor: arithmetic shift
    return (static_cast<uint32_t>(value) & 0xFFFFu) >= 0x8000u ? whole + 1 : whole;
}

Fixed FixRatio(int16_t numerator, int16_t denominator) {
    // Division by zero saturates by the numerator's sign, and 0 / 0 counts as positive.
    if (denominator == 0) return numerator >= 0 ? static_cast<Fixed>(0x7FFFFFFF) : static_cast<Fixed>(0x80000001);
    // Wide, so that -32768 / -1 saturates instead of trapping.
    int64_t q = (static_cast<int64_t>(numerator) * 65536) / denominator;
    if (q > INT32_MAX) return INT32_MAX;
    if (q < INT32_MIN) return INT32_MIN;
    return static_cast<Fixed>(q);
}

OSErr Gestalt(OSType selector, int32_t* response) {
    int32_t answer;
    switch (selector) {
        case 1: answer = 1; break;
        case 2: answer = 1; break;
        case 3: answer = 10; break;
        // An unknown selector leaves *response untouched.
        default: return gestaltUndefSelectorErr;
    }
    if (response) *response = answer;
    return noErr;
}
