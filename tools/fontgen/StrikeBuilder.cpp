/*
 * Makes glyph bitmaps from rows of text and packs a set of glyphs into the bytes of one 'FONT'
 * strike. OrvoBuildStrike first finds the character range and measures its glyphs, then draws them
 * side by side into one wide bitmap while filling two tables, and last writes header, bitmap and
 * tables. The glyph list and both tables share one order, so an index means the same glyph in
 * each. The output is assigned only after every check has passed.
 */
#include "tools/fontgen/StrikeBuilder.h"

#include <algorithm>

#include "toolbox/memory/ByteStream.h"

// The first row sets the width: shorter rows are filled up with clear pixels and longer ones cut.
OrvoGlyphBitmap OrvoGlyphBitmap::FromRows(const std::vector<std::string>& rows, int32_t left, int32_t top,
                                          int32_t advance) {
    OrvoGlyphBitmap g;
    g.present = true;
    g.height = static_cast<int32_t>(rows.size());
    g.width = rows.empty() ? 0 : static_cast<int32_t>(rows[0].size());
    g.left = left;
    g.top = top;
    g.advance = advance;
    for (const std::string& row : rows)
        for (int32_t x = 0; x < g.width; x++) g.ink.push_back(x < static_cast<int32_t>(row.size()) && row[x] != '.');
    return g;
}

bool OrvoBuildStrike(const OrvoStrikeSpec& spec, std::vector<uint8_t>* out, std::string* error) {
    int first = -1, last = -1;
    for (int c = 0; c < 256; c++)
        if (spec.glyphs[c].present) {
            if (first < 0) first = c;
            last = c;
        }
    if (first < 0) {
        *error = "no glyph";
        return false;
    }
    // Every glyph of the range, the missing one last.
    std::vector<const OrvoGlyphBitmap*> glyphs;
    // Absent characters keep their place, so a character's index is its code minus first. For 65
    // to 67 the missing glyph has index 3.
    for (int c = first; c <= last; c++) glyphs.push_back(&spec.glyphs[c]);
    glyphs.push_back(&spec.missing);

    int32_t ascent = spec.minAscent, descent = spec.minDescent, kernMax = 0, widMax = 0, fRectWidth = 0;
    int64_t totalBits = 0;
    for (const OrvoGlyphBitmap* g : glyphs) {
        if (!g->present) continue;
        ascent = std::max(ascent, g->top);
        descent = std::max(descent, g->height - g->top);
        kernMax = std::min(kernMax, g->left);
        widMax = std::max(widMax, g->advance);
        fRectWidth = std::max(fRectWidth, g->width);
        totalBits += g->width;
    }
    const int32_t height = ascent + descent;
    // Rounded up to whole 16-bit words: 17 columns take 2 words.
    const int32_t rowWords = static_cast<int32_t>((totalBits + 15) / 16);
    // Locations are 16-bit columns, hence the 65535. rowWords is 0 when no glyph has any width, as
    // with a lone space.
    if (totalBits > 65535 || rowWords == 0 || height <= 0 || height > 1024) {
        *error = "strike too wide or empty";
        return false;
    }
    const size_t rowBytes = static_cast<size_t>(rowWords) * 2;
    std::vector<uint8_t> bits(rowBytes * static_cast<size_t>(height), 0);
    std::vector<uint16_t> locations, offsetWidths;
    uint32_t at = 0;
    for (const OrvoGlyphBitmap* g : glyphs) {
        // An absent glyph gets the same location as the one after it, which makes its width zero.
        locations.push_back(static_cast<uint16_t>(at));
        if (!g->present) {
            offsetWidths.push_back(0xFFFF);
            continue;
        }
        // Never negative, as kernMax is the smallest left of all present glyphs, or 0. With left
        // -1, kernMax -2 and advance 7 the entry is 0x0107; the limit of 254 keeps entries apart
        // from the 0xFFFF of absent glyphs.
        int32_t offset = g->left - kernMax;
        if (offset > 254 || g->advance < 0 || g->advance > 254) {
            *error = "glyph offset or advance beyond 254";
            return false;
        }
        offsetWidths.push_back(static_cast<uint16_t>((offset << 8) | g->advance));
        for (int32_t y = 0; y < g->height; y++) {
            // ascent is at least every top and descent covers the rows below, so the row stays
            // inside the bitmap. Ascent 9 and top 7 start the glyph at row 2.
            size_t row = static_cast<size_t>(ascent - g->top + y);
            for (int32_t x = 0; x < g->width; x++)
                if (g->at(x, y)) bits[row * rowBytes + (at + x) / 8] |= static_cast<uint8_t>(0x80 >> ((at + x) % 8));
        }
        at += static_cast<uint32_t>(g->width);
    }
    // The end of the missing glyph, whose width is the difference of the last two locations.
    locations.push_back(static_cast<uint16_t>(at));
    offsetWidths.push_back(0xFFFF);

    // owTLoc: words from its own field (word 8) to the offset/width table.
    const uint32_t owTLoc = 5 + static_cast<uint32_t>(rowWords) * static_cast<uint32_t>(height) +
                            static_cast<uint32_t>(locations.size());
    if (owTLoc > 0x7FFFFFFF) {
        *error = "strike too large";
        return false;
    }
    OrvoWriter w;
    w.u16(0x9000);  // a proportional font
    w.u16(static_cast<uint16_t>(first));
    w.u16(static_cast<uint16_t>(last));
    w.s16(static_cast<int16_t>(widMax));
    w.s16(static_cast<int16_t>(kernMax));
    // The high word of owTLoc when it needs one, else the negated descent.
    w.s16(owTLoc > 0xFFFF ? static_cast<int16_t>(owTLoc >> 16) : static_cast<int16_t>(-descent));
    w.s16(static_cast<int16_t>(fRectWidth));
    w.s16(static_cast<int16_t>(height));
    // The low half: 70000 is 0x11170, so 1 went out as the sixth word and 0x1170 goes here. Four
    // more header words follow, which with this one make the 5 in owTLoc.
    w.u16(static_cast<uint16_t>(owTLoc & 0xFFFF));
    w.s16(static_cast<int16_t>(ascent));
    w.s16(static_cast<int16_t>(descent));
    w.s16(spec.leading);
    w.s16(static_cast<int16_t>(rowWords));
    w.raw(bits.data(), bits.size());
    for (uint16_t v : locations) w.u16(v);
    for (uint16_t v : offsetWidths) w.u16(v);
    *out = w.bytes();
    return true;
}
