/*
 * Reads a font strike from big-endian bytes in the order they are stored, checking each size
 * before the data that depends on it. Everything is gathered in a local strike and moved to the
 * caller's only at the end, so a refused resource leaves the output untouched.
 */
#include "toolbox/fonts/FontStrike.h"

#include "toolbox/memory/ByteStream.h"

namespace {
// No strike of a bitmap font is this tall; a larger value is damage, not a font.
constexpr int32_t kMaxStrikeHeight = 1024;
}  // namespace

bool OrvoParseStrike(const uint8_t* data, size_t size, OrvoFontStrike* out) {
    OrvoReader r(data, size);
    OrvoFontStrike s;
    s.fontType = r.s16();
    s.firstChar = static_cast<int16_t>(r.u16() & 0x7FFF);
    s.lastChar = r.s16();
    s.widMax = r.s16();
    s.kernMax = r.s16();
    s.nDescent = r.s16();
    s.fRectWidth = r.s16();
    s.fRectHeight = r.s16();
    uint32_t owTLoc = r.u16();
    s.ascent = r.s16();
    s.descent = r.s16();
    s.leading = r.s16();
    s.rowWords = r.s16();
    if (!r.ok()) return false;
    if (s.firstChar > 255 || s.lastChar < s.firstChar || s.lastChar > 255) return false;
    // Signs are checked here because a negative rowWords or height would become a huge size_t
    // below.
    if (s.ascent < 0 || s.descent < 0 || s.ascent + s.descent == 0 || s.ascent + s.descent > s.fRectHeight ||
        s.fRectHeight > kMaxStrikeHeight || s.rowWords <= 0)
        return false;
    // With nDescent 1 and owTLoc 0x0010 the offset is 0x10010 words.
    if (s.nDescent > 0) owTLoc |= static_cast<uint32_t>(s.nDescent) << 16;

    const size_t imageBytes = static_cast<size_t>(s.rowWords) * 2 * static_cast<size_t>(s.fRectHeight);
    const uint8_t* image = r.take(imageBytes);
    if (!image) return false;
    s.bits.assign(image, image + imageBytes);

    // Characters 32 to 126 give 97 entries: 95 characters, the missing glyph and a closing offset.
    const size_t count = static_cast<size_t>(s.lastChar - s.firstChar + 3);
    const uint32_t rowBits = static_cast<uint32_t>(s.rowWords) * 16;
    s.locations.resize(count);
    for (size_t i = 0; i < count; i++) {
        s.locations[i] = r.u16();
        if (!r.ok() || s.locations[i] > rowBits || (i > 0 && s.locations[i] < s.locations[i - 1])) return false;
    }
    // owTLoc counts words from its own field, 16 bytes into the header.
    const uint64_t owAt = 16 + uint64_t{owTLoc} * 2;
    // A gap after the location table is allowed, an overlap is not.
    if (owAt < r.pos() || owAt > size || !r.seek(static_cast<size_t>(owAt))) return false;
    s.offsetWidths.resize(count);
    for (size_t i = 0; i < count; i++) s.offsetWidths[i] = r.u16();
    if (!r.ok()) return false;
    *out = std::move(s);
    return true;
}
