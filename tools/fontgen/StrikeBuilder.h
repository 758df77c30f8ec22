// Builds 'FONT' strikes (toolbox/fonts/FontStrike.h) from glyph bitmaps: the font generator's
// output stage, and the tests' way of making small strikes of their own.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct OrvoGlyphBitmap {
    bool present = false;
    int32_t width = 0;   // ink columns
    int32_t height = 0;  // ink rows
    int32_t left = 0;    // the ink's first column relative to the pen
    int32_t top = 0;     // rows of ink above the baseline (the first row is at baseline - top)
    int32_t advance = 0;
    std::vector<uint8_t> ink;  // width x height, 1 for ink, rows top-down

    bool at(int32_t x, int32_t y) const { return ink[static_cast<size_t>(y) * width + x] != 0; }
    // Pixel rows as text: '.' clear, anything else ink; every row the same length.
    static OrvoGlyphBitmap FromRows(const std::vector<std::string>& rows, int32_t left, int32_t top,
                                    int32_t advance);
};

struct OrvoStrikeSpec {
    OrvoGlyphBitmap glyphs[256];
    OrvoGlyphBitmap missing;  // drawn for every character the strike lacks
    int16_t leading = 0;
    // Extra rows of ascent and descent beyond the ink (the strike's line spacing).
    int16_t minAscent = 0;
    int16_t minDescent = 0;
};

// The resource bytes; false with a reason when a glyph does not fit the format (an advance or
// offset beyond 254, a strike wider than the bit offsets can reach, no glyph at all).
bool OrvoBuildStrike(const OrvoStrikeSpec& spec, std::vector<uint8_t>* out, std::string* error);
