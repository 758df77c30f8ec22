/*
 * Turns a character of a 1-bit strike into an image of one byte per pixel, scaled, styled and
 * coloured. OrvoBuildGlyphImage works out the metrics, stops early when nothing would show, then
 * takes the plain image from the cache or has it stretched from the strike, and last applies face
 * and colours. Cached images thus serve different faces and colours of the same glyph. The result
 * lies in one shared scratch buffer, so the next build or trim ends its life. The stretching code
 * also serves packed pixel sources of other depths, for a whole image or a part of it.
 */
#include "toolbox/fonts/GlyphImage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "toolbox/memory/Memory.h"
#include "toolbox/quickdraw/ClipCache.h"
#include "toolbox/quickdraw/GrafPort.h"
#include "toolbox/quickdraw/Regions.h"
#include "toolbox/system/SysError.h"
#include "toolbox/time/Time.h"

namespace {

// Larger images are refused: sizes come from TextSize and, through CopyBits, from image files.
constexpr int64_t kMaxImageBytes = int64_t{1} << 24;

// ---- The glyph cache ----

constexpr int32_t kCacheEntries = 200;
constexpr int32_t kCacheBytes = 50000;
// 3125 bytes: a 60 x 50 image is kept, a 60 x 60 one is rebuilt at each use so that it can't push
// out many small ones.
constexpr int32_t kCacheLargest = kCacheBytes / 16;
// Ticks run at about 60 a second, so this is some 30 seconds.
constexpr int32_t kAgeingTicks = 1800;

// Face and colours are absent because they are applied after the lookup, to a copy.
struct CacheKey {
    int16_t family;
    int16_t size;
    uint8_t ch;
    bool operator<(const CacheKey& o) const {
        if (family != o.family) return family < o.family;
        if (size != o.size) return size < o.size;
        return ch < o.ch;
    }
    bool operator==(const CacheKey& o) const { return family == o.family && size == o.size && ch == o.ch; }
};

// The entry owns its handle: erasing one without disposing of the handle would leak it, so removal
// goes through Remove or the full reset.
struct CacheEntry {
    CacheKey key;
    int32_t lastUse;
    Handle image;
    int32_t bytes;
};

struct GlyphCache {
    std::vector<CacheEntry> entries;  // sorted by key
    int32_t bytes = 0;
    // The two largest figures are high-water marks since the last reset; eviction does not lower
    // them.
    int32_t largestEntries = 0;
    int32_t largestBytes = 0;
    int32_t lastAgeing = 0;
    bool ready = false;
};
GlyphCache gCache;

// Gives the place where key is or would be inserted, possibly the end, so callers must check for
// the end and compare the key before using it.
std::vector<CacheEntry>::iterator Find(const CacheKey& key) {
    return std::lower_bound(gCache.entries.begin(), gCache.entries.end(), key,
                            [](const CacheEntry& e, const CacheKey& k) { return e.key < k; });
}

// Erasing shifts the later entries: iterators at or after it are invalid afterwards.
void Remove(std::vector<CacheEntry>::iterator it) {
    DisposeHandle(it->image);
    gCache.bytes -= it->bytes;
    gCache.entries.erase(it);
}

void StartCache() {
    if (gCache.ready) return;
    gCache.ready = true;
    gCache.lastAgeing = TickCount();
    gCache.entries.reserve(kCacheEntries);
}

bool CacheLookup(const CacheKey& key, uint8_t* out, int32_t bytes) {
    StartCache();
    auto it = Find(key);
    // A different byte count is treated as a miss, since the copy would not fit the caller's
    // image. The CacheInsert that follows then replaces the entry.
    if (it == gCache.entries.end() || !(it->key == key) || it->bytes != bytes) return false;
    std::memcpy(out, *it->image, static_cast<size_t>(bytes));
    // A hit renews the entry against both eviction and ageing.
    it->lastUse = TickCount();
    return true;
}

void CacheInsert(const CacheKey& key, const uint8_t* image, int32_t bytes) {
    StartCache();
    if (bytes > kCacheLargest) return;
    auto at = Find(key);
    // Removed before room is made, so its bytes are not counted on top of its replacement's.
    if (at != gCache.entries.end() && at->key == key) Remove(at);
    while (!gCache.entries.empty() &&
           (gCache.bytes + bytes > kCacheBytes || static_cast<int32_t>(gCache.entries.size()) >= kCacheEntries)) {
        // The entry unused for longest goes, and again until both limits hold. This ends because
        // an image of at most 3125 bytes fits an empty cache.
        auto oldest = gCache.entries.begin();
        for (auto it = gCache.entries.begin(); it != gCache.entries.end(); ++it)
            if (it->lastUse - oldest->lastUse < 0) oldest = it;
        Remove(oldest);
    }
    Handle h = NewHandle(bytes);
    // Running out of memory only leaves the image uncached; the caller has its own copy.
    if (!h) return;
    std::memcpy(*h, image, static_cast<size_t>(bytes));
    // Searched again because the removals above may have moved the insertion point.
    gCache.entries.insert(Find(key), CacheEntry{key, TickCount(), h, bytes});
    gCache.bytes += bytes;
    gCache.largestBytes = std::max(gCache.largestBytes, gCache.bytes);
    gCache.largestEntries = std::max(gCache.largestEntries, static_cast<int32_t>(gCache.entries.size()));
}

void AgeCache() {
    int32_t now = TickCount();
    // Works in rounds of more than 1800 ticks and drops what was not used since the previous
    // round. With rounds at ticks 1000 and 2900, the second removes entries last used before 1000,
    // not those used at 1100.
    if (now - gCache.lastAgeing <= kAgeingTicks) return;
    // Backwards, so an erase does not shift entries still to be looked at.
    for (size_t i = gCache.entries.size(); i-- > 0;)
        if (gCache.entries[i].lastUse - gCache.lastAgeing < 0) Remove(gCache.entries.begin() + static_cast<ptrdiff_t>(i));
    gCache.lastAgeing = now;
}

// ---- Images ----

std::vector<uint8_t> gScratch;

}  // namespace

uint8_t OrvoPixelSource::pixel(int32_t x, int32_t y) const {
    // Outside the source a strike reads as clear and other sources as colour 0, mapped if there is
    // a map. Callers may therefore ask for a rectangle larger than the source.
    if (x < 0 || y < 0 || x >= width || y >= height) return kind == FontStrike ? kOrvoGlyphClear : (map ? map[0] : 0);
    if (kind == FontStrike) {
        // Glyphs lie side by side in the strike's rows, so x is counted from the glyph's first
        // bit: glyphStart 21 and x 3 give bit 24, the top bit of byte 3.
        int32_t bit = glyphStart + x;
        bool set = (bits[static_cast<ptrdiff_t>(y) * rowBytes + bit / 8] >> (7 - bit % 8)) & 1;
        return set ? kOrvoGlyphInk : kOrvoGlyphClear;
    }
    const uint8_t* row = base + static_cast<ptrdiff_t>(y) * rowBytes;
    uint32_t v;
    // Pixels are packed from the high bits down. At depth 2, x = 5 lies in byte 1, shifted right
    // by 6 - 2 = 4.
    switch (depth) {
    case 1: v = (row[x / 8] >> (7 - x % 8)) & 1; break;
    case 2: v = (row[x / 4] >> (6 - 2 * (x % 4))) & 3; break;
    case 4: v = (row[x / 2] >> (4 - 4 * (x % 2))) & 15; break;
    default: v = row[x]; break;
    }
    return map ? map[v] : static_cast<uint8_t>(v);
}

size_t OrvoImageBytes(int64_t width, int64_t height) {
    // Each side is checked alone first, which keeps the product within 2^48 and clear of overflow.
    // 0 stands for empty as well as too large, and callers refuse both.
    if (width <= 0 || height <= 0 || width > kMaxImageBytes || height > kMaxImageBytes) return 0;
    int64_t bytes = width * height;
    return bytes > kMaxImageBytes ? 0 : static_cast<size_t>(bytes);
}

uint8_t* FABRIQUE_MOB(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t width, int32_t height,
                      const OrvoPixelSource& source, uint8_t* buffer, bool inkWins) {
    // The part is the whole image. A null buffer makes the builder allocate one with NewPtr, which
    // then belongs to the caller.
    return OrvoBuildImagePart(top, left, bottom, right, width, height, OrvoImagePart{0, 0, width, height}, source, buffer,
                              inkWins);
}

namespace {

// The first of n source steps whose 16.16 position, held at limit, reaches target: the positions
// only grow, so the steps landing in a window are found without walking those before it.
int64_t FirstStepAt(int64_t n, int64_t step, int64_t limit, int64_t target) {
    // Ten steps onto 4 pixels have step 26214 and land on 0 0 0 1 1 1 2 2 3 3, so target 1 gives 3
    // and target 2 gives 6. A target beyond limit is not reached and gives n.
    int64_t lo = 0, hi = n;
    while (lo < hi) {
        const int64_t mid = lo + (hi - lo) / 2;
        if (std::min<int64_t>((mid * step) >> 16, limit) < target) lo = mid + 1;
        else hi = mid;
    }
    return lo;
}

// Which of the source steps landing on one image pixel need walking.
enum class Walk { Every, First, Last };

// The steps of one side (n of them, from source coordinate origin, whose pixels lie in 0 to size - 1)
// landing on image pixels lo to hi - 1, in order. First and Last keep one per image pixel. Every
// keeps them all but where the source has no pixels: those all read the same value, and drawing it
// again changes nothing, so of such a run only the first on each image pixel is kept.
std::vector<int64_t> StepsToWalk(int64_t n, int64_t step, int64_t limit, int64_t lo, int64_t hi, int64_t origin,
                                 int64_t size, Walk walk) {
    std::vector<int64_t> steps;
    const int64_t end = FirstStepAt(n, step, limit, hi);
    for (int64_t i = FirstStepAt(n, step, limit, lo); i < end;) {
        // next is the first step on a later image pixel, so i to next - 1 share one. In the
        // ten-to-four example, First keeps 0, 3, 6, 8 and Last keeps 2, 5, 7, 9.
        const int64_t next = FirstStepAt(n, step, limit, std::min<int64_t>((i * step) >> 16, limit) + 1);
        steps.push_back(walk == Walk::Last ? next - 1 : i);
        const int64_t at = origin + i;
        // Past the source's right or bottom end the rest of the run is blank. Before its start,
        // the walk jumps to the first real pixel, or to the next image pixel if that comes sooner.
        if (walk != Walk::Every || at >= size) i = next;
        else if (at < 0) i = std::min(next, -origin);
        else i++;
    }
    return steps;
}

}  // namespace

uint8_t* OrvoBuildImagePart(int32_t top, int32_t left, int32_t bottom, int32_t right, int32_t width, int32_t height,
                            const OrvoImagePart& part, const OrvoPixelSource& source, uint8_t* buffer,
                            bool inkWins) {
    // Widened before subtracting, so extreme rectangles can't overflow.
    const int64_t sw = int64_t{right} - left, sh = int64_t{bottom} - top;
    const int32_t x0 = std::max<int32_t>(0, part.left), y0 = std::max<int32_t>(0, part.top);
    const int32_t x1 = std::min(width, part.right), y1 = std::min(height, part.bottom);
    const int32_t pw = x1 - x0, ph = y1 - y0;
    // The whole image must pass the size limit even when a small part is wanted; the part's own
    // size is what gets allocated. A buffer passed in must hold pw * ph bytes.
    const size_t bytes = OrvoImageBytes(width, height) ? OrvoImageBytes(pw, ph) : 0;
    if (sw <= 0 || sh <= 0 || !bytes) return nullptr;
    uint8_t* out = buffer;
    if (!out) out = reinterpret_cast<uint8_t*>(NewPtr(static_cast<Size>(bytes)));
    if (!out) {
        char text[128];
        std::snprintf(text, sizeof text, "Pas de place pour FABRIQUE_MOB Taille : %ld (%dx%d)",
                      static_cast<long>(bytes), pw, ph);
        OrvoShowSystemError(text);
        return nullptr;
    }
    const bool oneBit = source.oneBit();
    // Takes coordinates of the whole image, while the rows stored are those of the part: with x0 =
    // 10, y0 = 4 and pw = 20, pixel (12, 5) is byte 22.
    auto at = [&](int64_t x, int64_t y) -> uint8_t& { return out[(y - y0) * pw + (x - x0)]; };
    if (sw == width && sh == height) {
        for (int32_t y = y0; y < y1; y++)
            for (int32_t x = x0; x < x1; x++) at(x, y) = source.pixel(left + x, top + y);
    } else if (sw >= width && sh >= height) {
        // Each source pixel lands on (x * dw / sw, y * dh / sh), stepped in 16.16, the later over
        // the earlier, but a 1-bit source's first non-clear pixel when ink wins. Only the steps that
        // can decide a pixel of the part are walked, in the same order.
        std::memset(out, kOrvoGlyphClear, bytes);
        // Rounded down, and positions are held at the last row and column.
        const int64_t stepX = (int64_t{width} << 16) / sw, stepY = (int64_t{height} << 16) / sh;
        const bool firstWins = inkWins && oneBit;
        // If neither value of the 1-bit source can come out clear, the first step on a pixel
        // settles it and First is enough. If one can, later steps may still bring ink, so the run
        // has to be walked.
        const bool clearable = source.kind == OrvoPixelSource::FontStrike ||
                               (source.map && (source.map[0] == kOrvoGlyphClear || source.map[1] == kOrvoGlyphClear));
        const Walk walk = !firstWins ? Walk::Last : clearable ? Walk::Every : Walk::First;
        const std::vector<int64_t> xs = StepsToWalk(sw, stepX, width - 1, x0, x1, left, source.width, walk);
        const std::vector<int64_t> ys = StepsToWalk(sh, stepY, height - 1, y0, y1, top, source.height, walk);
        for (const int64_t y : ys) {
            const int64_t ty = std::min<int64_t>((y * stepY) >> 16, height - 1);
            for (const int64_t x : xs) {
                uint8_t& d = at(std::min<int64_t>((x * stepX) >> 16, width - 1), ty);
                // Ink, once set, is kept: clear, ink, clear falling on one pixel leave ink, so
                // thin strokes survive shrinking.
                if (inkWins && oneBit && d != kOrvoGlyphClear) continue;
                d = source.pixel(static_cast<int32_t>(left + x), static_cast<int32_t>(top + y));
            }
        }
    } else {
        // Reached when at least one side grows. Strike glyphs get their stair steps smoothed;
        // other sources repeat the nearest pixel at or before the position.
        const bool smooth = inkWins && source.kind == OrvoPixelSource::FontStrike;
        for (int32_t y = y0; y < y1; y++) {
            // Source position in 16.16: row 5 of 12 from 9 source rows is 3.75, so row 3 with
            // fraction 0xC000.
            const int64_t py = (int64_t{y} * sh << 16) / height;
            const int32_t sy = static_cast<int32_t>(top + (py >> 16));
            const uint32_t fy = static_cast<uint32_t>(py & 0xFFFF);
            for (int32_t x = x0; x < x1; x++) {
                const int64_t px = (int64_t{x} * sw << 16) / width;
                const int32_t sx = static_cast<int32_t>(left + (px >> 16));
                const uint32_t fx = static_cast<uint32_t>(px & 0xFFFF);
                if (!smooth) {
                    at(x, y) = source.pixel(sx, sy);
                    continue;
                }
                // Inside the glyph's rect only: its neighbours in the strike are other glyphs.
                auto ink = [&](int32_t qx, int32_t qy) {
                    return qx >= left && qx < right && qy >= top && qy < bottom && source.pixel(qx, qy) == kOrvoGlyphInk;
                };
                // The fraction tells which quarter of the source pixel is being drawn, and so
                // which neighbours touch it: below half, the left or upper one, else the right or
                // lower.
                const int32_t dx = fx < 0x8000 ? -1 : 1, dy = fy < 0x8000 ? -1 : 1;
                // Distance from the nearer edges, 0 to 0x7FFF each. A sum up to 0x7FFF lies in the
                // triangle at the pixel's corner.
                const uint32_t ex = fx < 0x8000 ? fx : 0xFFFF - fx, ey = fy < 0x8000 ? fy : 0xFFFF - fy;
                const bool p = ink(sx, sy), v = ink(sx, sy + dy), h = ink(sx + dx, sy), d = ink(sx + dx, sy + dy);
                bool result;
                // Ink loses a corner when its three neighbours there are clear, and a clear pixel
                // gains one when both side neighbours are ink. Fractions 0x2000 and 0x3000 add up
                // to 0x5000, so a lone dot is cleared at that spot.
                if (p) result = (v || h || d) || ex + ey > 0x7FFF;
                else result = v && h && ex + ey <= 0x7FFF;
                at(x, y) = result ? kOrvoGlyphInk : kOrvoGlyphClear;
            }
        }
    }
    return out;
}

int32_t OrvoFaceExtra(uint8_t face) {
    // Effects add up, so bold with condense comes to 0 and outline with shadow to 3. Condense
    // alone is negative.
    int32_t e = 0;
    if (face & kOrvoBold) e += 1;
    if (face & kOrvoOutline) e += 1;
    if (face & kOrvoShadow) e += 2;
    if (face & kOrvoCondense) e -= 1;
    if (face & kOrvoExtend) e += 1;
    return e;
}

int32_t OrvoScaleToSize(int32_t value, int32_t size, int32_t strikeSize) {
    if (strikeSize <= 0 || size == strikeSize) return value;
    // Half the divisor is added before dividing: 9 from a 9-point strike to 10 points is 94 / 9 =
    // 10.
    return static_cast<int32_t>((int64_t{size} * value + strikeSize / 2) / strikeSize);
}

OrvoGlyphMetrics OrvoGetGlyphMetrics(const OrvoGlyphFont& font, uint8_t ch) {
    const OrvoFontStrike& s = *font.strike;
    int32_t index = ch - s.firstChar;
    // The range tests come first, since they keep the table reads inside the strike. lastChar + 1
    // is let through; a character without an entry of its own takes the missing glyph.
    if (ch < s.firstChar || ch > s.lastChar + 1 || s.offsetWidths[static_cast<size_t>(index)] == kOrvoMissingGlyph ||
        (s.offsetWidths[static_cast<size_t>(index)] & 0xFF) == 0xFF)
        index = s.missingIndex();
    // Offset in the high byte, width in the low one: 0x0107 is offset 1 and advance 7. If even the
    // missing glyph is marked missing, both become 0.
    uint16_t ow = s.offsetWidths[static_cast<size_t>(index)];
    if (ow == kOrvoMissingGlyph) ow = 0;
    OrvoGlyphMetrics m;
    m.index = index;
    m.width = s.locations[static_cast<size_t>(index) + 1] - s.locations[static_cast<size_t>(index)];
    m.height = s.ascent + s.descent;
    const int32_t size = font.size, strike = font.strikeSize;
    m.hOffset = OrvoScaleToSize((ow >> 8) + s.kernMax, size, strike);
    m.vOffset = OrvoScaleToSize(-s.ascent, size, strike);
    m.leading = OrvoScaleToSize(s.leading, size, strike);
    m.advance = OrvoScaleToSize(ow & 0xFF, size, strike);
    if (size != strike) m.vOffset -= 2;  // the scaled image sits two pixels higher
    if (ch == ' ') {
        // The shift rounds down and the fraction makes up for it: an extra of -0.5 is -1 plus
        // 0x8000, so two spaces come to -1 and then 0. Spaces get this in place of the style's
        // extra width.
        m.advance += font.spExtra >> 16;
        if (font.spaceFraction) {
            *font.spaceFraction += static_cast<uint32_t>(font.spExtra) & 0xFFFF;
            // A full pixel has been gathered and is paid out. The call changes the caller's
            // fraction, so metrics must be taken once per character of a line; a second call for
            // the same space would count it twice.
            if (*font.spaceFraction >= 0x10000) {
                *font.spaceFraction -= 0x10000;
                m.advance += 1;
            }
        }
    } else {
        m.advance += OrvoFaceExtra(font.face);
    }
    return m;
}

// vOffset + height is the depth below the baseline, and the slant moves one column per two rows.
// With vOffset -9 and height 12, that is 3 / 2 + 1 = 2.
int32_t OrvoItalicColumns(int32_t vOffset, int32_t height) { return (vOffset + height) / 2 + 1; }

// Works on a larger canvas of stage codes, turned into colours at the very end. The order matters:
// bold and underline add ink, the outline surrounds that ink, and the shadow surrounds both.
// width, height and vOffset come in for the plain image and go out for the styled one.
std::vector<uint8_t> OrvoStyleGlyph(const std::vector<uint8_t>& image, uint8_t face, int32_t advance, uint8_t fg,
                                    uint8_t bk, int32_t* width, int32_t* height, int32_t* vOffset) {
    const int32_t B = (face & kOrvoBold) ? 1 : 0, I = (face & kOrvoItalic) ? 1 : 0,
                  U = (face & kOrvoUnderline) ? 1 : 0, O = (face & kOrvoOutline) ? 1 : 0,
                  S = (face & kOrvoShadow) ? 1 : 0;
    const int32_t w = *width, h = *height, t = *vOffset;
    int32_t a = advance;
    int32_t L = 0, R = B, X;
    if (I) {
        // Rows below the baseline lean left and rows above it lean right, so both sides need room:
        // vOffset -9 adds 4 + 1 columns on the right.
        L = OrvoItalicColumns(t, h);
        R = B - t / 2 + 1;
    }
    L += O;
    if (U) {
        // The canvas is widened to reach past the advance, so the line can meet the next
        // character's. A glyph of width 6 and advance 8 gets 3 columns on the right, 1 on the left
        // and 1 more row.
        a += 1;
        R += a + O - w;
        L += 1;
        X = O + 1;
    } else {
        R += O;
        X = O;
    }
    // An image wholly above the baseline can give a negative italic margin. hOffset is not changed
    // to match L, so the ink stands that far right of its plain place.
    L = std::max(L + S, 0);
    R += 2 * S;
    // R is negative when the glyph is wider than its underline, and must not cut it. An outline on
    // 12 rows gives 14, one above and one below; a shadow gives 15, one above and two below.
    const int32_t W = L + w + std::max(R, 0), H = X + h + S + O + 2 * S, top = O + S;
    enum : uint8_t { kEmpty = 0, kLine = 1, kShadow = 2, kUnder = 3, kInk = 10 };
    std::vector<uint8_t> px(static_cast<size_t>(W) * H, kEmpty);
    auto cell = [&](int32_t x, int32_t y) -> uint8_t& { return px[static_cast<size_t>(y) * W + x]; };
    auto in = [&](int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < W && y < H; };
    auto is = [&](int32_t x, int32_t y, uint8_t v) { return in(x, y) && cell(x, y) == v; };
    for (int32_t j = 0; j < h; j++) {
        const int32_t row = top + j;
        // The baseline is row O + S - t and does not move. With t = -9 and no outline or shadow,
        // row 0 goes 4 right and row 11 goes 1 left.
        const int32_t shift = I ? (O + S - t - row) / 2 : 0;
        for (int32_t x = 0; x < w; x++) {
            if (image[static_cast<size_t>(j) * w + x] == kOrvoGlyphClear) continue;
            int32_t c = L + x + shift;
            if (in(c, row)) cell(c, row) = kInk;
        }
    }
    if (B)
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = W - 1; x > 0; x--)
                if (cell(x, y) == kEmpty && cell(x - 1, y) == kInk) cell(x, y) = kInk;
    if (U) {
        // One row under the baseline, held to the last row but one so that there is a row beneath
        // it.
        const int32_t u = std::min(O + S - t + 1, H - 2);
        if (u >= 0) {
            for (int32_t x = 0; x < W; x++) {
                // The line breaks around descenders: a cell is drawn when neither it nor its eight
                // neighbours have ink.
                bool clear = cell(x, u) == kEmpty && !is(x - 1, u, kInk) && !is(x + 1, u, kInk);
                for (int32_t dx = -1; clear && dx <= 1; dx++) clear = !is(x + dx, u - 1, kInk) && !is(x + dx, u + 1, kInk);
                // Marked apart from ink during the scan; as ink it would block the cell to its
                // right.
                if (clear) cell(x, u) = kUnder;
            }
            for (int32_t x = 0; x < W; x++)
                if (cell(x, u) == kUnder) cell(x, u) = kInk;
        }
    }
    // Fills the empty cells around (x, y). They must be empty both in the snapshot given and now,
    // so ink and earlier marks are kept.
    auto mark = [&](const std::vector<uint8_t>& before, int32_t x, int32_t y, uint8_t value) {
        for (int32_t dy = -1; dy <= 1; dy++)
            for (int32_t dx = -1; dx <= 1; dx++)
                if (in(x + dx, y + dy) && before[static_cast<size_t>(y + dy) * W + x + dx] == kEmpty &&
                    cell(x + dx, y + dy) == kEmpty)
                    cell(x + dx, y + dy) = value;
    };
    if (O) {
        const std::vector<uint8_t> before = px;
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++)
                if (before[static_cast<size_t>(y) * W + x] == kInk) mark(before, x, y, kLine);
    }
    if (S) {
        // The shadow grows from the ink and lines in this snapshot, not from shadow cells set
        // during the pass, which would spread it across the canvas.
        const std::vector<uint8_t> before = px;
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++) {
                uint8_t v = before[static_cast<size_t>(y) * W + x];
                if (v == kInk || v == kLine) mark(before, x, y, kShadow);
            }
        const std::vector<uint8_t> marked = px;
        for (int32_t y = 0; y < H; y++)
            for (int32_t x = 0; x < W; x++) {
                uint8_t v = before[static_cast<size_t>(y) * W + x];
                // A second ring, centred one cell down and right, makes the shadow two cells deep
                // on those sides: a dot at (5, 5) is ringed from 4 to 6, then out to 7.
                if ((v == kInk || v == kLine) && in(x + 1, y + 1) && cell(x + 1, y + 1) != kEmpty)
                    mark(marked, x + 1, y + 1, kShadow);
            }
    }
    const bool hollow = O || S;
    for (uint8_t& v : px) {
        // Outlined and shadowed letters are filled with the background colour and edged with the
        // foreground. One pass per cell is essential, as palette values can equal stage codes.
        if (v == kInk) v = hollow ? bk : fg;
        else if (v == kLine || v == kShadow) v = fg;
        else v = kOrvoGlyphClear;
    }
    *width = W;
    *height = H;
    *vOffset = t - O - S;
    return px;
}

bool OrvoBuildGlyphImage(const OrvoGlyphFont& font, uint8_t ch, const Point* pen, OrvoGlyphImage* out) {
    *out = OrvoGlyphImage{};
    const OrvoFontStrike& s = *font.strike;
    // Filled in before the early returns, so a caller can move its pen even without an image.
    // Those returns are true as well; out->pixels tells whether there is something to draw.
    OrvoGlyphMetrics m = OrvoGetGlyphMetrics(font, ch);
    out->hOffset = m.hOffset;
    out->vOffset = m.vOffset;
    out->advance = m.advance;
    const uint8_t face = font.face;
    const bool scaled = font.size != font.strikeSize;
    int64_t w = m.width, h = m.height;
    if (scaled) {
        // One column and one row more than the quotient: width 6 from 9 to 10 points is 60 / 9 + 1
        // = 7.
        w = int64_t{font.size} * m.width / font.strikeSize + 1;
        h = int64_t{font.size} * m.height / font.strikeSize + 1;
    }
    if (pen && thePort) {
        // Nothing is built for a glyph the clip hides.
        int64_t left = int64_t{pen->h} + m.hOffset - thePort->portBits.bounds.left;
        int64_t top = int64_t{pen->v} + m.vOffset - thePort->portBits.bounds.top;
        // The styled size is not known yet, so the box is enlarged for the slant and the style
        // margins.
        int64_t right = left + std::max<int64_t>(w, m.advance) + ((face & kOrvoItalic) ? h / 2 : 0) + 3;
        int64_t bottom = top + h + 4;
        auto c = [](int64_t v) { return static_cast<int16_t>(std::clamp<int64_t>(v, -32767, 32767)); };
        Rect r = {c(top - 2), c(left - 2), c(bottom), c(right)};
        OrvoUpdateClipCache();
        if (!RectInRgn(&r, OrvoClipCache())) return true;
    }
    std::vector<uint8_t> image;
    if (m.width == 0) {
        // A space gets an image only to carry its underline.
        if (!(face & kOrvoUnderline) || m.advance <= 0) return true;
        // The blank image spans the advance, extra space included, so the underline runs on
        // between words.
        w = m.advance;
        image.assign(OrvoImageBytes(w, h), kOrvoGlyphClear);
        if (image.empty()) return true;
    } else {
        const size_t bytes = OrvoImageBytes(w, h);
        if (!bytes) return true;
        image.resize(bytes);
        const CacheKey key = {font.family, font.size, ch};
        if (!CacheLookup(key, image.data(), static_cast<int32_t>(bytes))) {
            OrvoPixelSource src;
            src.kind = OrvoPixelSource::FontStrike;
            // Points into the strike without copying, so the slot must keep it until the image is
            // built.
            src.bits = s.bits.data();
            src.rowBytes = s.rowBytes();
            src.glyphStart = s.locations[static_cast<size_t>(m.index)];
            src.width = m.width;
            src.height = m.height;
            if (!FABRIQUE_MOB(0, 0, m.height, m.width, static_cast<int32_t>(w), static_cast<int32_t>(h), src,
                              image.data(), true))
                return true;
            // Stored before styling and colouring: the cache must hold plain ink and clear codes
            // to serve later calls with another face or colour.
            CacheInsert(key, image.data(), static_cast<int32_t>(bytes));
        }
        AgeCache();
    }
    const uint8_t fg = static_cast<uint8_t>(thePort ? thePort->fgIndex : 0);
    const uint8_t bk = static_cast<uint8_t>(thePort ? thePort->bkIndex : 0);
    int32_t width = static_cast<int32_t>(w), height = static_cast<int32_t>(h), vOffset = m.vOffset;
    // Condense and extend are not in the list, as they change the advance and not the image.
    if (face & (kOrvoBold | kOrvoItalic | kOrvoUnderline | kOrvoOutline | kOrvoShadow)) {
        gScratch = OrvoStyleGlyph(image, face, m.advance, fg, bk, &width, &height, &vOffset);
    } else {
        for (uint8_t& v : image)
            if (v == kOrvoGlyphInk) v = fg;
        gScratch.swap(image);
    }
    // Shared by all builds: draw or copy the pixels before asking for the next glyph.
    out->pixels = gScratch.data();
    out->width = width;
    out->height = height;
    out->vOffset = vOffset;
    return true;
}

void OrvoTrimGlyphScratch() {
    // Swapping with an empty vector gives the memory back, which clear would not. Pixels from the
    // last build are gone afterwards.
    if (gScratch.capacity() > 2500) std::vector<uint8_t>().swap(gScratch);
}

void OrvoResetGlyphCache() {
    for (CacheEntry& e : gCache.entries) DisposeHandle(e.image);
    gCache.entries.clear();
    gCache.bytes = 0;
    gCache.largestBytes = 0;
    gCache.largestEntries = 0;
    // Lets StartCache run again, which restarts the ageing clock.
    gCache.ready = false;
    StartCache();
}

OrvoGlyphCacheStats OrvoGetGlyphCacheStats() {
    return {static_cast<int32_t>(gCache.entries.size()), gCache.bytes, gCache.largestEntries, gCache.largestBytes};
}

bool OrvoGlyphCached(int16_t family, int16_t size, uint8_t ch) {
    CacheKey key = {family, size, ch};
    // Leaves lastUse alone, so asking does not keep an entry alive.
    auto it = Find(key);
    return it != gCache.entries.end() && it->key == key;
}
