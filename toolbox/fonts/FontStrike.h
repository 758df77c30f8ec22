// A 'FONT' resource (the published FontRec, big-endian) read into native form: the header, the bit
// image, the location table and the offset/width table, each checked against the resource's size.
//
// Layout: fontType, firstChar, lastChar, widMax, kernMax, nDescent, fRectWidth, fRectHeight, owTLoc,
// ascent, descent, leading, rowWords (16 bits each), the bit image (rowWords x 2 x fRectHeight
// bytes, most significant bit leftmost), the location table (lastChar - firstChar + 3 bit offsets,
// the missing-character glyph at lastChar - firstChar + 1) and, owTLoc words after the owTLoc field,
// the offset/width table (as many words: high byte the glyph's offset from the kern origin, low byte
// its advance; 0xFFFF a missing character). A positive nDescent is the high word of owTLoc, which
// large strikes need. The resource id is family x 128 + point size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

constexpr uint16_t kOrvoMissingGlyph = 0xFFFF;
// Header bytes before the bit image.
constexpr int32_t kOrvoStrikeHeader = 26;

struct OrvoFontStrike {
    int16_t fontType = 0;
    int16_t firstChar = 0;
    int16_t lastChar = -1;
    int16_t widMax = 0;
    int16_t kernMax = 0;
    int16_t nDescent = 0;
    int16_t fRectWidth = 0;
    int16_t fRectHeight = 0;
    int16_t ascent = 0;
    int16_t descent = 0;
    int16_t leading = 0;
    int16_t rowWords = 0;
    std::vector<uint8_t> bits;        // rowWords x 2 bytes a row, fRectHeight rows
    std::vector<uint16_t> locations;  // lastChar - firstChar + 3, non-decreasing, within a row
    std::vector<uint16_t> offsetWidths;

    int32_t rowBytes() const { return rowWords * 2; }
    // Index of the missing-character glyph in the tables.
    int32_t missingIndex() const { return lastChar - firstChar + 1; }
};

// False for anything that is not a whole, consistent strike: characters outside 0-255 or in the
// wrong order, sizes that do not fit the resource, tables outside it, bit offsets that go back or
// leave the image. The high bit of firstChar's first byte (a mark some writers leave) is ignored.
bool OrvoParseStrike(const uint8_t* data, size_t size, OrvoFontStrike* out);
