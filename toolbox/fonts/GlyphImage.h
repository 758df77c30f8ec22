// Glyph images: byte-per-pixel pictures of a strike's characters, scaled when the size asked for
// differs from the strike's, styled (bold, italic, underline, outline, shadow), and kept unstyled in
// a bounded cache. The image builder FABRIQUE_MOB also scales the bitmaps of CopyBits.
//
// In a fetched glyph 10 is transparent and 0 ink; after styling every byte is 10 or a palette
// index, so palette index 10 cannot be drawn by text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "toolbox/MacTypes.h"
#include "toolbox/fonts/FontStrike.h"

constexpr uint8_t kOrvoGlyphClear = 10;
constexpr uint8_t kOrvoGlyphInk = 0;

// Where FABRIQUE_MOB reads source pixels from.
struct OrvoPixelSource {
    enum Kind : uint8_t { FontStrike, Bitmap } kind = Bitmap;
    // Font strike: the strike's rows and the current glyph's first bit; set bits read as ink (0),
    // clear ones as 10.
    const uint8_t* bits = nullptr;
    int32_t rowBytes = 0;
    int32_t glyphStart = 0;
    // Bitmap or pixel map: depth 1, 2, 4 or 8 bits, most significant first; a 1-bit pixel gives
    // map[1] when set, map[0] when clear; deeper pixels index the map.
    const uint8_t* base = nullptr;
    int32_t depth = 1;
    const uint8_t* map = nullptr;
    // Pixels outside width x height read as the clear value.
    int32_t width = 0;
    int32_t height = 0;

    uint8_t pixel(int32_t x, int32_t y) const;
    bool oneBit() const { return kind == FontStrike || depth == 1; }
};

// A width x height image of the source rect (top, left, bottom, right). Without a buffer one is
// taken with NewPtr (the caller's to dispose); when that fails, or the size is beyond what an image
// may be, the failure is shown in the system error box and nil returned. inkWins keeps thin strokes
// of 1-bit sources when reducing and smooths the edges of font strikes when enlarging.
uint8_t* FABRIQUE_MOB(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t width, int32_t height,
                      const OrvoPixelSource& source, uint8_t* buffer, bool inkWins);
// Columns left to right - 1 and rows top to bottom - 1 of an image.
struct OrvoImagePart {
    int32_t left, top, right, bottom;
};
// The part (within the image) of what FABRIQUE_MOB would build, pixel for pixel, into a buffer of
// the part's size: the work follows the part, not the whole image. Nil when the part is empty.
uint8_t* OrvoBuildImagePart(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t width, int32_t height,
                            const OrvoImagePart& part, const OrvoPixelSource& source, uint8_t* buffer, bool inkWins);
// Bytes of a width x height image; 0 when either side is not positive or the image would be too
// large to be built.
size_t OrvoImageBytes(int64_t width, int64_t height);

// Face bits of txFace.
enum : uint8_t {
    kOrvoBold = 1,
    kOrvoItalic = 2,
    kOrvoUnderline = 4,
    kOrvoOutline = 8,
    kOrvoShadow = 16,
    kOrvoCondense = 32,
    kOrvoExtend = 64,
};
// What the face bits add to every advance but a space's (and to widMax).
int32_t OrvoFaceExtra(uint8_t face);

// A strike as text asks for it: the requested family and size, the strike's own size.
struct OrvoGlyphFont {
    const OrvoFontStrike* strike = nullptr;
    int16_t family = 0;
    int16_t size = 12;
    int16_t strikeSize = 12;
    uint8_t face = 0;
    Fixed spExtra = 0;
    // The fraction of spExtra carried from space to space within one call.
    uint32_t* spaceFraction = nullptr;
};

struct OrvoGlyphMetrics {
    int32_t index;    // in the strike's tables (the missing glyph for a character it lacks)
    int32_t hOffset;  // the image's left edge relative to the pen
    int32_t vOffset;  // its top relative to the baseline
    int32_t width;
    int32_t height;
    int32_t leading;
    int32_t advance;
};
// Scaled to the size asked for when the strike's differs; a space's advance takes spExtra and its
// carry (advancing spaceFraction), any other character the face extra. Advances are not wrapped.
OrvoGlyphMetrics OrvoGetGlyphMetrics(const OrvoGlyphFont& font, uint8_t ch);
// (size x value + strikeSize / 2) / strikeSize.
int32_t OrvoScaleToSize(int32_t value, int32_t size, int32_t strikeSize);

struct OrvoGlyphImage {
    const uint8_t* pixels = nullptr;  // width x height, nil when there is nothing to draw
    int32_t width = 0;
    int32_t height = 0;
    int32_t hOffset = 0;
    int32_t vOffset = 0;
    int32_t advance = 0;
};
// The styled image of ch in the port's colours. With pen (drawing), a glyph whose rect at the pen
// lies outside the clip gets no image. The pixels live in a scratch buffer until the next call.
bool OrvoBuildGlyphImage(const OrvoGlyphFont& font, uint8_t ch, const Point* pen, OrvoGlyphImage* out);
// Gives back the scratch buffer when it has grown past what text usually needs.
void OrvoTrimGlyphScratch();

// The columns italic adds left of a glyph whose image has that v offset and height; the h offset
// stays, so the glyph's baseline stands that much right of the pen.
int32_t OrvoItalicColumns(int32_t vOffset, int32_t height);

// The style synthesis alone, on an image of 10 (clear) and anything else (ink): returns the styled
// image and updates width, height and vOffset.
std::vector<uint8_t> OrvoStyleGlyph(const std::vector<uint8_t>& image, uint8_t face, int32_t advance, uint8_t fg,
                                    uint8_t bk, int32_t* width, int32_t* height, int32_t* vOffset);

// The glyph cache: unstyled glyphs by (family, size, character), at most 200 and 50000 bytes,
// least recently used out first, images over 3125 bytes never kept, entries unused for 1800 ticks
// dropped.
void OrvoResetGlyphCache();
struct OrvoGlyphCacheStats {
    int32_t entries;
    int32_t bytes;
    int32_t largestEntries;
    int32_t largestBytes;
};
OrvoGlyphCacheStats OrvoGetGlyphCacheStats();
bool OrvoGlyphCached(int16_t family, int16_t size, uint8_t ch);
